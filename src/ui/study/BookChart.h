#pragma once
#include <QStringList>
#include <QWidget>

#include <vector>

namespace kov {

// Where a word lives: one bar per book of the text (Genesis ... Malachi, Matthew ... Revelation),
// its height the occurrences in that book; resting on a bar names the book and the count, a click
// on a bar with occurrences asks for them.
class BookChart : public QWidget {
  Q_OBJECT
 public:
  explicit BookChart(QWidget* parent = nullptr);

  // counts[n] for book n (index 0 unused); names and abbreviations by book number as well.
  void setCounts(std::vector<int> counts, QStringList names, QStringList abbreviations);
  const std::vector<int>& counts() const { return counts_; }
  // The book under a point of the widget, 0 when none.
  int bookAt(const QPoint& p) const;
  QSize sizeHint() const override { return {520, 110}; }

 signals:
  void bookClicked(int book);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  QRect plot() const;

  std::vector<int> counts_;
  QStringList names_;
  QStringList abbreviations_;
};

}  // namespace kov
