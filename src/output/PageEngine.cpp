/*
 * Lays out and prints an interlinear text page by page. pageGeometry turns printer metrics given
 * in 1/600 inch into device pixels for a caption band, a rows area, and up to kColumns side
 * columns placed from a division line. begin fixes the setup, range, columns and fonts. Each
 * printPage call then finds where the page ends by a layout-only pass through the cell drawer.
 * With a painter, it also draws the header, then the rows with their side columns, and finally
 * advances next_ and page_. With a null painter it only advances, so pages can be counted or
 * skipped.
 */
#include "output/PageEngine.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

#include "db/InterlinearText.h"
#include "db/References.h"
#include "db/StreamWalker.h"
#include "display/PainterSave.h"
#include "display/TextRenderer.h"
#include "display/VerseColumn.h"
#include "display/VerseColumnAdapter.h"
#include "display/VerseTextLayout.h"
#include "texts/Translations.h"

namespace kov {

namespace {
// Every margin is measured inside this origin. The printable width loses 2 × 150 units and the
// height 2 × 75, and the painter is shifted by the same amounts.
constexpr int kOffsetX = 150, kOffsetY = 75;  // the printer's origin, in 1/600 inch
constexpr StoredColor kHeaderGrey = 0x808080;
constexpr StoredColor kHeaderRule = 0xEAEAEA;
constexpr StoredColor kNavy = 0x800000;

// Rounds to the nearest value: at 300 dpi (s = 0.5), 75 becomes 38.
int scaled(int v, double s) { return int(std::lround(v * s)); }
}  // namespace

// Example: with division 3000, X4 40, column width 500 and X5 20, column 2 starts at 3000 + 40 + 2
// × 520 = 4080.
int PageGeometry::columnLeft(int i) const { return division + x4 + i * (columnWidth + x5); }

PageGeometry pageGeometry(QSize page, int dpi, const PageMetrics& m, int columns, bool rightToLeft) {
  PageGeometry g;
  // Metrics are in 1/600 inch, so at 1200 dpi each unit becomes 2 pixels.
  const double s = dpi / 600.0;
  g.scale = s;
  const int w = page.width() - 2 * scaled(kOffsetX, s);
  const int h = page.height() - 2 * scaled(kOffsetY, s);
  g.left = scaled(m.x[0], s);
  g.top = scaled(m.y[0], s);
  g.right = w - scaled(m.x[6], s);
  g.bottom = h - scaled(m.y[3], s);
  g.columnCount = std::max(0, columns);
  if (g.columnCount > 0) {
    // The separator is the share of the right edge given to the columns. With right 4000,
    // separator 0.25, one column and X4 40 at s = 1, the division is 3000 and the width is 1000 -
    // 40 = 960.
    const double share = g.right * m.separator;
    g.division = int(std::lround(g.right - share));
    g.columnWidth = int(std::lround((share - m.x[4] * s - (g.columnCount - 1) * m.x[5] * s) / g.columnCount));
  } else {
    // With no columns, the rows reach the right margin.
    g.division = g.right;
  }
  // The strip X1 + X2 sits left of the rows, or, for right-to-left text, at their right before the
  // division. X3 keeps the rows off the division.
  const int strip = scaled(m.x[1] + m.x[2], s);
  if (rightToLeft) {
    g.rowsLeft = g.left;
    g.rowsRight = g.division - strip - scaled(m.x[3], s);
  } else {
    g.rowsLeft = g.left + strip;
    g.rowsRight = g.division - scaled(m.x[3], s);
  }
  g.captionTop = g.top;
  g.captionHeight = scaled(m.y[1], s);
  // Rows start below the caption band Y1 and the gap Y2.
  g.rowsTop = g.top + scaled(m.y[1] + m.y[2], s);
  // Columns are placed from the division: X4 first, then a column width and X5 each.
  g.x4 = scaled(m.x[4], s);
  g.x5 = scaled(m.x[5], s);
  return g;
}

// render_ is created first and lent by reference to layout_, sets_ and drw_, which relies on the
// members being declared in that order.
PageEngine::PageEngine(InterlinearText& db, References& refs, Translations* translations, const SourceList& sources,
                       const QString& prgDir, const QString& notesDir)
    : db_(db), refs_(refs), translations_(translations), sources_(sources),
      render_(std::make_unique<TextRenderer>()),
      layout_(std::make_unique<VerseTextLayout>(*render_)),
      sets_(std::make_unique<ColumnSets>(*layout_, *render_, translations, prgDir, notesDir, &refs)),
      drw_(std::make_unique<CellDrawer>(db, *render_)) {
  // One adapter per column index 1..kColumns of the interlinear window set; adapters_[i] serves
  // column i + 1.
  for (int i = 1; i <= ColumnSets::kColumns; ++i)
    adapters_.push_back(std::make_unique<VerseColumnAdapter>(sets_->column(ColumnSet::InterlinearWindow, i)));
}

PageEngine::~PageEngine() = default;

bool PageEngine::rtl() const { return db_.appliedOptions().flag(LineOptions::Right2Left); }

void PageEngine::begin(const PageSetup& setup, std::int32_t first, std::int32_t last, QSize page, int dpi) {
  setup_ = setup;
  // dpi is at least 1, so the scale never becomes 0 or negative.
  dpi_ = std::max(1, dpi);
  first_ = std::max<std::int32_t>(0, first);
  last_ = std::min(last, db_.lastPosition());
  next_ = first_;
  page_ = 1;
  // Clamped to 0..kColumns because adapters_ and the names row hold only kColumns entries.
  setup_.columnCount = std::clamp(setup.columnCount, 0, ColumnSets::kColumns);
  // Only the interlinear window's row of names is filled from the setup before assignment.
  ColumnSets::Names names;
  for (int i = 0; i < ColumnSets::kColumns; ++i)
    names[std::size_t(ColumnSet::InterlinearWindow) - 1][std::size_t(i)] = setup_.columnNames[std::size_t(i)];
  sets_->assignByNames(names, sources_);
  geo_ = pageGeometry(page, dpi_, setup_.metrics, setup_.columnCount, rtl());
  const std::size_t pi = presentationIndex(setup_.presentation);
  PresentationFonts fonts = CellDrawer::fontsOf(db_.appliedTable(), setup_.presentation, setup_.style.verseNumberHeight[pi]);
  fonts.translation = {setup_.translationFont.name, setup_.translationFont.height};
  fonts.notes = {setup_.noteFont.name, setup_.noteFont.height};
  // The print background is set on both the renderer and the drawer's style, overriding the
  // style's own.
  render_->clBgInt = 0xFFFFFF;
  render_->buildFontSet(0, fonts, geo_.scale);
  drw_->style = setup_.style;
  drw_->style.clBgInt = 0xFFFFFF;
  // Called after the font set is built and the style replaced.
  drw_->fontsChanged();
}

// Both passes build their view here, so the layout-only pass in pageEnd and the drawing pass in
// drawRows use the same area and scale.
CellView PageEngine::view(QPainter* p, bool layoutOnly) const {
  CellView v;
  v.view = ViewKind::InterlinearWindow;
  v.presentation = setup_.presentation;
  v.canvas = p;
  v.zoom = geo_.scale;
  v.deviceFactor = 1;
  v.lineFactor = geo_.scale;
  v.printScale = geo_.scale;
  v.layoutOnly = layoutOnly;
  v.rebuild = true;
  v.areaLeft = geo_.rowsLeft;
  v.areaRight = geo_.rowsRight;
  v.areaTop = geo_.rowsTop;
  v.areaBottom = geo_.bottom;
  v.verseLabels = VerseLabelMode::Labels;
  v.headingRows = true;
  return v;
}

// The first position of the page after the one starting at `start`: the page takes whole rows
// and ends after the last row that closes a verse; a verse longer than the page is cut between
// rows.
std::int32_t PageEngine::pageEnd(std::int32_t start) {
  drw_->resetView(view(nullptr, true), start, last_);
  drw_->layoutLines(setup_.presentation, db_.appliedTable().slotCount);
  // A height of at least 1 keeps y moving down the page.
  const int rh = std::max(1, drw_->lines().rowHeight);
  int y = geo_.rowsTop;
  std::int32_t rowEnd = -1, verseEnd = -1;
  while (!drw_->endOfPassage()) {
    drw_->drawRow(geo_.rowsLeft, geo_.rowsRight, y);
    const bool heading = drw_->rowCellCount() == 0;
    // A row with no cells and no heading pending ends the layout before the passage end.
    if (heading && !drw_->headingPending()) break;
    // The page breaks only once at least one row is placed, so a row taller than the page still
    // goes on it. The page ends after the last verse end seen, or else after the last whole row.
    // Example: if rows end at 10, 14 (a verse end) and 19, and the next would cross the bottom,
    // the next page starts at 14.
    if (y + rh > geo_.bottom && rowEnd >= 0) return verseEnd >= 0 ? verseEnd : rowEnd;
    y += rh;
    // A heading takes a row's height but sets no end, so a page never ends right after a heading.
    if (heading) {
      drw_->headingDrawn();
      continue;
    }
    rowEnd = start + drw_->nextRowStart();
    if (drw_->endedAtVerse()) verseEnd = rowEnd;
  }
  // The rest of the range fits, so the next page would start past last_.
  return last_ + 1;
}

void PageEngine::printPage(QPainter* p) {
  if (atEnd()) return;
  const std::int32_t start = next_;
  // At least one position per page, so printPage always advances even when pageEnd returns start.
  const std::int32_t next = std::max(start + 1, pageEnd(start));
  if (p) {
    const PainterSave saved(*p);
    p->translate(scaled(kOffsetX, geo_.scale), scaled(kOffsetY, geo_.scale));
    p->setRenderHint(QPainter::TextAntialiasing);
    drawHeader(*p, start, next);
    // Draws rows up to the position before the next page, capped at last_.
    drawRows(*p, start, std::min(next - 1, last_));
  }
  next_ = next;
  ++page_;
}

QString PageEngine::headerText() const {
  const SublinearTable& t = db_.appliedTable();
  // The calculator's description names the main text; the main file name is used when it is empty.
  QString main = QString::fromStdString(std::as_const(db_).calc().description());
  if (main.isEmpty()) main = db_.appliedMainName();
  QString text = main + QStringLiteral("  :  ");
  QStringList lines;
  for (int s = 1; s < t.slotCount; ++s) {
    const SublinearSlot& sl = t.slot(s);
    if (!sl.visible) continue;
    // Each visible sublinear appears as its id, or its file name when it has none, followed by its
    // description.
    lines << (sl.id.isEmpty() ? sl.fileName : sl.id) + QLatin1Char(' ') + sl.description;
  }
  text += lines.join(QStringLiteral("  /  "));
  QStringList columns;
  for (int i = 0; i < setup_.columnCount; ++i) {
    const VerseColumn& c = sets_->column(ColumnSet::InterlinearWindow, i + 1);
    if (c.kind == ColumnKind::Empty) continue;
    // Translation columns appear by name, other columns in brackets.
    columns << (c.kind == ColumnKind::Translation ? c.name : QStringLiteral("[%1]").arg(c.name));
  }
  if (!columns.isEmpty()) text += QStringLiteral("     ") + columns.join(QStringLiteral(" / "));
  return text;
}

QString PageEngine::captionText(std::int32_t start, std::int32_t next) const {
  const ReferencePositions& calc = std::as_const(db_).calc();
  // Both positions are clamped into the text, so a next position past the end names the last
  // chapter.
  const ChapterPlace a = calc.placeOf(std::clamp(start, 0, db_.lastPosition()));
  QString text = QStringLiteral("%1 %2").arg(QString::fromStdString(a.book->bookName)).arg(a.chapter);
  // The page that ends the text names the chapter it ends in.
  const ChapterPlace b = calc.placeOf(std::clamp(next, 0, db_.lastPosition()));
  // Chapters are compared by record index. A page inside one chapter shows one book and chapter; a
  // page crossing into another shows both, joined by a dash.
  if (b.recordIndex != a.recordIndex)
    text += QStringLiteral("  -  %1 %2").arg(QString::fromStdString(b.book->bookName)).arg(b.chapter);
  return text;
}

void PageEngine::drawHeader(QPainter& p, std::int32_t start, std::int32_t next) {
  const double s = geo_.scale;
  // The header text height comes from the metrics, at least 1 pixel; the caption below uses 1.5
  // times it, so 40 becomes 60.
  const int h = std::max(1, scaled(setup_.metrics.headerHeight, s));
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(h);
  p.setFont(font);
  const QFontMetrics fm(font);
  const int width = geo_.right - geo_.left;
  // The caption names the chapters, right-aligned in the caption band.
  QFont captionFont = font;
  captionFont.setBold(true);
  captionFont.setPixelSize(h * 3 / 2);
  p.setFont(captionFont);
  p.setPen(toQColor(kNavy));
  p.drawText(QRect(geo_.left, geo_.captionTop, width, geo_.captionHeight), Qt::AlignRight | Qt::AlignVCenter,
             captionText(start, next));
  // The header line names the texts; its rule sits 1.5 header heights above the rows.
  const int ruleY = geo_.rowsTop - h * 3 / 2;
  p.setFont(font);
  p.setPen(toQColor(kHeaderGrey));
  // The header text gets what the caption leaves: the width, less 1.5 × the caption measured in
  // the regular font, less one header height. For example, width 4000, caption 600 and h 40 leave
  // 4000 - 900 - 40 = 3060.
  const int headerRoom = width - fm.horizontalAdvance(captionText(start, next)) * 3 / 2 - h;
  // Bottom-aligned a quarter header height above the rule, cut with an ellipsis at the right when
  // too long.
  p.drawText(QRect(geo_.left, ruleY - fm.height() - h / 4, std::max(0, headerRoom), fm.height()),
             Qt::AlignLeft | Qt::AlignBottom, fm.elidedText(headerText(), Qt::ElideRight, std::max(0, headerRoom)));
  p.fillRect(QRect(geo_.left, ruleY, width, std::max(1, scaled(2, s))), toQColor(kHeaderRule));
  // The owner's notice and the page number go along the bottom margin.
  const int footY = geo_.bottom + scaled(setup_.metrics.y[3], s) / 3;
  p.drawText(QRect(geo_.left, footY, width, fm.height()), Qt::AlignRight | Qt::AlignTop, setup_.notice);
  p.drawText(QRect(geo_.left, footY, width, fm.height()), Qt::AlignLeft | Qt::AlignTop,
             QString::number(page_));
}

void PageEngine::prepareColumns(QPainter& p, std::int32_t start) {
  // columnsDrawn_ counts the columns prepared here; drawRows and the end walk use exactly that
  // many.
  columnsDrawn_ = 0;
  const VerseRef ref = refs_.positionToRef(0, start);
  sets_->prepareWalk(ColumnSet::InterlinearWindow);
  for (int i = 0; i < setup_.columnCount; ++i) {
    VerseColumn& c = sets_->column(ColumnSet::InterlinearWindow, i + 1);
    // A translation column whose slot is out of range or not initialized gets no reader.
    if (c.kind == ColumnKind::Translation &&
        !(translations_ && c.slot >= 1 && c.slot <= translations_->count() && translations_->initialized(c.slot)))
      c.reader = nullptr;
    c.canvas = &p;
    c.top = geo_.rowsTop;
    c.bottom = geo_.bottom;
    c.background = 0xFFFFFF;
    const PageColumnFont& font = c.kind == ColumnKind::Translation ? setup_.translationFont : setup_.noteFont;
    c.fontSlot = c.kind == ColumnKind::Translation ? 20 : 21;
    c.fontColor = font.color;
    // Line gap is the font's line spacing plus the setup's extra space, scaled to the device.
    c.lineGap = QFontMetrics(render_->font(0, c.fontSlot, 0)).lineSpacing() + scaled(font.lineSpace, geo_.scale);
    c.current = ref;
    c.readOwnText = true;
    // Only the first column showing a translation slot reads its own text; later columns with the
    // same slot get readOwnText false.
    for (int j = 0; j < i; ++j) {
      const VerseColumn& o = sets_->column(ColumnSet::InterlinearWindow, j + 1);
      if (c.kind == ColumnKind::Translation && o.kind == ColumnKind::Translation && o.slot == c.slot)
        c.readOwnText = false;
    }
    const int left = geo_.columnLeft(i);
    c.areaLeft = c.textLeft = left;
    c.areaRight = c.textRight = left + geo_.columnWidth;
    // The adapter's base follows the column's left edge.
    adapters_[std::size_t(i)]->baseLeft = left;
    c.startWalk(0);
    ++columnsDrawn_;
  }
}

void PageEngine::drawRows(QPainter& p, std::int32_t start, std::int32_t end) {
  // Same view as in pageEnd, but with the painter, and the range ends at the page's last position.
  drw_->resetView(view(&p, false), start, end);
  drw_->layoutLines(setup_.presentation, db_.appliedTable().slotCount);
  prepareColumns(p, start);
  // Empty columns go to the drawer as null entries; the others go through their adapters.
  std::array<VerseColumnSource*, ColumnSets::kColumns> cols{};
  for (int i = 0; i < columnsDrawn_; ++i) {
    const VerseColumn& c = sets_->column(ColumnSet::InterlinearWindow, i + 1);
    cols[std::size_t(i)] = c.kind == ColumnKind::Empty ? nullptr : adapters_[std::size_t(i)].get();
  }
  const PresentationMetrics& pm = db_.appliedTable().presentations[presentationIndex(setup_.presentation)];
  const int dyFirst = scaled(pm.dyFirst, geo_.scale);
  // The row rule is at least 1 pixel thick.
  const int rule = std::max(1, scaled(pm.dyLine, geo_.scale));
  const int rh = std::max(1, drw_->lines().rowHeight);
  int y = geo_.rowsTop;
  bool placed = false;
  while (!drw_->endOfPassage()) {
    const std::int32_t rowStart = start + drw_->nextRowStart();
    drw_->drawRow(geo_.rowsLeft, geo_.rowsRight, y);
    if (drw_->rowCellCount() == 0) {
      if (!drw_->headingPending()) break;
      // Position kept within the text; the heading row shows that position's book name, centred in
      // one row height.
      const ChapterPlace at = std::as_const(db_).calc().placeOf(std::min(rowStart, db_.lastPosition()));
      // The heading font is made for the screen: on paper it takes the main text's size.
      QFont heading = render_->font(0, 22, 0);
      heading.setPixelSize(std::max(1, render_->font(0, 0, 0).pixelSize()));
      p.setFont(heading);
      p.setPen(toQColor(kNavy));
      p.drawText(QRect(geo_.rowsLeft, y, geo_.rowsRight - geo_.rowsLeft, rh), Qt::AlignCenter,
                 QString::fromStdString(at.book->bookName));
      y += rh;
      drw_->headingDrawn();
      continue;
    }
    if (columnsDrawn_ > 0) {
      // Once per page, the columns move to the reference of the first text row and open their
      // sources there.
      if (!placed) {
        placed = true;
        const VerseRef ref = refs_.positionToRef(0, rowStart);
        for (int i = 0; i < columnsDrawn_; ++i) {
          VerseColumn& c = sets_->column(ColumnSet::InterlinearWindow, i + 1);
          c.current = ref;
          c.openSource();
        }
      }
      // Translation rows start dyFirst below the row's top.
      drw_->drawTranslationRows(y + dyFirst, cols.data(), columnsDrawn_);
    }
    y += rh;
    // Each text row gets a rule in the setup's colour along the bottom of its height; heading rows
    // get none.
    p.fillRect(QRect(geo_.rowsLeft, y - rule, geo_.rowsRight - geo_.rowsLeft, rule), toQColor(setup_.rowRule));
  }
  // Ends the walk of every prepared column, also when the loop stopped before the passage end.
  for (int i = 0; i < columnsDrawn_; ++i) sets_->column(ColumnSet::InterlinearWindow, i + 1).endWalk();
}

}  // namespace kov
