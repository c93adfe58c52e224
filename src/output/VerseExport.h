#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

#include "db/VerseRef.h"

namespace kov {

class NoteReader;
class TranslationReader;
class ReferencePositions;

// A verse as the translation and search-result exports write it.
struct ExportVerse {
  VerseRef ref;
  QString bookAbbrev;  // "Bka": the abbreviation shown in references
  QString text;        // the verse in the renderer's markup (<b>, <i>, <sup> ...)
  bool rightToLeft = false;
};

struct VerseExportOptions {
  bool bookName = false;       // "bookname": the book's abbreviation before each verse
  bool chapterNumber = false;  // "Chapter #": the chapter and ":"
  bool verseNumber = true;     // "Verse #"
  bool pointNewLine = false;   // "point -> new line": a full stop and a blank end the line
  // Search results: the reference alone, the reference and the text on one line, or on two.
  enum class Reference { Prefix, Only, TextSameLine, TextNextLine } reference = Reference::Prefix;
};

// The verses of a translation from `from` to `to` (both included), read through its reader.
std::vector<ExportVerse> translationVerses(TranslationReader& reader, const ReferencePositions& calc,
                                           const VerseRef& from, const VerseRef& to);

// The notes a collection holds for these verses, in their order (verses without a note are left out).
std::vector<ExportVerse> noteVerses(NoteReader& notes, const std::vector<ExportVerse>& verses);

// HTML: a chapter paragraph whenever the chapter changes, one line a verse ending in "<br>".
QByteArray versesHtml(const std::vector<ExportVerse>& verses, const VerseExportOptions& options);

// Rich text: a font table (text, Hebrew and Greek fonts), one paragraph a verse, bold and italic
// runs, right-to-left paragraphs for right-to-left verses, every character outside ASCII as a
// Unicode escape.
struct RtfFonts {
  QString text = QStringLiteral("Times New Roman");
  QString hebrew = QStringLiteral("SBL Hebrew");
  QString greek = QStringLiteral("SBL Greek");
};
QByteArray versesRtf(const std::vector<ExportVerse>& verses, const VerseExportOptions& options,
                     const RtfFonts& fonts = {});

// A run of text with its style, from the renderer's markup: <b> and <i> with their closing tags
// set the style, every other tag is dropped.
struct StyledRun {
  QString text;
  bool bold = false, italic = false;
  bool operator==(const StyledRun&) const = default;
};
std::vector<StyledRun> styledRuns(const QString& markup);

}  // namespace kov
