/*
 * A frameless, always-on-top splash window: a drawn title picture, a read-only log of coloured
 * lines under it, and a 6-pixel progress bar along the bottom. Two timers drive it. After
 * startFade, timer2 runs every 25 ms and fades the window out, but never before two seconds have
 * passed since construction. For the About view, timer1 runs every 250 ms and hides the window
 * once the mouse moves, or on the second tick at the latest. Escape or a click on the window or
 * the picture ends the fade at once. finishFade and showAbout both restore full opacity, so the
 * window can be shown again.
 */
#include "ui/SplashWindow.h"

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
constexpr int kFadeDelayMs = 2000;

// The splash picture: the program's name and version drawn on black.
QPixmap splashPicture() {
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

// Alpha drops one step every 2 ms from 255. At 400 ms it is 55, and at 480 ms it is 15. From 482
// ms on it falls below 15 and the result is -1, which means the fade is over.
int splashFadeAlpha(qint64 msSinceFadeStart) {
  const qint64 alpha = 255 - msSinceFadeStart / 2;
  return alpha < 15 ? -1 : int(alpha);
}

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool),
      image2(new QLabel(this)),
      advProgressBar1(new QProgressBar(this)),
      richEdit1(new QTextEdit(this)) {
  setWindowTitle(QStringLiteral("About"));
  setFixedSize(kWidth, kHeight);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::black);
  setPalette(pal);

  image2->setPixmap(splashPicture());
  image2->setGeometry(0, 0, kWidth, 190);
  // Watching the picture lets a click on it end the fade like a click anywhere else on the window.
  image2->installEventFilter(this);

  richEdit1->setReadOnly(true);
  richEdit1->setFrameStyle(0);
  // The log starts 6 pixels below the 190-pixel picture and stops 16 pixels above the window's
  // bottom.
  richEdit1->setGeometry(24, 196, kWidth - 48, kHeight - 196 - 16);
  QFont logFont(QStringLiteral("Arial"));
  logFont.setPixelSize(11);
  richEdit1->setFont(logFont);
  QPalette lp = richEdit1->palette();
  lp.setColor(QPalette::Base, Qt::black);
  lp.setColor(QPalette::Text, QColor(49, 120, 238));
  richEdit1->setPalette(lp);
  richEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  richEdit1->setFocusPolicy(Qt::NoFocus);

  advProgressBar1->setRange(0, 100);
  advProgressBar1->setValue(0);
  advProgressBar1->setTextVisible(false);
  advProgressBar1->setGeometry(0, kHeight - 6, kWidth, 6);

  // Centres the window in the screen's available area, not on the parent.
  if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());

  timer1.setInterval(250);
  connect(&timer1, &QTimer::timeout, this, &SplashWindow::aboutTick);
  timer2.setInterval(25);
  connect(&timer2, &QTimer::timeout, this, &SplashWindow::fadeTick);
  created_.start();
}

void SplashWindow::setProgress(int value) { advProgressBar1->setValue(qBound(0, value, 100)); }

void SplashWindow::appendLog(const QVector<Run>& runs) {
  QTextCursor c(richEdit1->document());
  c.movePosition(QTextCursor::End);
  // A new block comes before each entry except the first, so the log never begins with an empty
  // line.
  if (!richEdit1->document()->isEmpty()) c.insertBlock();
  for (const Run& r : runs) {
    QTextCharFormat f;
    f.setForeground(r.color);
    c.insertText(r.text, f);
  }
  richEdit1->ensureCursorVisible();
}

void SplashWindow::appendLogLine(const QString& text, const QColor& color) { appendLog({{text, color}}); }

QString SplashWindow::logText() const { return richEdit1->toPlainText(); }

void SplashWindow::startFade() {
  // Clearing the clock makes fadeTick start it on its first tick past the delay, so every fade
  // begins from full opacity.
  fadeStart_.invalidate();
  timer2.start();
}

void SplashWindow::fadeTick() {
  // Ticks within two seconds of construction do nothing, so a fade started early simply waits.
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
  timer2.stop();
  hide();
  advProgressBar1->hide();
  setWindowOpacity(1.0);
}

void SplashWindow::showAbout() {
  timer2.stop();
  setWindowOpacity(1.0);
  advProgressBar1->hide();
  aboutTicks_ = 0;
  aboutMouse_ = QCursor::pos();
  show();
  raise();
  timer1.start();
}

void SplashWindow::aboutTick() {
  ++aboutTicks_;
  // With the mouse still, the second tick hides the window, about 500 ms after showAbout.
  if (QCursor::pos() != aboutMouse_ || aboutTicks_ >= 2) {
    timer1.stop();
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

void SplashWindow::mousePressEvent(QMouseEvent*) { finishFade(); }

bool SplashWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == image2 && e->type() == QEvent::MouseButtonPress) {
    finishFade();
    // Returning true swallows the press, so the picture gets nothing more of it.
    return true;
  }
  return QWidget::eventFilter(watched, e);
}

}  // namespace kov
