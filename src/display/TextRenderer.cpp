/*
 * Draws and measures marked-up text for the views. drawMarkupW splits a field at angle-bracket
 * tags and applyTag updates the shared MarkupState. Each plain run goes to drawRun, which converts
 * its letters, shapes it once through a cache keyed by font id, direction and text, then paints,
 * truncates, underlines or hit-tests it. The pen travels through the caller's advance reference,
 * so successive calls continue one line, and markup state persists between calls until resetMarkup
 * or setMarkupState. Font sets are prebuilt by buildFontSet, whose fresh font ids leave older
 * cached layouts unreachable.
 */
#include "display/TextRenderer.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <optional>

#include "db/SublinearText.h"
#include "display/PainterSave.h"

namespace kov {

// Colours are stored with red in the low byte and blue in bits 16 to 23: 0x0000FF unpacks to red
// 255, 0xFF0000 to blue 255.
QColor toQColor(StoredColor c) { return {int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)}; }

namespace {

constexpr StoredColor kBlue = 0xFF0000;
constexpr StoredColor kPurple = 0xAA00AA;
constexpr StoredColor kOlive = 0x008888;
constexpr StoredColor kRed = 0x0000FF;
constexpr StoredColor kLinkBlue = 0xFF5555;
constexpr StoredColor kPink = 0xFF33FF;
// When the layout cache holds this many runs it is emptied as a whole before the next run is
// added.
constexpr std::size_t kCacheLimit = 4096;

// std::lround rounds halves away from zero: 2.5 gives 3, -2.5 gives -3, -8.25 gives -8.
int roundHalfAway(double v) { return static_cast<int>(std::lround(v)); }

// Valid ranges are set 0..2, slot 0..26 and style 0..15; the first bad argument throws before any
// state changes.
void checkRange(int set, int slot, int style) {
  if (set < 0 || set >= TextRenderer::kSets) throw DisplayRangeError("font set out of range");
  if (slot < 0 || slot >= TextRenderer::kSlots) throw DisplayRangeError("font slot out of range");
  if (style < 0 || style >= TextRenderer::kStyles) throw DisplayRangeError("font style out of range");
}

}  // namespace

// One shaped run: made once, measured, then drawn and hit-tested from the same layout.
struct TextRenderer::Shaped {
  std::unique_ptr<QTextLayout> layout;
  double width = 0;
  double ascent = 0;
  double height = 0;
};

// Hashes all three fields that the defaulted operator== compares, so equal keys always hash alike.
size_t qHash(const TextRenderer::CacheKey& k, size_t seed) noexcept {
  return qHashMulti(seed, k.fontId, k.rtl, k.text);
}

// Allocates all 3 x 27 x 16 entries unbuilt; the 12-pixel Arial fallback answers every lookup
// before a set is built. Pairs are computed before resetMarkup because resetMarkup keeps them.
TextRenderer::TextRenderer() : fonts_(kSets * kSlots * kStyles) {
  makeEntry(fallback_, QStringLiteral("Arial"), -12, 0, LetterCode::None);
  recomputePairs();
  resetMarkup();
}

TextRenderer::~TextRenderer() = default;

// --- fonts ----------------------------------------------------------------------------------------

void TextRenderer::makeEntry(FontEntry& e, const QString& face, int height, int style, LetterCode code) {
  QFont f(resolveFace(face));
  // Small styles use 10/12 of the height: -12 becomes -10, a 10-pixel character.
  if (style & Small) height = roundHalfAway(height * 10.0 / 12.0);
  int pixels = 16;
  // A height of zero keeps the 16-pixel default.
  if (height < 0) {
    pixels = -height;
  } else if (height > 0) {
    // A positive height is the whole cell; find the character size that gives that cell.
    f.setPixelSize(height);
    const double cell = QFontMetricsF(f).height();
    // Example: height 20 measuring a 23-pixel cell gives round(400 / 23) = 17 pixels.
    pixels = cell > 0 ? roundHalfAway(height * height / cell) : height;
  }
  f.setPixelSize(std::max(1, pixels));
  f.setWeight((style & Bold) ? QFont::Bold : QFont::Normal);
  f.setItalic(style & Italic);
  f.setUnderline(style & Underline);
  e.font = f;
  e.metrics.emplace(f);
  e.code = code;
  e.built = true;
  // Every call takes a new id, so rebuilding a slot makes its cached layouts unreachable even with
  // the same face and size.
  e.id = nextFontId_++;
}

