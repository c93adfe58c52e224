// Drawing word, verse and sign cells, and the verse columns on top of a row.
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "db/InterlinearText.h"
#include "display/CellDrawer.h"
#include "display/TextRenderer.h"

namespace kov {

namespace {

// std::lround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3, where a plain int
// cast would truncate both toward zero.
int roundHalfAway(double v) { return static_cast<int>(std::lround(v)); }

// Compares byte by byte after std::tolower, so case is folded only for single-byte characters of
// the C locale. Each byte is cast to unsigned char first, so high bytes never reach tolower as
// negative values; strings of different length are unequal at once.
bool equalNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Draws a one-pixel-high line as a filled rectangle. The ends may come in either order, and an
// empty span still paints one pixel: x0 10 and x1 4 give a rectangle at x 4 that is 6 wide.
void hLine(QPainter& p, int x0, int x1, int y, StoredColor c) {
  if (x1 < x0) std::swap(x0, x1);
  p.fillRect(QRect(x0, y, std::max(1, x1 - x0), 1), toQColor(c));
}

// The vertical twin of hLine, with the same swap and the same one-pixel minimum.
void vLine(QPainter& p, int x, int y0, int y1, StoredColor c) {
  if (y1 < y0) std::swap(y0, y1);
  p.fillRect(QRect(x, y0, 1, std::max(1, y1 - y0)), toQColor(c));
}

}  // namespace

// Negative indexes, and indexes above kMaxCells, throw DisplayRangeError instead of reading
// outside the view's cell table.
const DisplayCell& CellDrawer::cell(ViewKind view, int index) const {
  if (index < 0 || index > kMaxCells) throw DisplayRangeError("display cell out of range");
  return views_[vi(view)].cells[std::size_t(index)];
}

const CellLineText& CellDrawer::item(ViewKind view, int index) const {
  if (index < 0 || index >= kMaxItems) throw DisplayRangeError("cell line out of range");
  return views_[vi(view)].items[std::size_t(index)];
}

const CellLineText& CellDrawer::lineItem(ViewKind view, int cellIndex, int line) const {
  if (line < 0 || line >= std::max(1, layout_.lineCount)) throw DisplayRangeError("cell line out of range");
  return item(view, cellIndex * layout_.lineCount + line);
}

// Places every visible line of a word cell, and paints it unless the view only lays out, the cell
// has no canvas, or it is merged into a connected word. Each line gets a centring offset, and the
// main line may also get a maqaf-join offset. lineOrigin turns that into the line's origin. That
// origin is stored in the item for later hit and focus work.
void CellDrawer::drawWordCell(int index, int contentX, int y) {
  DisplayCell& c = tables().cells[std::size_t(index)];
  const SublinearTable& table = db_.appliedTable();
  const bool merged = opts_.flag(LineOptions::ShowWordsConnect) && c.connectedCount > 0;
  const bool draw = !view_.layoutOnly && !merged && view_.canvas;
  int joinEnd = -1;
  for (int k = 0; k < layout_.lineCount; ++k) {
    const int s = layout_.sublinear[std::size_t(k)];
    CellLineText& it = itemFor(index, k);
    // The main line (sublinear 0) also runs right to left under the Hebrew option, even when its
    // slot is not marked rtl.
    const bool lineRtl = table.slot(s).rtl || (s == 0 && opts_.flag(LineOptions::Hebrew));
    // With CenterWord, a cell 80 wide holding text 50 wide gives an offset of 15. Without it, the
    // text starts at the cell's content edge.
    int offset = opts_.flag(LineOptions::CenterWord) ? (c.width - it.width) / 2 : 0;
    if (s == 0 && !merged) {
      offset = joinedLineOffset(index, contentX, it.width, offset);
      // Remembers where this main line ends, so that the next cell's joinedLineOffset can butt its
      // word against it.
      if (c.joinsNext) joinEnd = contentX + offset + it.width;
    }
    const int ox = lineOrigin(contentX + offset, it.width, lineRtl);
    // The item's x is written only when perRowItems_ is false.
    if (!perRowItems_) it.x = ox;
    // For a right-to-left line the origin is the text's right edge, so its left edge is ox minus
    // the width. Items with code 0 are placed but not painted.
    if (draw && it.code != 0) drawWordLine(index, k, ox, lineRtl ? ox - it.width : ox, y);
  }
  if (draw && c.variantNames && opts_.flag(LineOptions::VariantSigns)) drawVariantNames(index, contentX, y);
  // Written only after the loop, so that this cell's own joinedLineOffset call still saw the
  // previous cell's end. The value is -1 when this main line does not join the next one.
  joinEnd_ = joinEnd;
}

// Where a main word that a maqaf joins to its neighbour starts in its cell (from contentX): the
// word after the maqaf right against the one before, the word ending in maqaf at the far end of
// its cell and over the space after it, so that the two meet where the next cell's space begins.
// Each cell keeps its width, so the other lines keep their columns. `offset` otherwise.
int CellDrawer::joinedLineOffset(int index, int contentX, int lineWidth, int offset) const {
  const ViewTables& t = views_[vi(view_.view)];
  const DisplayCell& c = t.cells[std::size_t(index)];
  const auto isWord = [&](int i) {
    const DisplayCell& n = t.cells[std::size_t(i)];
    return n.kind == DisplayCell::Kind::Word && n.width > 0;
  };
  // The previous word, in the same row, joins this one, so this text starts exactly where that
  // text ended. If that text ended at 340 and contentX is 352, the offset is -12.
  if (joinEnd_ >= 0 && index > rowFirst_ && isWord(index - 1) && t.cells[std::size_t(index - 1)].joinsNext)
    return joinEnd_ - contentX;
  // The next cell must be a visible word that still fits on the row. Example: width 60, text 40,
  // extraRight 2, spaceAfter 8 give an offset of 30. The text then ends at contentX + 70, which is
  // the start of the next cell's space.
  if (c.joinsNext && index < lastFit_ && isWord(index + 1))
    return c.width - lineWidth + c.extraRight + c.spaceAfter;
  return offset;
}

// One visible line of a word cell: its marks, underlays and colour, then the text.
void CellDrawer::drawWordLine(int index, int k, int ox, int textLeft, int y) {
  const DisplayCell& c = tables().cells[std::size_t(index)];
  const CellLineText& it = itemFor(index, k);
  const int s = layout_.sublinear[std::size_t(k)];
  const int baseY = y + layout_.baseline[std::size_t(k)];
  // A copy, because link tags, bold or blanking change the text for this paint only. The stored
  // item stays as it is.
  std::string text = it.text;
  // Link tags and search-hit marks apply only to the first visible line.
  if (k == 0) {
    addLinkTags(c, text);
    drawHitMarks(c, it, y, textLeft, text);
  }
  // Underlays are painted before the text, so the glyphs stay on top of them.
  drawLineUnderlays(c, it, s, textLeft, y + layout_.top[std::size_t(k)], baseY);
  StoredColor color = db_.appliedTable().slot(s).fonts[presentationIndex(view_.presentation)].fontColor;
  // A blanked line keeps its place: its text is cleared, the colour is blended with the
  // background, and a thin line at baseline + 1 spans the cell.
  if (blankedAsSame(index, k, s)) {
    color = blendColor(style.clBgInt, color, 0.1);
    text.clear();
    hLine(*view_.canvas, c.x, c.x + c.width, baseY + 1, color);
  }
  // Greying overrides every other colour, including the blanked colour.
  if (c.greyed) color = kSilver;
  setupRenderer(s, color, c.effects || c.greyed);

  // Only the main line is repeated per variant row in the vertical layouts; every other line is
  // drawn once.
  const VariantLayout variants = variantLayoutOf(opts_);
  if (s == 0 && variants != VariantLayout::Horizontal) {
    drawVariantStack(c, variants, ox, baseY, text);
  } else {
    double adv = 0;
    r_.drawMarkup(ox, baseY, adv, text);
  }
}

// Each link mark wraps the whole text in its own <hN> pair, and each new pair goes outside the
// earlier ones. With marks 1 and then 3, "w" becomes "<h3><h1>w</h1></h3>". The per-thread vector
// is reused between calls and cleared first, so no marks of an earlier cell remain.
void CellDrawer::addLinkTags(const DisplayCell& c, std::string& text) const {
  if (!view_.showLinks || !view_.links) return;
  static thread_local std::vector<LinkMarkSource::Mark> marks;
  marks.clear();
  view_.links->marksOf(c.streamPos, marks);
  for (LinkMarkSource::Mark m : marks) {
    const std::string tag = "h" + std::to_string(int(m));
    std::string wrapped;
    // The extra 5 covers the "<", ">", "</" and ">" around the two tags.
    wrapped.reserve(text.size() + 2 * tag.size() + 5);
    wrapped.append("<").append(tag).append(">").append(text).append("</").append(tag).append(">");
    text = std::move(wrapped);
  }
}

// A search hit's first line: yellow behind it, a red line under it, or bold, as the options say.
void CellDrawer::drawHitMarks(const DisplayCell& c, const CellLineText& it, int y, int textLeft,
                              std::string& text) {
  if (!view_.markHits || !c.searchHit || view_.hitMarkingOff) return;
  QPainter& canvas = *view_.canvas;
  if (opts_.flag(LineOptions::STYellowBG)) {
    const int lineTop = y + layout_.top[0];
    const int bottom = y + layout_.top[1] - 1;
    canvas.fillRect(QRect(textLeft, lineTop + 1, it.width, std::max(1, bottom - lineTop - 1)),
                    toQColor(style.clSrchTag));
  }
  if (opts_.flag(LineOptions::STRedLine))
    hLine(canvas, textLeft, textLeft + it.width,
          y + layout_.baseline[0] + roundHalfAway(2 * view_.scale() * view_.lineFactor), kRed);
  // Bold is added after the link tags, so it wraps them from outside.
  if (opts_.flag(LineOptions::STBold)) text = "<b>" + text + "</b>";
}

// The underline of a unique rendering (dotted when printing) and the fill behind a missing one.
void CellDrawer::drawLineUnderlays(const DisplayCell& c, const CellLineText& it, int s, int textLeft,
                                   int lineTop, int baseY) {
  QPainter& canvas = *view_.canvas;
  // Only non-main lines are underlined. On screen the line is solid; in any other presentation it
  // is one dot every 6 pixels.
  if (opts_.flag(LineOptions::UniqueWordUnderline) && s != 0 && it.unique) {
    const StoredColor uc = style.underlineColor[presentationIndex(view_.presentation)];
    if (view_.presentation == Presentation::Screen) {
      hLine(canvas, textLeft, textLeft + it.width, baseY + 1, uc);
    } else {
      for (int x = textLeft; x < textLeft + it.width; x += 6)
        canvas.fillRect(QRect(x, baseY + 1, 1, 1), toQColor(uc));
    }
  }
  // A selector of 255 for this sublinear means the word has no entry there, so the whole cell
  // width behind the line is filled.
  if (opts_.flag(LineOptions::ShowNonEntries) && opts_.flag(LineOptions::ColorFill) && s != 0 &&
      c.selectors[std::size_t(s)] == 255)
    canvas.fillRect(QRect(c.x, lineTop + 1, c.width, std::max(1, baseY - lineTop)),
                    toQColor(blendColor(style.clBgInt, 0xC0C0C0, 0.5)));
}

// A connected-word line that repeats its neighbour above (or below) is left blank.
bool CellDrawer::blankedAsSame(int index, int k, int s) {
  // BlankIfSameDn compares with the line above (k - 1) and BlankIfSameUp with the line below; when
  // both are set, the line above is used.
  const bool dn = opts_.flag(LineOptions::BlankIfSameDn), up = opts_.flag(LineOptions::BlankIfSameUp);
  if (s == 0 || !(dn || up)) return false;
  const KnownSublinears& known = db_.known();
  // Only the two connected-word sublinears count, and sublinear 0 never does, even if a known id
  // is 0.
  auto paired = [&](int sub) { return sub != 0 && (sub == known.connected || sub == known.connectedIds); };
  if (!paired(s)) return false;
  const int other = dn ? k - 1 : k + 1;
  if (other < 0 || other >= layout_.lineCount || !paired(layout_.sublinear[std::size_t(other)])) return false;
  const CellLineText& it = itemFor(index, k);
  // An empty line is never blanked, even when its neighbour is empty too.
  return !it.text.empty() && equalNoCase(it.text, itemFor(index, other).text);
}

// The first line once per shown variant, one variant line lower each time. A word of some
// variants stands on their rows (grey in VerticalGrey) with a silver line across the others; a
// word of all or none stands on every row, or in VerticalGrey only on the last.
void CellDrawer::drawVariantStack(const DisplayCell& c, VariantLayout variants, int ox, int baseY,
                                  const std::string& text) {
  // At least one pass is made; with no variant lines, the variant is -1 and the text is drawn
  // once.
  const int rows = std::max(1, layout_.variantLines);
  for (int v = 0; v < rows; ++v) {
    const int vy = baseY + v * layout_.variantLineHeight;
    const int variant = layout_.variantLines > 0 ? layout_.shownVariants[std::size_t(v)] : -1;
    bool drawIt = false;
    if (!c.allOrNone) {
      if (variant >= 0 && c.variantMembers[std::size_t(variant)]) {
        drawIt = true;
        // setTextClr stays in effect for the later rows of this stack, so once grey, the rest of
        // this word stays grey.
        if (variants == VariantLayout::VerticalGrey && !c.greyed) r_.setTextClr(kGrey);
      } else {
        // A row this word does not belong to is struck through with silver, one third of the
        // ascent above that row's baseline.
        const int mid = vy - roundHalfAway(r_.ascent() / 3);
        hLine(*view_.canvas, c.x, c.x + c.width, mid, kSilver);
      }
    } else {
      drawIt = variants == VariantLayout::Vertical || v == rows - 1;
    }
    if (drawIt) {
      // The markup state is reset before each repeat, so tags left open by the last pass do not
      // carry into the next one.
      r_.resetMarkup();
      double adv = 0;
      r_.drawMarkup(ox, vy, adv, text);
    }
  }
}

void CellDrawer::drawVariantNames(int index, int contentX, int y) {
  const DisplayCell& c = tables().cells[std::size_t(index)];
  QString names;
  const auto& vars = db_.variants();
  for (int v = 0; v < 5 && v < int(vars.size()); ++v)
    if (c.variantMembers[std::size_t(v)]) names += vars[std::size_t(v)].code;
  if (names.isEmpty()) return;
  r_.canvas = view_.canvas;
  r_.drawEffects = true;
  r_.completeFields = true;
  r_.useCharMap = false;
  r_.charMap = nullptr;
  r_.rightToLeft = opts_.flag(LineOptions::Right2Left);
  r_.setTextClr(kLightBlue);
  r_.selectFont(0, 26, 0);
  r_.resetMarkup();
  double adv = 0;
  r_.drawMarkupW(rowX(contentX), y + layout_.top[0], adv, names);
  r_.rightToLeft = false;
}

// Records a verse label for the cell and its verse key for the row, then draws a triangle marker
// or "chapter:verse". Both table-size checks throw before their push, so a full table never grows.
void CellDrawer::drawVerseCell(int index, int contentX, int y) {
  ViewTables& t = tables();
  const DisplayCell& c = t.cells[std::size_t(index)];
  if (int(t.labels.size()) >= kMaxVerseLabels) throw DisplayRangeError("verse label table full");
  // Read without moving the database's current selection: a paint changes nothing shared.
  const ChapterPlace at = std::as_const(db_).calc().placeOf(c.streamPos);
  t.labels.push_back({at.book->bookCode, std::to_string(c.chapter), std::to_string(c.verse), c.streamPos});
  // The counter holds the index of the label just added.
  verseLabelCounter_ = int(t.labels.size()) - 1;
  if (int(rowVerses_.size()) >= kMaxRowVerses) throw DisplayRangeError("too many verses in one row");
  // drawTranslationRows takes the row's verse span from the first and last entries of this list.
  rowVerses_.push_back(verseKeyOf(c.chapter, c.verse));

  QPainter* canvas = view_.canvas;
  const bool draw = !view_.layoutOnly && canvas;
  const std::size_t p = presentationIndex(view_.presentation);
  // A downward triangle, size wide and size tall, centred on the cell's row x. save/restore keeps
  // the pen and brush of later drawing unchanged.
  if (view_.verseLabels == VerseLabelMode::NarrowMarkers && draw) {
    const double size = style.verseMarkerSize[p] * view_.scale();
    const double cx = rowX(contentX);
    const double top = y + layout_.top[0];
    QPolygonF tri;
    tri << QPointF(cx - size / 2, top) << QPointF(cx + size / 2, top) << QPointF(cx, top + size);
    canvas->save();
    canvas->setPen(Qt::NoPen);
    canvas->setBrush(toQColor(style.verseMarkerColor[p]));
    canvas->drawPolygon(tri);
    canvas->restore();
  }
  // Left to right, ":verse" ends at the row x and the chapter sits just before it. Example:
  // chapter width 14, rest width 12 and x 100 put ":verse" at 88 and the chapter at 74. Right to
  // left, the chapter starts at x and the rest follows it.
  if (view_.verseLabels == VerseLabelMode::Labels && draw && !perRowItems_) {
    r_.canvas = canvas;
    r_.textAlign = TextRenderer::TextAlign::Baseline;
    r_.selectFont(0, 23, 0);
    canvas->setPen(toQColor(kLabelGrey));
    const std::string chap = std::to_string(c.chapter), rest = ":" + std::to_string(c.verse);
    const double wc = r_.textWidth8(chap), wr = r_.textWidth8(rest);
    const int base = y + layout_.baseline[0];
    const double at = rowX(contentX);
    if (!opts_.flag(LineOptions::Right2Left)) {
      r_.textOut8(at - wr, base, rest);
      r_.textOut8(at - wr - wc, base, chap);
    } else {
      r_.textOut8(at, base, chap);
      r_.textOut8(at + wc, base, rest);
    }
  }
}

// Draws a sign or marking cell over its box, which is widened by extraLeft and extraRight. arm is
// 4 × scale rounded, and at least 1 pixel.
void CellDrawer::drawDecoration(int index, int contentX, int y) {
  const DisplayCell& c = tables().cells[std::size_t(index)];
  QPainter* canvas = view_.canvas;
  if (!canvas) return;
  const int boxL = contentX - c.extraLeft, boxR = contentX + c.width + c.extraRight;
  const int top = y + layout_.top[0];
  const int bottom = y + layout_.top[std::size_t(layout_.lineCount)];
  const int firstBase = y + layout_.baseline[0];
  const double sc = view_.scale();
  const int arm = std::max(1, roundHalfAway(4 * sc));
  // In a vertical variant mode a sign stands on the row of each shown variant it belongs to.
  const bool vertical = variantLayoutOf(opts_) != VariantLayout::Horizontal && layout_.variantLines > 0;
  bool anyMember = false;
  for (auto m : c.variantMembers) anyMember = anyMember || m;
  const int rows = vertical ? layout_.variantLines : 1;
  for (int v = 0; v < rows; ++v) {
    // A sign tied to some variants is drawn only on the rows of the shown variants it belongs to.
    // A sign tied to none is drawn on every row.
    if (vertical && anyMember && !c.variantMembers[std::size_t(layout_.shownVariants[std::size_t(v)])])
      continue;
    const int dy = vertical ? v * layout_.variantLineHeight : 0;
    const int rowTop = top + dy;
    const int rowBase = firstBase + dy;
    // In vertical mode a sign ends at its row's baseline; otherwise it reaches the bottom of the
    // last line.
    const int signBottom = vertical ? rowBase : bottom;
    using Decoration = DisplayCell::Decoration;
    switch (c.decoration) {
      case Decoration::VariantSign1:
      case Decoration::VariantSign2:
      case Decoration::VariantSign3: {
        // A vertical stroke through the box centre from the row top to the baseline. VariantSign3
        // adds a crossbar 2 × arm wide at the top.
        const int xm = rowX((boxL + boxR) / 2);
        vLine(*canvas, xm, rowTop, rowBase, kLightBlue);
        if (c.decoration == Decoration::VariantSign3) hLine(*canvas, xm - arm, xm + arm, rowTop, kLightBlue);
        break;
      }
      case Decoration::WordMarks:
        // Word marks cover the whole cell once, not once per variant row.
        if (v > 0) break;
        if (c.marks[DisplayCell::kMarkColorFill])
          canvas->fillRect(QRect(c.x, top, c.width, bottom - top), toQColor(kLightRed));
        if (c.marks[DisplayCell::kMarkHooks]) {
          // Hooks stand gap_ outside the word on each side, with their arms turned inward by arm
          // pixels at top and bottom.
          const int l = rowX(contentX - gap_), r = rowX(contentX + c.width + gap_);
          const int inL = rowX(contentX - gap_ + arm), inR = rowX(contentX + c.width + gap_ - arm);
          vLine(*canvas, l, top, bottom, kGrey);
          vLine(*canvas, r, top, bottom, kGrey);
          hLine(*canvas, l, inL, top, kGrey);
          hLine(*canvas, l, inL, bottom - 1, kGrey);
          hLine(*canvas, r, inR, top, kGrey);
          hLine(*canvas, r, inR, bottom - 1, kGrey);
        }
        break;
      case Decoration::Hook1:
      case Decoration::Hook2:
      case Decoration::Hook3:
      case Decoration::Hook4:
      case Decoration::Hook5:
      case Decoration::Hook6: {
        // Hooks 1, 3 and 5 open and stand at the box's right edge with arms to the right; 2, 4 and
        // 6 close at the left edge with arms to the left. Hooks 3 and 4 are black and the rest
        // grey.
        const bool opening = c.decoration == Decoration::Hook1 || c.decoration == Decoration::Hook3 ||
                             c.decoration == Decoration::Hook5;
        const bool black = c.decoration == Decoration::Hook3 || c.decoration == Decoration::Hook4;
        const StoredColor color = black ? 0x000000 : kGrey;
        const int xs = opening ? boxR - 1 : boxL;
        const int tip = opening ? xs + arm : xs - arm;
        vLine(*canvas, rowX(xs), rowTop, signBottom, color);
        hLine(*canvas, rowX(xs), rowX(tip), rowTop, color);
        hLine(*canvas, rowX(xs), rowX(tip), signBottom - 1, color);
        break;
      }
      default:
        break;  // spacing marks draw nothing
    }
  }
}

// Draws verse columns under the row in rounds. In each round every column draws its next verse if
// that verse falls inside the row's span. Each round starts below the lowest translation bottom of
// the last round plus the row gap. It stops when a column would pass areaBottom, when a round
// draws nothing, or after 21 rounds; at most 10 columns are used.
void CellDrawer::drawTranslationRows(int y, VerseColumnSource* const* columns, int columnCount,
                                     ColumnSet columnSet) {
  if (!columns || columnCount <= 0 || rowVerses_.empty()) return;
  const int n = std::min(columnCount, 10);
  const std::int32_t firstVerse = rowVerses_.front(), lastVerse = rowVerses_.back();
  const std::size_t p = presentationIndex(view_.presentation);
  // The last key drawn per column, starting at -1 so that any first key is accepted.
  std::array<std::int32_t, 10> previous{};
  previous.fill(-1);
  int roundY = y;
  for (int round = 0; round < 21; ++round) {
    bool anyDrawn = false, full = false;
    int lowestT = roundY;
    for (int i = 0; i < n && !full; ++i) {
      VerseColumnSource* col = columns[i];
      if (!col) continue;
      // A note column behind the row catches up with it: the notes it passed belong above.
      if (showsNotes(col->kind()) && col->verseKey() < firstVerse)
        col->moveToVerse(firstVerse);
      const std::int32_t key = col->verseKey();
      // A note column that found nothing at its verse has nothing more for it.
      if (key > lastVerse || key < previous[std::size_t(i)] ||
          (showsNotes(col->kind()) && key == previous[std::size_t(i)]))
        continue;
      // No higher than the column's own running y or this round's top; the row's first verse never
      // starts above y.
      int startY = std::max(col->runningY(), roundY);
      if (key == firstVerse) startY = std::max(startY, y);
      // One column that does not fit ends the whole routine, not just this column.
      if (startY + col->lineHeight() > view_.areaBottom) {
        full = true;
        break;
      }
      col->setRunningY(startY);
      int indent = 0;
      if (columnSet != ColumnSet::TranslationsWindow) {
        // The indent grows with the digit count of the key's low 16 bits. Example: 12 has 2
        // digits, giving 0.25 + 1.0 = 1.25; with height 16 and printScale 1, the indent is 20.
        const int digits = int(std::to_string(key & 0xFFFF).size());
        indent =
            roundHalfAway(std::abs(style.verseNumberHeight[p]) * view_.printScale * (0.25 + 0.5 * digits));
      }
      previous[std::size_t(i)] = key;
      const int bottom = col->drawNextVerse(indent);
      anyDrawn = true;
      // Only translation columns push the next round down; note columns do not.
      if (col->kind() == ColumnKind::Translation) lowestT = std::max(lowestT, bottom);
    }
    if (full || !anyDrawn) break;
    roundY = lowestT + style.rowGap[p];
  }
}

}  // namespace kov
