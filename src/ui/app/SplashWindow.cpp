/*
 * Builds the start-up window: a drawn title picture at the top, a read-only log of colored
 * paragraphs below it, and a 6-pixel progress strip at the bottom edge. Startup feeds it through
 * setProgress and appendLog, then calls startFade. fadeTick runs every 25 ms but waits until 2000
 * ms after construction, then lowers the opacity along splashFadeAlpha until finishFade hides the
 * window. showAbout reuses the same window as an About box that a 250 ms timer closes. Escape or a
 * click on the window or on its picture hides the window at once.
 */
#include "ui/app/SplashWindow.h"

#include <QCursor>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QTextEdit>

#include "core/AppState.h"

namespace kov {

namespace {
constexpr int kWidth = 691;
constexpr int kHeight = 503;
// Counted from construction (created_), not from startFade.
constexpr int kFadeDelayMs = 2000;

// The splash picture: the program's name and version drawn on black.
QPixmap splashPicture() {
  // 190 pixels high, which is also the label's height; the log starts 6 pixels below it.
  QPixmap pm(kWidth, 190);
  pm.fill(Qt::black);
  QPainter p(&pm);
  p.setRenderHint(QPainter::TextAntialiasing);
  QFont title(QStringLiteral("Liberation Serif"));
  title.setPixelSize(64);
  p.setFont(title);
  p.setPen(QColor(230, 200, 120));
  p.drawText(QRect(0, 30, kWidth, 90), Qt::AlignCenter, theApp().productName);
  QFont sub(QStringLiteral("Liberation Sans"));
  sub.setPixelSize(16);
  p.setFont(sub);
  p.setPen(QColor(170, 170, 170));
  p.drawText(QRect(0, 120, kWidth, 40), Qt::AlignCenter,
             QStringLiteral("%1 %2 \u2014 Hebrew and Greek interlinear")
                 .arg(theApp().shortName, theApp().versionText()));
  return pm;
}
}  // namespace

// Half a step per millisecond, truncated. At 100 ms the alpha is 205; at 480 ms it is 15 and still
// shown; at 482 ms it would be 14, so -1 ends the fade after about 480 ms.
int splashFadeAlpha(qint64 msSinceFadeStart) {
  const qint64 alpha = 255 - msSinceFadeStart / 2;
  return alpha < 15 ? -1 : int(alpha);
}

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool),
      image_(new QLabel(this)),
      progressBar_(new QProgressBar(this)),
      log_(new QTextEdit(this)) {
  setWindowTitle(tr("About"));
  setFixedSize(kWidth, kHeight);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::black);
  setPalette(pal);

  image_->setPixmap(splashPicture());
  image_->setGeometry(0, 0, kWidth, 190);
  // Clicks on the picture are filtered by this window's eventFilter.
  image_->installEventFilter(this);

  log_->setReadOnly(true);
  log_->setFrameStyle(0);
  log_->setGeometry(24, 196, kWidth - 48, kHeight - 196 - 16);
  QFont logFont(QStringLiteral("Arial"));
  logFont.setPixelSize(11);
  log_->setFont(logFont);
  QPalette lp = log_->palette();
  lp.setColor(QPalette::Base, Qt::black);
  lp.setColor(QPalette::Text, QColor(49, 120, 238));
  log_->setPalette(lp);
  log_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  log_->setFocusPolicy(Qt::NoFocus);

  progressBar_->setRange(0, 100);
  progressBar_->setValue(0);
  progressBar_->setTextVisible(false);
  progressBar_->setGeometry(0, kHeight - 6, kWidth, 6);

  // Centered on the available area of its screen when a screen is known.
  if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());

  aboutTimer_.setInterval(250);
  connect(&aboutTimer_, &QTimer::timeout, this, &SplashWindow::aboutTick);
  fadeTimer_.setInterval(25);
  connect(&fadeTimer_, &QTimer::timeout, this, &SplashWindow::fadeTick);
  // Starting here means the 2000 ms minimum before fading counts from construction.
  created_.start();
}

// Values outside 0..100 are clamped, for example 130 shows as 100.
void SplashWindow::setProgress(int value) { progressBar_->setValue(qBound(0, value, 100)); }

void SplashWindow::appendLog(const QVector<Run>& runs) {
  QTextCursor c(log_->document());
  c.movePosition(QTextCursor::End);
  // The first paragraph goes into the empty document's existing block; later ones start a new
  // block, so an empty runs list adds a blank line.
  if (!log_->document()->isEmpty()) c.insertBlock();
  for (const Run& r : runs) {
    QTextCharFormat f;
    f.setForeground(r.color);
    c.insertText(r.text, f);
  }
  log_->ensureCursorVisible();
}

void SplashWindow::appendLogLine(const QString& text, const QColor& color) { appendLog({{text, color}}); }

QString SplashWindow::logText() const { return log_->toPlainText(); }

void SplashWindow::startFade() {
  // Invalidated so that fadeTick starts the fade clock on its first tick past the delay, even
  // after an earlier fade.
  fadeStart_.invalidate();
  fadeTimer_.start();
}

void SplashWindow::fadeTick() {
  // Ticks before 2000 ms since construction do nothing; the timer keeps running.
  if (created_.elapsed() < kFadeDelayMs) return;
  if (!fadeStart_.isValid()) fadeStart_.start();
  const int alpha = splashFadeAlpha(fadeStart_.elapsed());
  if (alpha < 0) {
    finishFade();
    return;
  }
  setWindowOpacity(alpha / 255.0);
}

void SplashWindow::finishFade() {
  fadeTimer_.stop();
  hide();
  progressBar_->hide();
  // Opacity returns to full so that the hidden window is not transparent when it is shown again.
  setWindowOpacity(1.0);
}

void SplashWindow::showAbout() {
  fadeTimer_.stop();
  setWindowOpacity(1.0);
  progressBar_->hide();
  aboutTicks_ = 0;
  // The mouse position at opening; any later difference closes the box.
  aboutMouse_ = QCursor::pos();
  show();
  raise();
  aboutTimer_.start();
}

void SplashWindow::aboutTick() {
  ++aboutTicks_;
  // Closes at the second tick, 500 ms after opening at most, or at the first tick that finds the
  // mouse moved.
  if (QCursor::pos() != aboutMouse_ || aboutTicks_ >= 2) {
    aboutTimer_.stop();
    hide();
  }
}

void SplashWindow::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    finishFade();
    return;
  }
  QWidget::keyPressEvent(e);
}

// A click anywhere on the window hides it, whether it is fading or showing as the About box.
void SplashWindow::mousePressEvent(QMouseEvent*) { finishFade(); }

bool SplashWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == image_ && e->type() == QEvent::MouseButtonPress) {
    finishFade();
    // Returning true keeps the label from handling the press.
    return true;
  }
  return QWidget::eventFilter(watched, e);
}

}  // namespace kov