TextRenderer::FontEntry& TextRenderer::entry(int set, int slot, int style) {
  // Flat index: set 1, slot 2, style 3 lands at (1*27 + 2)*16 + 3 = 467.
  return fonts_[static_cast<std::size_t>((set * kSlots + slot) * kStyles + style)];
}

const TextRenderer::FontEntry& TextRenderer::entry(int set, int slot, int style) const {
  const FontEntry& e = fonts_[static_cast<std::size_t>((set * kSlots + slot) * kStyles + style)];
  if (e.built) return e;
  // Fixed slots carry style 0 only; other styles draw with it.
  const FontEntry& plain = fonts_[static_cast<std::size_t>((set * kSlots + slot) * kStyles)];
  return plain.built ? plain : fallback_;
}

const TextRenderer::FontEntry& TextRenderer::current() const { return entry(set_, slot_, style_); }

int TextRenderer::fontSetGeneration(int set) const {
  checkRange(set, 0, 0);
  return generations_[std::size_t(set)];
}

void TextRenderer::buildFontSet(int set, const PresentationFonts& pf, double zoom) {
  checkRange(set, 0, 0);
  // Bumped on every build so windows sharing the set know to measure again.
  ++generations_[std::size_t(set)];
  // Everything starts unbuilt, so styles and slots this build does not make fall back to style 0
  // or the fallback font.
  for (int slot = 0; slot < kSlots; ++slot)
    for (int st = 0; st < kStyles; ++st) entry(set, slot, st).built = false;
  auto zoomed = [zoom](int h) { return roundHalfAway(h * zoom); };
  auto all = [&](int slot, const FontFace& ff) {
    const LetterCode code = letterCodeOfFace(ff.name);
    for (int st = 0; st < kStyles; ++st)
      makeEntry(entry(set, slot, st), ff.name, zoomed(ff.height), st, code);
  };
  const int subl = std::min<int>(static_cast<int>(pf.sublinears.size()), 21);
  for (int i = 0; i < subl; ++i) all(i, pf.sublinears[static_cast<std::size_t>(i)]);
  // Built after the sublinears: a 21st sublinear gives way to the translation font.
  all(20, pf.translation);
  all(21, pf.notes);
  auto one = [&](int slot, const QString& face, int h) {
    makeEntry(entry(set, slot, 0), face, h, 0, letterCodeOfFace(face));
  };
  one(22, QStringLiteral("Times New Roman"), zoomed(-22));
  one(23, QStringLiteral("Arial"), zoomed(pf.verseNumberHeight));
  // Slot 24 alone ignores zoom.
  one(24, QStringLiteral("Arial"), -12);
  one(25, QStringLiteral("courier new"), zoomed(pf.monospaceHeight));
  // Example at zoom 1: -11 * 9 / 12 = -8.25, rounded to -8.
  one(26, QStringLiteral("Microsoft Sans Serif"), roundHalfAway(pf.smallCaptionHeight * 9.0 / 12.0 * zoom));
  // The new ids already orphan old layouts; clearing frees their memory.
  clearLayoutCache();
}

void TextRenderer::buildAdhocFont(const QString& face, int height, int slot) {
  // Only the slot is checked; set 2 holds the ad hoc fonts.
  checkRange(2, slot, 0);
  const QString f = face.isEmpty() ? QStringLiteral("Arial") : face;
  for (int st = 0; st < kStyles; ++st) entry(2, slot, st).built = false;
  // Only styles 0..7 are made; underlined styles 8..15 stay unbuilt and draw with style 0.
  for (int st = 0; st < 8; ++st) makeEntry(entry(2, slot, st), f, height, st, letterCodeOfFace(f));
}

