#pragma once
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace kov {

// The help panel ("Assistant"): a small window that stays on top and tells, for the view under
// the mouse, what each mouse gesture and key does there. A view offers its rows through a
// provider; over anything else the rows are empty.
class AssistantPanel : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kSlots = 15;
  static constexpr int kVisibleRows = 12;
  static constexpr int kRowHeight = 16;
  // A row: gesture number (1..15) and action number (1..38); 0 shows nothing.
  using Row = std::pair<int, int>;
  using Rows = std::array<Row, kSlots>;
  using Provider = std::function<Rows()>;

  static QString gestureText(int number);
  static QString actionText(int number);

  explicit AssistantPanel(QWidget* parent = nullptr);
  // Rows for `view` while the mouse is over it; a second call for the view replaces the first.
  void watch(QWidget* view, Provider rows);
  // The rows as shown now.
  const Rows& rows() const { return rows_; }
  // Looks at what lies under the mouse and shows its rows; the timer calls it while visible.
  void poll();
  void setRows(const Rows& rows);

 signals:
  void helpRequested();

 protected:
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;

 private:
  QTimer timer_;
  std::vector<std::pair<QWidget*, Provider>> views_;
  Rows rows_{};
};

// The rows of the interlinear window: the keys that move through the text and what the mouse
// does over its parts.
AssistantPanel::Rows interlinearAssistantRows(bool overColumn);

}  // namespace kov
