// Painters of the interlinear window: the full layout (rows with the translations in the right
// margin, headings, rule bands, the more-above/below triangles) and the on-top layouts, plus the
// header strip's labels.
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <utility>

#include "db/InterlinearText.h"
#include "display/CellDrawer.h"
#include "display/ColumnSets.h"
#include "display/PainterSave.h"
#include "display/RenderErrors.h"
#include "display/TextRenderer.h"
#include "display/VerseColumn.h"
#include "display/VerseColumnAdapter.h"
#include "display/VerseTextLayout.h"
#include "texts/Translations.h"
#include "ui/interlinear/InterlinearView.h"

namespace kov {

namespace {
constexpr StoredColor kNavy = 0x800000;
constexpr StoredColor kRed = 0x0000FF;
constexpr StoredColor kDivisionGrey = 0xC0C0C0;
constexpr int kTriangle = 5;
constexpr std::uint16_t kVerseCode = 65000;
constexpr int kLabelGap = 4;        // between header labels and what follows them
constexpr int kShortestLabel = 16;  // a label cut shorter than this is hidden
}  // namespace

CellView InterlinearView::baseView(QPainter& p) const {
  CellView v;
  v.view = ViewKind::InterlinearWindow;
  v.presentation = Presentation::Screen;
  v.canvas = &p;
  v.zoom = shared_.zoom;
  v.lineFactor = 1;
  v.rebuild = rebuild_;
  v.markHits = hits_ != nullptr;
  v.hits = hits_;
  v.showLinks = links_ != nullptr;
  v.links = links_;
  return v;
}

// Sets up the verse columns of this window for a paint: their sources, fonts and start verse.
void InterlinearView::prepareColumns(QPainter& p, int top, int bottom) {
  columnsDrawn_ = 0;
  if (columnCount_ < 1) return;
  const VerseRef ref = refs_.positionToRef(0, start_);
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
    c.background = colors_.columnBackground;
    const ColumnFont& font = c.kind == ColumnKind::Translation ? translationFont_ : noteFont_;
    c.fontSlot = c.kind == ColumnKind::Translation ? 20 : 21;
    c.fontColor = font.color;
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
    const int left = division + margins.x[4] + i * (w + margins.x[5]);
    c.areaLeft = c.textLeft = left;
    c.areaRight = c.textRight = left + w;
    adapters_[std::size_t(i)]->baseLeft = left;
    c.startWalk(0);
    cols[std::size_t(i)] = c.kind == ColumnKind::Empty ? nullptr : adapters_[std::size_t(i)].get();
  }
  updateHeader();
  if (n > 0) {
    p.fillRect(division - 1, top, 1, 2, toQColor(kDivisionGrey));
    p.fillRect(division + 1, top, 1, 2, toQColor(kDivisionGrey));
  }
  CellView v = baseView(p);
  v.verseLabels = VerseLabelMode::Labels;
  v.headingRows = true;
  {
    const PainterSave clipped(p);
    beginRows(p, v, top, bottom, rowsLeft(), rowsRight());
    // Rows above the window (scrolled) are laid out too: the cells and the row table stay whole.
    int y = top - pixelOffset_;
    while (y < bottom - 5 && drawNextRow(p, y, true, cols.data())) {
    }
    endRows();
  }
  for (int i = 0; i < columnsDrawn_; ++i) {
    column(i).endWalk();
    column(i).fillRest();
  }
  drawTriangles(p, division - margins.x[3], top, bottom);
}