void TextRenderer::selectFont(int set, int slot, int style) {
  checkRange(set, slot, style);
  set_ = set;
  slot_ = slot;
  style_ = style;
  // Only a painter that is set is given the font; runs drawn by drawRun carry their font in the
  // layout instead.
  if (canvas) canvas->setFont(current().font);
}

const QFont& TextRenderer::font(int set, int slot, int style) const {
  checkRange(set, slot, style);
  return entry(set, slot, style).font;
}

LetterCode TextRenderer::slotLetterCode(int set, int slot) const {
  checkRange(set, slot, 0);
  return entry(set, slot, 0).code;
}

double TextRenderer::ascent() const { return current().metrics->ascent(); }
double TextRenderer::descent() const { return current().metrics->descent(); }

// --- colors and markup state -------------------------------------------------------------------

void TextRenderer::recomputePairs() {
  // Pair 0 follows the text colour and pairs 1..3 serve c1..c3; each holds the plain colour and
  // its light variant blended halfway toward the background.
  const StoredColor base[4] = {textClr_, kBlue, kPurple, kOlive};
  for (int i = 0; i < 4; ++i)
    m_.pairs[static_cast<std::size_t>(i)] = {base[i], blendColor(clBgInt, base[i], 0.5)};
}

void TextRenderer::setTextClr(StoredColor c) {
  textClr_ = c;
  recomputePairs();
  // Drops the saved base so a later link close cannot restore the previous text colour.
  m_.savedBase.reset();
}

StoredColor TextRenderer::currentColor() const {
  return m_.pairs[static_cast<std::size_t>(m_.colorIndex)][m_.light ? 1 : 0];
}

void TextRenderer::resetMarkup() {
  if (m_.savedMonoSlot >= 0) slot_ = m_.savedMonoSlot;  // a span left open must not stick
  const auto pairs = m_.pairs;
  const auto savedBase = m_.savedBase;
  // All other fields return to their defaults, including the cut flag, the link flags and the
  // style.
  m_ = MarkupState{};
  m_.pairs = pairs;
  if (savedBase) m_.pairs[0] = *savedBase;  // an unclosed link mark must not recolor later fields
  // hitPos and highlightXs are per-field outputs, so they are cleared along with the markup.
  hitPos = -1;
  highlightXs.clear();
}

MarkupState TextRenderer::markupState() const {
  MarkupState s = m_;
  // slot_ lives outside m_ because selectFont also sets it, so it is copied in here.
  s.slot = slot_;
  return s;
}

void TextRenderer::setMarkupState(const MarkupState& s) {
  m_ = s;
  slot_ = s.slot;
}

