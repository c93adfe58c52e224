#pragma once
#include <QColor>
#include <QWidget>

#include <vector>

#include "ui/study/ConcordanceModel.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTableView;
class QTimer;
class QToolButton;

namespace kov {

// The concordant view's panel: how the words of a query (or of the search results) are rendered,
// one row a combination with its count, grouped by the sort column. Its owner collects; the panel
// shows the table and says what the user asked for.
class ConcordantView : public QWidget {
  Q_OBJECT
 public:
  // The choices of its View menu and header that change what is collected or how it is shown.
  struct Options {
    bool autoBlank = true;
    bool onlyNonEdited = false;
    bool useSearchRange = false;
    bool allRenderings = false;
    int sortColumn = 1;
    bool autoColumnWidth = true;     // columns as wide as their texts and headers
    bool shrinkColumnWidth = false;  // as wide as their texts, headers cut short
    int zoom = 0;                    // zoom steps (core/Zoom.h) over the lines' own fonts
    bool check12 = false;            // count the rows whose first two lines differ
    bool check123 = false;           // ... whose second and third lines differ
  };
  // The colours of the header panel, the table's column headers and the table.
  struct Colors {
    QColor header, tableHeader, table;
  };

  explicit ConcordantView(QWidget* parent = nullptr);

  void setTable(ConcordanceTable table, std::vector<ConcordanceModel::LineLook> looks);
  void setColors(const Colors& colors);
  // Widths of the line columns (the count's first) used while "Auto Column Width" is off.
  void setColumnWidths(const std::vector<int>& widths);
  std::vector<int> columnWidths() const;
  // The rows a check counts (-1: no check on); shown red above 0.
  void setCheckCount(int rows);
  const ConcordanceModel& model() const { return model_; }
  QTableView* grid() const { return grid_; }
  const Options& options() const { return options_; }
  void setOptions(const Options& options);
  // The collection's items of the selected rows, or of every row when none is selected.
  std::vector<int> chosenItems() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 public:
  // The rows of the table whose cell in `column` is selected, or the current row; gaps left out.
  std::vector<int> chosenRows(int column) const;
  int currentColumn() const;
  // The Strong stepper's number ("H1" for a Hebrew text, "G1" otherwise, until another is set).
  void setStrongNumber(const QString& number);
  QString strongNumber() const;
  // "Scan" steps the number up on a timer until it passes `highest`, the text's last number.
  void setScanLimit(int highest) { scanLimit_ = highest; }
  bool scanning() const;
  void stopScan();
  // Saves the table as an HTML document; false with `error` set when it cannot be written.
  bool exportHtml(const QString& path, QString* error = nullptr) const;
  // Cells shown with another text on a highlight until the table is built again.
  void setPreview(QHash<QPair<int, int>, QString> cells) { model_.setPreview(std::move(cells)); }

 signals:
  // Sort column, blanking or the collection's choices changed: the owner builds the table again
  // (`recollect` when what is collected changed).
  void optionsChanged(bool recollect);
  // "SR", or a double click on a row: these combinations go to the search results.
  void searchResultsRequested(const std::vector<int>& items);
  // Refresh from the search results ("from buffer") or from the search query.
  void refreshFromResultsRequested();
  void refreshFromQueryRequested();
  // Tools > "find replace".
  void findReplaceRequested();
  // The Strong stepper: collect for this number; show its Strong's note.
  void strongRequested(const QString& number);
  void strongNoteRequested(const QString& number);
  // The table's pop-up on a cell: search its text in its line, or count its text's renderings.
  void cellSearchRequested(int row, int column);
  void cellConcordanceRequested(int row, int column);
  void cellStrongNoteRequested(int row, int column);
  // A right click on the header: the owner offers the lines for that column.
  void headerMenuRequested(int section, const QPoint& globalPos);

 private:
  // The first row's text in the first line, which names an exported table.
  QString firstCellText() const;
  void stepStrong(int delta);
  void scanTick();
  void showCellMenu(const QPoint& at);
  void exportAsked();
  QAction* option(QMenu* menu, const QString& text, bool Options::*field, bool recollect);
  void showFigures();

  void sizeColumns();
  void zoomBy(int steps);

  ConcordanceModel model_;
  Options options_;
  std::vector<int> widths_;
  QWidget* headerPanel_ = nullptr;
  QCheckBox* check12_ = nullptr;
  QCheckBox* check123_ = nullptr;
  QLabel* checkCount_ = nullptr;
  QTableView* grid_ = nullptr;
  QLabel* hits_ = nullptr;
  QLabel* items_ = nullptr;
  QLabel* groups_ = nullptr;
  QCheckBox* allRenderings_ = nullptr;
  QWidget* stepper_ = nullptr;
  QLineEdit* strong_ = nullptr;
  QToolButton* scan_ = nullptr;
  QTimer* scanTimer_ = nullptr;
  int scanLimit_ = 0;
  std::vector<std::pair<QAction*, bool Options::*>> toggles_;
};

}  // namespace kov
