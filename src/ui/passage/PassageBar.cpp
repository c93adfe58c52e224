/*
 * Drives a frameless, always-on-top tool window that never takes focus. A check timer polls the
 * cursor every kCheckMs, and once the mouse lies below the band the callback reports, checkShow
 * places the bar over that band and starts a fade-in timer. While the bar is shown the check timer
 * is stopped; entering the bar hides it and restarts polling, and leaving restarts polling too.
 * start and stop switch the whole cycle on and off through running_.
 */
#include "ui/passage/PassageBar.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QPainter>

namespace kov {

namespace {

// The passage text starts 30 pixels in and ends 500 pixels before the right edge, where the two
// labels sit.
constexpr int kTextLeft = 30;
constexpr int kLabelsFromRight = 500;
const QColor kTextColor(48, 113, 255);

}  // namespace

PassageBar::PassageBar(std::function<QRect()> band, QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      band_(std::move(band)) {
  setObjectName(QStringLiteral("frmBPassage"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  description_ = new QLabel(this);
  description_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  firstVerse_ = new QLabel(this);
  firstVerse_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  firstVerse_->setStyleSheet(QStringLiteral("color: #808080"));
  check_.setInterval(kCheckMs);
  connect(&check_, &QTimer::timeout, this, [this] { checkShow(QCursor::pos()); });
  fade_.setInterval(kFadeMs);
  // With steps of 25 every 50 ms the opacity is 250 after ten ticks; the eleventh gives 275, which
  // clamps to 255 and stops the timer, about 550 ms after starting from 0.
  connect(&fade_, &QTimer::timeout, this, [this] {
    opacity_ += kFadeStep;
    if (opacity_ >= 256) {
      opacity_ = 255;
      fade_.stop();
    }
    setWindowOpacity(opacity_ / 255.0);
  });
}

void PassageBar::setPassage(const QString& text, const QString& description, const QString& firstVerse) {
  text_ = text;
  description_->setText(description.isEmpty() ? QString() : QStringLiteral("[%1]").arg(description));
  firstVerse_->setText(firstVerse);
  update();
}

void PassageBar::start() {
  running_ = true;
  check_.start();
}

void PassageBar::stop() {
  running_ = false;
  check_.stop();
  fade_.stop();
  hide();
}

bool PassageBar::checkShow(const QPoint& mouse) {
  if (!running_) return false;
  // Open menus stay usable.
  if (QApplication::activePopupWidget()) return isVisible();
  const QWidget* main = parentWidget();
  // Another program in front, or the main window minimized, hides the bar but leaves the check
  // running.
  if (QApplication::applicationState() != Qt::ApplicationActive || (main && main->isMinimized())) {
    hide();
    return false;
  }
  const QRect band = band_ ? band_() : QRect();
  // No band, or the mouse at or above the band's bottom edge, leaves the bar as it is.
  if (band.isEmpty() || mouse.y() <= band.bottom()) return isVisible();
  setGeometry(band);
  // Each showing restarts the fade from fully transparent.
  opacity_ = 0;
  setWindowOpacity(0.0);
  show();
  raise();
  fade_.start();
  check_.stop();
  emit shown();
  return true;
}

void PassageBar::paintEvent(QPaintEvent* e) {
  QWidget::paintEvent(e);
  QPainter p(this);
  QFont f(QStringLiteral("Rockwell Light"));
  f.setPixelSize(32);
  p.setFont(f);
  p.setPen(kTextColor);
  p.drawText(QRect(kTextLeft, 0, width() - kTextLeft - kLabelsFromRight, height()),
             Qt::AlignLeft | Qt::AlignVCenter, text_);
}

void PassageBar::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // For example, at width 1200 and height 80 both labels start at x 700 and are 480 wide, the
  // description in the top 40 pixels and the first verse in the bottom 40.
  const int left = std::max(0, width() - kLabelsFromRight);
  const int w = std::max(0, kLabelsFromRight - 20);  // a scroll bar's width kept free
  description_->setGeometry(left, 0, w, height() / 2);
  firstVerse_->setGeometry(left, height() / 2, w, height() / 2);
}

void PassageBar::enterEvent(QEnterEvent* e) {
  // The mouse wants the menus or tool buttons underneath.
  QWidget::enterEvent(e);
  hide();
  // Polling resumes, and checkShow shows the bar again only once the mouse is back below the band.
  if (running_) check_.start();
}

void PassageBar::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
  if (running_) check_.start();
}

}  // namespace kov
