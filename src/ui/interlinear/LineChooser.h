#pragma once
#include <QFont>
#include <QString>
#include <QWidget>

#include <vector>

class QTableWidget;

namespace kov {

// A list of rows to choose from with a click: no headers, not editable, whole rows selected one at a
// time, `columns` wide.
void prepareChoiceTable(QTableWidget* table, const QString& name, int columns);

// The lines of one word, one row each (the line's name and the word's text in it), shown over
// the word so that the row of the clicked line lies on the clicked line: a click on a row chooses
// that line for the action the window is titled with. Esc closes it.
class LineChooser : public QWidget {
  Q_OBJECT
 public:
  struct Line {
    int slot = 0;
    int entry = 0;  // the word's entry selector in the line (255: none)
    QString name;
    QString text;
    QFont font;
    bool rtl = false;
    QString counter;  // "3/5": the entry's place among the word's renderings; empty for one
  };

  explicit LineChooser(QWidget* parent = nullptr);

  void setLines(std::vector<Line> lines);
  const std::vector<Line>& lines() const { return lines_; }
  // The row of a line's slot, -1 when the word has no such line.
  int rowOf(int slot) const;
  // Makes a row current and puts it under a screen point, the names left of the point.
  void placeOver(int row, const QPoint& screenPoint);
  // The current row's line, null when none.
  const Line* current() const;
  QTableWidget* table() const { return table_; }
  // Pinned, the window stays after a choice (the all-cell view).
  void setPinned(bool pinned);

 signals:
  void chosen(int slot, int entry);
  // The mouse came onto a row's counter: the line's renderings may be listed beside, at `at`.
  void subListRequested(int slot, int entry, const QPoint& at);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  // Unpinned, it goes when the mouse leaves it (not for a pop-up of its own).
  void leaveEvent(QEvent* e) override;

 private:
  void choose(int row);

  QTableWidget* table_;
  std::vector<Line> lines_;
  bool pinned_ = false;
};

}  // namespace kov