void TextRenderer::applyTag(const QString& name) {
  auto linkOn = [&](int i, StoredColor color) {
    m_.link[static_cast<std::size_t>(i)] = true;
    if (color && drawEffects) {
      // Only the first opening saves, so h1 inside h3 still restores the pair from before both.
      if (!m_.savedBase) m_.savedBase = m_.pairs[static_cast<std::size_t>(m_.colorIndex)];
      // Only pair 0 is replaced, so the link colour shows only while colorIndex is 0.
      m_.pairs[0] = {color, blendColor(clBgInt, color, 0.5)};
    }
  };
  auto linkOff = [&](int i, bool recolor) {
    m_.link[static_cast<std::size_t>(i)] = false;
    // Closing any link ends the bar, so the next span's bar starts at its own run.
    m_.barContinues = false;
    if (recolor && drawEffects && m_.savedBase) {
      m_.pairs[0] = *m_.savedBase;
      m_.savedBase.reset();
    }
  };
  const QString& n = name;
  if (n == u"b")
    m_.style |= Bold;
  else if (n == u"/b")
    m_.style &= ~Bold;
  else if (n == u"i")
    m_.style |= Italic;
  else if (n == u"/i")
    m_.style &= ~Italic;
  else if (n == u"u")
    m_.style |= Underline;
  else if (n == u"/u")
    m_.style &= ~Underline;
  else if (n == u"s") {
    m_.style |= Small;
    // A quarter of the slot's plain cell height, so the raise does not depend on bold or italic.
    m_.raise = std::abs(entry(set_, slot_, 0).metrics->height()) / 4.0;
  } else if (n == u"/s") {
    m_.style &= ~Small;
    m_.raise = 0;
  } else if (n == u"l")
    m_.light = true;
  else if (n == u"/l")
    m_.light = false;
  else if (n == u"g")
    m_.greyBand = true;
  else if (n == u"/g")
    m_.greyBand = false;
  else if (n == u"c1")
    m_.colorIndex = 1;
  else if (n == u"c2")
    m_.colorIndex = 2;
  else if (n == u"c3")
    m_.colorIndex = 3;
  else if (n == u"/c1" || n == u"/c2" || n == u"/c3")
    m_.colorIndex = 0;
  else if (n == u"ms") {
    // A nested "ms" is ignored, so "/ms" returns to the slot from before the outer span.
    if (m_.savedMonoSlot < 0) {
      m_.savedMonoSlot = slot_;
      slot_ = kMonoSlot;
    }
  } else if (n == u"/ms") {
    if (m_.savedMonoSlot >= 0) slot_ = m_.savedMonoSlot;
    m_.savedMonoSlot = -1;
  } else if (n == u"hl")
    m_.highlight = true;
  else if (n == u"/hl")
    m_.highlight = false;
  else if (n == u"h1")
    linkOn(0, kRed);
  else if (n == u"/h1")
    linkOff(0, true);
  else if (n == u"h2")
    linkOn(1, 0);
  else if (n == u"/h2")
    linkOff(1, false);
  else if (n == u"h3")
    linkOn(2, kPink);
  else if (n == u"/h3")
    linkOff(2, true);
  // Anything else, "A" and "/A" included, has no effect.
}

// --- shaping ------------------------------------------------------------------------------------------

void TextRenderer::clearLayoutCache() { cache_.clear(); }
std::size_t TextRenderer::layoutCacheSize() const { return static_cast<std::size_t>(cache_.size()); }

const TextRenderer::Shaped& TextRenderer::shape(const FontEntry& f, const QString& text, bool rtl) {
  CacheKey key{f.id, rtl, text};
  auto it = cache_.constFind(key);
  if (it != cache_.constEnd()) return **it;
  // Emptying drops every entry, and references returned earlier point into the dropped layouts.
  if (static_cast<std::size_t>(cache_.size()) >= kCacheLimit) cache_.clear();
  auto s = std::make_shared<Shaped>();
  s->layout = std::make_unique<QTextLayout>(text, f.font);
  QTextOption opt;
  opt.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
  opt.setWrapMode(QTextOption::NoWrap);
  opt.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
  s->layout->setTextOption(opt);
  s->layout->setCacheEnabled(true);
  s->layout->beginLayout();
  QTextLine line = s->layout->createLine();
  if (line.isValid()) {
    // A line wide enough never to wrap, so the first pass yields the natural advance.
    line.setLineWidth(1e6);
    line.setPosition(QPointF(0, 0));
  }
  s->layout->endLayout();
  if (line.isValid()) {
    // Re-set the width to the natural width so right-to-left text starts at 0 too.
    // The advance, not the inked width: runs follow each other pen to pen.
    s->width = line.horizontalAdvance();
    s->layout->beginLayout();
    QTextLine l2 = s->layout->createLine();
    l2.setLineWidth(s->width);
    l2.setPosition(QPointF(0, 0));
    s->layout->endLayout();
    s->ascent = l2.ascent();
    s->height = l2.height();
  } else {
    // When no line could be created, the font's metrics stand in and the width stays 0.
    s->ascent = f.metrics->ascent();
    s->height = f.metrics->height();
  }
  // Values sit behind shared_ptr, so the returned reference survives the hash rehashing.
  return **cache_.insert(key, s);
}

