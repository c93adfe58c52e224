// The translation link reader on arbitrary bytes: read, walk every verse's lists, write back.
#include <cstddef>
#include <cstdint>

#include "texts/TranslationLinks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kov::TranslationLinks l;
  if (!l.fromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)))) return 0;
  for (int v = 0; v < l.verseCount(); ++v) {
    for (const kov::LinkRange& r : l.ranges(v)) (void)l.rangeAt(v, r.start);
    for (const kov::WordLink& w : l.wordLinks(v)) (void)l.tagOfWord(v, w.offset);
    (void)l.newTag(v);
  }
  kov::TranslationLinks back;
  if (!back.fromBytes(l.toBytes(0)) || !(back == l)) __builtin_trap();
  return 0;
}
