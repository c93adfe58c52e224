#pragma once
#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "search/SearchQuery.h"
#include "ui/widgets/RangePanel.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace kov {

class InterlinearText;
class References;
class SearchEngine;
class Translations;

// The word-list match window: per query column the entries the patterns matched, with their
// counts, for the user to choose from; the range and how the search combines with the hits
// already shown. It owns the query record the searches run.
class MatchDialog : public QDialog {
  Q_OBJECT
 public:
  MatchDialog(SearchEngine& engine, InterlinearText& db, Translations* translations, References& refs,
              QWidget* parent = nullptr);

  SearchQuery& query() { return query_; }

  // Empties the grids and hides every tab.
  void clearMatches();
  // Shows the engine's match lists: one tab per used column, every row selected. Reports its
  // progress through the engine (SearchCancelled leaves the grids half filled: clear them).
  void showMatches();
  QTableWidget* matchGrid(int column) const { return grids_[std::size_t(column)]; }
  QTabWidget* tabs() const { return tabs_; }
  // The patterns of a query column as typed: "strong=H430; Gloss=God", or the translation word.
  QString columnText(int column) const;
  // Per column, per item (from 1), whether the item's row is selected.
  std::vector<std::vector<bool>> selection() const;

  RangePanel* range() const { return range_; }
  // Both ends of the range are set and the searched text has them.
  bool rangeValid() const;
  bool allBooks() const;
  bool allRenderings() const;
  void setAllRenderings(bool on);
  SearchCombine combineMode() const;
  // "All renderings" and "C.View" make sense for interlinear queries only.
  void setInterlinearQuery(bool interlinear);

  // Runs the verse stage on the selected items with `logic`; false when nothing ran (a column
  // without a selected row clears the results; a warning the user cancels keeps them). A search
  // the user stops throws SearchCancelled; no results are announced then.
  bool runVerseStage(SearchLogic logic, SearchOrigin origin);
  // The range fields of the query from "All books" or the range panel.
  void storeRange();


 signals:
  void searchRequested();
  // "C.View": the words of the lists as they stand, counted in the concordant view.
  void concordanceRequested();
  void resultsReady();
  void rangeTextClicked(RangePanel::End end);

 private:
  void fillGrid(int column, std::int64_t before, std::int64_t rows);
  void showCounts(int column);
  QString tabCaption(int column) const;
  bool phraseWarningsAccepted();
  void clearResults();

  SearchEngine& engine_;
  InterlinearText& db_;
  Translations* translations_;
  References& refs_;
  SearchQuery query_;
  QTabWidget* tabs_ = nullptr;
  std::array<QTableWidget*, kMaxQueryColumns> grids_{};
  std::array<std::vector<int>, kMaxQueryColumns> gridRows_{};  // sublinear row of each grid column
  QCheckBox* allRenderings_ = nullptr;
  QCheckBox* allBooks_ = nullptr;
  QComboBox* combine_ = nullptr;
  QPushButton* search_ = nullptr;
  QPushButton* cview_ = nullptr;
  RangePanel* range_ = nullptr;
};

}  // namespace kov