namespace {

// Characters (whole clusters) from the logical start of a shaped run that fit in `room`.
int fittingChars(const QTextLayout& layout, double width, double room, bool rtl) {
  const QTextLine line = layout.lineAt(0);
  const int len = static_cast<int>(layout.text().size());
  int best = 0;
  // p > best ends the loop if the cursor stops advancing; stepping by cursor position keeps
  // clusters whole.
  for (int p = layout.nextCursorPosition(0); p <= len && p > best; p = layout.nextCursorPosition(p)) {
    const double x = line.cursorToX(p);
    // Right-to-left text starts at the right edge, so its extent is measured from there.
    const double extent = rtl ? width - x : x;
    if (extent > room + 1e-9) break;
    best = p;
    if (p == len) break;
  }
  return best;
}

}  // namespace

// --- drawing ----------------------------------------------------------------------------------------

void TextRenderer::drawRun(double x, double y, double& advance, QString run, int firstIndex) {
  // After a cut, later runs neither draw nor advance the pen.
  if (m_.cut || run.isEmpty()) return;
  if (rightToLeft && set_ != 2 && slot_ != kMonoSlot && flipWords) run = flipWord(run);
  if (!useCharMap) {
    const LetterCode code = entry(set_, slot_, 0).code;
    // Transliterated original-language text in sets 0 and 1 keeps its Latin letters.
    const bool transliterated = scriptOptions.translit && set_ < 2 && slot_ == 0;
    if (code != LetterCode::None && !transliterated) run = letterCodeToUnicode(run, code);
  } else {
    makeFinalSigmas(run);  // a character table maps the one stored sigma
  }
  // The markup style becomes the current style, and current() picks the slot that "ms" may have
  // changed.
  style_ = m_.style;
  const FontEntry& f = current();
  const Shaped* s = &shape(f, run, rightToLeft);
  double w = s->width;
  if (!completeFields) cutToField(f, advance, run, s, w);

  // Right to left the pen moves leftward: x 500, advance 40 and w 30 give left 430.
  const double left = rightToLeft ? x - advance - w : x + advance;
  const double baseline = textAlign == TextAlign::Top ? y + f.metrics->ascent() : y;
  const double yy = baseline - m_.raise;

  if (m_.highlight && highlightXs.size() < static_cast<std::size_t>(kMaxHighlightRecords))
    highlightXs.push_back(left);

  // A measuring pass has no painter, but link bars and hit testing still run.
  QPainter* p = measureOnly ? nullptr : canvas;
  if (p && drawEffects) {
    // The band rises from the baseline by half the run height plus 2 pixels.
    const QRectF band(left, yy - s->height / 2 - 2, w, s->height / 2 + 2);
    if (m_.greyBand)
      p->fillRect(band,
                  toQColor(blendColor(clBgInt, m_.pairs[static_cast<std::size_t>(m_.colorIndex)][0], 0.15)));
    if (m_.highlight) p->fillRect(band, toQColor(clSrchTag));
  }
  // Called even without a painter, so bar continuity is the same when measuring as when drawing.
  if (m_.link[0] || m_.link[1] || m_.link[2]) drawLinkBars(p, left, w, baseline);
  if (p) {
    p->setPen(toQColor(currentColor()));
    s->layout->draw(p, QPointF(left, yy - s->ascent));
  }
  if (hitTest) hitTestRun(f, *s, run, firstIndex, left, w, yy);
  // The advance grows by the width in either direction; only left depends on direction.
  advance += w;
}

