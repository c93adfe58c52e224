#pragma once
#include <QDialog>

#include <cstdint>

class QComboBox;
class QLabel;
class QTableWidget;

namespace kov {

class InterlinearText;

// A sublinear's edit log as a table, one row per line; a click on a row asks for its word.
class LogView : public QDialog {
  Q_OBJECT
 public:
  explicit LogView(InterlinearText& db, QWidget* parent = nullptr);

  // The loaded sublinears in the choice box, the first chosen and its log shown.
  void showLog();
  // Shows the log of a slot; a missing log leaves the table as it was.
  void loadLog(int slot);
  QComboBox* lines() const { return lines_; }
  QTableWidget* table() const { return table_; }

 signals:
  void positionChosen(std::int32_t position);
  void correctionsRequested();

 private:
  InterlinearText& db_;
  QLabel* label_;
  QComboBox* lines_;
  QTableWidget* table_;
};

}  // namespace kov