// The translations on top: the page is filled with blocks, each the translations of the verses
// its rows hold above those rows (1 to 3 of them, as the layout says).
void InterlinearView::paintOnTop(QPainter& p) {
  const int top = kHeaderHeight;
  const int bottom = height();
  const int right = usableWidth();
  prepareColumns(p, top, bottom);
  for (int i = 0; i < columnsDrawn_; ++i) {
    column(i).startWalk(0);
    column(i).drawVerseNumbers = false;
    // Each column draws a block's verses in one go, so each reads its own text.
    column(i).readOwnText = true;
  }
  updateHeader();
  // The rows are drawn with options of their own: one verse a row, narrow markers, no headings.
  CellView v = baseView(p);
  v.verseLabels = VerseLabelMode::NarrowMarkers;
  v.headingRows = false;
  v.forceNextVerseNewLine = true;
  const int left = margins.x[6];
  const int rowsRight = right - margins.x[6];
  const PainterSave clipped(p);
  beginRows(p, v, top, bottom, left, rowsRight);
  const int rh = std::max(1, drw_->lines().rowHeight);
  int y = top;
  bool more = true;
  bool firstBlock = true;
  while (more && y < bottom - 5 && !drw_->endOfPassage()) {
    const std::int32_t blockStart = start_ + drw_->nextRowStart();
    const std::vector<VerseRef> verses = versesOfRows(blockStart, onTopRows(), left, rowsRight);
    if (verses.empty()) break;
    y = drawOnTopColumns(p, y, verses, db_.cellAt(blockStart) < kVerseCode);
    p.fillRect(QRect(0, y, right, std::min(onTopRows() * rh, bottom - y)), toQColor(colors_.background));
    for (int r = 0; r < onTopRows() && more && y < bottom - 5; ++r) more = drawNextRow(p, y, false, nullptr);
    // The panel fits the first block: it asks for its height again once the block is known. A
    // block cut at the bottom asks for more room, until it is drawn whole.
    const int block = y - top + (y >= bottom - 5 ? 2 * rh : 0);
    if (firstBlock && block != onTopBlockHeight_) {
      onTopBlockHeight_ = block;
      QMetaObject::invokeMethod(this, &InterlinearView::fitHeightRequested, Qt::QueuedConnection);
    }
    firstBlock = false;
  }
  endRows();
  for (int i = 0; i < columnsDrawn_; ++i) column(i).endWalk();
  if (y < bottom) p.fillRect(QRect(0, y, right, bottom - y), toQColor(colors_.background));
  drawTriangles(p, rowsRight, top, bottom);
}

std::vector<VerseRef> InterlinearView::versesOfRows(std::int32_t position, int rows, int left, int right) {
  std::vector<VerseRef> verses;
  if (!probe_) probe_ = std::make_unique<CellDrawer>(db_, render_);
  probe_->style = drw_->style;
  CellView v;
  v.zoom = shared_.zoom;
  v.rebuild = rebuild_;
  v.layoutOnly = true;
  v.verseLabels = VerseLabelMode::NarrowMarkers;
  v.headingRows = false;
  v.forceNextVerseNewLine = true;
  v.areaLeft = left;
  v.areaRight = right;
  v.areaTop = 0;
  v.areaBottom = height();
  probe_->resetView(v, position, db_.lastPosition());
  probe_->layoutLines(Presentation::Screen, db_.appliedTable().slotCount);
  for (int r = 0; r < rows && !probe_->endOfPassage(); ++r) {
    const std::int32_t rowStart = position + probe_->nextRowStart();
    probe_->drawRow(left, right, 0);
    if (probe_->rowCellCount() == 0) break;
    // One verse a row: the row's own, begun on it or before it.
    const VerseRef ref = refs_.positionToRef(0, rowStart);
    if (verses.empty() || verses.back().verse != ref.verse || verses.back().chapter != ref.chapter ||
        verses.back().bookCode != ref.bookCode)
      verses.push_back(ref);
  }
  return verses;
}

int InterlinearView::drawOnTopColumns(QPainter& p, int y, const std::vector<VerseRef>& verses,
                                      bool continued) {
  const int right = usableWidth();
  QFont nameFont(QStringLiteral("Arial"));
  nameFont.setPixelSize(int(12 * shared_.zoom));
  const QFontMetrics fm(nameFont);
  for (int i = 0; i < columnsDrawn_; ++i) {
    VerseColumn& c = column(i);
    if (c.kind == ColumnKind::Empty) continue;
    const QString name = columnTitle(c);
    const int textLeft = 10 + std::max(fm.horizontalAdvance(name) + 10, int(20 * shared_.zoom));
    p.fillRect(QRect(0, y, right, height() - y), toQColor(colors_.columnBackground));
    p.setFont(nameFont);
    p.setPen(toQColor(blendColor(colors_.background, 0xFF0000, 0.5)));
    p.drawText(QPoint(10, y + fm.ascent()), name);
    c.areaLeft = c.textLeft = textLeft;
    c.areaRight = c.textRight = right - margins.x[6];
    c.current = verses.front();
    c.openSource();
    c.runningY = c.lastBottom = y;
    // The layout fills its area down from where it last drew: the rows above are not its own.
    layout_.filledDownTo = y;
    for (std::size_t k = 0; k < verses.size() && c.runningY < height(); ++k) c.drawNextVerse();
    if (continued) drawContinuationMark(p, c, y);
    y = std::max(c.lastBottom, y + int(3 * std::abs(translationFont_.height) * shared_.zoom)) + 2;
  }
  return y;
}

