#pragma once
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

#include "db/VerseRef.h"
#include "display/SearchCellHits.h"
#include "search/ResultLists.h"

namespace kov {

class ColumnSets;
class MainWindow;
class MatchDialog;
class ProgramTexts;
class QueryAssistant;
class SearchDialog;
class SearchEngine;
struct SearchQuery;
class SearchResultsPanel;
class Settings;
class TextRenderer;
class VerseTextLayout;

// The search windows of the program (query, word-list match, results panel, assistant), the
// commands that open them, and the way from a query to the results shown and marked.
class SearchWindows : public QObject {
  Q_OBJECT
 public:
  struct Context {
    Settings& settings;
    ProgramTexts& texts;
    SearchEngine& engine;
    TextRenderer& render;
    VerseTextLayout& layout;
    ColumnSets& columns;  // set 3 says what the results panel's translation columns show
  };

  // The windows belong to `main` (the results panel to its dock); this object and the main window
  // may go in either order.
  SearchWindows(const Context& context, MainWindow& main);
  ~SearchWindows() override;

  // Null once the main window is gone.
  SearchDialog* dialog() const;
  MatchDialog* matchDialog() const;
  SearchResultsPanel* panel() const;
  QueryAssistant* assistant() const;

  // Opens the query window on its "Translation" or "Interlinear" tab.
  void openDialog(bool interlinear);
  // The dialog's search: the word-list stage and, unless `advanced`, the verse stage with every
  // match; `advanced` stops at the match dialog.
  void runSearch(bool advanced);
  // The query window's query into the match dialog's record and its word-list stage; false when
  // there is nothing to run (what was wrong is told).
  bool prepareQuery(bool advanced);
  // Runs the verse stage of a query whose run lists are set, and shows its results.
  void showResultsOf(SearchQuery& query);
  // Empties the results, hides the panel and leaves search-results mode.
  void clearResults();
  // The query, history and range choices the settings keep.
  void storeSettings();
  // How long a search runs before its progress (with Cancel) shows, in milliseconds.
  void setProgressDelay(int ms) { progressDelay_ = ms; }

 signals:
  // The concordant view is asked for: of the query's first column (its word-list stage has run)
  // or of the search results shown.
  void concordanceRequested(bool fromResults);

 private:
  void openConcordance();
  void wireCommands();
  // Fills the panel from the engine; a new list is kept for the result-list buttons.
  void showResults(bool newList);
  void stepResultList(int delta);
  void rerunWithAllRenderings(bool on);
  void openAssistant(int row);
  void pointAssistantAtText();
  void textReloaded();
  void showSwitch();
  void switchTestament();
  double viewZoom() const;
  void setResultsMode(bool on);
  // The query grid's lines in the applied table and zoom, with the rows an assistant serves.
  void showSublinears();
  void showColumnChoices();
  void goToVerse(const VerseRef& ref);
  void setResultListPosition(int index, int count);
  // Repaints the interlinear window so that it shows the hit marks as they are now.
  void refreshViews();
  void inform(const QString& text);
  // Runs a verse stage the user may stop; a stopped one leaves the results shown before (or none)
  // in the engine and says it was cancelled. False when it was stopped.
  bool untilCancelled(const std::function<void()>& verseStage);
  void tellCancelled();
  void setHitCounter(int record);
  QString sourceName(int slot) const;

  Context ctx_;
  QPointer<MainWindow> main_;
  SearchCellHits cellHits_;
  QPointer<SearchDialog> dialog_;
  QPointer<MatchDialog> match_;
  QPointer<SearchResultsPanel> panel_;
  QPointer<QueryAssistant> assistant_;
  ResultLists lists_;
  QString searchedText_;  // the interlinear text the shown results are positions of
  int progressDelay_ = 500;
};

}  // namespace kov