// A field may take 250 scaled pixels: a run that would pass them is cut and ends in "...", and
// the runs after it are dropped.
void TextRenderer::cutToField(const FontEntry& f, double advance, QString& run, const Shaped*& s, double& w) {
  // Example: scaleX 1.5 and scaleY 1 give a limit of 375; at advance 300 the room is 75.
  const double limit = std::round(250.0 * scaleX * scaleY);
  const double room = limit - advance;
  if (advance + w <= limit) return;
  const Shaped& dots = shape(f, QStringLiteral("..."), rightToLeft);
  if (room > dots.width) {
    const int n = fittingChars(*s->layout, s->width, room - dots.width, rightToLeft);
    run = run.left(n) + QStringLiteral("...");
    s = &shape(f, run, rightToLeft);
    // Claiming all the room puts the advance exactly at the limit.
    w = room;
  } else {
    run = QStringLiteral("...");
    s = &dots;
    w = dots.width;
  }
  m_.cut = true;
}

// The bars under a linked run, one colour per link tag; a bar continues from the previous run
// of the same link span, whichever way the field runs.
void TextRenderer::drawLinkBars(QPainter* p, double left, double w, double baseline) {
  const double sc = scaleX * scaleY;
  // The bar lies between 2 and 3 scaled pixels below the baseline.
  const double top = baseline + std::round(2 * sc), bottom = baseline + std::round(3 * sc);
  double from = left, to = left + w;
  // A continuing bar reaches back to the previous run's facing edge, bridging the gap between
  // runs.
  if (m_.barContinues) {
    if (rightToLeft)
      to = m_.barLeft;
    else
      from = m_.barRight;
  }
  if (p && drawEffects) {
    const StoredColor colors[3] = {kRed, kLinkBlue, kPink};
    for (int i = 0; i < 3; ++i)
      if (m_.link[static_cast<std::size_t>(i)])
        p->fillRect(QRectF(std::min(from, to), top, std::abs(to - from), bottom - top), toQColor(colors[i]));
  }
  // Recorded even when nothing is painted, so the next run can continue the bar.
  m_.barLeft = left;
  m_.barRight = left + w;
  m_.barBaseline = baseline;
  m_.barContinues = true;
}

// The character of the run under the hit point, or the run's first one when the point lies
// beyond its end on the same line.
void TextRenderer::hitTestRun(const FontEntry& f, const Shaped& s, const QString& run, int firstIndex,
                              double left, double w, double yy) {
  const double asc = f.metrics->ascent(), desc = f.metrics->descent();
  const double hy = hitPoint.y(), hx = hitPoint.x();
  // The vertical hit band runs from ascent to descent around the raised baseline, widened by half
  // the line gap on each side.
  if (hy < yy + desc + lineGap / 2 && hy > yy - (asc + lineGap / 2) && hx >= left) {
    hitPos = firstIndex;
    if (hx <= left + w) {
      const int off = s.layout->lineAt(0).xToCursor(hx - left, QTextLine::CursorOnCharacter);
      // The clamp keeps an end-of-run cursor on the last character.
      hitPos = firstIndex + std::clamp(off, 0, static_cast<int>(run.size()) - 1);
    }
  }
}

void TextRenderer::drawMarkup(double x, double y, double& advance, const std::string& text8,
                              const QRectF& clipRect) {
  // Latin-1 widens each byte to one character, so indices match the byte string.
  drawMarkupW(x, y, advance, QString::fromLatin1(text8.data(), static_cast<qsizetype>(text8.size())),
              clipRect);
}

