#pragma once
#include <QString>

#include <optional>

#include "db/BookNames.h"
#include "db/ReferencePositions.h"
#include "db/VerseRef.h"

namespace kov::query {

// Reads the ends of a search range as people type them, against the book table of the text
// searched: "GEN1:1", "Gen 1:1", "Genesis 1:1", "1Ki 1:47", "Gen.1.1", a chapter ("Gen 1") or a
// book ("GEN"). Book names come from books.ini first, then from the text's own book table (codes,
// abbreviations and names).
class RangeReferences {
 public:
  // `names` may be empty (no books.ini); `what` names the text in messages ("the text WLC").
  RangeReferences(const BookNames& names, ReferencePositions& calc, QString what);

  // The first verse (or, with `last`, the last verse) that `typed` names. No value, with `error`
  // set, when it names no book, chapter or verse of the text, or is no reference: a chapter or
  // verse 0, a third number or anything else after the verse.
  std::optional<VerseRef> read(const QString& typed, bool last, QString* error);

 private:
  // `numbers` receives what follows the book as typed.
  std::optional<BookNames::TypedRef> readTyped(const QString& typed, QString* numbers);

  const BookNames& names_;
  ReferencePositions& calc_;
  QString what_;
  BookNames ownNames_;  // the text's own book table as typed names
};

// "GEN 1:1", with the verse mark when there is one.
QString referenceText(const VerseRef& ref);

}  // namespace kov::query
