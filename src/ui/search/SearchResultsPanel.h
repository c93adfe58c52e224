#pragma once
#include <QWidget>

#include <vector>

#include "search/ResultVerses.h"
#include "ui/search/SearchResultsArea.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QMenu;
class QScrollBar;
class QToolButton;

namespace kov {

// The results of the last verse search: the list of verses on the left, the verses drawn on the
// right from the current one, and the header's commands. Filled after every verse search.
class SearchResultsPanel : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMaxColumns = 10;

  SearchResultsPanel(const SearchResultsArea::Sources& sources, QWidget* parent = nullptr);

  // Reads the engine's results for source `slot` (0 the interlinear text) and shows them from the
  // first verse; `sourceName` names it in the copied list.
  void fill(int slot, const QString& sourceName);
  // Shows the verses from list row `row` (selects it in the list).
  void showRow(int row);
  int currentRow() const { return current_; }
  const std::vector<ResultVerse>& rows() const { return rows_; }
  int slot() const { return slot_; }
  bool hasResults() const { return !rows_.empty(); }

  // Translation columns beside interlinear verses ("+" and "-").
  void setColumnSlots(std::vector<int> columnSlots);
  // The translation slot each column shows when "+" adds it (0: none), first column first.
  void setColumnChoices(std::vector<int> slotsInOrder) { columnChoices_ = std::move(slotsInOrder); }
  int columnCount() const { return int(area_->columnSlots.size()); }
  // As many columns as a layout asks for (0..10): columns added show the next choices.
  void setColumnCount(int n);
  void setAllRenderings(bool on);
  void setBusy(bool busy);
  void setZoom(double zoom);

  // The verse list as plain text, as "verseList to clipboard" copies it.
  QString listText() const;
  SearchResultsArea* area() const { return area_; }
  QListWidget* list() const { return list_; }

 signals:
  // A verse was chosen (Enter, a double click, a click in its margin): go to it.
  void goToVerse(const VerseRef& ref);
  void clearRequested();
  // "CV": the results shown, counted in the concordant view.
  void concordanceRequested();
  void allRenderingsToggled(bool on);
  // The hit record shown first (-1 without results), for the hit counter.
  void currentHitChanged(int record);
  // "export search results" from the list's menu.
  void exportRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  QToolButton* headerButton(const char* name, const QString& caption, const QString& hint);
  // Shows list row `row` first and asks to go to its verse.
  void goToRow(int row);
  void scrolledTo(int record);
  void listRowChosen(int row);
  void changeColumns(int delta);
  void updateButtons();
  // The list is as wide as its longest reference in its font, and never narrower than at first.
  void fitListToReferences();
  void placeCaptions();

  SearchResultsArea::Sources sources_;
  std::vector<int> columnChoices_;
  SearchResultsArea* area_ = nullptr;
  QWidget* header_ = nullptr;
  QListWidget* list_ = nullptr;
  QScrollBar* scroll_ = nullptr;
  QToolButton* add_ = nullptr;
  QToolButton* remove_ = nullptr;
  QToolButton* clear_ = nullptr;
  QToolButton* cv_ = nullptr;
  QCheckBox* allRenderings_ = nullptr;
  QMenu* listMenu_ = nullptr;
  std::vector<QLabel*> captions_;  // over the translation columns
  std::vector<ResultVerse> rows_;
  QString sourceName_;
  int slot_ = 0;
  int current_ = -1;
  bool filling_ = false;
};

}  // namespace kov
