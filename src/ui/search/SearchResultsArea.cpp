/*
 * Paints search results into an image that paintEvent copies to the screen. render() draws one
 * block per result from firstRow_ down: for the interlinear slot 0 the verse's cells and one
 * column per translation or note, otherwise the verse of the chosen translation, then the
 * reference in the left margin. The bottom of each block is recorded so rowAt can map a mouse
 * position back to a result row. The results list is not owned and must outlive its use here.
 */
#include "ui/search/SearchResultsArea.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "db/InterlinearText.h"
#include "db/References.h"
#include "db/StreamWalker.h"
#include "display/CellDrawer.h"
#include "display/ColumnSets.h"
#include "display/VerseColumn.h"
#include "display/TextRenderer.h"
#include "display/VerseTextLayout.h"
#include "texts/Translations.h"

namespace kov {

namespace {
const QColor kNavy(0, 0, 0x80);
constexpr int kLeastMargin = 30;
constexpr int kMarginPadding = 2;  // each side of the reference
constexpr int kBlockGap = 4;
// Slots in font set 0 of the renderer that hold the translation and note fonts.
constexpr int kTranslationFontSlot = 20;
constexpr int kNoteFontSlot = 21;
}  // namespace

SearchResultsArea::SearchResultsArea(const Sources& sources, QWidget* parent)
    : QWidget(parent),
      src_(sources),
      hits_(sources.engine),
      drawer_(std::make_unique<CellDrawer>(sources.db, sources.render)) {
  setObjectName(QStringLiteral("ResultsArea"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumHeight(40);
}

SearchResultsArea::~SearchResultsArea() = default;

void SearchResultsArea::setResults(const std::vector<ResultVerse>* rows, int slot) {
  rows_ = rows;
  marginFor_ = {nullptr, -1.0};  // the same list may hold other verses now
  slot_ = slot;
  // No render here: the image keeps the old results until render() or setFirstRow() runs.
  firstRow_ = 0;
}

void SearchResultsArea::setFirstRow(int row) {
  // A negative row is clamped to 0; a row past the end draws an empty area.
  firstRow_ = std::max(0, row);
  render();
  update();
}

QFont SearchResultsArea::marginFont() const {
  QFont f(QStringLiteral("Arial"));
  // The size follows the zoom but stays at least 8: zoom 0.5 gives 5, so 8; zoom 2 gives 22.
  f.setPixelSize(std::max(8, int(11 * zoom)));
  return f;
}

// The margin holds the longest reference of the results on one line, measured with its font.
int SearchResultsArea::marginWidth() const {
  // Cached for one list and zoom; setResults clears the key.
  if (marginFor_ == std::pair(rows_, zoom)) return margin_;
  const QFontMetrics fm(marginFont());
  int widest = 0;
  if (rows_)
    for (const ResultVerse& v : *rows_) widest = std::max(widest, fm.horizontalAdvance(v.label()));
  // A widest label of 40 pixels gives 40 + 4 + 1 = 45; one of 20 gives 25, raised to 30.
  margin_ = std::max(kLeastMargin, widest + 2 * kMarginPadding + 1);
  marginFor_ = {rows_, zoom};
  return margin_;
}

// The renderer's screen fonts are the interlinear window's at the same zoom; they are made
// again only when the zoom changed.
void SearchResultsArea::prepareFonts() {
  if (fontZoom_ != zoom) {
    PresentationFonts fonts = CellDrawer::fontsOf(src_.db.appliedTable(), Presentation::Screen,
                                                  drawer_->style.verseNumberHeight[0]);
    fonts.translation = look.translationFont;
    fonts.notes = look.noteFont;
    src_.render.buildFontSet(0, fonts, zoom);
    fontZoom_ = zoom;
  }
  // The interlinear window builds the same set: texts are measured again after any build.
  if (src_.render.fontSetGeneration(0) != fontGeneration_) {
    drawer_->fontsChanged();
    fontGeneration_ = src_.render.fontSetGeneration(0);
  }
}

std::int32_t SearchResultsArea::verseEnd(std::int32_t marker) const {
  const std::int32_t last = src_.db.lastPosition();
  // Scans forward to the next verse cell; with the marker at 100 and the next verse at 107 the
  // verse ends at 106, or at the last position when none follows.
  std::int32_t p = marker + 1;
  while (p <= last && !cell::isVerse(src_.db.cellAt(p))) ++p;
  return p - 1;
}

const QImage& SearchResultsArea::render() {
  // At least one pixel each way, so a widget of zero size still gets a valid image.
  const QSize sz = size().expandedTo(QSize(1, 1));
  if (image_.size() != sz) image_ = QImage(sz, QImage::Format_RGB32);
  image_.fill(toQColor(look.background));
  // Cleared first, so with no results rowAt finds no row.
  blockBottoms_.clear();
  if (!rows_ || rows_->empty()) return image_;
  QPainter p(&image_);
  p.setRenderHint(QPainter::TextAntialiasing);
  prepareFonts();
  const int margin = marginWidth();
  const int width = sz.width();
  // Side columns are drawn only beside the interlinear text.
  const int columns = slot_ == 0 ? int(columnSlots.size()) : 0;
  const int rowsRight = columns > 0 ? columnLeft(0) : width;
  const int columnsWidth = width - rowsRight;
  if (src_.columns) src_.columns->prepareWalk(ColumnSet::SearchResults);
  int y = 0;
  // Drawing stops once a block reaches the bottom; the last block is cut off by the area's height.
  for (int r = firstRow_; r < int(rows_->size()) && y < sz.height(); ++r) {
    const ResultVerse& v = (*rows_)[std::size_t(r)];
    const int top = y;
    int bottom;
    if (slot_ == 0) {
      bottom = drawInterlinear(p, v, top, margin + 2, rowsRight - 2);
      // Equal shares: with 400 pixels of columns and two columns, column 1 spans 200 pixels, inset
      // 4 on each side.
      const int w = columns > 0 ? columnsWidth / columns : 0;
      for (int c = 0; c < columns; ++c) {
        const int left = rowsRight + c * w + 4, right = rowsRight + (c + 1) * w - 4;
        // A column showing notes takes the note path instead of a translation.
        if (VerseColumn* notes = noteColumn(c)) {
          bottom = std::max(bottom, drawNote(p, *notes, v.ref, top, left, right));
          continue;
        }
        const int slot = columnSlots[std::size_t(c)];
        const std::int32_t at = src_.refs.refToPosition(slot, v.ref);
        // A translation without this verse leaves its column empty.
        if (at >= 0)
          bottom = std::max(bottom, drawTranslation(p, slot, at, top, left, right));
      }
    } else {
      bottom = drawTranslation(p, slot_, v.marker, top, margin + 4, width - 4);
    }
    // The margin is at least one reference line tall, so the block grows to fit it.
    bottom = std::max(bottom, drawMargin(p, v, top, bottom));
    p.fillRect(QRect(0, bottom, width, 1), QColor(0xC0, 0xC0, 0xC0));
    y = bottom + kBlockGap;
    // Blocks past kMaxBlocks are drawn but cannot be hit by rowAt.
    if (int(blockBottoms_.size()) < kMaxBlocks) blockBottoms_.push_back(y);
  }
  return image_;
}

int SearchResultsArea::drawMargin(QPainter& p, const ResultVerse& v, int y, int bottom) {
  const int w = marginWidth();
  const QFont f = marginFont();
  p.setFont(f);
  const QFontMetrics fm(f);
  const int height = std::max(bottom - y, fm.height() + 4);
  p.fillRect(QRect(0, y, w, height), toQColor(look.margin));
  p.setPen(kNavy);
  p.drawText(QPoint(kMarginPadding, y + 2 + fm.ascent()), v.label());
  return y + height;
}

// The verse's cells, one verse a row and unjustified, the hits marked.
int SearchResultsArea::drawInterlinear(QPainter& p, const ResultVerse& v, int y, int left, int right) {
  CellView view;
  view.view = ViewKind::SearchResults;
  view.canvas = &p;
  view.zoom = zoom;
  view.rebuild = true;
  view.markHits = true;
  view.hits = &hits_;
  view.verseLabels = VerseLabelMode::NarrowMarkers;
  view.headingRows = false;
  view.forceNextVerseNewLine = true;
  view.forceJustify = false;
  view.areaLeft = left;
  view.areaRight = right;
  view.areaTop = y;
  view.areaBottom = height();
  drawer_->resetView(view, v.marker, verseEnd(v.marker));
  drawer_->layoutLines(Presentation::Screen, src_.db.appliedTable().slotCount);
  const int rh = std::max(1, drawer_->lines().rowHeight);
  // A row without cells but with a heading pending marks it drawn and goes on without moving down;
  // an empty row with nothing pending ends the verse.
  while (!drawer_->endOfPassage() && y < height()) {
    drawer_->drawRow(left, right, y);
    if (drawer_->rowCellCount() == 0) {
      if (!drawer_->headingPending()) break;
      drawer_->headingDrawn();
      continue;
    }
    y += rh;
  }
  return y;
}

// A translation verse through the text layout; the reader marks the hit words for it.
int SearchResultsArea::drawTranslation(QPainter& p, int slot, std::int32_t position, int y, int left,
                                       int right) {
  if (!src_.translations || slot < 1 || slot > src_.translations->count() ||
      !src_.translations->initialized(slot))
    return y;
  TranslationReader& reader = src_.translations->reader(slot);
  reader.setHits(&src_.engine);
  reader.setPosition(position);
  reader.readVerse();
  VerseTextLayout& l = src_.layout;
  l.canvas = &p;
  l.left = l.areaLeft = l.activeLeft = left;
  l.right = l.areaRight = l.activeRight = right;
  l.top = y;
  l.filledDownTo = y;
  l.bottom = height();
  l.indent = 0;
  l.fontSlot = kTranslationFontSlot;
  l.fontColor = 0;
  l.areaColor = look.background;
  l.lineGap = QFontMetrics(src_.render.font(0, kTranslationFontSlot, 0)).lineSpacing();
  l.firstLineToDraw = 0;
  l.source = reader.verseText();
  l.layout();
  // At least one line tall even when the verse has no text.
  return std::max(l.bottom, y + l.lineGap);
}

VerseColumn* SearchResultsArea::noteColumn(int column) const {
  if (!src_.columns || column < 0 || column >= ColumnSets::kColumns) return nullptr;
  // Columns are counted from 1 in the column set.
  VerseColumn& c = src_.columns->column(ColumnSet::SearchResults, column + 1);
  return showsNotes(c.kind) ? &c : nullptr;
}

// The verse's note through the column's note reader; a verse without one leaves the column empty.
int SearchResultsArea::drawNote(QPainter& p, VerseColumn& c, const VerseRef& ref, int y, int left, int right) {
  c.canvas = &p;
  c.areaLeft = c.textLeft = left;
  c.areaRight = c.textRight = right;
  c.top = y;
  c.bottom = height();
  c.indent = 0;
  c.fontSlot = kNoteFontSlot;
  c.fontColor = 0;
  c.background = look.background;
  c.lineGap = QFontMetrics(src_.render.font(0, kNoteFontSlot, 0)).lineSpacing();
  c.current = ref;
  c.startWalk(0);
  c.drawVerseNumbers = false;
  c.drawNextVerse();
  c.endWalk();
  // The painter belongs to render(); the column must not keep it afterwards.
  c.canvas = nullptr;
  return std::max(c.lastBottom, y + c.lineGap);
}

int SearchResultsArea::columnLeft(int column) const {
  const int n = int(columnSlots.size());
  if (n == 0) return width();
  const int columnsWidth = int(width() * look.columnShare);
  // The columns take columnShare of the width at the right: width 1000 and share 0.4 give columns
  // from 600, each 400 / n wide.
  return width() - columnsWidth + column * (columnsWidth / n);
}

void SearchResultsArea::setCellStyle(const CellStyle& style) { drawer_->style = style; }

int SearchResultsArea::rowAt(int y) const {
  // The bottoms grow down the area: with 60 and 130, y = 70 is the second block, firstRow_ + 1.
  for (std::size_t i = 0; i < blockBottoms_.size(); ++i)
    if (y < blockBottoms_[i]) return firstRow_ + int(i);
  return -1;
}

void SearchResultsArea::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, image_);
}

void SearchResultsArea::resizeEvent(QResizeEvent*) { render(); }

void SearchResultsArea::mousePressEvent(QMouseEvent* e) {
  const int row = rowAt(int(e->position().y()));
  // Only a press in the margin reports a row.
  if (row >= 0 && e->position().x() < marginWidth()) emit marginClicked(row);
}

// In the margin the first click has gone to the verse already and moved the rows: the second
// would find another verse under the mouse.
void SearchResultsArea::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->position().x() < marginWidth()) return;
  const int row = rowAt(int(e->position().y()));
  if (row >= 0) emit verseDoubleClicked(row);
}

}  // namespace kov