void InterlinearView::drawHeading(QPainter& p, const QString& text, int left, int right, int y) {
  p.setFont(render_.font(0, 22, 0));
  p.setPen(toQColor(kNavy));
  p.drawText(QRect(left, y, right - left, drw_->lines().rowHeight), Qt::AlignCenter, text);
}

void InterlinearView::beginRows(QPainter& p, const CellView& base, int top, int bottom, int left, int right) {
  CellView v = base;
  v.areaLeft = left;
  v.areaTop = top;
  v.areaRight = right;
  v.areaBottom = bottom;
  drw_->resetView(v, start_, db_.lastPosition());
  drw_->layoutLines(Presentation::Screen, db_.appliedTable().slotCount);
  pass_ = RowPass{top, bottom, left, right, 0, false, start_};
  rowStarts_.clear();
  rowSteps_.clear();
  verseComplete_ = false;
  versesShown_ = 0;
  p.setClipRect(QRect(0, top, width(), bottom - top));
}

void InterlinearView::endRows() { lastPageSpan_ = pass_.lastStart - start_; }

bool InterlinearView::drawNextRow(QPainter& p, int& y, bool headings, VerseColumnSource* const* columns) {
  if (pass_.rows >= kMaxRowStarts) return false;
  const int rh = std::max(1, drw_->lines().rowHeight);
  const std::int32_t rowStart = start_ + drw_->nextRowStart();
  if (drw_->endOfPassage()) {
    // Beyond the last position: the page ends with "~". The text's end is on the page, so
    // there is nothing further down to scroll to.
    if (headings) drawHeading(p, QStringLiteral("~"), pass_.left, pass_.right, y);
    if (y < pass_.bottom) verseComplete_ = true;
    return false;
  }
  drw_->drawRow(pass_.left, pass_.right, y);
  if (drw_->rowCellCount() == 0) {
    if (!drw_->headingPending()) return false;
    if (headings) {
      const ChapterPlace at = std::as_const(db_).calc().placeOf(std::min(rowStart, db_.lastPosition()));
      drawHeading(p, QString::fromStdString(at.book->bookName), pass_.left, pass_.right, y);
      y += rh;
      rowSteps_.push_back(rowStart);
    }
    drw_->headingDrawn();
    return true;
  }
  // Translations go beside the rows on the page; rows scrolled above it need none.
  if (columns && columnsDrawn_ > 0 && y + rh > pass_.top) {
    const int dyFirst = db_.appliedTable().presentations[0].dyFirst;
    const PainterSave unclipped(p);
    p.setClipping(false);
    if (!pass_.columnsPlaced) {
      // The first row shown: its translation stays on the page while the row scrolls off.
      placeColumnsAt(p, rowStart, std::max(y, pass_.top) + dyFirst, columns);
      drw_->drawTranslationRows(std::max(y, pass_.top) + dyFirst, columns, columnsDrawn_);
    } else {
      drw_->drawTranslationRows(y + dyFirst, columns, columnsDrawn_);
    }
  }
  versesShown_ += int(drw_->rowVerses().size());
  y += rh;
  const int ruleHeight = db_.appliedTable().presentations[0].dyLine;
  p.fillRect(QRect(pass_.left, y - ruleHeight, pass_.right - pass_.left, ruleHeight),
             toQColor(colors_.rowRule));
  if (int(rowStarts_.size()) >= kMaxRowStarts) throw DisplayRangeError("more than 400 rows on a page");
  rowStarts_.push_back(rowStart);
  rowSteps_.push_back(rowStart);
  pass_.lastStart = rowStart;
  // The row ended where the next verse begins, with room to spare: the verse is complete.
  if (drw_->endedAtVerse() && (pass_.rows > 0 || drw_->noJustify()) && y + rh - 10 < pass_.bottom)
    verseComplete_ = true;
  ++pass_.rows;
  return true;
}

void InterlinearView::placeColumnsAt(QPainter& p, std::int32_t rowStart, int y,
                                     VerseColumnSource* const* columns) {
  pass_.columnsPlaced = true;
  const VerseRef ref = refs_.positionToRef(0, rowStart);
  for (int i = 0; i < columnsDrawn_; ++i) {
    VerseColumn& c = column(i);
    c.current = ref;
    c.openSource();
  }
  // A row inside its verse: the verse began above the page and is shown again from here.
  if (db_.cellAt(rowStart) >= kVerseCode) return;
  for (int i = 0; i < columnsDrawn_; ++i) {
    VerseColumnSource* col = columns[i];
    if (!col) continue;
    col->setRunningY(y);
    col->drawNextVerse(verseNumberIndent(ref.verse));
    drawContinuationMark(p, column(i), y);
  }
}

