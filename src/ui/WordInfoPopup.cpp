/*
 * A tooltip-style popup that lists the decoded parsing of one word form. It is sized to its widest
 * line and placed under the word's cell. showWordInfo decodes the rendering into lines_ and
 * measures each line through the shared TextRenderer in measure-only mode. It then sets the
 * geometry with placeWordInfo and shows the popup, and paintEvent draws the same lines with the
 * same ad hoc font slot. Two 200 ms timers run alongside: timerInfo2 calls hoverCheck while the
 * parsing slot holds entries, and timerHide hides the popup on its first tick if nothingUnderMouse
 * agrees. Any mouse move over the popup hides it.
 */
#include "ui/WordInfoPopup.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <cmath>

#include "db/InterlinearText.h"
#include "db/ParsingDecoder.h"
#include "display/TextRenderer.h"

namespace kov {

namespace {
constexpr int kAdhocSlot = 0;
constexpr int kTickMs = 200;
}  // namespace

// Example: offset (0,0), a cell at top 900 and 30 tall, size 185x245, screen 1080 tall. Then y =
// 930, and 930+245 passes 1080, so the popup goes above the cell at y = 900-245 = 655. Only the
// right edge is clamped for x.
QRect placeWordInfo(const QPoint& offset, const QRect& cell, const QSize& size, const QSize& screen) {
  int x = offset.x() + cell.left();
  int y = offset.y() + cell.top() + cell.height();  // the cell's bottom edge
  if (x + size.width() > screen.width()) x = screen.width() - size.width();
  if (y + size.height() > screen.height()) y = offset.y() + cell.top() - size.height();
  return QRect(QPoint(x, y), size);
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
  timerInfo2.setInterval(kTickMs);
  timerHide.setInterval(kTickMs);
  connect(&timerInfo2, &QTimer::timeout, this, [this] {
    if (hoverCheck && parsingSlot > 0 && db_.list(parsingSlot).count > 0) hoverCheck();
  });
  connect(&timerHide, &QTimer::timeout, this, [this] {
    timerHide.stop();
    if (nothingUnderMouse && nothingUnderMouse()) hideWordInfo();
  });
  timerInfo2.start();
}

void WordInfoPopup::prepareFont() {
  // Example: zoom 1.5 gives a row height of 18. The font is built with the negated value.
  itemHeight_ = int(std::lround(12 * zoom));
  render_.buildAdhocFont(QStringLiteral("MS Reference Sans Serif"), -itemHeight_, kAdhocSlot);
}

int WordInfoPopup::lineWidth(const std::string& line) {
  render_.measureOnly = true;
  render_.completeFields = true;  // the lines are shown whole, never cut with "..."
  render_.canvas = nullptr;
  render_.selectAdhocFont(kAdhocSlot, 0);
  render_.resetMarkup();
  double advance = 0;
  render_.drawMarkup(3, 0, advance, line);
  render_.measureOnly = false;
  render_.completeFields = false;
  // Rounds the measured advance up and adds 3 for the left inset used when painting. An advance of
  // 47.2 gives 51.
  return int(std::ceil(advance)) + 3;
}

void WordInfoPopup::showWordInfo(int slot, int wordForm, int selection, const QPoint& offset,
                                 const QRect& cellRect) {
  // Skips the rebuild while the popup is visible and the cell's top-left has not changed, so
  // hovering inside one cell causes no flicker.
  if (shownOnce_ && isVisible() && cellRect.topLeft() == lastCell_.topLeft()) return;
  lastCell_ = cellRect;
  shownOnce_ = true;
  prepareFont();
  lines_.clear();
  // decode is given a vector that already holds one empty line.
  lines_.emplace_back();
  parsing_.decode(db_.rendering(slot, wordForm, selection), lines_);
  int widest = 0;
  for (const std::string& l : lines_) widest = std::max(widest, lineWidth(l));
  // The popup is 10 pixels wider than the widest line. Each line is one pixel taller than
  // itemHeight_, plus 5 pixels overall; four lines at 12 give 57.
  const QSize size(widest + 10, int(lines_.size()) * (itemHeight_ + 1) + 5);
  const QScreen* screen = QGuiApplication::primaryScreen();
  // With no primary screen, a 1920x1080 screen is assumed for placement.
  const QSize screenSize = screen ? screen->size() : QSize(1920, 1080);
  setGeometry(placeWordInfo(offset, cellRect, size, screenSize));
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
    const QRect item(0, i * (itemHeight_ + 1), width(), itemHeight_ + 1);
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
  // Clears the renderer's pointer to this local painter and its complete-fields mode, so later
  // users of the shared renderer neither draw through a painter that no longer exists nor skip
  // cutting fields.
  render_.canvas = nullptr;
  render_.completeFields = false;
}

void WordInfoPopup::mouseMoveEvent(QMouseEvent*) { hideWordInfo(); }

}  // namespace kov
