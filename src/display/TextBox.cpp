#include "display/TextBox.h"

#include <QPainter>

#include <vector>

#include "display/TextRenderer.h"

namespace kov {
namespace {

struct BoxWord {
  int start = 0;  // index in the box text
  QString text;
};

// Words are separated by blanks outside tags; a blank inside a tag belongs to the tag.
std::vector<BoxWord> splitWords(const QString& text) {
  std::vector<BoxWord> words;
  BoxWord cur;
  bool inTag = false;
  for (int i = 0; i < text.size(); ++i) {
    const QChar ch = text[i];
    if (ch == u'<')
      inTag = true;
    else if (ch == u'>')
      inTag = false;
    if (ch == u' ' && !inTag) {
      if (!cur.text.isEmpty()) words.push_back(cur);
      cur = {};
      continue;
    }
    if (cur.text.isEmpty()) cur.start = i;
    cur.text += ch;
  }
  if (!cur.text.isEmpty()) words.push_back(cur);
  return words;
}

// Widths are measured in order so that a tag opened in one word carries into the next;
// before[i] is the markup state word i starts with (before[n] the state after the last).
void measureWords(TextRenderer& r, const std::vector<BoxWord>& words, std::vector<double>& widths,
                  std::vector<MarkupState>& before) {
  widths.assign(words.size(), 0);
  before.assign(words.size() + 1, MarkupState{});
  r.measureOnly = true;
  for (std::size_t i = 0; i < words.size(); ++i) {
    before[i] = r.markupState();
    double adv = 0;
    r.drawMarkupW(0, 0, adv, words[i].text);
    MarkupState after = r.markupState();
    after.cut = false;  // measuring a word on its own never truncates the next one
    after.barContinues = false;
    r.setMarkupState(after);
    widths[i] = adv;
  }
  before[words.size()] = r.markupState();
}

// The end of the line that starts with word w at x; x becomes the end of its last word. A word
// wider than the box stands alone.
std::size_t fitLine(const std::vector<double>& widths, std::size_t w, double right, double wordGap,
                    double& x) {
  std::size_t end = w;
  while (end < widths.size()) {
    const double next = (end == w ? x : x + wordGap) + widths[end];
    if (next > right + 1e-9 && end > w) break;
    x = next;
    ++end;
  }
  return end;
}

}  // namespace

void TextBox::draw() {
  stopPos = -1;
  hitPos = -1;
  lineCount = 0;
  QPainter* const savedCanvas = render_.canvas;
  const bool savedMeasure = render_.measureOnly, savedHit = render_.hitTest;
  const StoredColor savedClr = render_.textClr();
  const TextRenderer::TextAlign savedAlign = render_.textAlign;
  render_.canvas = hitTest ? nullptr : canvas;
  render_.textAlign = TextRenderer::TextAlign::Baseline;
  render_.hitTest = false;
  render_.setTextClr(textColor);
  if (fill && canvas && !hitTest) canvas->fillRect(rect, toQColor(backColor));

  render_.resetMarkup();
  lineHeight = render_.ascent() + render_.descent() + extraGap;
  const std::vector<BoxWord> words = splitWords(text);

  std::vector<double> widths;
  std::vector<MarkupState> before;
  measureWords(render_, words, widths, before);

  double top = rect.top();
  std::size_t w = 0;
  while (w < words.size()) {
    if (lineCount >= kMaxLines || top + lineHeight > rect.bottom() + 1e-9) {
      stopPos = words[w].start;
      break;
    }
    const double start = rect.left() + (lineCount == 0 ? indent : 0);
    double x = start;
    const std::size_t end = fitLine(widths, w, rect.right(), wordGap, x);
    const bool full = end < words.size();
    double gap = wordGap;
    if (justify && full && end - w > 1) gap = (rect.right() - x) / static_cast<double>(end - w - 1) + wordGap;

    const double baseline = top + render_.ascent();
    render_.setMarkupState(before[w]);
    render_.measureOnly = hitTest;
    render_.hitTest = hitTest;
    render_.lineGap = extraGap;
    double px = start;
    for (std::size_t i = w; i < end; ++i) {
      double adv = 0;
      render_.hitPos = -1;
      render_.hitPoint = hitPoint;
      render_.drawMarkupW(px, baseline, adv, words[i].text);
      if (hitTest && render_.hitPos >= 0) hitPos = words[i].start + render_.hitPos;
      MarkupState after = render_.markupState();
      after.cut = false;
      render_.setMarkupState(after);
      px += widths[i] + gap;
    }
    render_.measureOnly = true;
    render_.hitTest = false;
    ++lineCount;
    top += lineHeight;
    w = end;
  }

  render_.resetMarkup();
  render_.canvas = savedCanvas;
  render_.measureOnly = savedMeasure;
  render_.hitTest = savedHit;
  render_.textAlign = savedAlign;
  render_.setTextClr(savedClr);
}

}  // namespace kov
