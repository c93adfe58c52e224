/*
 * Turns an 8-bit verse text with control bytes into measured words and lays them out in a
 * rectangle. Each style or hit byte and each space or break ends a word, and each word carries its
 * style, colour and raise. Lines are fitted token by token, full lines are justified, and the
 * words are painted through the renderer with the renderer's canvas swapped in for the run. The
 * same word list can instead be poured into a rich-text document, and a separate converter maps
 * the control bytes to HTML or cell tags.
 */
#include "display/VerseTextLayout.h"

#include <QPainter>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

#include "display/RenderErrors.h"
#include "display/TextRenderer.h"

namespace kov {

VerseTextLayout::VerseTextLayout(TextRenderer& render) : render_(render) {}

void VerseTextLayout::flush(bool space, bool lineBreak) {
  if (static_cast<int>(words.size()) > kMaxWords)
    throw DisplayRangeError("more than 4096 words in a verse text");
  // The length field holds one byte, so a longer word is refused here rather than wrapped.
  if (buffer_.size() > 255) throw DisplayRangeError("a word longer than 255 bytes");
  LayoutWord w;
  w.start = wordStart_;
  w.length = static_cast<std::uint8_t>(buffer_.size());
  w.style = static_cast<std::uint8_t>(style_);
  w.color = color_;
  // Empty words, from repeated spaces or a style byte between letters, still take a slot with
  // width 0 and keep the last height.
  if (!buffer_.empty()) {
    render_.selectFont(0, fontSlot, style_);
    w.width = static_cast<std::int32_t>(std::lround(render_.textWidth8(buffer_)));
    // Raising superscript uses this: with a last word 20 px high, the next superscript is raised
    // by 5 px.
    lastHeight_ = static_cast<int>(std::lround(render_.height()));
  }
  w.raise = static_cast<std::uint8_t>(raise_);
  w.spaceFollows = space;
  w.breakFollows = lineBreak;
  w.hitStart = hitRunStart_;
  words.push_back(w);
  buffer_.clear();
  // The next printable byte then records where its word starts.
  pending_ = true;
  hitRunStart_ = false;
}

void VerseTextLayout::layout() {
  const std::size_t len = std::min<std::size_t>(source.size(), 0xFFFF);
  if (len == 0) return;  // nothing is drawn and the previous results stay

  bold_ = italic_ = super_ = hit_ = hitRunStart_ = false;
  style_ = 0;
  color_ = fontColor;
  raise_ = 0;
  // Slot 0 is a placeholder so words count from 1, as firstWord and lineTable expect.
  words.assign(1, LayoutWord{});
  hitXs.clear();
  buffer_.clear();
  pending_ = true;
  continuation = 0;

  render_.selectFont(0, fontSlot, 0);
  spaceWidth_ = static_cast<int>(std::lround(render_.textWidth8(" ")));
  ascent_ = static_cast<int>(std::lround(render_.ascent()));
  descent_ = static_cast<int>(std::lround(render_.descent()));
  lastHeight_ = ascent_ + descent_;

  for (std::size_t i = 0; i < len; ++i) {
    const auto b = static_cast<unsigned char>(source[i]);
    switch (b) {
      case 0:
      case 10:
      case 141:
        break;
      case 2:
        flush(false, false);
        bold_ = !bold_;
        style_ = bold_ ? (style_ | 1) : (style_ & ~1);
        break;
      case 25:
        flush(false, false);
        italic_ = !italic_;
        style_ = italic_ ? (style_ | 2) : (style_ & ~2);
        break;
      case 20:
        flush(false, false);
        super_ = !super_;
        if (super_) {
          // A superscript inside a search hit keeps the hit colour.
          if (color_ != kHitColor) color_ = superscriptKeepsColor ? fontColor : kSuperscriptGrey;
          raise_ = lastHeight_ / 4;
          style_ |= 4;
        } else {
          if (color_ != kHitColor) color_ = fontColor;
          raise_ = 0;
          style_ &= ~4;
        }
        break;
      case 64:
        flush(false, false);
        hit_ = !hit_;
        if (hit_) {
          color_ = kHitColor;
          hitRunStart_ = true;
        } else {
          // Ending a hit returns to the colour the superscript state calls for.
          color_ = super_ && !superscriptKeepsColor ? kSuperscriptGrey : fontColor;
        }
        break;
      case 13:
        flush(false, true);
        break;
      case 32:
        flush(true, false);
        break;
      default:
        // Positions are 1-based, so byte i starts at i + 1.
        if (pending_) wordStart_ = static_cast<int>(i) + 1;
        if (buffer_.size() >= kWordBuffer) throw DisplayRangeError("a word longer than 255 bytes");
        buffer_.push_back(static_cast<char>(b));
        pending_ = false;
        break;
    }
  }
  if (!buffer_.empty()) flush(false, false);
  wordCount = static_cast<int>(words.size()) - 1;
  // In rich-text mode only the word list is built; toRichEdit formats it.
  if (!richTextMode) breakAndDraw();
}

// Paints the band behind a line, from what is filled so far down to half a row gap below it.
void VerseTextLayout::fillLineBand(QPainter* p, int y) {
  if (areaLeft == areaRight) return;
  // For example, y 100, ascent 12, descent 4 and row gap 10 give a band down to 121, or to the
  // bottom limit if that is higher up.
  const int bandBottom = std::min(y + ascent_ + descent_ + rowGap / 2, bottom);
  if (p && bandBottom > filledDownTo)
    p->fillRect(QRect(areaLeft, filledDownTo, areaRight - areaLeft, bandBottom - filledDownTo),
                toQColor(lineBandColor));
  filledDownTo = std::max(filledDownTo, bandBottom);
}

// The words of the line that starts with word w at lineStart, token by token: a token runs up
// to a word followed by a space or a break, or to the last word.
VerseTextLayout::LineFit VerseTextLayout::fitLine(int w, int lineStart) const {
  LineFit fit;
  int end = w;  // next word to consider
  while (end <= wordCount) {
    int t = end;
    long tw = words[static_cast<std::size_t>(t)].width;
    // Words with no space or break between them, such as those split by a style byte, form one
    // token and are never split across lines.
    while (t < wordCount && !words[static_cast<std::size_t>(t)].spaceFollows &&
           !words[static_cast<std::size_t>(t)].breakFollows) {
      ++t;
      tw += words[static_cast<std::size_t>(t)].width;
    }
    // A space is counted for every token including the new one. For example, lineStart 10, widths
    // 100, a token of 40 and a space of 5 with two tokens already placed give 165, which overflows
    // a right edge of 160.
    if (lineStart + fit.widths + tw + static_cast<long>(spaceWidth_) * (fit.tokens + 1) > right) {
      fit.overflow = true;
      // A token wider than the whole line stands alone so the layout always moves on.
      if (fit.tokens > 0) break;
    }
    ++fit.tokens;
    fit.widths += tw;
    end = t + 1;
    if (fit.overflow || words[static_cast<std::size_t>(t)].breakFollows || t == wordCount) break;
  }
  fit.last = end - 1;
  return fit;
}

// Draws words w..last from lineStart with `gap` after each spaced word (nothing is painted
// for a line above the first one to draw).
void VerseTextLayout::drawLine(QPainter* p, int w, int last, int lineStart, int y, double gap, bool drawn) {
  int x = lineStart;
  double gapSum = 0;
  long sofar = 0;
  for (int i = w; i <= last; ++i) {
    const LayoutWord& wd = words[static_cast<std::size_t>(i)];
    if (drawn) {
      if (wd.hitStart) {
        if (static_cast<int>(hitXs.size()) >= kMaxHits)
          throw DisplayRangeError("more than 101 search-hit runs");
        hitXs.push_back(x);
      }
      if (p && wd.length > 0) {
        render_.selectFont(0, fontSlot, wd.style);
        const bool active = x >= activeLeft && x + wd.width <= activeRight;
        const StoredColor c = active ? wd.color : blendColor(clBgInt, wd.color, 0.2);
        p->setPen(toQColor(c));
        render_.textOut8(x, y - wd.raise, source.substr(static_cast<std::size_t>(wd.start - 1), wd.length));
      }
    }
    sofar += wd.width;
    if (wd.spaceFollows) gapSum += gap;
    // x is rebuilt from the running sums, so rounding of fractional justified gaps does not add up
    // across a line.
    x = lineStart + static_cast<int>(std::lround(gapSum)) + static_cast<int>(sofar);
  }
}

void VerseTextLayout::breakAndDraw() {
  // With measureOnly nothing is painted, but lines, bottom and hit positions are still worked out.
  QPainter* p = measureOnly ? nullptr : canvas;
  int x = left + indent;
  int y = top + ascent_;
  int w = std::max(1, firstWord);
  continuation = 0;
  if (p && top > filledDownTo && areaRight > areaLeft)
    p->fillRect(QRect(areaLeft, filledDownTo, areaRight - areaLeft, top - filledDownTo), toQColor(areaColor));
  filledDownTo = top;
  QPainter* const savedCanvas = render_.canvas;
  render_.canvas = p;
  // The destructor puts the renderer's canvas back even when a range error leaves the loop.
  struct Restore {
    TextRenderer& r;
    QPainter* c;
    ~Restore() { r.canvas = c; }
  } restore{render_, savedCanvas};

  for (int line = 0; w <= wordCount; ++line) {
    // Records the first word of each line, for up to 256 lines.
    if (lineTable && line < kMaxLineTable) lineTable[line] = w;
    fillLineBand(p, y);
    const int lineStart = x;
    const LineFit fit = fitLine(w, lineStart);
    // A full line is justified unless it ends the text or a paragraph.
    double gap = spaceWidth_;
    // For example, right 300, lineStart 10, word widths 250 and three tokens spread the 40 spare
    // pixels as two gaps of 20.
    if (justify && fit.tokens >= 2 && fit.overflow && fit.last != wordCount &&
        !words[static_cast<std::size_t>(fit.last)].breakFollows)
      gap = static_cast<double>(right - (lineStart + fit.widths)) / (fit.tokens - 1);
    const bool drawn = line >= firstLineToDraw;
    drawLine(p, w, fit.last, lineStart, y, gap, drawn);

    x = left;
    // Skipped lines do not advance y, so the first drawn line takes the top position.
    if (drawn) y += lineGap;
    w = fit.last + 1;
    // continuation names the first word that did not fit, or stays 0 when every word was placed.
    if (y + descent_ >= bottom) {
      if (w <= wordCount) continuation = w;
      break;
    }
  }
  // y has already moved one lineGap past the last line. With top 0, ascent 12, descent 4 and
  // lineGap 15, one line leaves y at 27 and bottom at 16.
  bottom = y + descent_ - lineGap;
}

void VerseTextLayout::toRichEdit(QTextDocument& doc) {
  const bool saved = richTextMode;
  // This makes layout measure only, and the caller's mode is restored after it.
  richTextMode = true;
  layout();
  richTextMode = saved;

  QFont base = doc.defaultFont();
  double size = base.pointSizeF();
  // A font given in pixels is turned into points at 0.75 points per pixel.
  if (size <= 0) size = base.pixelSize() * 0.75;
  QTextCursor cur(&doc);
  cur.movePosition(QTextCursor::End);
  for (int i = 1; i <= wordCount && i < static_cast<int>(words.size()); ++i) {
    const LayoutWord& wd = words[static_cast<std::size_t>(i)];
    QTextCharFormat fmt;
    fmt.setForeground(toQColor(wd.color));
    fmt.setFontWeight(wd.style & 1 ? QFont::Bold : QFont::Normal);
    fmt.setFontItalic(wd.style & 2);
    fmt.setFontPointSize(size);
    if (wd.style & 4) {
      // Raised by a quarter of the font height, at 10/14 of the size.
      fmt.setFontPointSize(size * 10.0 / 14.0);
      // The offset is a percentage of the font height.
      fmt.setBaselineOffset(25);
    }
    // start is 1-based, hence the minus one.
    const QString text = QString::fromLatin1(source.data() + wd.start - 1, wd.length);
    if (wd.length) cur.insertText(text, fmt);
    QTextCharFormat plain;
    plain.setFontPointSize(size);
    if (wd.spaceFollows) cur.insertText(QStringLiteral(" "), plain);
    if (wd.breakFollows) cur.insertBlock();
  }
}

namespace {

// Reads the same control bytes as layout. HTML uses b, sup, i and br tags and drops hit markers,
// while cell markup uses s tags for superscript and keeps breaks and hit bytes as they are.
std::string convert(const std::string& text, bool html) {
  std::string out;
  out.reserve(text.size() + 16);
  bool b = false, s = false, it = false;
  for (unsigned char c : text) {
    switch (c) {
      case 0:
      case 10:
      case 141:
        break;
      case 2:
        out += b ? "</b>" : "<b>";
        b = !b;
        break;
      case 13:
        if (html)
          out += "<br>";
        else
          out.push_back(static_cast<char>(c));
        break;
      case 20:
        if (html)
          out += s ? "</sup>" : "<sup>";
        else
          out += s ? "</s>" : "<s>";
        s = !s;
        break;
      case 25:
        out += it ? "</i>" : "<i>";
        it = !it;
        break;
      case 64:
        if (!html) out.push_back(static_cast<char>(c));
        break;
      default:
        out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

}  // namespace

std::string VerseTextLayout::toHtml(const std::string& text) { return convert(text, true); }
std::string VerseTextLayout::toCellMarkup(const std::string& text) { return convert(text, false); }

}  // namespace kov