int InterlinearView::verseNumberIndent(int verse) const {
  // Room for the verse number, as the rows' translations leave it.
  const int digits = int(QString::number(verse).size());
  return int(std::lround(std::abs(drw_->style.verseNumberHeight[0]) * (0.25 + 0.5 * digits)));
}

// A small red triangle at the right of the verse's first line, pointing up: the verse goes on
// from above the page.
void InterlinearView::drawContinuationMark(QPainter& p, const VerseColumn& c, int y) {
  p.save();
  p.setClipping(false);
  p.setPen(Qt::NoPen);
  p.setBrush(toQColor(kRed));
  const int x = c.areaRight + 1;
  p.drawPolygon(QPolygon({QPoint(x, y + kTriangle), QPoint(x + kTriangle, y + kTriangle), QPoint(x + 2, y)}));
  p.restore();
}

void InterlinearView::drawTriangles(QPainter& p, int right, int top, int bottom) {
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(toQColor(kRed));
  if (!verseComplete_)
    p.drawPolygon(QPolygon({QPoint(right - 2 * kTriangle, bottom - kTriangle - 1),
                            QPoint(right, bottom - kTriangle - 1), QPoint(right - kTriangle, bottom - 1)}));
  if (moreAbove())
    p.drawPolygon(QPolygon({QPoint(right - 2 * kTriangle, top + kTriangle + 1),
                            QPoint(right, top + kTriangle + 1), QPoint(right - kTriangle, top + 1)}));
  p.restore();
}

QString InterlinearView::columnTitle(const VerseColumn& c) {
  return c.kind == ColumnKind::Translation ? c.name : QStringLiteral("[%1]").arg(c.name);
}

bool InterlinearView::fitLabel(QLabel* l, const QString& text, int left, int right) {
  const QFontMetrics fm(l->font());
  const int room = right - left;
  const QString shown = fm.horizontalAdvance(text) <= room ? text : fm.elidedText(text, Qt::ElideRight, room);
  if (room < kShortestLabel || shown.isEmpty() || shown == QStringLiteral("\u2026")) {
    l->hide();
    return false;
  }
  l->setText(shown);
  l->adjustSize();
  l->resize(std::min(l->width(), room), l->height());
  return true;
}

void InterlinearView::updateHeader() {
  setPlaceLabel(hasBook_ ? placeText(start_) : QString());
  // Everything keeps left of the buttons; the lines' names keep left of the translation area.
  const int buttonsLeft = layoutButton_->x() - kLabelGap;
  const bool margin = !onTop() && columnsDrawn_ > 0;
  const int namesRight = margin ? std::min(buttonsLeft, divisionX() - kLabelGap) : buttonsLeft;
  // The lines shown, named by their sublinears, after the place.
  const int placeRight = place_->geometry().right() + 1 + kLabelGap;
  const SublinearTable& t = db_.appliedTable();
  int x = std::max(place_->x() + 150, placeRight);
  int label = 0;
  for (int s = 0; s < t.slotCount && label < kSublinearLabels; ++s) {
    const SublinearSlot& sl = t.slot(s);
    if (!sl.visible) continue;
    QLabel* l = lineLabels_[std::size_t(label++)];
    l->setToolTip(sl.description);
    if (!hasBook_ || !fitLabel(l, sl.id.isEmpty() ? sl.fileName : sl.id, x, namesRight)) {
      l->hide();
      continue;
    }
    l->move(x, (kHeaderHeight - l->height()) / 2);
    l->show();
    x += l->width() + 15;
  }
  for (int i = label; i < kSublinearLabels; ++i) lineLabels_[std::size_t(i)]->hide();
  // Translation names centred over their columns, in the right-margin layout only.
  for (int i = 0; i < kMaxColumns; ++i) {
    QLabel* l = columnLabels_[std::size_t(i)];
    const VerseColumn& c = column(i);
    if (i >= columnsDrawn_ || onTop() || c.kind == ColumnKind::Empty) {
      l->hide();
      continue;
    }
    l->setToolTip(c.kind == ColumnKind::Translation && translations_ ? translations_->description(c.slot)
                                                                     : c.name);
    const int left = std::max(c.areaLeft, placeRight);
    const int right = std::min(c.areaRight, buttonsLeft);
    if (!fitLabel(l, columnTitle(c).left(100), left, right)) continue;
    const int centred = (c.areaLeft + c.areaRight - l->width()) / 2;
    l->move(std::clamp(centred, left, right - l->width()), (kHeaderHeight - l->height()) / 2);
    l->show();
  }
}

}  // namespace kov
