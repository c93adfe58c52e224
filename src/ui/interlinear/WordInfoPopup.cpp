/*
 * Shows a small tooltip-style window with the decoded parsing of one word, and decides where that
 * window goes. A 200 ms show timer runs from construction on and, while a parsing list with
 * entries is loaded, emits the hover-check signal on each tick; the one-tick hide timer emits the
 * hide-check signal, and whoever receives these signals performs the checks. showWordInfo decodes
 * the word's rendering into lines, measures them with the shared TextRenderer in measure-only
 * mode, sizes the window to fit and places it with placeWordInfo. paintEvent then draws the same
 * lines with the same font slot. Moving the mouse onto the window, or the application losing
 * activation, hides it.
 */
#include "ui/interlinear/WordInfoPopup.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

#include "db/InterlinearText.h"
#include "db/ParsingDecoder.h"
#include "display/TextRenderer.h"

namespace kov {

namespace {
constexpr int kAdhocSlot = 0;
constexpr int kTickMs = 200;
}  // namespace

// Example on a 1920×1080 screen with a 185×245 window: a word at left 1800 gives x = min(1800,
// 1735) = 1735. With the word's bottom at 1000, the window would end at 1246, so it goes above the
// word, at top 980 - 245 = 735. If the window is wider than the screen, the lower bound wins in
// keepIn, so the window starts at the screen's left edge.
QRect placeWordInfo(const QPoint& offset, const QRect& cell, const QSize& size, const QRect& screen) {
  const QRect word = cell.translated(offset);
  const auto keepIn = [](int v, int low, int high) { return std::max(low, std::min(v, high)); };
  int x = keepIn(word.left(), screen.left(), screen.right() + 1 - size.width());
  int y = word.bottom() + 1;  // under the word
  if (y + size.height() > screen.bottom() + 1) {
    y = word.top() - size.height();  // above it
    if (y < screen.top()) {
      // Neither: beside the word, on the side with more room, as high as the screen allows.
      y = keepIn(word.top(), screen.top(), screen.bottom() + 1 - size.height());
      // On a tie the right side wins.
      const bool right = screen.right() - word.right() >= word.left() - screen.left();
      x = right ? word.right() + 1 : word.left() - size.width();
    }
  }
  return {QPoint(x, y), size};
}

WordInfoPopup::WordInfoPopup(InterlinearText& db, const ParsingDecoder& parsing, TextRenderer& render,
                             QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus),
      db_(db),
      parsing_(parsing),
      render_(render) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setMouseTracking(true);
  resize(185, 245);
  showTimer_.setInterval(kTickMs);
  hideTimer_.setInterval(kTickMs);
  connect(&showTimer_, &QTimer::timeout, this, &WordInfoPopup::infoTick);
  connect(&hideTimer_, &QTimer::timeout, this, &WordInfoPopup::hideTick);
  connect(qApp, &QGuiApplication::applicationStateChanged, this, &WordInfoPopup::applicationStateChanged);
  showTimer_.start();
}

void WordInfoPopup::infoTick() {
  // A parsingSlot of 0 means no list is loaded, so no hover checks are asked for; otherwise the
  // check is asked for on every 200 ms tick.
  if (parsingSlot > 0 && db_.list(parsingSlot).count > 0) emit hoverCheckDue();
}

void WordInfoPopup::hideTick() {
  // Stopping on the first tick makes each startHideTimer call yield exactly one hide check.
  hideTimer_.stop();
  emit hideCheckDue();
}

void WordInfoPopup::applicationStateChanged(Qt::ApplicationState state) {
  if (state != Qt::ApplicationActive) hideWordInfo();
}

void WordInfoPopup::prepareFont() {
  // One value sets both the font size and the row pitch (itemHeight_ + 1) used by sizing and
  // painting.
  itemHeight_ = int(std::lround(12 * zoom));
  render_.buildAdhocFont(QStringLiteral("MS Reference Sans Serif"), -itemHeight_, kAdhocSlot);
}

int WordInfoPopup::lineWidth(const std::string& line) {
  // The renderer is shared, so these flags are set only for the measurement and put back below;
  // with a null canvas, drawMarkup only advances.
  render_.measureOnly = true;
  render_.completeFields = true;  // the lines are shown whole, never cut with "..."
  render_.canvas = nullptr;
  render_.selectAdhocFont(kAdhocSlot, 0);
  render_.resetMarkup();
  double advance = 0;
  render_.drawMarkup(3, 0, advance, line);
  render_.measureOnly = false;
  render_.completeFields = false;
  // The extra 3 pixels cover the left indent that paintEvent draws each line at.
  return int(std::ceil(advance)) + 3;
}

void WordInfoPopup::showWordInfo(int slot, int wordForm, int selection, const QPoint& offset,
                                 const QRect& cellRect) {
  // The same word in the same place at the same zoom: nothing to do.
  if (isVisible() && cellRect == lastCell_ && offset == lastOffset_ && zoom == lastZoom_) return;
  // These values are stored before showing so that the next call for the same cell can return
  // early.
  lastCell_ = cellRect;
  lastOffset_ = offset;
  lastZoom_ = zoom;
  prepareFont();
  lines_.clear();
  lines_.emplace_back();
  parsing_.decode(db_.rendering(slot, wordForm, selection), lines_);
  int widest = 0;
  for (const std::string& l : lines_) widest = std::max(widest, lineWidth(l));
  // Example at zoom 1: three lines give a height of 3 × 13 + 5 = 44, and the width is the widest
  // line plus 10.
  const QSize size(widest + 10, int(lines_.size()) * (itemHeight_ + 1) + 5);
  // The screen the word is on.
  const QPoint wordPoint = offset + cellRect.center();
  // The screen is picked by the word's centre; if there is no such screen, the primary one is
  // used, and if there is no screen at all, a fixed area is used.
  const QScreen* screen = QGuiApplication::screenAt(wordPoint);
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
  setGeometry(placeWordInfo(offset, cellRect, size, area));
  show();
  update();
}

void WordInfoPopup::hideWordInfo() {
  if (isVisible()) hide();
}

void WordInfoPopup::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor back = palette().color(QPalette::ToolTipBase);
  p.fillRect(rect(), back);
  render_.canvas = &p;
  render_.completeFields = true;
  render_.setTextClr(0);
  for (int i = 0; i < int(lines_.size()); ++i) {
    // Rows are laid out at the same pitch that showWordInfo used for the height.
    const QRect item(0, i * (itemHeight_ + 1), width(), itemHeight_ + 1);
    // The default selectedLine of -1 highlights no row.
    if (i == selectedLine) {
      p.fillRect(item, toQColor(kSelectedFill));
      p.setPen(toQColor(kSelectedFrame));
      p.drawRect(item.adjusted(0, 0, -1, -1));
    }
    render_.selectAdhocFont(kAdhocSlot, 0);
    render_.resetMarkup();
    double advance = 0;
    render_.textAlign = TextRenderer::TextAlign::Top;
    render_.drawMarkup(item.left() + 3, item.top(), advance, lines_[std::size_t(i)]);
  }
  // The shared renderer is left without a canvas, as lineWidth expects.
  render_.canvas = nullptr;
  render_.completeFields = false;
}

// The window hides as soon as the pointer moves over it, so it never stays under the pointer.
void WordInfoPopup::mouseMoveEvent(QMouseEvent*) { hideWordInfo(); }

}  // namespace kov
