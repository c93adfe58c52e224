/*
 * Pairs each Strong number the KJV tags in a verse with a not yet linked word of the same verse of
 * an original text that carries that number, and records each pair in a TranslationLinks set.
 * kjvLinks first indexes the text's verses by book, chapter and verse. It then walks the KJV in
 * module order, keeping a running verse index that also counts verses of books the text lacks.
 * Each number that finds no word or no tag is counted in the report under its reason.
 */
#include "kov-import/KjvLinks.h"

#include <QSet>

#include <map>
#include <tuple>

namespace kov::import {

namespace {

constexpr int kMaxExamples = 20;

// The Strong numbers of an original word ("H9003/H7225": a prefix and the word's own) and its
// offset from the verse marker: the marker and its flags come first, a variant marker before
// each ketiv or qere word.
struct OriginalWord {
  QStringList numbers;
  int16_t offset = 0;
  bool used = false;
};

std::vector<OriginalWord> originalWords(const IlVerse& v) {
  std::vector<OriginalWord> out;
  // Offsets 0 and 1 belong to the verse marker and its flags, and a word with variant 1..5 is
  // preceded by one marker slot. Example: words with variants 0, 2, 0 get offsets 2, 4, 5.
  int offset = 2;
  for (const IlWord& w : v.words) {
    if (w.variant >= 1 && w.variant <= 5) ++offset;
    // The numbers come from the second sublinear's rendering; a word without one has no numbers
    // and never matches.
    const QString strong = w.renderings.size() > 1 ? QString::fromStdString(w.renderings[1]) : QString();
    out.push_back({strong.split(QLatin1Char('/'), Qt::SkipEmptyParts), int16_t(offset), false});
    ++offset;
  }
  return out;
}

void unlinked(KjvLinkReport& r, int& count, const TranslationVerse& v, const QString& number) {
  ++count;
  // Every unlinked number is counted, but only the first 20 become examples.
  if (r.examples.size() < kMaxExamples)
    r.examples << QStringLiteral("%1 %2:%3 %4").arg(v.book).arg(v.chapter).arg(v.verse).arg(number);
}

}  // namespace

int kjvVerseCount(const std::vector<TranslationBook>& kjv) {
  int n = 0;
  for (const TranslationBook& b : kjv) n += int(b.verses.size());
  return n;
}

TranslationLinks kjvLinks(const std::vector<TranslationBook>& kjv, const IlText& text, KjvLinkReport& r) {
  std::map<std::tuple<QString, int, int>, const IlVerse*> verses;
  QSet<QString> books;
  for (const IlBook& b : text.books) {
    const QString code = QString::fromStdString(b.code);
    books.insert(code);
    for (const IlVerse& v : b.verses) verses[{code, v.chapter, v.verse}] = &v;
  }
  TranslationLinks links;
  links.init(kjvVerseCount(kjv));
  // index counts every KJV verse, skipped ones included, so it stays the verse's place in the
  // module's order.
  int index = -1;
  for (const TranslationBook& b : kjv) {
    for (const TranslationVerse& v : b.verses) {
      ++index;
      if (!books.contains(b.code)) continue;
      const auto it = verses.find({b.code, v.chapter, v.verse});
      std::vector<OriginalWord> words;
      // words is rebuilt for each verse, which resets the used flags; a verse found with no words
      // also counts its numbers as noVerse.
      if (it != verses.end()) words = originalWords(*it->second);
      for (const StrongSpan& s : v.strongs) {
        for (const QString& number : s.numbers) {
          ++r.tags;
          if (words.empty()) {
            unlinked(r, r.noVerse, v, number);
            continue;
          }
          OriginalWord* free = nullptr;
          bool seen = false;
          for (OriginalWord& w : words) {
            if (!w.numbers.contains(number)) continue;
            seen = true;
            if (!w.used) {
              free = &w;
              break;
            }
          }
          // seen separates a number whose words in the verse are all taken from one no word of the
          // verse carries.
          if (!free) {
            unlinked(r, seen ? r.moreThanWords : r.notInVerse, v, number);
            continue;
          }
          const int16_t tag = links.newTag(index);
          if (tag == TranslationLinks::kNoTag) {
            unlinked(r, r.noTag, v, number);
            continue;
          }
          // The word is marked used only once a tag was obtained, so a failed tag leaves it free
          // for a later number.
          free->used = true;
          links.addRange(index, {tag, int16_t(s.start), int16_t(s.length)}, v.text);
          links.linkWord(index, free->offset, tag);
          ++r.links;
        }
      }
    }
  }
  return links;
}

}  // namespace kov::import
