/*
 * Tracks which drawn cell and line the mouse, a click and the keyboard point at, using the cells
 * and line layout that CellDrawer holds for the view named in SharedViewState. hitTest maps a
 * point to a cell and line, using each cell's box widened by half a space and its row top.
 * frameRect maps a cell and line back to a rectangle, which draw uses for the hover bar and the
 * selection and keyboard frames. Keyboard focus is held both as a cell index and as a stream
 * position, so that followKeyboardFocus can find the same word after the cells are laid out again.
 * The navigation methods return true when there is no word to move to.
 */
#include "display/CellFocus.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/Zoom.h"
#include "db/InterlinearText.h"
#include "display/CellDrawer.h"
#include "display/PainterSave.h"
#include "display/RenderErrors.h"
#include "display/TextRenderer.h"

namespace kov {

// The zoom is always derived from the clamped index, so the two cannot disagree.
void SharedViewState::setZoomIndex(int index) {
  zoomIndex = clampZoomIndex(index);
  zoom = zoomOfIndex(zoomIndex);
}

CellFocus::CellFocus(InterlinearText& db, const CellDrawer& drw, SharedViewState& shared)
    : db_(db), drw_(drw), shared_(shared) {}

// Half of presentation 0's space width at the current zoom: a width of 10 at zoom 1.5 gives 7.5,
// which rounds to 8.
int CellFocus::gap() const {
  return int(std::lround(db_.appliedTable().presentations[0].spcWdth * shared_.zoom / 2.0));
}

int CellFocus::drawnCount() const { return drw_.cellCount(shared_.view); }

int CellFocus::rowTop(int cell) const {
  return drw_.cell(shared_.view, cell).rowRuleTop + db_.appliedTable().presentations[0].dyLine;
}

// Scans cells in drawing order, and the first box that holds p decides. A zero-width cell there
// gives an empty hit rather than looking further. The box bounds are exclusive, and the row
// reaches one pixel beyond each end.
CellFocus::Hit CellFocus::hitTest(const QPoint& p) const {
  Hit h;
  const int g = gap();
  const LineLayout& lines = drw_.lines();
  for (int i = 0; i < drawnCount(); ++i) {
    const DisplayCell& c = drw_.cell(shared_.view, i);
    const int top = rowTop(i);
    if (!(c.x - g < p.x() && p.x() < c.x + c.width + g && top - 1 < p.y() &&
          p.y() < top + lines.rowHeight + 1))
      continue;
    // A verse label or a sign has no width: nothing there to point at.
    if (c.width == 0) return h;
    h.cell = i;
    // If p.y lies in no line band, line keeps the value Hit starts with, and found is then false.
    for (int k = 0; k < lines.lineCount; ++k)
      if (top + lines.top[std::size_t(k)] <= p.y() && p.y() < top + lines.top[std::size_t(k + 1)]) {
        h.line = k;
        break;
      }
    h.found = h.line >= 0 && c.kind == DisplayCell::Kind::Word;
    return h;
  }
  return h;
}

// Returns the first drawn cell at that stream position, or -1.
int CellFocus::cellAtPosition(std::int32_t position) const {
  for (int i = 0; i < drawnCount(); ++i)
    if (drw_.cell(shared_.view, i).streamPos == position) return i;
  return -1;
}

// A cell outside the drawn range gives an empty rectangle, but a line outside the layout throws.
// With mouseBar the bottom is lowered by the zoom.
QRect CellFocus::frameRect(int cell, int line, bool mouseBar) const {
  if (cell < 0 || cell >= drawnCount()) return {};
  const LineLayout& lines = drw_.lines();
  if (line < 0 || line >= lines.lineCount) throw DisplayRangeError("line index outside the view");
  const DisplayCell& c = drw_.cell(shared_.view, cell);
  const int g = gap();
  const int top = rowTop(cell);
  const int y0 = top + lines.top[std::size_t(line)] + 1;
  int y1 = top + lines.top[std::size_t(line + 1)];
  if (mouseBar) y1 += int(std::lround(shared_.zoom));
  return {QPoint(c.x - g, y0), QPoint(c.x + c.width + g, y1)};
}

bool CellFocus::isWordCell(int cell) const {
  return cell >= 0 && cell < drawnCount() && drw_.cell(shared_.view, cell).kind == DisplayCell::Kind::Word;
}

std::uint16_t CellFocus::wordCode(int cell) const {
  return isWordCell(cell) ? drw_.cell(shared_.view, cell).code : 0;
}

std::int32_t CellFocus::streamPosition(int cell) const {
  return isWordCell(cell) ? drw_.cell(shared_.view, cell).streamPos : 0;
}

// Non-word cells report 255 for every sublinear, the same "no entry" value the word fill uses.
std::array<std::uint8_t, 20> CellFocus::selectors(int cell) const {
  if (isWordCell(cell)) return drw_.cell(shared_.view, cell).selectors;
  std::array<std::uint8_t, 20> none;
  none.fill(255);
  return none;
}

// Walks back to the nearest verse cell, counting words including this one. For the third word
// after the verse 3 cell in chapter 5, this gives "<abbrev> 5:3 .3". Book and chapter come from
// this word's position and the verse from the label cell; it returns "-" when no verse cell
// precedes it.
std::string CellFocus::cellReference(int cell) const {
  if (!isWordCell(cell)) return "-";
  int words = 0;
  for (int i = cell; i >= 0; --i) {
    const DisplayCell& c = drw_.cell(shared_.view, i);
    if (c.kind == DisplayCell::Kind::Word) ++words;
    if (c.kind == DisplayCell::Kind::Verse) {
      const ChapterPlace at = std::as_const(db_).calc().placeOf(drw_.cell(shared_.view, cell).streamPos);
      return at.book->bookAbbrev + " " + std::to_string(at.chapter) + ":" + std::to_string(c.verse) + " ." +
             std::to_string(words);
    }
  }
  return "-";
}

// Returns true only when the hovered cell or line changed, and keeps the old pair as previous.
// With the mouse disabled, the hover is cleared.
bool CellFocus::mouseMoved(const QPoint& p) {
  shared_.mouse = p;
  const Hit h = mouseEnabled ? hitTest(p) : Hit{};
  const int cell = h.found ? h.cell : -1;
  const int line = h.found ? h.line : -1;
  shared_.overWord = h.found;
  if (cell == mouseCell && line == mouseLine) return false;
  shared_.previousCell = mouseCell;
  shared_.previousLine = mouseLine;
  mouseCell = shared_.hoverCell = cell;
  mouseLine = shared_.hoverLine = line;
  return true;
}

bool CellFocus::click(const QPoint& p, SelectedWord& out) {
  const Hit h = hitTest(p);
  if (!h.found) return false;
  const DisplayCell& c = drw_.cell(shared_.view, h.cell);
  out.cell = h.cell;
  out.line = h.line;
  out.sublinear = drw_.lines().sublinear[std::size_t(h.line)];
  out.code = c.code;
  // The main line has no selector, so it reports 0.
  out.selector = out.sublinear > 0 ? c.selectors[std::size_t(out.sublinear)] : 0;
  out.streamPos = c.streamPos;
  out.point = p;
  selectCell = h.cell;
  selectLine = h.line;
  // Clearing the hover stops the hover bar from sitting on the new selection until the mouse moves
  // to another cell.
  mouseCell = mouseLine = -1;
  return true;
}

void CellFocus::keyboardOn(const QPoint& lastMouse) {
  keyboardMode = true;
  const Hit h = hitTest(lastMouse);
  if (h.found) {
    keyCell = h.cell;
    keyLine = h.line;
  } else {
    keyCell = stepWord(-1, 1);
    keyLine = std::min(1, drw_.lines().lineCount - 1);
  }
  keyPosition = keyCell >= 0 ? drw_.cell(shared_.view, keyCell).streamPos : -1;
}

void CellFocus::keyboardOff() { keyboardMode = false; }

int CellFocus::stepWord(int from, int dir) const {
  for (int i = from + dir; i >= 0 && i < drawnCount(); i += dir)
    if (drw_.cell(shared_.view, i).kind == DisplayCell::Kind::Word) return i;
  return -1;
}

void CellFocus::followKeyboardFocus() {
  if (!keyboardMode) return;
  const int at = keyPosition >= 0 ? cellAtPosition(keyPosition) : -1;
  if (at >= 0) {
    keyCell = at;
  } else {
    // The word left the page: the nearest end of the drawn cells.
    const int first = stepWord(-1, 1);
    const int last = stepWord(drawnCount(), -1);
    // The focus goes to the first word if its position lies before that word, and otherwise to the
    // last word.
    const bool before = first >= 0 && keyPosition < drw_.cell(shared_.view, first).streamPos;
    keyCell = before ? first : last;
    keyPosition = keyCell >= 0 ? drw_.cell(shared_.view, keyCell).streamPos : -1;
  }
  keyLine = std::clamp(keyLine, 0, std::max(0, drw_.lines().lineCount - 1));
}

bool CellFocus::keyboardPrevCell() {
  const int n = stepWord(keyCell, -1);
  if (n < 0) return true;
  keyCell = n;
  keyPosition = drw_.cell(shared_.view, n).streamPos;
  return false;
}

bool CellFocus::keyboardNextCell() {
  const int n = stepWord(keyCell, 1);
  if (n < 0) return true;
  keyCell = n;
  keyPosition = drw_.cell(shared_.view, n).streamPos;
  return false;
}

// Moves to the word in the next row whose centre is nearest this frame's centre. Words in this row
// are skipped, and the scan stops at the row after that. It also stops once the distance starts
// growing again, so centres 40, 15, 30 away pick the 15.
bool CellFocus::rowStep(int dir) {
  if (keyCell < 0) return true;
  const int myTop = rowTop(keyCell);
  const QRect r = frameRect(keyCell, std::max(keyLine, 0), false);
  const int centre = r.center().x();
  int best = -1, bestDistance = 0, row = 0;
  for (int i = stepWord(keyCell, dir); i >= 0; i = stepWord(i, dir)) {
    const int top = rowTop(i);
    if (top == myTop) continue;
    if (row == 0) row = top;
    if (top != row) break;  // only the next row
    const DisplayCell& c = drw_.cell(shared_.view, i);
    const int d = std::abs(c.x + c.width / 2 - centre);
    if (best >= 0 && d > bestDistance) break;  // moving away again
    best = i;
    bestDistance = d;
  }
  if (best < 0) return true;
  keyCell = best;
  keyPosition = drw_.cell(shared_.view, best).streamPos;
  return false;
}

bool CellFocus::keyboardRowUp() { return rowStep(-1); }
bool CellFocus::keyboardRowDown() { return rowStep(1); }

void CellFocus::draw(QPainter& p, StoredColor clBgInt, StoredColor clMoveFoc, StoredColor clKeyBFoc,
                     StoredColor clMsdnFoc) const {
  // PainterSave restores the painter state on return, so the pen and brush set here do not leak.
  const PainterSave saved(p);
  p.setBrush(Qt::NoBrush);
  if (mouseEnabled && mouseCell >= 0 && mouseLine >= 0) {
    const QRect r = frameRect(mouseCell, mouseLine, true);
    const int h = std::max(1, int(std::lround(shared_.zoom)));
    // The hover bar is the bottom zoom-high strip of the mouse frame, which is itself lowered by
    // the same amount.
    p.fillRect(QRect(r.left(), r.bottom() - h + 1, r.width(), h), toQColor(clMoveFoc));
  }
  if (selectCell >= 0 && selectLine >= 0) {
    p.setPen(toQColor(blendColor(clBgInt, clMsdnFoc, 0.5)));
    p.drawRect(frameRect(selectCell, selectLine, false).adjusted(0, 0, -1, -1));
  }
  if (keyboardMode && keyCell >= 0 && keyLine >= 0) {
    p.setPen(toQColor(blendColor(clBgInt, clKeyBFoc, 0.5)));
    p.drawRect(frameRect(keyCell, keyLine, false).adjusted(0, 0, -1, -1));
  }
}

}  // namespace kov
