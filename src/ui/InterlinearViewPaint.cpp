// Painters of the interlinear window: the full layout (rows with the translations in the right
// margin, headings, rule bands, the more-above/below triangles) and the on-top layouts, plus the
// header strip's labels.
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "db/InterlinearText.h"
#include "display/CellDrawer.h"
#include "display/ColumnSets.h"
#include "display/RenderErrors.h"
#include "display/TextRenderer.h"
#include "display/VerseColumn.h"
#include "display/VerseColumnAdapter.h"
#include "texts/Translations.h"
#include "ui/InterlinearView.h"

namespace kov {

namespace {
constexpr StoredColor kNavy = 0x800000;
constexpr StoredColor kRed = 0x0000FF;
constexpr StoredColor kDivisionGrey = 0xC0C0C0;
constexpr int kTriangle = 5;
}  // namespace

CellView InterlinearView::baseView(QPainter& p) const {
  CellView v;
  v.view = ViewKind::InterlinearWindow;
  v.presentation = Presentation::Screen;
  v.canvas = &p;
  v.zoom = shared_.zoom;
  v.lineFactor = 1;
  v.rebuild = rebuild_;
  return v;
}

// Sets up the verse columns of this window for a paint: their sources, geometry and start verse.
void InterlinearView::prepareColumns(QPainter& p, int top, int bottom) {
  columnsDrawn_ = 0;
  if (columnCount_ < 1) return;
  // The columns start at the first verse that begins on the page.
  std::int32_t from = start_;
  // When a zero step reports a negative verse, the start moves one verse on, so the columns begin
  // at a verse that starts on the page.
  if (db_.stepVerses(start_, 0, false).verse < 0) from = db_.stepVerses(start_, 1, false).position;
  const VerseRef ref = refs_.positionToRef(0, from);
  sets_->prepareWalk(ColumnSet::InterlinearWindow);
  for (int i = 0; i < columnCount_; ++i) {
    VerseColumn& c = column(i);
    // A translation that did not open shows nothing.
    if (c.kind == ColumnKind::Translation &&
        !(translations_ && c.slot >= 1 && c.slot <= translations_->count() &&
          translations_->initialized(c.slot)))
      c.reader = nullptr;
    c.canvas = &p;
    c.top = top;
    c.bottom = bottom;
    c.background = colors_.clBgTN;
    const ColumnFont& font = c.kind == ColumnKind::Translation ? translationFont_ : noteFont_;
    c.fontSlot = c.kind == ColumnKind::Translation ? 20 : 21;
    c.fontColor = font.color;
    // Row spacing is the font's line spacing plus lineSpace scaled by the zoom and rounded:
    // spacing 16, lineSpace 2 and zoom 1.5 give 19.
    c.lineGap = QFontMetrics(render_.font(0, c.fontSlot, 0)).lineSpacing() +
                int(std::lround(font.lineSpace * shared_.zoom));
    c.current = ref;
    // A translation an earlier column shows is read once a row; this one takes its text.
    c.readOwnText = true;
    for (int j = 0; j < i; ++j)
      if (c.kind == ColumnKind::Translation && column(j).kind == ColumnKind::Translation &&
          column(j).slot == c.slot)
        c.readOwnText = false;
    ++columnsDrawn_;
  }
}

void InterlinearView::paintFull(QPainter& p) {
  const int top = kHeaderHeight;
  const int bottom = height();
  const int division = divisionX();
  const int n = columnCount_;
  const int w = columnWidth();
  prepareColumns(p, top, bottom);
  std::array<VerseColumnSource*, kMaxColumns> cols{};
  for (int i = 0; i < columnsDrawn_; ++i) {
    VerseColumn& c = column(i);
    // Columns sit right of the division, each w wide with margins.x[5] between them. With division
    // 400, x[4] 10, w 150 and x[5] 5, column 1 spans 565..715.
    const int left = division + margins.x[4] + i * (w + margins.x[5]);
    c.areaLeft = c.textLeft = left;
    c.areaRight = c.textRight = left + w;
    adapters_[std::size_t(i)]->baseLeft = left;
    c.startWalk(0);
    // Empty columns get no source, so drawRows draws nothing for them.
    cols[std::size_t(i)] = c.kind == ColumnKind::Empty ? nullptr : adapters_[std::size_t(i)].get();
  }
  updateHeader();
  if (n > 0) {
    // Two grey marks, 1 pixel wide and 2 pixels high, one on each side of the division at the top.
    p.fillRect(division - 1, top, 1, 2, toQColor(kDivisionGrey));
    p.fillRect(division + 1, top, 1, 2, toQColor(kDivisionGrey));
  }
  CellView v = baseView(p);
  v.verseLabels = VerseLabelMode::Labels;
  v.headingRows = true;
  drawRows(p, v, top, bottom, kMaxRowStarts, rowsLeft(), rowsRight(), true, cols.data(), columnsDrawn_);
  for (int i = 0; i < columnsDrawn_; ++i) {
    column(i).endWalk();
    column(i).fillRest();
  }
  drawTriangles(p, division - margins.x[3], top, bottom);
}

void InterlinearView::paintOnTop(QPainter& p) {
  // The rows are drawn with options of their own: one verse a row, narrow markers, no headings.
  int y = kHeaderHeight;
  const int right = usableWidth();
  prepareColumns(p, y, height());
  updateHeader();
  QFont nameFont(QStringLiteral("Arial"));
  nameFont.setPixelSize(int(12 * shared_.zoom));
  const QFontMetrics fm(nameFont);
  for (int i = 0; i < columnsDrawn_; ++i) {
    VerseColumn& c = column(i);
    if (c.kind == ColumnKind::Empty) continue;
    const QString name = columnTitle(c);
    // The text starts after the name plus 10 pixels, and at least 20 zoomed pixels from the name's
    // left edge; a 40-pixel name at zoom 1 gives 60.
    const int textLeft = 10 + std::max(fm.horizontalAdvance(name) + 10, int(20 * shared_.zoom));
    // Each band clears everything from its top to the window's bottom before drawing.
    p.fillRect(QRect(0, y, right, height() - y), toQColor(colors_.clBgTN));
    p.setFont(nameFont);
    p.setPen(toQColor(blendColor(colors_.clBgInt, 0xFF0000, 0.5)));
    p.drawText(QPoint(10, y + fm.ascent()), name);
    c.areaLeft = c.textLeft = textLeft;
    c.areaRight = c.textRight = right - margins.x[6];
    c.startWalk(0);
    c.drawVerseNumbers = false;
    c.drawNextVerse();
    c.endWalk();
    // The next band starts 2 pixels below the verse's last line, or below three translation-font
    // heights when that is lower. With y 30, height 12, zoom 1 and a verse ending at 50, the next
    // band starts at 68.
    y = std::max(c.lastBottom, y + int(3 * std::abs(translationFont_.height) * shared_.zoom)) + 2;
  }
  CellView v = baseView(p);
  v.verseLabels = VerseLabelMode::NarrowMarkers;
  v.headingRows = false;
  v.forceNvnl = true;
  // The rows take the space under the bands, inset by margins.x[6] on both sides, with layoutTag_
  // as their row limit and no translation columns.
  drawRows(p, v, y, height(), layoutTag_, margins.x[6], right - margins.x[6], false, nullptr, 0);
  drawTriangles(p, right - margins.x[6], y, height());
}

void InterlinearView::drawHeading(QPainter& p, const QString& text, int left, int right, int y) {
  p.setFont(render_.font(0, 22, 0));
  p.setPen(toQColor(kNavy));
  p.drawText(QRect(left, y, right - left, drw_->lines().rowHeight), Qt::AlignCenter, text);
}

void InterlinearView::drawRows(QPainter& p, const CellView& base, int top, int bottom, int maxRows, int left,
                               int right, bool headings, VerseColumnSource* const* columns, int columnCount) {
  CellView v = base;
  v.areaLeft = left;
  v.areaTop = top;
  v.areaRight = right;
  v.areaBottom = bottom;
  drw_->resetView(v, start_, db_.lastPosition());
  drw_->layoutLines(Presentation::Screen, db_.appliedTable().slotCount);
  const int rh = std::max(1, drw_->lines().rowHeight);
  const int ruleHeight = db_.appliedTable().presentations[0].dyLine;
  const int dyFirst = db_.appliedTable().presentations[0].dyFirst;
  p.save();
  p.setClipRect(QRect(0, top, width(), bottom - top));
  rowStarts_.clear();
  verseComplete_ = false;
  versesShown_ = 0;
  // Rows above the window (scrolled) are laid out too: the cells and the row table stay whole.
  int y = top - pixelOffset_;
  int rows = 0;
  std::int32_t lastStart = start_;
  // Rows stop 5 pixels short of the bottom or after maxRows rows.
  while (y < bottom - 5 && rows < maxRows) {
    const std::int32_t rowStart = start_ + drw_->nextRowStart();
    if (drw_->endOfPassage()) {
      // Beyond the last position: the page ends with "~". The text's end is on the page, so
      // there is nothing further down to scroll to.
      if (headings) drawHeading(p, QStringLiteral("~"), left, right, y);
      if (y < bottom) verseComplete_ = true;
      break;
    }
    drw_->drawRow(left, right, y);
    // A row without cells is either a pending heading or the end of what can be drawn. The heading
    // shows the book name at the row's start, clamped to the last position. Without headings, the
    // heading is passed over and y stays where it is.
    if (drw_->rowCellCount() == 0) {
      if (!drw_->headingPending()) break;
      if (headings) {
        ReferencePositions& calc = db_.calc();
        calc.setPosition(std::min(rowStart, db_.lastPosition()));
        drawHeading(p, QString::fromStdString(calc.bkn()), left, right, y);
        y += rh;
      }
      drw_->headingDrawn();
      continue;
    }
    if (columnCount > 0 && !drw_->rowVerses().empty()) {
      p.save();
      // Clipping is lifted so that the translation lines drawn beside the row can reach past the
      // clip's top and bottom.
      p.setClipping(false);
      drw_->drawTranslationRows(y + dyFirst, columns, columnCount);
      p.restore();
    }
    versesShown_ += int(drw_->rowVerses().size());
    y += rh;
    p.fillRect(QRect(left, y - ruleHeight, right - left, ruleHeight), toQColor(colors_.clHorRule));
    // rowStarts_ is bounded by kMaxRowStarts, and one row more throws DisplayRangeError.
    if (int(rowStarts_.size()) >= kMaxRowStarts) throw DisplayRangeError("more than 400 rows on a page");
    rowStarts_.push_back(rowStart);
    lastStart = rowStart;
    // The row ended where the next verse begins, with room to spare: the verse is complete.
    if (drw_->endedAtVerse() && (rows > 0 || drw_->noJustify()) && y + rh - 10 < bottom)
      verseComplete_ = true;
    ++rows;
  }
  // The distance in positions from start_ to the last row drawn; 0 when no row was drawn.
  lastPageSpan_ = lastStart - start_;
  p.restore();
}

void InterlinearView::drawTriangles(QPainter& p, int right, int top, int bottom) {
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(toQColor(kRed));
  // The lower triangle is drawn while the verse is not complete, and the upper one while the page
  // is scrolled. Each has a base 2*kTriangle wide ending at right, with its point kTriangle pixels
  // further out.
  if (!verseComplete_)
    p.drawPolygon(QPolygon({QPoint(right - 2 * kTriangle, bottom - kTriangle - 1),
                            QPoint(right, bottom - kTriangle - 1), QPoint(right - kTriangle, bottom - 1)}));
  if (scrollRows_ > 0)
    p.drawPolygon(QPolygon({QPoint(right - 2 * kTriangle, top + kTriangle + 1),
                            QPoint(right, top + kTriangle + 1), QPoint(right - kTriangle, top + 1)}));
  p.restore();
}

QString InterlinearView::columnTitle(const VerseColumn& c) {
  return c.kind == ColumnKind::Translation ? c.name : QStringLiteral("[%1]").arg(c.name);
}

void InterlinearView::updateHeader() {
  setPlaceLabel(hasBook_ ? placeText(start_) : QString());
  // The lines shown, named by their sublinears, after the place.
  const CellWordLines& t = db_.appliedTable();
  // Sublinear labels start 150 pixels right of the place label's left edge and follow each other
  // 15 pixels apart, at most kSublinearLabels of them; the unused ones are hidden below.
  int x = place_->x() + 150;
  int label = 0;
  for (int s = 0; s < t.slotCount && label < kSublinearLabels; ++s) {
    const SublinearSlot& sl = t.slot(s);
    if (!sl.visible) continue;
    QLabel* l = lineLabels_[std::size_t(label++)];
    l->setText(sl.id.isEmpty() ? sl.fileName : sl.id);
    l->setToolTip(sl.desS);
    l->adjustSize();
    l->move(x, (kHeaderHeight - l->height()) / 2);
    l->setVisible(hasBook_);
    x += l->width() + 15;
  }
  for (int i = label; i < kSublinearLabels; ++i) lineLabels_[std::size_t(i)]->hide();
  // Translation names centred over their columns, in the right-margin layout only.
  for (int i = 0; i < kMaxColumns; ++i) {
    QLabel* l = columnLabels_[std::size_t(i)];
    const VerseColumn& c = column(i);
    // Hidden beyond the drawn columns, for empty columns, and whenever layoutTag_ is 3 or less.
    if (i >= columnsDrawn_ || layoutTag_ <= 3 || c.kind == ColumnKind::Empty) {
      l->hide();
      continue;
    }
    // Cut to 100 characters and then centred over the column's area and within the header strip's
    // height.
    l->setText(columnTitle(c).left(100));
    l->setToolTip(c.kind == ColumnKind::Translation && translations_ ? translations_->description(c.slot)
                                                                     : c.name);
    l->adjustSize();
    l->move((c.areaLeft + c.areaRight - l->width()) / 2, (kHeaderHeight - l->height()) / 2);
    l->show();
  }
}

}  // namespace kov
