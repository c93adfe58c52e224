#pragma once
#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;

namespace kov {

// The beamer caption: while the main window's beamer mode is on, a white bar with the passage in
// large letters covers the window's caption, tool bar and interlinear header whenever the mouse
// is below them, so that a projected screen shows the text and its place only. It fades in, and
// gets out of the way as soon as the mouse comes up to the menus.
class PassageBar : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kCheckMs = 500;
  static constexpr int kFadeMs = 50;
  static constexpr int kFadeStep = 25;

  // `band` gives the screen rectangle to cover (the window's caption, tool bar and header).
  PassageBar(std::function<QRect()> band, QWidget* parent = nullptr);

  // The passage in large letters, the translation's description and the first verse shown.
  void setPassage(const QString& text, const QString& description, const QString& firstVerse);
  const QString& passageText() const { return text_; }
  // Beamer mode on: the showing check runs; off: the bar hides and the check stops.
  void start();
  void stop();
  bool running() const { return running_; }
  // One showing check: shows the bar over the band when the program is active, no menu is
  // open and the mouse lies below the band. True when the bar is (now) shown.
  bool checkShow(const QPoint& mouse);

 signals:
  // The bar covered the band; the passage's scroll bar should take the keys.
  void shown();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  std::function<QRect()> band_;
  QTimer check_;
  QTimer fade_;
  int opacity_ = 0;
  bool running_ = false;
  QString text_;
  QLabel* description_;
  QLabel* firstVerse_;
};

}  // namespace kov
