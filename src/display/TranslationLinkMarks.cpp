/*
 * Tracks which translation link tables are shown, one per slot, and tells which link marks the
 * word at a text position carries. setLinks numbers a reference table's verses consecutively
 * across chapters. placeOf turns a word's position into that verse number plus the word's offset
 * from its verse marker, and marksOf looks up the word's tag in each shown table. setActive picks
 * the one slot, verse and tag marked active; other tagged words are marked only while showAll is
 * set.
 */
#include "display/TranslationLinkMarks.h"

#include "db/InterlinearText.h"
#include "db/References.h"
#include "db/StreamWalker.h"

namespace kov {

namespace {
QString chapterKey(const QString& book, int chapter) { return book + QLatin1Char(' ') + QString::number(chapter); }
}  // namespace

void TranslationLinkMarks::setLinks(int slot, const TranslationLinks* links, const ReferencePositions& verses) {
  Shown s{slot, links, {}};
  int first = 0;
  for (int i = 0; i < verses.chapterCount(); ++i) {
    const ChapterRecord& c = verses.chapterRecord(i);
    // Example: chapters of 31 and 25 verses start at 0 and 31, so verse 3 of the second chapter is
    // 33.
    s.chapterStart.insert(chapterKey(QString::fromStdString(verses.book(c.book).bookCode), c.chapter), first);
    first += c.verses;
  }
  // Showing a slot again replaces its earlier entry.
  std::erase_if(shown_, [&](const Shown& e) { return e.slot == slot; });
  shown_.push_back(std::move(s));
}

const TranslationLinkMarks::Shown* TranslationLinkMarks::shown(int slot) const {
  for (const Shown& s : shown_)
    if (s.slot == slot) return &s;
  return nullptr;
}

int TranslationLinkMarks::linkVerse(int slot, const QString& bookCode, int chapter, int verse) const {
  const Shown* s = shown(slot);
  if (!s || verse < 1) return -1;
  const auto it = s->chapterStart.constFind(chapterKey(bookCode, chapter));
  if (it == s->chapterStart.constEnd()) return -1;
  const int v = *it + verse - 1;
  return v < s->links->verseCount() ? v : -1;
}

TranslationLinkMarks::Place TranslationLinkMarks::placeOf(int slot, std::int32_t position) const {
  if (!cell::isWord(db_.cellAt(position))) return {};
  // The verse's first cell is its marker; links count from there.
  std::int32_t start = position;
  while (start > 0 && !cell::isVerse(db_.cellAt(start))) --start;
  // An offset beyond 32767 would not fit the int16_t, so the word gets no place.
  if (position - start > 32767) return {};
  const VerseRef ref = refs_.positionToRef(0, position);
  const int verse = linkVerse(slot, QString::fromStdString(ref.bookCode), ref.chapter, ref.verse);
  return verse < 0 ? Place{} : Place{verse, int16_t(position - start)};
}

void TranslationLinkMarks::setActive(int slot, int verse, int16_t tag) {
  activeSlot_ = slot;
  activeVerse_ = verse;
  activeTag_ = tag;
}

void TranslationLinkMarks::marksOf(std::int32_t position, std::vector<Mark>& out) const {
  for (const Shown& s : shown_) {
    const Place p = placeOf(s.slot, position);
    if (p.verse < 0) continue;
    const int16_t tag = s.links->tagOfWord(p.verse, p.offset);
    if (tag == TranslationLinks::kNoTag) continue;
    // A shown slot adds at most one mark per word.
    if (s.slot == activeSlot_ && p.verse == activeVerse_ && tag == activeTag_)
      out.push_back(Mark::Active);
    else if (showAll)
      out.push_back(Mark::Other);
  }
}

}  // namespace kov
