#include "display/VerseColumn.h"

#include <QPainter>

#include <algorithm>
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

void VerseColumn::openSource() {
  if (kind == ColumnKind::Translation) {
    if (reader) {
      reader->curRef = current;
      hasText = reader->gotoRef();
    } else {
      hasText = false;
    }
  } else if (showsNotes(kind) && notes) {
    if (kind == ColumnKind::ChapterNotes)
      // The folder may have been made as "<name>.n": look it up whatever the case.
      notes->setChapterCollection(
          withTrailingSlash(findNoCase(withTrailingSlash(prgDir), name + QStringLiteral(".N"))));
    if (current.verse != lastOpened.verse || current.chapter != lastOpened.chapter ||
        current.bookCode != lastOpened.bookCode)
      skipLines = 0;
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
  // The whole column is active: no word is faded.
  layout_.activeLeft = areaLeft;
  layout_.activeRight = areaRight;

  std::string text;
  int numberShown = -1;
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
  layout_.firstLineToDraw = skipLines;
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
      current.verse = std::int16_t(notes->currentVerse() > 0 ? notes->currentVerse() : drawing.verse);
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
  const QFont& f = render_.font(0, verseNumberSlot, 0);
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
    if (notes->readNote())
      current.verse = std::int16_t(notes->currentVerse() > 0 ? notes->currentVerse() : current.verse);
    notes->setOpen(false);
  }
}

void VerseColumn::drawContinueMark() {
  if (!canvas) return;
  if (showsNotes(kind)) {
    const StoredColor mark = skipLines > 0 ? StoredColor(255) : background;
    const int x = textRight + 1;
    const QPolygon tri({QPoint(x, runningY), QPoint(x + 5, runningY), QPoint(x + 5, runningY - 5)});
    canvas->setPen(Qt::NoPen);
    canvas->setBrush(toQColor(mark));
    canvas->drawPolygon(tri);
  }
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

void drawColumnsInRows(const std::vector<VerseColumn*>& columns, int rowGap, int viewBottom) {
  for (std::size_t i = 0; i < columns.size(); ++i) {
    VerseColumn* c = columns[i];
    c->startWalk(0);
    // A translation shown by an earlier column is read once a row; later columns take its text.
    c->readOwnText = true;
    for (std::size_t j = 0; j < i; ++j)
      if (c->kind == ColumnKind::Translation && columns[j]->kind == ColumnKind::Translation &&
          columns[j]->slot == c->slot)
        c->readOwnText = false;
  }
  int translationBottom = -1;
  for (int round = 0; round < VerseColumn::kMaxCells; ++round) {
    for (VerseColumn* c : columns)
      if (c->runningY < c->bottom) c->drawNextVerse();
    int lowest = -1;
    for (VerseColumn* c : columns)
      if (c->kind == ColumnKind::Translation) lowest = std::max(lowest, c->lastBottom);
    for (VerseColumn* c : columns) c->runningY = std::max(c->lastBottom, lowest) + rowGap;
    const bool stalled = lowest == translationBottom;
    translationBottom = lowest;
    bool room = false;
    for (VerseColumn* c : columns) room = room || c->runningY < viewBottom;
    if (stalled || !room) break;
  }
  for (VerseColumn* c : columns) {
    c->endWalk();
    c->fillRest();
  }
}

}  // namespace kov
