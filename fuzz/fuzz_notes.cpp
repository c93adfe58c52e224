// Note files as stored: decoding, splitting into lines, and the stored-text markup.
#include <QByteArray>

#include <cstdint>

#include "texts/MemoNote.h"
#include "texts/NoteText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const QString text = kov::decodeNoteFile(bytes);
  kov::MemoMarkupState state;
  for (const QString& line : kov::splitNoteLines(text)) {
    kov::noteTextToRuns(line);
    kov::memoLineToRuns(line, state);
  }
  kov::runsToNoteText(kov::noteTextToRuns(text));
  return 0;
}
