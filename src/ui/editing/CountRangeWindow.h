#pragma once
#include <QDialog>

#include <cstdint>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kov {

class InterlinearText;
class RangePanel;
class References;

// Bulk work on one sublinear: the no-selection mark cleared or forced over a range of verses, and
// the renderings of every word form re-sorted by how often they are used.
class CountRangeWindow : public QDialog {
  Q_OBJECT
 public:
  CountRangeWindow(InterlinearText& db, References& refs, QWidget* parent = nullptr);

  // The sublinear worked on.
  void setSlot(int slot);
  int slot() const { return slot_; }
  // The range back to the whole text.
  void resetRange();
  RangePanel* range() const { return range_; }
  // "Make White" (none false) and "Make Gray (force)" (none true); false when nothing was done.
  bool markRange(bool none);
  // "Sort SubList"; false when it stopped (told in the log or a message).
  bool sortSubLists();
  QPlainTextEdit* log() const { return log_; }
  // The copy of a selection file kept while the sort runs.
  static QString backupName(const QString& selectionFile) { return selectionFile + QStringLiteral("Tmp"); }

 signals:
  void changed();  // the views show the marks again
  void rangeTextClicked(int end);

 private:
  bool rangeValid() const;
  void say(const QString& line);

  InterlinearText& db_;
  References& refs_;
  int slot_ = 1;
  RangePanel* range_;
  QPushButton* white_;
  QPushButton* grey_;
  QPushButton* sort_;
  QLabel* last_;
  QLabel* progress_;
  QPlainTextEdit* log_;
};

}  // namespace kov
