#pragma once
#include <QWidget>

#include <array>
#include <vector>

#include "core/PanelStack.h"

class QSplitter;

namespace kov {

class StackPanel;

// Where a panel can stand, numbered as the stored layouts number them: the middle of the
// window, and its four edges.
enum class DockArea { Client = 1, Right = 2, Bottom = 3, Left = 4, Top = 5 };
constexpr int kDockCount = 5;

// The main window's working area: five docks (the middle and the four edges), each a stack of
// panels one above the other. A dock with no panel showing takes no room.
class PanelDocks : public QWidget {
  Q_OBJECT
 public:
  explicit PanelDocks(QWidget* parent = nullptr);

  // A new panel, placed at the end of the middle dock.
  StackPanel* addPanel(int tag, const QString& title);
  StackPanel* panel(int tag) const;
  const std::vector<StackPanel*>& panels() const { return panels_; }

  // The dock holding a panel.
  DockArea dockOf(const StackPanel* p) const;
  // Moves a panel into a dock, at `index` among its panels (the end when out of range).
  void place(StackPanel* p, DockArea dock, int index = -1);
  // The panels of a dock from the top, those showing only.
  std::vector<StackPanel*> shownIn(DockArea dock) const;
  // The room the panels of a dock share, without the handles between them.
  int dockHeight(DockArea dock) const;
  // The panels showing in a dock, as the stacking takes them.
  std::vector<StackEntry> stackOf(DockArea dock) const;
  // Gives the panels of a dock the heights and states of an arrangement.
  void applyStack(DockArea dock, const StackResult& arrangement);
  // Stacks the panels of a dock again as they stand (after one was shown, hidden or moved).
  void restack(DockArea dock);
  // The width of the left or right dock, the height of the top or bottom one.
  int dockExtent(DockArea dock) const;
  void setDockExtent(DockArea dock, int pixels);
  // Hides the docks with no panel showing and shows the others.
  void updateDocks();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QSplitter* splitter(DockArea dock) const { return docks_[std::size_t(dock) - 1]; }

  QSplitter* outer_ = nullptr;   // top, middle row, bottom
  QSplitter* middle_ = nullptr;  // left, client, right
  std::array<QSplitter*, kDockCount> docks_{};
  std::vector<StackPanel*> panels_;
};

}  // namespace kov
