#pragma once
#include <QDialog>

#include "db/VerseRef.h"

class QLabel;
class QLineEdit;
class QTableWidget;

namespace kov {

class InterlinearText;

// Any tab-separated list of references (an export, an import report, a hand-made list of
// corrections) as a table; a click on a row asks for its verse: book (number or code), chapter,
// verse in the first three columns.
class CorrectionEditor : public QDialog {
  Q_OBJECT
 public:
  explicit CorrectionEditor(InterlinearText& db, QWidget* parent = nullptr);

  // Fills the table from a file; false with the reason told when it cannot be read.
  bool readFile(const QString& path);
  // A row clicked: its number shown, its verse asked for.
  void chooseRow(int row);
  QTableWidget* table() const { return table_; }
  QLabel* rowLabel() const { return label_; }

 signals:
  void verseChosen(const VerseRef& ref);

 private:
  InterlinearText& db_;
  QLabel* label_;
  QLineEdit* edit_;
  QTableWidget* table_;
  std::string bookCode_;  // the last book chosen: a number outside the book table keeps it
};

}  // namespace kov
