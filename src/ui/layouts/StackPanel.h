#pragma once
#include <QWidget>

class QLabel;
class QHBoxLayout;
class QToolButton;

namespace kov {

// One of the main window's panels: a title bar with the panel's name and its minimise and
// maximise buttons, above the window it hosts. Minimised (or beside a maximised panel of its
// dock) only the title bar shows. The right button on the title bar offers the docks to move
// the panel to.
class StackPanel : public QWidget {
  Q_OBJECT
 public:
  StackPanel(int tag, const QString& title, QWidget* parent = nullptr);

  int tag() const { return tag_; }
  void setWidget(QWidget* w);
  QWidget* widget() const { return widget_; }
  // The title bar, where a panel may show more than its name (the results panel's counter).
  QWidget* titleBarWidget() const { return bar_; }
  void addTitleWidget(QWidget* w);

  // The state the stacking keeps for the panel.
  int restoreTop = 0;
  bool minimized() const { return minimized_; }
  bool maximized() const { return maximized_; }
  bool maximizedMin = false;
  // Sets the flags, shows them on the buttons and shows the hosted window or the bar alone.
  void setStackState(bool minimized, bool maximized, bool collapsed);
  bool collapsed() const { return collapsed_; }

 signals:
  void minimizeClicked();
  void maximizeClicked();
  // The user chose another dock (its tag) for the panel.
  void moveRequested(int dockTag);

 protected:
  void changeEvent(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void showButtonStates();

  int tag_;
  QWidget* bar_ = nullptr;
  QHBoxLayout* barRow_ = nullptr;
  QLabel* caption_ = nullptr;
  QToolButton* minimize_ = nullptr;
  QToolButton* maximize_ = nullptr;
  QWidget* widget_ = nullptr;
  bool minimized_ = false;
  bool maximized_ = false;
  bool collapsed_ = false;
};

}  // namespace kov
