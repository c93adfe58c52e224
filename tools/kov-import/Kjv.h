#pragma once
// Reading a Bible translation from an installed SWORD module (the KJV of Debian's
// sword-text-kjv) into 8-bit verse texts for the translation writer.
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "kov-import/Latin1.h"
#include "kov-import/Model.h"

namespace kov::import {

// Words of a verse text the source tags with Strong numbers ("H430", "G2316").
struct StrongSpan {
  int start = 0;  // 1-based character position in the verse text
  int length = 0;
  QStringList numbers;
};

struct TranslationVerse {
  QString book;  // USFM code
  int chapter = 0;
  int verse = 0;
  std::string text;  // Latin-1; byte 25 switches italic (words the translators added)
  std::vector<StrongSpan> strongs;
};

struct TranslationBook {
  QString code;
  QString name;
  std::vector<TranslationVerse> verses;
};

// What reading one entry's markup had to work around.
struct OsisRepairs {
  int textMarkers = 0;  // divine-name markers of another markup ("\nd ", "\+nd*") in the verse text
  int noteMarkers = 0;  // the same inside notes, which are dropped anyway
  int unbalanced = 0;   // end tags without their start, elements left open, a tag without its ">"
  bool textRepaired() const { return textMarkers > 0 || unbalanced > 0; }
};

// The verse text of one raw OSIS entry: <transChange type="added"> becomes italic, notes and
// cross references are dropped with their content, a divine name is written in capitals
// ("Lord" nested in italics reads LORD), every other element keeps its text only (Strong and
// morphology markup go, a Psalm title stays at the start of its verse). The markup is read
// leniently, as the module's own filters read it: a stray or unbalanced tag never ends the
// verse early, and the "\nd" markers some entries carry open a divine name. Blanks are folded;
// characters beyond Latin-1 become their Latin-1 stand-in or are left out (recorded in
// `leftOut` under `where`). The words a <w lemma="strong:..."> tags go to `strongs`.
std::string osisVerseText(const QString& osis, OsisRepairs* repairs = nullptr,
                          LeftOutCharacters* leftOut = nullptr, const QString& where = {},
                          std::vector<StrongSpan>* strongs = nullptr);

// What reading the module worked around, for the build summary.
struct TranslationReport {
  QStringList repairedVerses;  // "EXO 6:3": the verse text's markup needed repair
  int repairedNotes = 0;       // verses whose markup needed repair only inside notes
  LeftOutCharacters leftOut;   // characters the 8-bit text cannot hold (the Hebrew letters of Ps 119)
};

// Every verse of the module in its own versification, books in canonical order with USFM codes.
// The titles of a chapter's introduction (Ps 119's first letter heading) open its first verse.
bool readSwordModule(const QString& moduleName, std::vector<TranslationBook>& books, SourceError* error,
                     TranslationReport* report = nullptr);

// USFM code of a book as the module names it by its OSIS abbreviation ("Gen", "1Sam", "Matt").
QString usfmFromOsis(const QString& osisBook);

}  // namespace kov::import
