#pragma once
#include <QString>

#include <string>
#include <vector>

#include "display/ColorBlend.h"
#include "db/VerseRef.h"
#include "texts/ColumnKind.h"

class QPainter;

namespace kov {

class TextRenderer;
class TranslationReader;
class NoteReader;
class VerseTextLayout;
class TextBox;

// Where one verse of a column landed.
struct ColumnVerseItem {
  VerseRef ref;
  int left = 0, top = 0, right = 0, bottom = 0;
  int reserved = 0;
  int lineGap = 0;
  int caretLeft = 0;
  std::string text;
};

// A verse column: walks a passage verse by verse through one source (a translation or a note
// collection), lays each verse out into its rectangle with the
// verse text layout engine, and remembers where each verse landed for hit tests.
class VerseColumn {
 public:
  static constexpr int kMaxCells = 99;
  static constexpr StoredColor kVerseNumberColor = 0x888888;
  static constexpr double kVerseNumberScale = 0.8;

  VerseColumn(int column, VerseTextLayout& layout, TextRenderer& render);

  // Source.
  ColumnKind kind = ColumnKind::Empty;
  int entry = 0;                        // source entry 1..30
  QString name;                         // source name (translation or collection)
  int slot = 1;                         // translation slot 1..10
  TranslationReader* reader = nullptr;  // the text reader of `slot` (translations)
  NoteReader* notes = nullptr;          // this column's note reader (note collections)
  QString prgDir;                       // program folder (chapter notes live in "<name>.N/")
  QString notesDir;                     // notes folder of verse-block collections

  // Geometry and drawing.
  QPainter* canvas = nullptr;
  int textLeft = 0, areaLeft = 0, textRight = 0, areaRight = 0, top = 0, bottom = 0;
  int indent = 0;
  int fontSlot = 20;  // 20 translation, 21 notes (font set 0 of the renderer)
  StoredColor fontColor = 0;
  int lineGap = 15;
  StoredColor background = 0xFFFFFF;
  int verseNumberSlot = 23;

  // Walk state.
  VerseRef current, drawing, lastOpened;
  int runningY = 0, lastBottom = 0;
  bool readEnabled = true, firstVerse = false, endOfText = false, hasText = false;
  bool drawVerseNumbers = true, readOwnText = true;
  int skipLines = 0;

  int column() const { return column_; }
  const std::vector<ColumnVerseItem>& cells() const { return cells_; }  // [1..cellCount]
  int cellCount() const { return cellCount_; }

  // The folder of a chapter-note column's collection ("<name>.N/").
  QString chapterNotesFolder() const;
  void startWalk(int startIndex);
  void openSource();
  void drawNextVerse();
  void endWalk();
  void fillRest();
  void seekNote();
  void drawContinueMark();
  // The small triangle beside a note's end at y: red while its leading lines are skipped.
  void drawSkipMark(int y);
  // The cell whose rectangle, widened vertically by half the row gap and to the left by the
  // tolerance, holds the point; -1 when none.
  int verseAt(int x, int y, int rowGap, int leftTolerance) const;
  // The character position of a point in the text of cell `cell` (for a caret in a note).
  int caretAt(TextBox& box, int cell, int x, int y) const;
  bool bookExists() const;

 private:
  ColumnVerseItem& cell(int n);
  void readTranslationVerse(std::string& text, int& numberShown);
  void readNoteVerse(std::string& text, int& numberShown);
  void drawVerseNumber(int verse);

  int column_;
  VerseRef walkStart_;
  VerseTextLayout& layout_;
  TextRenderer& render_;
  std::vector<ColumnVerseItem> cells_;
  int cellCount_ = 0;
};

// How a view walks its columns in rows.
struct RowWalk {
  RowWalk(int gap, int bottom) : rowGap(gap), viewBottom(bottom) {}
  int rowGap;
  int viewBottom;
  // Note columns stand, before each row, on the verse the first translation column draws next,
  // so that each note is beside its verse. Otherwise they step from note to note.
  bool notesBesideTranslations = false;
  // The verse drawn on `highlightColor` in column `highlightColumn` (1-based; 0 none).
  int highlightColumn = 0;
  VerseRef highlight;
  StoredColor highlightColor = 0;
};

// What a walk in rows showed.
struct RowWalkResult {
  int rows = 0;
  VerseRef lastRowVerse;  // the verse the first translation column drew in the last row
};

// Draws the columns of one view in rows: every translation column keeps verse n on one row,
// a long note pushes only its own column down. Rounds go on until the translations' bottom does
// not move (without translations: until no note column draws another note) or the next row would
// start below the view's bottom.
RowWalkResult drawColumnsInRows(const std::vector<VerseColumn*>& columns, const RowWalk& walk);

}  // namespace kov
