// Turning the word stream of a passage into display cells: the walk, word, verse and sign cells.
#include <algorithm>
#include <cmath>
#include <utility>

#include "db/InterlinearText.h"
#include "display/CellDrawer.h"
#include "display/TextRenderer.h"
#include "display/WordListCharMap.h"

namespace kov {

namespace {

// Stream codes. Word forms lie below kLayoutFirst; the codes from there to kVerseCode place
// signs or change how the next word shows; a verse marker is kVerseCode + verse, and the cell
// after it holds the verse's flags.
constexpr std::uint16_t kLayoutFirst = 64000;
// Offset from kSignFirst picks the sign in walkVariantSign: offset 1 needs variant 0 shown, offset
// 0 needs variant 1 shown, and offset 2 shows whenever the VariantSigns option is on.
constexpr std::uint16_t kSignFirst = 64001, kSignLast = 64003;    // variant signs
// The offset from kHookFirst indexes both the six hook decorations and their spacing table in
// walkHookSign; for example, 64012 becomes Hook3.
constexpr std::uint16_t kHookFirst = 64010, kHookLast = 64015;    // hook signs 1..6
// The offset from kMarkFirst is the index into pendingMarks_ and DisplayCell::marks; for example,
// 64115 sets index 5, kMarkColorFill.
constexpr std::uint16_t kMarkFirst = 64110, kMarkLast = 64120;    // marks for the next word
// Each code sets one bit of pendingVariants_ (64401 is variant 0, 64405 is variant 4) and opens a
// range. The range lasts until the next word or hook sign clears it.
constexpr std::uint16_t kRangeFirst = 64401, kRangeLast = 64405;  // the next word's variant
// Every code from here up is a verse marker: 65007 is verse 7. The walk steps past it and its
// flags cell together.
constexpr std::uint16_t kVerseCode = 65000;

// Bits of a verse marker's flags cell.
constexpr int kHeadingBit = 14;
// The flags cell also carries a low byte, which becomes verseLowByte.
constexpr int kBreakBit = 13;

// Byte cap on a line's text, kept by composeLine and mergeConnected alike.
constexpr std::size_t kMaxText = 255;

// std::lround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
int roundHalfAway(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

// Used both to prime the next free slot and to blank the slot of a hidden word, so a skipped word
// leaves nothing behind.
void DisplayCell::reset(int gap) {
  *this = DisplayCell{};
  spaceBefore = gap;
  spaceAfter = gap;
}

// Cells and items are indexed directly, so they are sized up front; labels and the hit list only
// reserve and grow by push_back.
CellDrawer::CellDrawer(InterlinearText& db, TextRenderer& render) : db_(db), r_(render) {
  for (ViewTables& t : views_) {
    t.cells.resize(kMaxCells + 1);
    t.items.resize(kMaxItems);
    t.labels.reserve(kMaxVerseLabels);
    t.hitList.reserve(kMaxHitList);
  }
  rowVerses_.reserve(kMaxRowVerses);
}

// Only the two listed views own tables; any other value throws. resetView calls this first just to
// reject a bad view before touching state.
std::size_t CellDrawer::vi(ViewKind view) {
  if (view != ViewKind::InterlinearWindow && view != ViewKind::SearchResults)
    throw DisplayRangeError("display view out of range");
  return std::size_t(view);
}

// At most 21 slots are read. An empty font name falls back to Arial and a zero height to -12.
PresentationFonts CellDrawer::fontsOf(const SublinearTable& table, Presentation presentation,
                                      int verseNumberHeight) {
  PresentationFonts pf;
  const std::size_t p = presentationIndex(presentation);
  for (int j = 0; j < table.slotCount && j < 21; ++j) {
    const SublinearFont& f = table.slot(j).fonts[p];
    pf.sublinears.push_back({f.fontName.isEmpty() ? QStringLiteral("Arial") : f.fontName,
                             f.fontHeight == 0 ? -12 : f.fontHeight});
  }
  pf.verseNumberHeight = verseNumberHeight;
  return pf;
}

void CellDrawer::fontsChanged() {
  // Any item whose stored generation differs is measured again by fillWordLines, so one bump makes
  // every width stale.
  if (++fontGeneration_ == 0) fontGeneration_ = 1;  // 0 means "never measured"
}

// The gap is half the presentation's space width times zoom and device factor: spcWdth 10 at scale
// 1.5 gives 7.5, rounded to 8.
void CellDrawer::resetView(const CellView& view, std::int32_t first, std::int32_t last, bool continuePass) {
  vi(view.view);
  view_ = view;
  opts_ = db_.appliedOptions();
  if (view.forceNextVerseNewLine) opts_.setFlag(LineOptions::NextVerseNewLine, *view.forceNextVerseNewLine);
  if (view.forceJustify) opts_.setFlag(LineOptions::Justify, *view.forceJustify);
  const SublinearTable& table = db_.appliedTable();
  gap_ =
      roundHalfAway(table.presentations[presentationIndex(view.presentation)].spcWdth * view.scale() / 2.0);
  // Only slots with both remap and a char map get a converted map; the others keep useCharMap_
  // false, so setupRenderer passes a null map.
  for (int s = 0; s < 20; ++s) {
    const SublinearSlot& sl = table.slot(s);
    useCharMap_[std::size_t(s)] = sl.remap != 0 && sl.hasCharMap;
    if (useCharMap_[std::size_t(s)]) charMaps_[std::size_t(s)] = toCharMap(sl.charMap);
  }
  r_.canvas = nullptr;  // a canvas left from an earlier paint may be gone
  r_.clBgInt = style.clBgInt;
  r_.clSrchTag = style.clSrchTag;

  // The walk restarts at the passage start with an empty cell table; slot 0 is primed with the new
  // gap.
  ViewTables& t = tables();
  first_ = first;
  last_ = last;
  pos_ = 0;
  cur_ = 0;
  t.count = 0;
  t.labels.clear();
  t.hitList.clear();
  t.cells[0].reset(gap_);
  // A continued pass keeps the marks, variants and heading state read before it; a fresh pass
  // drops them.
  if (!continuePass) {
    clearPending();
    headingPending_ = false;
    ignoreFirstFlags_ = false;
  }
  verseLabelCounter_ = -1;
  // An empty range, such as first 10 and last 9, is already at its end.
  endOfPassage_ = last < first;
  rowFirst_ = 0;
  lastFit_ = -1;
  rowVerses_.clear();
}

void CellDrawer::clearPending() {
  pendingMarks_ = {};
  pendingVariants_ = {};
  variantRange_ = false;
  showNext_ = true;
}

// Variant v counts as shown only for 0..4 with its option flag VariantBool1 + v set; any other v
// is hidden.
bool CellDrawer::variantShown(int v) const {
  return v >= 0 && v < 5 && opts_.flag(LineOptions::VariantBool1 + v);
}

bool CellDrawer::pendingHasShownVariant() const {
  for (int v = 0; v < 5; ++v)
    if (pendingVariants_[std::size_t(v)] && variantShown(v)) return true;
  return false;
}

int CellDrawer::itemIndex(int cellIndex, int line) const {
  const int base = view_.perRowTexts() ? cellIndex - rowStartCell_ : cellIndex;
  const int idx = base * layout_.lineCount + line;
  if (base < 0 || idx < 0 || idx >= kMaxItems) throw DisplayRangeError("cell line table full");
  return idx;
}

CellLineText& CellDrawer::itemFor(int cellIndex, int line) {
  return tables().items[std::size_t(itemIndex(cellIndex, line))];
}

// All four conditions must hold, so turning hit marking off or clearing STBold drops the bold even
// on hit cells.
bool CellDrawer::hitBold(const DisplayCell& c) const {
  return view_.markHits && opts_.flag(LineOptions::STBold) && c.searchHit && !view_.hitMarkingOff;
}

void CellDrawer::setupRenderer(int s, StoredColor color, bool effects) {
  const SublinearSlot& sl = db_.appliedTable().slot(s);
  r_.canvas = view_.canvas;
  r_.textAlign = TextRenderer::TextAlign::Baseline;
  r_.drawEffects = effects;
  r_.clip = false;
  r_.hitTest = false;
  // The main slot also runs right to left under the Hebrew option, even when the slot itself is
  // not flagged rtl.
  r_.rightToLeft = sl.rtl || (s == 0 && opts_.flag(LineOptions::Hebrew));
  r_.useCharMap = useCharMap_[std::size_t(s)];
  r_.charMap = r_.useCharMap ? &charMaps_[std::size_t(s)] : nullptr;
  r_.completeFields = opts_.flag(LineOptions::ShowCompleteFields);
  r_.scaleX = view_.zoom;
  r_.scaleY = view_.deviceFactor;
  r_.scriptOptions = ScriptOptions{opts_.flag(LineOptions::Hebrew), opts_.flag(LineOptions::Translit),
                                   opts_.flag(LineOptions::ModernGreek)};
  r_.flipWords = opts_.flag(LineOptions::FlipWord);
  r_.setTextClr(color);
  r_.selectFont(0, s, 0);
  r_.resetMarkup();
}

// Width comes from a measure-only markup pass, in bold tags when bold. It is ceiled with a small
// tolerance, so 12.0000001 gives 12 and 12.3 gives 13. A gap word gets the fixed kGapWordWidth.
void CellDrawer::measureLine(CellLineText& it, int s, bool bold) {
  setupRenderer(s, 0, false);
  r_.measureOnly = true;
  double adv = 0;
  if (bold)
    r_.drawMarkup(0, 0, adv, "<b>" + it.text + "</b>");
  else
    r_.drawMarkup(0, 0, adv, it.text);
  r_.measureOnly = false;
  it.width = it.code == 0 ? kGapWordWidth : static_cast<std::int32_t>(std::ceil(adv - 1e-6));
  // A line wider than 300 times the zoom is flagged unless complete fields are shown.
  it.tooWide = !opts_.flag(LineOptions::ShowCompleteFields) && it.width > 300.0 * view_.zoom;
  // Stamping generation and boldness lets fillWordLines skip measuring until fonts change or the
  // hit bolding flips.
  it.measuredGeneration = fontGeneration_;
  it.measuredBold = bold;
}

// Text source by case: code 0 gives the gap text, and slot 0 gives the main entry. Selector 255
// gives rendering 0 only under ShowNonEntries, else nothing. Any other selector gives that
// rendering and records whether the slot has a single one.
void CellDrawer::composeLine(DisplayCell& cell, int, int s, CellLineText& it, std::uint8_t b) {
  const std::uint16_t c = cell.code;
  std::string text;
  bool unique = false;
  if (c == 0) {
    text = kGapText;
  } else if (s == 0) {
    text = db_.entry(0, c).text;
  } else if (b == 255) {
    if (opts_.flag(LineOptions::ShowNonEntries)) text = db_.rendering(s, c, 0);
  } else {
    text = db_.rendering(s, c, b);
    unique = db_.singleRendering(s);
  }
  if (cell.marks[DisplayCell::kMarkMonospace]) {
    // The tags must survive the length limit, so the text gives way instead.
    static const std::string open = "<ms>", close = "</ms>";
    // With the 4-byte and 5-byte tags the body is clipped to 246 bytes, so the wrapped text stays
    // within 255.
    if (text.size() > kMaxText - open.size() - close.size())
      text.resize(kMaxText - open.size() - close.size());
    text = open + text + close;
  }
  if (text.size() > kMaxText) text.resize(kMaxText);
  it.text = std::move(text);
  it.code = c;
  it.sublinear = s;
  it.selector = b;
  it.unique = unique;
  it.streamPos = cell.streamPos;
  it.connected = it.text.find("<=>") != std::string::npos;  // its own text: merged ones keep it
  // Generation 0 forces a fresh measurement the next time fillWordLines checks this item.
  it.measuredGeneration = 0;
  it.tooWide = false;
}

// A word whose line carries "<=>" joins the word before it (past other joined words): that cell's
// lines take its texts. The main text is one written word, so its parts join without a blank; a
// line the word before already marked joined speaks for the pair, so this word adds nothing to it.
void CellDrawer::mergeConnected(int cellIndex) {
  ViewTables& t = tables();
  const int first = view_.perRowTexts() ? rowStartCell_ : 0;
  // Walks back past word cells that are themselves joined, to the word they all join; per-row
  // views stop at the row's first cell.
  int prev = cellIndex - 1;
  while (prev >= first && t.cells[std::size_t(prev)].kind == DisplayCell::Kind::Word &&
         t.cells[std::size_t(prev)].connectedCount > 0)
    --prev;
  // Nothing joins when there is no earlier cell in range or the target is a verse or sign cell.
  if (prev < first) return;
  DisplayCell& pc = t.cells[std::size_t(prev)];
  if (pc.kind != DisplayCell::Kind::Word) return;
  const DisplayCell& cc = t.cells[std::size_t(cellIndex)];
  const DisplayCell& before = t.cells[std::size_t(cellIndex - 1)];
  int widest = 0;
  for (int k = 0; k < layout_.lineCount; ++k) {
    CellLineText& pi = itemFor(prev, k);
    const CellLineText& ci = itemFor(cellIndex, k);
    // mergedPos stops the same word from being joined twice into a line; lines of a gap word are
    // skipped.
    if (pi.code != 0 && pi.mergedPos < cc.streamPos) {
      std::string joined = pi.text;
      // Main lines concatenate directly. Other lines get " | " between parts, so "a" and "b" give
      // "a | b". A line the previous cell already marked joined takes nothing more, and an empty
      // part is skipped.
      if (pi.sublinear == 0)
        joined += ci.text;
      else if (!before.connected[std::size_t(k)] && !ci.text.empty())
        joined += joined.empty() ? ci.text : " | " + ci.text;
      if (joined.size() > kMaxText) joined.resize(kMaxText);
      pi.text = std::move(joined);
      pi.mergedPos = cc.streamPos;
      measureLine(pi, pi.sublinear, k == 0 && hitBold(pc));
    }
    widest = std::max(widest, pi.width);
  }
  const int rowWidth = rowRight_ - rowLeft_;
  widest = rowWidth < 10 ? 10 : std::min(widest, rowWidth);
  // The row's running width grows only when the target lies in the current row, so the fill check
  // sees the wider word.
  if (prev >= rowStartCell_) runWidth_ += widest - pc.width;
  pc.width = widest;
}

// The marks read before the word: its decoration and how it is spaced.
void CellDrawer::applyPendingMarks(DisplayCell& cell) const {
  // Later branches override the decoration, so colour fill or hooks win over a spacing mark.
  // Spacing marks 1 and 2 pull the word in by half a gap on each side (gap 8 gives -4). Spacing
  // mark 3 zeroes all spacing, and hooks add two gaps on each side.
  cell.marks = pendingMarks_;
  const int half = roundHalfAway(gap_ / 2.0);
  if (pendingMarks_[DisplayCell::kMarkSpacing1] || pendingMarks_[DisplayCell::kMarkSpacing2]) {
    cell.decoration = pendingMarks_[DisplayCell::kMarkSpacing1] ? DisplayCell::Decoration::SpacingMark1
                                                                : DisplayCell::Decoration::SpacingMark2;
    cell.spaceBefore = cell.spaceAfter = -half;
    cell.gapBefore = cell.gapAfter = 0;
  }
  if (pendingMarks_[DisplayCell::kMarkSpacing3]) {
    cell.decoration = DisplayCell::Decoration::SpacingMark3;
    cell.spaceBefore = cell.spaceAfter = cell.extraLeft = cell.extraRight = 0;
    cell.gapBefore = cell.gapAfter = 0;
  }
  if (pendingMarks_[DisplayCell::kMarkColorFill] || pendingMarks_[DisplayCell::kMarkDecorated1] ||
      pendingMarks_[DisplayCell::kMarkDecorated2])
    cell.decoration = DisplayCell::Decoration::WordMarks;
  if (pendingMarks_[DisplayCell::kMarkHooks]) {
    cell.decoration = DisplayCell::Decoration::WordMarks;
    cell.extraLeft += 2 * gap_;
    cell.extraRight += 2 * gap_;
  }
}

void CellDrawer::applyVariantMembership(DisplayCell& cell) const {
  // Shown variants are counted only up to the number of variants the text has, at least one. With
  // 3 variants and options showing 0, 1 and 4, shown is 2. noVariant means none of the range's
  // variants are shown; allOrNone means none or all of them are.
  int shown = 0, member = 0;
  for (int v = 0; v < 5; ++v)
    if (variantShown(v) && v < std::max<int>(1, int(db_.variants().size()))) {
      ++shown;
      if (pendingVariants_[std::size_t(v)]) ++member;
    }
  if (variantRange_) {
    cell.variantNames = 1;
    cell.variantMembers = pendingVariants_;
    cell.noVariant = member == 0;
    cell.allOrNone = member == 0 || member == shown;
  } else {
    cell.allOrNone = 1;
  }
}

// Fills the selectors and the visible lines of a word cell (composed again only when stale);
// returns the widest line.
int CellDrawer::fillWordLines(DisplayCell& cell, bool& composed) {
  const SublinearTable& table = db_.appliedTable();
  // Per-row views reuse their items for each row, so their texts are always composed again.
  const bool rebuild = view_.rebuild || view_.perRowTexts();
  const bool connect = opts_.flag(LineOptions::ShowWordsConnect);
  const std::int32_t absPos = cell.streamPos;
  int widest = 0;
  composed = false;
  for (int s = 0; s < table.slotCount && s < DisplayCell::kLines; ++s) {
    std::uint8_t b = 0;
    // Each sublinear's selector comes from its selection at this stream position; past the
    // selection's end it is 255, meaning no entry. The main slot always uses 0.
    if (s > 0) {
      const RenderingSelection& sel = db_.selection(s);
      b = std::size_t(absPos) < sel.size() ? sel[std::size_t(absPos)] : 255;
    }
    cell.selectors[std::size_t(s)] = b;
    // Hidden sublinears still record a selector but take no item.
    const int k = lineOf_[std::size_t(s)];
    if (k < 0) continue;
    CellLineText& it = itemFor(cur_, k);
    // An item is recomposed when it holds another position, slot or word, so a stale text never
    // shows for this word.
    if (rebuild || it.streamPos != absPos || it.sublinear != s || it.code != cell.code) {
      composeLine(cell, cur_, s, it, b);
      // A freshly composed text has joined no connected word yet.
      it.mergedPos = -1;
      composed = true;
    }
    const bool bold = k == 0 && hitBold(cell);
    if (it.measuredGeneration != fontGeneration_ || it.measuredBold != bold) measureLine(it, s, bold);
    // Connected lines are counted only under ShowWordsConnect, which is what sends buildWordCell
    // to merge.
    if (connect && it.connected) {
      cell.connected[std::size_t(k)] = 1;
      ++cell.connectedCount;
    }
    widest = std::max(widest, it.width);
  }
  return widest;
}

namespace {

// The last byte of the main text is mapped through slot 0's char map and compared with the maqaf;
// without a char map this is never true.
bool endsWithMaqaf(const SublinearSlot& main, const std::string& text) {
  constexpr char16_t kMaqaf = 0x05BE;
  return !text.empty() && main.hasCharMap &&
         main.charMap[static_cast<unsigned char>(text.back())].target == kMaqaf;
}

}  // namespace

void CellDrawer::buildWordCell(std::int32_t absPos, std::uint16_t c) {
  ViewTables& t = tables();
  DisplayCell& cell = t.cells[std::size_t(cur_)];
  cell.kind = DisplayCell::Kind::Word;
  cell.code = c;
  cell.streamPos = absPos;
  cell.searchHit = view_.markHits && view_.hits && view_.hits->isHit(absPos);
  applyPendingMarks(cell);
  applyVariantMembership(cell);

  bool composed = false;
  const int widest = fillWordLines(cell, composed);
  const int rowWidth = rowRight_ - rowLeft_;
  // The cell is clamped to the row width; a row narrower than 10 gives width 10. For example,
  // widest 500 in a row of 300 gives 300.
  if (widest > rowWidth && rowWidth >= 10) {
    // Too wide for any row: it gets a row of its own, drawn grey.
    cell.greyed = 1;
    cell.effects = 0;
  }
  cell.width = rowWidth < 10 ? 10 : std::min(widest, rowWidth);
  if (endsWithMaqaf(db_.appliedTable().slot(0), c == 0 ? std::string() : db_.entry(0, c).text)) {
    // Printed joined: no justification space may come between the pair.
    cell.joinsNext = 1;
    cell.gapAfter = 0;
  }
  // A connected word takes no space of its own. Its texts are merged into the earlier word only
  // when freshly composed, so a cached cell is not joined again.
  if (opts_.flag(LineOptions::ShowWordsConnect) && cell.connectedCount > 0) {
    if (composed) mergeConnected(cur_);
    cell.width = 0;
    cell.spaceBefore = cell.spaceAfter = cell.extraLeft = cell.extraRight = 0;
    cell.gapBefore = cell.gapAfter = 0;
  }
  // Hit cells are listed in rising stream order, at most kMaxHitList of them; a position not after
  // the last listed one is skipped.
  if (cell.searchHit && int(t.hitList.size()) < kMaxHitList &&
      (t.hitList.empty() || t.cells[std::size_t(t.hitList.back())].streamPos < absPos))
    t.hitList.push_back(cur_);
}

// Measured in font slot 23 as the chapter plus ":verse", for example "3" and ":16", then ceiled
// like line widths.
int CellDrawer::labelWidth(int chapter, int verse) {
  r_.selectFont(0, 23, 0);
  const double w = r_.textWidth8(std::to_string(chapter)) + r_.textWidth8(":" + std::to_string(verse));
  return static_cast<int>(std::ceil(w - 1e-6));
}

void CellDrawer::buildVerseCell(std::int32_t absPos, std::uint16_t c) {
  DisplayCell& cell = tables().cells[std::size_t(cur_)];
  cell.kind = DisplayCell::Kind::Verse;
  cell.code = c;
  cell.streamPos = absPos;
  cell.width = 0;
  cell.noOverflow = 1;
  // The flags sit in the cell after the marker, which is why walkOne steps two cells past a verse
  // code.
  const std::uint16_t flags = db_.cellAt(absPos + 1);
  cell.chapter = std::as_const(db_).calc().placeOf(absPos).chapter;
  cell.verse = c - kVerseCode;
  // A zero low byte is stored as 32.
  cell.verseLowByte = (flags & 0xFF) == 0 ? 32 : std::uint8_t(flags & 0xFF);
  cell.headingFlag = (flags >> kHeadingBit) & 1;
  cell.breakFlag = (flags >> kBreakBit) & 1;
  if (cell.headingFlag || cell.breakFlag) lastFlaggedVerse_ = cell.verse;

  const int g = gap_;
  const bool nvnl = opts_.flag(LineOptions::NextVerseNewLine);
  const int label = view_.verseLabels == VerseLabelMode::Labels ? labelWidth(cell.chapter, cell.verse) : 0;
  struct Spacing {
    int sb, el, er, sa, gb, ga;
  };
  Spacing sp{};
  // Spacing by label mode and NextVerseNewLine. With labels inline, gap 8 and label 30, the cell
  // gets spaceBefore 16, extraLeft 30, spaceAfter 8 and a justification gap before it; with
  // markers off on a new line, it is pulled left by one gap.
  switch (view_.verseLabels) {
    case VerseLabelMode::Labels:
      sp = nvnl ? Spacing{0, label, 0, g, 0, 0} : Spacing{2 * g, label, 0, g, 1, 0};
      break;
    case VerseLabelMode::NarrowMarkers:
      sp = nvnl ? Spacing{0, g, g, g, 0, 0} : Spacing{g, g, g, 0, 0, 0};
      break;
    case VerseLabelMode::Off:
      sp = nvnl ? Spacing{0, -g, 0, 0, 0, 0} : Spacing{0, g, g, 0, 1, 0};
      break;
  }
  cell.spaceBefore = sp.sb;
  cell.extraLeft = sp.el;
  cell.extraRight = sp.er;
  cell.spaceAfter = sp.sa;
  cell.gapBefore = std::uint8_t(sp.gb);
  cell.gapAfter = std::uint8_t(sp.ga);
}

// Appends the current cell; true when the row was already over-full before it.
bool CellDrawer::appendCellStops() {
  ViewTables& t = tables();
  DisplayCell& cell = t.cells[std::size_t(cur_)];
  // The check comes before the cell is added, so the cell that overflows is still appended and the
  // one after it returns true; fitRow later decides which of them fit. The advance leaves out
  // spaceAfter.
  const bool stop = runWidth_ > rowRight_ - rowLeft_;
  runWidth_ += cell.advance();
  // This throws before cur_ can reach kMaxCells. count keeps the highest index built.
  if (cur_ + 1 >= kMaxCells) throw DisplayRangeError("display cell table full");
  ++cur_;
  t.count = std::max(t.count, cur_);
  t.cells[std::size_t(cur_)].reset(gap_);
  return stop;
}

// The current cell becomes a sign cell of stream code c.
DisplayCell& CellDrawer::startSignCell(std::int32_t absPos, std::uint16_t c, DisplayCell::Decoration sign) {
  DisplayCell& cell = tables().cells[std::size_t(cur_)];
  cell.kind = DisplayCell::Kind::Sign;
  cell.decoration = sign;
  cell.code = c;
  cell.streamPos = absPos;
  // A sign has no width of its own; its size comes from extraLeft and extraRight.
  cell.width = 0;
  return cell;
}

bool CellDrawer::walkVariantSign(std::int32_t absPos, std::uint16_t c) {
  using Decoration = DisplayCell::Decoration;
  // With signs off, no cell is built, but walkOne still steps past the code.
  if (!opts_.flag(LineOptions::VariantSigns)) return false;
  // A sign shows only where the variants it stands for are shown.
  const int index = c - kSignFirst;
  Decoration sign = Decoration::None;
  if (index == 1 && variantShown(0))
    sign = Decoration::VariantSign1;
  else if (index == 2)
    sign = Decoration::VariantSign2;
  else if (index == 0 && variantShown(1))
    sign = Decoration::VariantSign3;
  if (sign == Decoration::None) return false;
  DisplayCell& cell = startSignCell(absPos, c, sign);
  // Signs 1 and 2 get a quarter gap on each side, may not overflow, and take no justification gap
  // after them. Sign 3 clings to the word before it.
  if (sign != Decoration::VariantSign3) {
    cell.extraLeft = cell.extraRight = gap_ / 4;
    cell.gapAfter = 0;
    cell.noOverflow = 1;
  } else {
    cell.extraLeft = 0;
    cell.extraRight = gap_;
    cell.gapBefore = 0;
    cell.keepWithPrevious = 1;
  }
  return appendCellStops();
}

bool CellDrawer::walkHookSign(std::int32_t absPos, std::uint16_t c) {
  using Decoration = DisplayCell::Decoration;
  bool stop = false;
  // A hook is drawn only under Toggles and outside a range, or inside one with a shown variant.
  // Either way the pending variants are consumed, so a hook sign ends the range.
  if (opts_.flag(LineOptions::Toggles) && (pendingHasShownVariant() || !variantRange_)) {
    static constexpr Decoration kHooks[6] = {Decoration::Hook1, Decoration::Hook2, Decoration::Hook3,
                                             Decoration::Hook4, Decoration::Hook5, Decoration::Hook6};
    const int h = c - kHookFirst;
    const int g = gap_;
    struct Geo {
      int sb, sa, el, er;
    };
    // Hooks 0, 2 and 4 take space before them, and 1, 3 and 5 take space after. Hooks 0 and 4 may
    // not overflow or take a gap after them; hooks 1 and 5 stay with the cell before them.
    const Geo geo[6] = {{g, 0, 0, g},         {0, g, g, 0}, {g, 0, g / 2, 3 * g},
                        {0, g, 3 * g, g / 2}, {g, 0, 0, g}, {0, g, g, 0}};
    DisplayCell& cell = startSignCell(absPos, c, kHooks[h]);
    cell.spaceBefore = geo[h].sb;
    cell.spaceAfter = geo[h].sa;
    cell.extraLeft = geo[h].el;
    cell.extraRight = geo[h].er;
    cell.variantMembers = pendingVariants_;
    if (h == 0 || h == 4) {
      cell.noOverflow = 1;
      cell.gapAfter = 0;
    } else if (h == 1 || h == 5) {
      cell.keepWithPrevious = 1;
      cell.gapBefore = 0;
    }
    stop = appendCellStops();
  }
  pendingVariants_ = {};
  variantRange_ = false;
  return stop;
}

// A mark for the next word: kept when its option is on; some marks hide the word otherwise.
void CellDrawer::walkMark(std::uint16_t c) {
  // A mark whose option is off is dropped. Spacing, monospace and comment marks then also hide the
  // next word; the other marks just vanish. Offsets 9 and 10 fall to the default and change
  // nothing.
  const bool hooks = opts_.flag(LineOptions::Toggles);
  const auto m = std::size_t(c - kMarkFirst);
  bool on = false, hides = false;
  switch (m) {
    case DisplayCell::kMarkSpacing1:
    case DisplayCell::kMarkSpacing2:
    case DisplayCell::kMarkSpacing3:
      on = hooks;
      hides = true;
      break;
    case DisplayCell::kMarkMonospace:
    case DisplayCell::kMarkComment:
      on = opts_.flag(LineOptions::TxtCmsShow);
      hides = true;
      break;
    case DisplayCell::kMarkColorFill:
      on = opts_.flag(LineOptions::ColorFill);
      break;
    case DisplayCell::kMarkHooks:
    case DisplayCell::kMarkDecorated1:
    case DisplayCell::kMarkDecorated2:
      on = hooks;
      break;
    default:
      break;
  }
  if (on)
    pendingMarks_[m] = 1;
  else if (hides)
    showNext_ = false;
}

bool CellDrawer::walkWord(std::int32_t absPos, std::uint16_t c) {
  bool stop = false;
  // A word is hidden by a hiding mark or by a range none of whose variants are shown. A hidden
  // word's slot is reset and no cell is appended. Pending state is cleared either way, so marks
  // and ranges apply to one word only.
  const bool hidden = !showNext_ || (variantRange_ && !pendingHasShownVariant());
  if (hidden) {
    tables().cells[std::size_t(cur_)].reset(gap_);
  } else {
    buildWordCell(absPos, c);
    stop = appendCellStops();
  }
  clearPending();
  return stop;
}

bool CellDrawer::walkOne() {
  // Positions are relative to first_. Verse codes are tested first because they lie above every
  // other range; codes from 64000 up that match no range take no cell.
  const std::int32_t abs = first_ + pos_;
  const std::uint16_t c = db_.cellAt(abs);
  bool stop = false;
  if (c >= kVerseCode) {
    buildVerseCell(abs, c);
    stop = appendCellStops();
  } else if (c >= kSignFirst && c <= kSignLast) {
    stop = walkVariantSign(abs, c);
  } else if (c >= kRangeFirst && c <= kRangeLast) {
    pendingVariants_[std::size_t(c - kRangeFirst)] = 1;
    variantRange_ = true;
  } else if (c >= kMarkFirst && c <= kMarkLast) {
    walkMark(c);
  } else if (c >= kHookFirst && c <= kHookLast) {
    stop = walkHookSign(abs, c);
  } else if (c < kLayoutFirst) {
    stop = walkWord(abs, c);
  }  // other layout codes take no cell
  pos_ += c >= kVerseCode ? kVerseMarkerCells : 1;
  // With first 100 and last 104, the walk ends once pos_ reaches 5; ending returns true just like
  // an over-full row.
  if (pos_ > last_ - first_) {
    walkEnded_ = true;
    return true;
  }
  return stop;
}

void CellDrawer::buildRow(int rowLeft, int rowRight) {
  rowLeft_ = rowLeft;
  rowRight_ = rowRight;
  // The row starts empty at the current cell index, which also becomes the base for per-row item
  // indexes.
  runWidth_ = 0;
  rowStartCell_ = cur_;
  // The row re-reads the marks before its first word.
  clearPending();
  tables().cells[std::size_t(cur_)].reset(gap_);
  // A walk already past the end builds nothing, so an empty passage yields an empty row.
  walkEnded_ = pos_ > last_ - first_;
  while (!walkEnded_) {
    if (walkOne()) break;
  }
}

}  // namespace kov
