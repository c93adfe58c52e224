#include "display/VerseColumn.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/FileLookup.h"
#include "core/ProgramFolder.h"
#include "db/ReferencePositions.h"
#include "db/TextUtils.h"
#include "display/RenderErrors.h"
#include "display/TextBox.h"
#include "display/TextRenderer.h"
#include "display/VerseTextLayout.h"
#include "texts/NoteReader.h"
#include "texts/TranslationReader.h"

namespace kov {

VerseColumn::VerseColumn(int column, VerseTextLayout& layout, TextRenderer& render)
    : column_(column), layout_(layout), render_(render), cells_(kMaxCells + 1) {}

ColumnVerseItem& VerseColumn::cell(int n) {
  if (n < 1 || n > kMaxCells) throw DisplayRangeError("more than 99 verse cells in one walk");
  return cells_[std::size_t(n)];
}

void VerseColumn::startWalk(int startIndex) {
  // Lines skipped by a drag belong to the verse the walk starts with.
  if (!sameVerse(current, walkStart_)) skipLines = 0;
  walkStart_ = current;
  firstVerse = true;
  cellCount_ = startIndex;
  ColumnVerseItem& c = cell(startIndex + 1);
  c.ref = current;
  c.reserved = 0;
  c.top = top;
  c.bottom = bottom;
  c.left = textLeft;
  c.right = textRight;
  c.lineGap = lineGap;
  runningY = top;
  lastBottom = top;
  endOfText = false;
  drawVerseNumbers = true;
  openSource();
}

// The folder may have been made as "<name>.n": it is looked up whatever the case.
QString VerseColumn::chapterNotesFolder() const {
  return withTrailingSlash(findNoCase(withTrailingSlash(prgDir), name + QStringLiteral(".N")));
}

void VerseColumn::openSource() {
  if (kind == ColumnKind::Translation) {
    if (reader) {
      reader->curRef = current;
      hasText = reader->gotoRef();
    } else {
      hasText = false;
    }
  } else if (showsNotes(kind) && notes) {
    if (kind == ColumnKind::ChapterNotes) {
      const QString folder = chapterNotesFolder();
      // The same collection keeps its open chapter file: a walk reads it once.
      if (notes->kind() != 'N' || notes->notesFolder() != folder) notes->setChapterCollection(folder);
    }
    notes->setRef(current);
    notes->setOpen(true);
    hasText = notes->open();
  } else {
    hasText = false;
  }
  lastOpened = current;
}

void VerseColumn::drawNextVerse() {
  layout_.canvas = canvas;
  layout_.left = textLeft;
  layout_.right = textRight;
  layout_.top = runningY;
  layout_.bottom = bottom;
  layout_.areaLeft = areaLeft;
  layout_.areaRight = areaRight;
  layout_.indent = indent;
  layout_.fontSlot = fontSlot;
  layout_.fontColor = fontColor;
  layout_.lineGap = lineGap;
  layout_.areaColor = background;
  // Each verse paints its own background from where it starts: columns share the layout, and a
  // highlighted verse must not leave its colour to the next.
  layout_.lineBandColor = background;
  layout_.filledDownTo = runningY;
  // The whole column is active: no word is faded.
  layout_.activeLeft = areaLeft;
  layout_.activeRight = areaRight;

  std::string text;
  int numberShown = -1;
  const bool first = firstVerse;
  if (kind == ColumnKind::Translation)
    readTranslationVerse(text, numberShown);
  else if (showsNotes(kind) && notes)
    readNoteVerse(text, numberShown);
  else
    hasText = false;
  firstVerse = false;

  if (!hasText) return;
  ColumnVerseItem& c = cell(++cellCount_);
  c.ref = drawing;
  c.text = text;
  c.lineGap = lineGap;
  c.reserved = 0;
  layout_.source = text;
  // Leading lines are skipped in the verse the walk starts with only.
  layout_.firstLineToDraw = first ? skipLines : 0;
  layout_.layout();
  c.left = textLeft;
  c.caretLeft = textLeft;
  c.top = runningY;
  c.right = textRight;
  c.bottom = std::max(layout_.bottom, runningY);
  if (drawVerseNumbers && numberShown > 0) drawVerseNumber(numberShown);
  runningY = lastBottom = c.bottom;
}

// The next verse of the translation; the walk ends after its last one.
void VerseColumn::readTranslationVerse(std::string& text, int& numberShown) {
  if (!endOfText && reader) {
    if (readEnabled && readOwnText) reader->readVerse();
    drawing = reader->prevRef;
    current = reader->curRef;
    if (reader->nextVerse() == 0) endOfText = true;
    text = reader->verseText();
  }
  hasText = !text.empty();
  numberShown = drawing.verse;
}

// The next note from the current verse on; a note column shows at least one (empty) cell.
void VerseColumn::readNoteVerse(std::string& text, int& numberShown) {
  bool found = false;
  if (readEnabled) {
    notes->setRef(current);
    notes->setOpen(true);
    found = notes->readNote();
    if (found) {
      drawing = notes->foundRef();
      // The reader stopped at the next note's marker: the walk goes on there (the next verse
      // when this was the file's last note).
      current.verse = std::int16_t(drawing.verse + std::max(1, notes->difVs));
      text = toLatin1Text(notes->noteText());
    }
  }
  hasText = found;
  numberShown = drawing.verse;
  if (!found && firstVerse) {
    drawing = current;
    // A note file that was refused says why where its notes would stand.
    const QString refused = readEnabled ? notes->readError() : QString();
    text = refused.isEmpty() ? std::string(1, ' ') : toLatin1Text(refused);
    hasText = true;
    numberShown = -1;
  }
}

void VerseColumn::drawVerseNumber(int verse) {
  if (!canvas) return;
  const QString number = QString::number(verse);
  // Numbers stand smaller than the verse-number font of the presentation.
  QFont f = render_.font(0, verseNumberSlot, 0);
  f.setPixelSize(std::max(1, int(std::lround(f.pixelSize() * kVerseNumberScale))));
  canvas->save();
  canvas->setFont(f);
  canvas->setPen(toQColor(kVerseNumberColor));
  const QFontMetrics fm(f);
  const int w = fm.horizontalAdvance(number);
  const int x = indent < 1 ? textLeft - w - 2 : textLeft;
  canvas->drawText(x, runningY + fm.ascent(), number);
  canvas->restore();
}

void VerseColumn::endWalk() {
  cellCount_ = std::max(cellCount_, 1);
  if (kind != ColumnKind::Translation && notes) notes->setOpen(false);
}

void VerseColumn::fillRest() {
  if (!canvas || runningY >= bottom) return;
  canvas->fillRect(QRect(areaLeft, runningY, areaRight - areaLeft, bottom - runningY), toQColor(background));
}

void VerseColumn::seekNote() {
  openSource();
  if (notes && showsNotes(kind)) {
    notes->setRef(current);
    // Without a note here, the reader has stopped at the next one.
    if (!notes->readNote() && notes->currentVerse() > current.verse)
      current.verse = std::int16_t(notes->currentVerse());
    notes->setOpen(false);
  }
}

void VerseColumn::drawSkipMark(int y) {
  if (!canvas || !showsNotes(kind)) return;
  const StoredColor mark = skipLines > 0 ? StoredColor(255) : background;
  const int x = textRight + 1;
  const QPolygon tri({QPoint(x, y), QPoint(x + 5, y), QPoint(x + 5, y - 5)});
  canvas->setPen(Qt::NoPen);
  canvas->setBrush(toQColor(mark));
  canvas->drawPolygon(tri);
}

void VerseColumn::drawContinueMark() {
  drawSkipMark(runningY);
  fillRest();
}

int VerseColumn::verseAt(int x, int y, int rowGap, int leftTolerance) const {
  const int half = rowGap / 2;
  for (int n = 1; n <= std::min(cellCount_, kMaxCells); ++n) {
    const ColumnVerseItem& c = cells_[std::size_t(n)];
    if (x >= c.left - leftTolerance && x <= c.right && y >= c.top - half && y <= c.bottom + half) return n;
  }
  return -1;
}

int VerseColumn::caretAt(TextBox& box, int n, int x, int y) const {
  if (n < 1 || n > std::min(cellCount_, kMaxCells)) return -1;
  const ColumnVerseItem& c = cells_[std::size_t(n)];
  box.rect = QRectF(c.left, c.top, c.right - c.left, c.bottom - c.top);
  box.text = QString::fromLatin1(c.text.c_str());
  box.hitTest = true;
  box.hitPoint = QPointF(x, y);
  box.draw();
  box.hitTest = false;
  return box.hitPos;
}

bool VerseColumn::bookExists() const {
  if (kind != ColumnKind::Translation) return true;
  if (!reader || !reader->positionCalculator()) return false;
  // Read without moving the translation's current selection: painting changes nothing shared.
  return std::as_const(*reader->positionCalculator()).bookNumberOf(current.bookCode) != 0;
}

RowWalkResult drawColumnsInRows(const std::vector<VerseColumn*>& columns, const RowWalk& walk) {
  VerseColumn* lead = nullptr;  // the first translation column: the rows are its verses
  for (std::size_t i = 0; i < columns.size(); ++i) {
    VerseColumn* c = columns[i];
    c->startWalk(0);
    if (!lead && c->kind == ColumnKind::Translation) lead = c;
    // A translation shown by an earlier column is read once a row; later columns take its text.
    c->readOwnText = true;
    for (std::size_t j = 0; j < i; ++j)
      if (c->kind == ColumnKind::Translation && columns[j]->kind == ColumnKind::Translation &&
          columns[j]->slot == c->slot)
        c->readOwnText = false;
  }
  std::vector<StoredColor> backgrounds;
  for (VerseColumn* c : columns) backgrounds.push_back(c->background);
  RowWalkResult result;
  int translationBottom = -1;
  for (int round = 0; round < VerseColumn::kMaxCells; ++round) {
    int newCells = 0;
    const bool follow = walk.notesBesideTranslations && lead && !lead->endOfText;
    const VerseRef rowVerse = lead ? lead->current : VerseRef{};
    for (std::size_t i = 0; i < columns.size(); ++i) {
      VerseColumn* c = columns[i];
      if (c->runningY >= c->bottom) continue;
      if (follow && showsNotes(c->kind) && !sameVerse(c->current, rowVerse)) {
        c->current = rowVerse;
        c->openSource();
      }
      const bool lit = int(i) + 1 == walk.highlightColumn && sameVerse(c->current, walk.highlight);
      c->background = lit ? walk.highlightColor : backgrounds[i];
      const int before = c->cellCount();
      c->drawNextVerse();
      c->background = backgrounds[i];
      newCells += c->cellCount() - before;
      if (c == lead && c->cellCount() > before) result.lastRowVerse = c->drawing;
    }
    if (newCells > 0) ++result.rows;
    int lowest = -1;
    for (VerseColumn* c : columns)
      if (c->kind == ColumnKind::Translation) lowest = std::max(lowest, c->lastBottom);
    for (VerseColumn* c : columns) c->runningY = std::max(c->lastBottom, lowest) + walk.rowGap;
    // Note columns alone go on while they find notes.
    const bool stalled = lead ? lowest == translationBottom : newCells == 0;
    translationBottom = lowest;
    bool room = false;
    for (VerseColumn* c : columns) room = room || c->runningY < walk.viewBottom;
    if (stalled || !room) break;
  }
  for (VerseColumn* c : columns) {
    c->endWalk();
    c->fillRest();
  }
  return result;
}

}  // namespace kov
