#pragma once
#include <QObject>
#include <QPointer>

#include <memory>
#include <utility>
#include <vector>

#include "db/VerseRef.h"
#include "search/Concordance.h"
#include "search/HitMap.h"
#include "search/SearchEngine.h"
#include "search/SearchQuery.h"

namespace kov {

class ConcordanceHover;
class ConcordantView;
class MainWindow;
class ProgramTexts;
class SearchWindows;
class ParsingDecoder;
class Settings;
class TextRenderer;
class StrongNoteWindow;
class FindReplaceDialog;

// The word-study windows: the concordant view in its dock, collected from the query window's
// "C.View" or from the results panel's "CV", its combinations sent back to the search results.
class StudyWindows : public QObject {
  Q_OBJECT
 public:
  struct Context {
    ProgramTexts& texts;
    SearchEngine& engine;
    Settings& settings;  // the Strong-note list and the note window's place
    // With both, resting the mouse on a parsing cell of the view shows its decoded parsing.
    const ParsingDecoder* parsing = nullptr;
    TextRenderer* render = nullptr;
  };

  // The view belongs to the main window's dock; this object and the main window may go in either order.
  StudyWindows(const Context& context, MainWindow& main, SearchWindows& search);
  ~StudyWindows() override;

  ConcordantView* view() const;
  StrongNoteWindow* strongNotes() const;
  const Concordance& concordance() const { return concordance_; }
  ConcordanceHover* hover() const { return hover_.get(); }

  // The lines the view counts by: the Strong line, the parsing line, the main text and the
  // connected-word line, those the text has, in that order.
  std::vector<int> defaultColumns() const;
  // The columns kept in the settings by line name, where this text has those lines.
  std::vector<int> storedColumns() const;
  void restoreViewSettings();
  void setColumns(std::vector<int> lineSlots);

  // Collects the first column of the query whose word-list stage just ran.
  void collectFromQuery();
  // Collects the positions of the search results shown.
  void collectFromResults();
  // The table again from the collection (sort, blanking).
  void showTable();
  // These combinations become the search results.
  void showInSearchResults(const std::vector<int>& items);
  // Where the Strong's note window stands, for the settings.
  void storeSettings();
  // The Strong's note window for numbers or a main-text word.
  void showStrongNotes(const QString& text);
  // The concordant view of a Strong number ("H430"): its occurrences by the lines' renderings.
  void collectForStrong(const QString& number);
  // The Strong's note window's chart: where the number occurs, book by book.
  void chartStrong(const QString& number);
  // A number's occurrences in one book (a book number of the text) as the search results.
  void showStrongInBook(const QString& number, int book);
  // "Find & Replace" on the chosen cells of the table's current column (a sublinear's); what
  // changed is written through the edit log and shown again. False with the reason told when
  // nothing could be done or a write failed.
  bool runFindReplace(int operation);
  FindReplaceDialog* findReplace();
  // The concordant view of a line's text (`slot` 0: the main text).
  void collectForLine(int slot, const QString& text);

 private:
  enum class Source { None, Query, Results };
  void collect();
  void showPanel();
  void wireWordMenu();
  // The word-list stage of a Strong number in the Strong line (the engine's lists and query are the
  // caller's to put back); null when the text has no Strong line or the query failed.
  const SearchList* runStrongQuery(const QString& number);
  const SearchList* runLineQuery(int slot, const QString& text);
  // A search for a line's text over a range (empty references: the whole text), shown as results.
  void searchLine(int slot, const QString& text, const VerseRef& from, const VerseRef& to);
  std::pair<int, QString> cellOf(int row, int column) const;
  void wireTableMenus();
  void showHeaderMenu(int section, const QPoint& at);
  void showStepperStart();
  // The Strong number of the word at a stream position, as the Strong line shows it.
  QString strongOf(std::int32_t position) const;
  // The text an item shows in column k (from 0) of the collection, whatever the table blanked.
  QString itemText(int item, int k) const;
  void inform(const QString& text);

  Context ctx_;
  QPointer<MainWindow> main_;
  QPointer<SearchWindows> search_;
  QPointer<ConcordantView> view_;
  QPointer<StrongNoteWindow> strongNotes_;
  QPointer<FindReplaceDialog> findReplace_;
  bool placed_ = false;      // the Strong's note window was put where the settings keep it
  SearchQuery strongQuery_;  // the concordant view's own query of a Strong number
  std::vector<int> columns_;
  Source source_ = Source::None;
  SearchList queryList_;      // the query's first column, kept for collecting again
  SearchQuery queryRange_;    // its range (the match dialog's, for "Use search range")
  HitMap results_;            // the results' positions, kept for collecting again
  SearchQuery resultsQuery_;  // the search the combinations run as
  Concordance concordance_;
  std::unique_ptr<ConcordanceHover> hover_;
};

}  // namespace kov
