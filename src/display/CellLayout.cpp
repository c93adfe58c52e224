// Stacking the lines inside a cell, fitting cells into rows, justifying and mirroring them.
#include <algorithm>
#include <cmath>

#include "db/InterlinearText.h"
#include "display/CellDrawer.h"
#include "display/TextRenderer.h"

namespace kov {

namespace {
// std::lround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3; every pixel value
// below is rounded this way.
int roundHalfAway(double v) { return static_cast<int>(std::lround(v)); }
}  // namespace

// Builds layout_, the vertical plan of a cell: lineOf_ maps each sublinear to its drawn line (-1
// when hidden), the shown variants, the top and baseline of each drawn line, and
// fullTop/fullBaseline placing every sublinear as if all were visible.
void CellDrawer::layoutLines(Presentation presentation, int sublinearCount) {
  const SublinearTable& table = db_.appliedTable();
  const std::size_t p = presentationIndex(presentation);
  const PresentationMetrics& pm = table.presentations[p];
  const double s = view_.scale();
  // A negative count lays out no lines; more than 20 are cut to 20.
  const int count = std::clamp(sublinearCount, 0, 20);
  LineLayout lines;
  lineOf_.fill(-1);
  // Only font metrics are read below, so the renderer is left without a canvas.
  r_.canvas = nullptr;
  for (int j = 0; j < count && lines.lineCount < LineLayout::kMaxLines; ++j)
    if (table.slot(j).visible) {
      lineOf_[std::size_t(j)] = lines.lineCount;
      lines.sublinear[std::size_t(lines.lineCount++)] = j;
    }
  const bool vertical = variantLayoutOf(opts_) != VariantLayout::Horizontal;
  int shown = 0;
  // At most five variants are considered; lastVariant ends as the highest shown one.
  const int variants = std::min<int>(5, int(db_.variants().size()));
  for (int v = 0; v < variants; ++v)
    if (opts_.flag(LineOptions::VariantBool1 + v)) {
      lines.shownVariants[std::size_t(shown++)] = v;
      lines.lastVariant = v;
    }

  // Example with s = 1.5, dyFirst = 4, h = 20, asc = 16, spaceAbove = 2, spaceBelow = 1: top = 6,
  // baseline = 6 + 16 + 3 = 25, next top = 6 + 20 + round(4.5) = 31.
  int top = roundHalfAway(pm.dyFirst * s);
  int full = top;
  for (int j = 0; j < count; ++j) {
    r_.selectFont(0, j, 0);
    const int asc = roundHalfAway(r_.ascent());
    const int h = roundHalfAway(r_.height());
    const SublinearFont& f = table.slot(j).fonts[p];
    const int k = lineOf_[std::size_t(j)];
    if (k >= 0) {
      lines.top[std::size_t(k)] = top;
      lines.baseline[std::size_t(k)] = top + asc + roundHalfAway(s * f.spaceAbove);
      // In a vertical variant layout the first sublinear takes one line height per shown variant,
      // and at least one.
      if (j == 0 && vertical) {
        lines.variantLines = shown;
        lines.variantLineHeight = h;
        top += h * std::max(1, shown);
      } else {
        top += h;
      }
    }
    // The full positions advance for hidden sublinears too, and give the first line a single
    // height.
    lines.fullTop[std::size_t(j)] = full;
    lines.fullBaseline[std::size_t(j)] = full + asc + roundHalfAway(s * f.spaceAbove);
    full += h;
    const int around = roundHalfAway(s * (f.spaceAbove + f.spaceBelow));
    if (k >= 0) top += around;
    full += around;
  }
  // The entry after the last line holds where a further line would start.
  lines.top[std::size_t(lines.lineCount)] = top;
  const int tail = roundHalfAway(s * (pm.dyLast + pm.dyLine));
  lines.rowHeight = top + tail;
  lines.fullHeight = full + tail;
  layout_ = lines;
}

// In a right-to-left row an offset counts from the right edge: with rowLeft 10, rowRight 500 and x
// 40 this gives 460 instead of 50.
int CellDrawer::rowX(int x) const {
  return opts_.flag(LineOptions::Right2Left) ? rowRight_ - x : rowLeft_ + x;
}

// Right to left, the left edge lies a width further left: contentX 40 and width 30 give 500 - 40 -
// 30 = 430, so the cell spans 430..460.
int CellDrawer::cellLeft(int contentX, int width) const {
  return opts_.flag(LineOptions::Right2Left) ? rowRight_ - contentX - width : rowLeft_ + contentX;
}

// A right-to-left line starts at its right end, so its origin sits lineWidth past its left edge in
// a left-to-right row, and at the mirrored offset in a right-to-left one.
int CellDrawer::lineOrigin(int x, int lineWidth, bool lineRtl) const {
  if (!opts_.flag(LineOptions::Right2Left)) return lineRtl ? rowLeft_ + x + lineWidth : rowLeft_ + x;
  return lineRtl ? rowRight_ - x : rowRight_ - x - lineWidth;
}

// The next row starts at the verse cell whose heading flag ended the previous row; ignoring that
// cell's flags once keeps it from ending every row again.
void CellDrawer::headingDrawn() {
  headingPending_ = false;
  ignoreFirstFlags_ = true;
}

// Builds cells from pos_, keeps those that fit, advances pos_ past them, works out the
// justification, places and draws the row, then discards the cells that did not fit.
void CellDrawer::drawRow(int rowLeft, int rowRight, int y, bool perRowItems) {
  ViewTables& t = tables();
  perRowItems_ = perRowItems;
  rowY_ = y;
  rowFirst_ = cur_;
  lastFit_ = rowFirst_ - 1;
  rowVerses_.clear();
  endedAtVerse_ = false;
  noJustify_ = false;
  extraPerGap_ = 0;
  joinEnd_ = -1;
  const std::int32_t passageLength = last_ - first_ + 1;
  const std::int32_t startPos = pos_;
  if (pos_ >= passageLength) {
    endOfPassage_ = true;
    return;
  }

  buildRow(rowLeft, rowRight);
  const int built = cur_;
  const RowFit fit = fitRow(built, rowRight - rowLeft);
  // A verse cell covers kVerseMarkerCells stream positions and a word one: with first_ = 1000 and
  // a last word at 1010, pos_ becomes 11.
  if (lastFit_ >= rowFirst_) {
    const DisplayCell& lc = t.cells[std::size_t(lastFit_)];
    pos_ = lc.streamPos - first_ + (lc.kind == DisplayCell::Kind::Verse ? kVerseMarkerCells : 1);
  } else if (!headingPending_ && built == rowFirst_) {
    pos_ = passageLength;  // only hidden words were left
  } else {
    pos_ = startPos;
  }
  if (opts_.flag(LineOptions::Justify) && !noJustify_) {
    // Example: 600 available, 540 used and 4 gaps give 15 extra per gap; a lone overflowing cell
    // would give a negative value, which is cut to 0.
    extraPerGap_ = double(rowRight - rowLeft - fit.used) / double(std::max(fit.gaps, 1));
    if (extraPerGap_ < 0) extraPerGap_ = 0;
  }
  placeRow(built, y);

  // Cells built past the row are built again for the next one.
  cur_ = lastFit_ + 1;
  // The table is cut back to the fitted cells, and hit-list entries of dropped cells are removed.
  t.count = cur_;
  t.cells[std::size_t(cur_)].reset(gap_);
  while (!t.hitList.empty() && t.hitList.back() >= cur_) t.hitList.pop_back();
  endOfPassage_ = pos_ >= passageLength;
  // The canvas belongs to the caller's paint; the renderer must not keep it past the row.
  r_.canvas = nullptr;
}

// Finds the last built cell that fits the row (lastFit_): a heading, a break or, with next
// verse new line, a verse ends the row early. Returns the width used and the justification
// gaps up to that cell.
CellDrawer::RowFit CellDrawer::fitRow(int built, int avail) {
  ViewTables& t = tables();
  const bool headings = view_.headingRows;
  const bool nvnl = opts_.flag(LineOptions::NextVerseNewLine);
  const bool ignoreFlags = ignoreFirstFlags_;
  ignoreFirstFlags_ = false;
  // The first cell of a row gets no leading space or gap.
  if (built > rowFirst_) {
    t.cells[std::size_t(rowFirst_)].spaceBefore = 0;
    t.cells[std::size_t(rowFirst_)].gapBefore = 0;
  }
  int used = 0, gaps = 0;
  RowFit fit;
  for (int i = rowFirst_; i < built; ++i) {
    const DisplayCell& c = t.cells[std::size_t(i)];
    const DisplayCell* next = i + 1 < built ? &t.cells[std::size_t(i + 1)] : nullptr;
    // A break verse ends the row only once some cell already fits, so it can still start a row.
    const bool hasCells = lastFit_ >= rowFirst_;
    if (c.kind == DisplayCell::Kind::Verse) {
      const bool ignore = i == rowFirst_ && ignoreFlags;
      const bool heading = !ignore && c.headingFlag;
      const bool brk = !ignore && c.breakFlag;
      // With heading rows on, a heading verse ends the row even as its first cell and leaves
      // headingPending_ for the caller.
      if ((brk && hasCells) || (heading && headings)) {
        noJustify_ = true;
        if (heading && headings) headingPending_ = true;
        break;
      }
      if (nvnl && hasCells) {
        endedAtVerse_ = true;
        noJustify_ = true;
        break;
      }
    }
    const int adv = c.advance();
    // A cell that fits no row at all still takes a row of its own, or the page would never move on.
    if (!(c.noOverflow || (next && next->keepWithPrevious)) && used + adv > avail && hasCells) break;
    lastFit_ = i;
    fit.used = used + adv;
    // gaps counts only the gaps between fitted cells, and used leaves out the last cell's
    // spaceAfter.
    fit.gaps = gaps;
    if (next && c.gapAfter && next->gapBefore) ++gaps;
    used += adv + c.spaceAfter;
  }
  return fit;
}

// Places the fitted cells from the left with the justification space and draws them.
void CellDrawer::placeRow(int built, int y) {
  ViewTables& t = tables();
  // a is the natural offset and j the summed justification; rounding their sum for each cell keeps
  // errors from adding up: 2.5 per gap gives 0, 3, 5, 8.
  double a = 0, j = 0;
  // The rule height always comes from the screen presentation.
  const int ruleHeight = db_.appliedTable().presentations[0].dyLine;
  for (int i = rowFirst_; i <= lastFit_; ++i) {
    DisplayCell& c = t.cells[std::size_t(i)];
    const int x = static_cast<int>(std::lround(a + j));
    const int contentX = x + c.spaceBefore + c.extraLeft;
    c.x = cellLeft(contentX, c.width);
    c.rowRuleTop = y - ruleHeight;
    // A cell reaching outside the visible range is greyed and loses its effects.
    if (c.x < view_.visibleLeft || c.x + c.width > view_.visibleRight) {
      c.greyed = 1;
      c.effects = 0;
    }
    if (!view_.layoutOnly && c.decoration != DisplayCell::Decoration::None) drawDecoration(i, contentX, y);
    if (c.kind == DisplayCell::Kind::Word) {
      c.verseCounter = verseLabelCounter_;
      drawWordCell(i, contentX, y);
    } else if (c.kind == DisplayCell::Kind::Verse) {
      drawVerseCell(i, contentX, y);
    }
    a += c.spaceBefore + c.width + c.spaceAfter + c.extraLeft + c.extraRight;
    if (i + 1 < built && c.gapAfter && t.cells[std::size_t(i + 1)].gapBefore) j += extraPerGap_;
  }
}

}  // namespace kov
