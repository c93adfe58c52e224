#pragma once
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "db/VerseRef.h"

namespace kov {

class InterlinearText;
class ReferencePositions;
class TranslationReader;

// The books, chapters and verses a user can choose, and the text of a verse for a bookmark. They
// come from the first translation, which has every book; without one, from the interlinear text's
// own tables and stream.
class PassageCatalog {
 public:
  struct Book {
    int number = 0;
    std::string code, abbreviation, name;
    char testament = ' ';  // 'A' Old Testament, 'B' New Testament
  };
  struct Verse {
    int verse = 0;
    char mark = ' ';
    QString label() const;  // "5", "5a"
  };
  static constexpr const char* kNoText = "___";

  // `calc` is the table the passages come from; `reader` reads its verses. Without a reader
  // the verses come from `text`, whose table `calc` then is.
  PassageCatalog(ReferencePositions* calc, TranslationReader* reader, const InterlinearText* text = nullptr)
      : calc_(calc), reader_(reader), text_(text) {}

  bool empty() const;
  // The books of a testament in table order ('A' or 'B'; ' ' every book).
  std::vector<Book> books(char testament) const;
  std::optional<Book> book(const std::string& code) const;
  std::vector<int> chapters(int bookNr) const;
  std::vector<Verse> verses(int bookNr, int chapter) const;
  // The reference with its abbreviation and book number from the table (unchanged when the
  // table lacks the book).
  VerseRef complete(VerseRef ref) const;
  // A verse's text for the bookmark list; "___" when the translation lacks the book.
  QString verseText(const VerseRef& ref) const;

 private:
  ReferencePositions* calc_;
  TranslationReader* reader_;
  const InterlinearText* text_;
};

}  // namespace kov
