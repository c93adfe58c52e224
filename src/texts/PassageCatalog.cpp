/*
 * Answers passage-picking queries from a ReferencePositions table: the books of a testament, one
 * book by code, the chapters of a book, and the verses of a chapter. Verses come from the
 * translation reader while it is open. Otherwise they come from scanning the interlinear text's
 * cells between this chapter's position and the next one's. verseText moves the shared reader to
 * the requested reference, so it changes the reader's current reference as a side effect.
 */
#include "texts/PassageCatalog.h"

#include <algorithm>

#include "db/InterlinearText.h"
#include "db/ReferencePositions.h"
#include "db/StreamWalker.h"
#include "texts/TranslationReader.h"

namespace kov {

QString PassageCatalog::Verse::label() const {
  QString s = QString::number(verse);
  // The mark is shown only when it is neither blank nor zero: verse 5 with mark 'a' gives "5a",
  // and with mark ' ' gives "5".
  if (mark != ' ' && mark != 0) s += QLatin1Char(mark);
  return s;
}

bool PassageCatalog::empty() const { return !calc_ || calc_->bookCount() <= 0; }

std::vector<PassageCatalog::Book> PassageCatalog::books(char testament) const {
  std::vector<Book> out;
  if (empty()) return out;
  // Book numbers run from 1 to bookCount inclusive.
  for (int nr = 1; nr <= calc_->bookCount(); ++nr) {
    const BookRecord& b = calc_->book(nr);
    if (testament != ' ' && b.testament != testament) continue;
    out.push_back(Book{nr, b.bookCode, b.bookAbbrev, b.bookName, b.testament});
  }
  return out;
}

std::optional<PassageCatalog::Book> PassageCatalog::book(const std::string& code) const {
  if (empty()) return std::nullopt;
  const int nr = calc_->bookNumberOf(code);
  // A book number of 0 is taken to mean that the table does not know the code.
  if (nr == 0) return std::nullopt;
  const BookRecord& b = calc_->book(nr);
  return Book{nr, b.bookCode, b.bookAbbrev, b.bookName, b.testament};
}

std::vector<int> PassageCatalog::chapters(int bookNr) const {
  std::vector<int> out;
  if (empty()) return out;
  // A linear scan of every chapter record, so chapters come out in table order.
  for (int i = 0; i < calc_->chapterCount(); ++i) {
    const ChapterRecord& c = calc_->chapterRecord(i);
    if (c.book == bookNr) out.push_back(c.chapter);
  }
  return out;
}

std::vector<PassageCatalog::Verse> PassageCatalog::verses(int bookNr, int chapter) const {
  std::vector<Verse> out;
  if (empty()) return out;
  for (int i = 0; i < calc_->chapterCount(); ++i) {
    const ChapterRecord& c = calc_->chapterRecord(i);
    if (c.book != bookNr || c.chapter != chapter) continue;
    if (reader_ && reader_->isOpen()) {
      for (const VerseStep& v : reader_->verseMarkers(c.position, c.verses)) out.push_back({v.verse, v.mark});
    }
    // The stream fallback is also used when an open reader yields no markers for the chapter.
    if (out.empty() && text_) {
      // The text's own verse markers, up to the next chapter.
      const std::int32_t end =
          i + 1 < calc_->chapterCount() ? calc_->chapterRecord(i + 1).position : text_->lastPosition();
      // The start is clamped to 0, and the scan stops before the next chapter's position and never
      // passes lastPosition.
      for (std::int32_t p = std::max<std::int32_t>(c.position, 0); p < end && p <= text_->lastPosition(); ++p)
        if (cell::isVerse(text_->cellAt(p))) {
          const VerseAt v = text_->verseAt(p);
          out.push_back({v.verse, v.mark});
        }
    }
    // Only the first record matching book and chapter is used.
    break;
  }
  return out;
}

VerseRef PassageCatalog::complete(VerseRef ref) const {
  if (const auto b = book(ref.bookCode)) {
    ref.bookAbbrev = b->abbreviation;
    ref.bookNr = std::uint8_t(b->number);
  }
  return ref;
}

QString PassageCatalog::verseText(const VerseRef& ref) const {
  // A book the table does not know gives "___" without touching the reader.
  if (!reader_ || !reader_->isOpen() || !book(ref.bookCode)) return QString::fromLatin1(kNoText);
  // This moves the shared reader's curRef, and callers using the same reader see it moved.
  reader_->curRef = ref;
  if (!reader_->gotoRef()) return QString::fromLatin1(kNoText);
  reader_->readVerse();
  // The layout's control bytes (italic words, for one) mean nothing in a one-line preview.
  QString text = QString::fromLatin1(reader_->verseText().c_str());
  // Every character below 0x20 is removed, including tabs and line breaks.
  text.removeIf([](QChar c) { return c.unicode() < 0x20; });
  return text;
}

}  // namespace kov
