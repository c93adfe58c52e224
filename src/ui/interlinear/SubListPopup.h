#pragma once
#include <QFont>
#include <QWidget>

#include <vector>

class QTableWidget;

namespace kov {

// "SubList of <line>": every rendering of one word in one line with how often the text uses it,
// beside the all-cell view. A click on a row chooses that rendering; the list goes when the mouse
// leaves it.
class SubListPopup : public QWidget {
  Q_OBJECT
 public:
  struct Row {
    QString text;
    int count = 0;
    int entry = 0;  // the rendering's index in the word's list
  };

  explicit SubListPopup(QWidget* parent = nullptr);

  // Fills the list and shows it with its top left at `at`, kept on the screen.
  void showRows(const QString& lineFile, const std::vector<Row>& rows, const QFont& font, const QPoint& at);
  QTableWidget* table() const { return table_; }

 signals:
  void chosen(int entry);

 protected:
  void leaveEvent(QEvent* e) override;

 private:
  QTableWidget* table_;
  std::vector<Row> rows_;
};

}  // namespace kov
