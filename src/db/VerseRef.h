#pragma once
#include <QString>

#include <cstdint>
#include <string>

namespace kov {

// A book, chapter and verse. The book code `bookCode` is the identity of a book; `bookNr`
// is only meaningful for the position calculator that filled it, so comparisons look
// the number up again from the code.
struct VerseRef {
  std::string bookAbbrev;  // display abbreviation, at most 5 characters
  std::string bookCode;    // 3-character book code ("MAT")
  std::uint8_t bookNr = 0;
  std::uint8_t chapter = 0;
  std::int16_t verse = -1;  // -1 when not determined
  char verseMark = ' ';     // a letter for a part of a verse, or a blank

  bool operator==(const VerseRef&) const = default;
};

// The same book, chapter and verse (the mark and the book number aside).
inline bool sameVerse(const VerseRef& a, const VerseRef& b) {
  return a.verse == b.verse && a.chapter == b.chapter && a.bookCode == b.bookCode;
}

// How every window writes a reference: "Genesis 1:1", followed by `mark` when one is given (a
// verse mark, or the blank that keeps the labels of marked and unmarked verses the same length).
inline QString referenceLabel(const QString& book, int chapter, int verse, QChar mark = QChar()) {
  QString label =
      book + QLatin1Char(' ') + QString::number(chapter) + QLatin1Char(':') + QString::number(verse);
  if (!mark.isNull()) label += mark;
  return label;
}

}  // namespace kov