void TextRenderer::drawMarkupW(double x, double y, double& advance, const QString& text,
                               const QRectF& clipRect) {
  QPainter* p = measureOnly ? nullptr : canvas;
  std::optional<PainterSave> saved;
  // The clip rectangle is applied only when drawing with clip set, and is held for the whole call.
  if (p && clip) {
    saved.emplace(*p);
    p->setClipRect(clipRect, Qt::IntersectClip);
  }
  // A character table's Greek gets its final sigmas in drawRun; the option's letter-code byte for
  // it is not in the table.
  ScriptOptions options = scriptOptions;
  options.modernGreek = options.modernGreek && !useCharMap;
  // Script options apply only to the original-language slot of sets 0 and 1, judged by the slot in
  // effect at the call.
  const QString t = (set_ < 2 && slot_ == 0) ? applyScriptOptions(text, options) : text;
  QString run, tag;
  int runStart = 0;
  bool inTag = false;
  for (int i = 0; i < t.size(); ++i) {
    QChar ch = t[i];
    if (inTag) {
      if (ch == u'>') {
        inTag = false;
        applyTag(tag);
      } else if (tag.size() < kMaxTagName) {
        tag += ch;
      }
      continue;
    }
    if (ch == u'<') {
      // Flushing first makes the tag apply from this point on; runStart indexes into t.
      drawRun(x, y, advance, run, runStart);
      run.clear();
      tag.clear();
      inTag = true;
      continue;
    }
    if (run.isEmpty()) runStart = i;
    if (useCharMap && charMap) {
      const char16_t u = ch.unicode();
      // Characters above 255 cannot index the 256-entry table and become '#'.
      if (u > 255)
        ch = u'#';
      else if (const std::uint16_t mapped = (*charMap)[u][1])
        ch = QChar(char16_t(mapped));
    }
    run += ch;
  }
  // Flushes the last run; an unclosed tag at the end is dropped unapplied.
  drawRun(x, y, advance, run, runStart);
}

void TextRenderer::textOut8(double x, double y, const std::string& text) {
  // Draws directly with the current font, bypassing markup and the cache; measuring passes draw
  // nothing.
  if (!canvas || measureOnly) return;
  const FontEntry& f = current();
  canvas->setFont(f.font);
  const double baseline = textAlign == TextAlign::Top ? y + f.metrics->ascent() : y;
  canvas->drawText(QPointF(x, baseline),
                   QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}

double TextRenderer::textWidth8(const std::string& text) const {
  return current().metrics->horizontalAdvance(
      QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}

// Only the current font's height counts; the text is ignored.
double TextRenderer::textHeight8(const std::string&) const { return current().metrics->height(); }

QSizeF TextRenderer::textExtentW(const QString& text) {
  const FontEntry& f = current();
  // Uses the style last set by selectFont or drawRun.
  const Shaped& s = shape(f, text, rightToLeft);
  return {s.width, s.height};
}

QString TextRenderer::stripTags(const QString& text) {
  QString out;
  out.reserve(text.size());
  bool inTag = false;
  for (QChar ch : text) {
    if (inTag) {
      // Text after an unclosed '<' is dropped; a '>' outside a tag is kept.
      if (ch == u'>') inTag = false;
    } else if (ch == u'<') {
      inTag = true;
    } else {
      out += ch;
    }
  }
  return out;
}

QString TextRenderer::toUnicode(const std::string& text8) const {
  QString out;
  out.reserve(static_cast<qsizetype>(text8.size()));
  for (unsigned char b : text8) {
    // A zero entry or no table keeps the byte itself.
    const std::uint16_t mapped = charMap ? (*charMap)[b][1] : 0;
    out += QChar(char16_t(mapped ? mapped : b));
  }
  return out;
}

std::string TextRenderer::fromUnicode(const QString& text) const {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  char prev = '?';  // a first character without an entry has no previous byte to repeat
  for (QChar ch : text) {
    const char16_t u = ch.unicode();
    char b = prev;
    // Characters below 256 pass through as their own byte without the table.
    if (u < 256) {
      b = static_cast<char>(u);
    } else if (charMap) {
      // A linear search takes the first byte whose entry matches.
      for (int i = 0; i < 256; ++i)
        if ((*charMap)[static_cast<std::size_t>(i)][1] == u) {
          b = static_cast<char>(i);
          break;
        }
    }
    out.push_back(b);
    prev = b;
  }
  return out;
}

}  // namespace kov
