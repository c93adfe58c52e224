/*
 * Builds the query dialog, the match dialog, the results panel in the main window's results dock
 * and the query assistant, and wires them to the main window's commands. A search runs in stages:
 * prepareQuery fills the match dialog's query from the query window and runs the engine's
 * word-list stage, the match dialog runs the verse stage, and showResults keeps the new list in
 * lists_ and fills the panel. Each stage runs under SearchProgress; a SearchCancelled from the
 * verse stage is caught in untilCancelled, which puts the previous list back into the engine or
 * empties it. setResultsMode switches the engine's resultsShown flag and the main window's results
 * mode together and rebuilds the interlinear view.
 */
#include "ui/search/SearchWindows.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QStatusBar>

#include "core/Settings.h"
#include "db/InterlinearText.h"
#include "display/ColumnSets.h"
#include "display/VerseColumn.h"
#include "search/ProgramTexts.h"
#include "search/SearchEngine.h"
#include "search/SearchErrors.h"
#include "texts/Translations.h"
#include "ui/app/ErrorBoundary.h"
#include "ui/app/MainWindow.h"
#include "ui/app/UserPrompts.h"
#include "ui/interlinear/InterlinearSettings.h"
#include "ui/search/MatchDialog.h"
#include "ui/search/QueryAssistant.h"
#include "ui/search/SearchDialog.h"
#include "ui/search/SearchProgress.h"
#include "ui/search/SearchResultsPanel.h"
#include "ui/layouts/StackPanel.h"

namespace kov {

namespace {

// Chapter and verse are narrowed to the VerseRef's 8- and 16-bit fields; the book abbreviation
// comes from reference calculator 0 and stays empty when there is no calculator or no book code.
VerseRef toVerseRef(const StoredRef& s, References& refs) {
  VerseRef r;
  r.bookCode = s.bookCode;
  r.chapter = std::uint8_t(s.chapter);
  r.verse = std::int16_t(s.verse);
  if (ReferencePositions* calc = refs.calculator(0); calc && !s.bookCode.empty()) {
    calc->setBookCode(s.bookCode);
    // A book the text does not have (the New Testament range over a Hebrew text) keeps its code.
    if (calc->found()) r.bookAbbrev = calc->bookAbbrev();
  }
  return r;
}

StoredRef toStoredRef(const VerseRef& r) {
  // Chapter and verse are stored as at least 1: a reference at 0:0 is kept as 1:1.
  return StoredRef{r.bookCode, std::max<int>(r.chapter, 1), std::max<int>(r.verse, 1), r.verseMark};
}

}  // namespace

SearchWindows::SearchWindows(const Context& context, MainWindow& main)
    : ctx_(context), main_(&main), cellHits_(context.engine) {
  InterlinearText& db = ctx_.texts.interlinear();
  Translations* translations = &ctx_.texts.translations();
  dialog_ = new SearchDialog(&main);
  match_ = new MatchDialog(ctx_.engine, db, translations, ctx_.texts.references(), &main);
  // The dock owns the panel: it goes with the main window.
  StackPanel* dock = main.panel(MainWindow::Panel::SearchResults);
  panel_ =
      new SearchResultsPanel(SearchResultsArea::Sources{db, ctx_.render, ctx_.layout, ctx_.texts.references(),
                                                        translations, ctx_.engine, &ctx_.columns},
                             dock);
  dock->setWidget(panel_);
  assistant_ = new QueryAssistant(db.mainFolder(), &main);
  // The area's colours, fonts and column share are read from the settings once, here; nothing in
  // this file writes them again.
  SearchResultsArea::Look& look = panel_->area()->look;
  look.background = ctx_.settings.color(ColorRole::SearchResultsBackground);
  look.margin = ctx_.settings.color(ColorRole::SearchResultsMargin);
  look.translationFont = {ctx_.settings.fonts.tran[0].name, ctx_.settings.fonts.tran[0].height};
  look.noteFont = {ctx_.settings.fonts.note[0].name, ctx_.settings.fonts.note[0].height};
  look.columnShare = ctx_.settings.divisionRatios[0][1];
  panel_->area()->setCellStyle(cellStyleFromSettings(ctx_.settings));

  showSublinears();
  QStringList names;
  for (int slot = 1; slot <= translations->count(); ++slot) names << translations->reader(slot).name();
  dialog_->setTranslations(names);
  dialog_->setLogicMode(ctx_.settings.srchLogicMode);
  dialog_->history().load(ctx_.settings.searchHistory);
  // The first history entry names the translation selected at start; an empty history leaves the
  // dialog's own choice.
  if (!dialog_->history().entries().empty())
    dialog_->selectTranslation(dialog_->history().entries().front().name);
  match_->range()->setRef(RangePanel::Start,
                          toVerseRef(ctx_.settings.searchRangeStart, ctx_.texts.references()));
  match_->range()->setRef(RangePanel::Finish,
                          toVerseRef(ctx_.settings.searchRangeEnd, ctx_.texts.references()));
  // The choices are set before any column exists, so "+" and setColumnCount can use them.
  showColumnChoices();
  // The views mark hits only while results are shown; the engine answers for both kinds.
  for (int slot = 1; slot <= translations->count(); ++slot) translations->reader(slot).setHits(&ctx_.engine);
  if (main.interlinear()) main.interlinear()->setHitSource(&cellHits_);
  // The callback captures this, so the destructor clears it.
  ctx_.engine.onStatus = [this](const QString& text) {
    if (main_) main_->statusBar()->showMessage(text);
  };
  wireCommands();
}

// The windows stay with the main window when it outlives this object; what they would call back
// into here is taken from them.
SearchWindows::~SearchWindows() {
  ctx_.engine.onStatus = nullptr;
  if (!main_) return;
  if (main_->interlinear()) main_->interlinear()->setHitSource(nullptr);
}

SearchDialog* SearchWindows::dialog() const { return dialog_; }
MatchDialog* SearchWindows::matchDialog() const { return match_; }
SearchResultsPanel* SearchWindows::panel() const { return panel_; }
QueryAssistant* SearchWindows::assistant() const { return assistant_; }

void SearchWindows::wireCommands() {
  // Each command is enabled, takes its menu text without the "&" mnemonic as its tooltip and no
  // status tip, and opens the query window on the interlinear or the translation tab.
  const auto enable = [this](Command id, bool interlinear) {
    QAction* a = &main_->command(id);
    a->setEnabled(true);
    a->setToolTip(a->text().remove(QLatin1Char('&')));
    a->setStatusTip(QString());
    connect(a, &QAction::triggered, this, [this, interlinear] { openDialog(interlinear); });
  };
  enable(Command::InterlinearSearch, true);
  enable(Command::TranslationSearch, false);
  enable(Command::Search, true);
  // F3 brings the query window to the front from anywhere in the main window.
  connect(new QShortcut(QKeySequence(Qt::Key_F3), main_), &QShortcut::activated, this,
          [this] { openDialog(true); });
  connect(dialog_, &SearchDialog::searchRequested, this, [this] { runSearch(false); });
  connect(dialog_, &SearchDialog::advancedSearchRequested, this, [this] { runSearch(true); });
  connect(dialog_, &SearchDialog::logicModeChanged, this,
          [this](int mode) { ctx_.settings.srchLogicMode = mode; });
  connect(dialog_, &SearchDialog::helpRequested, main_, &MainWindow::openHelpTopic);
  connect(dialog_, &SearchDialog::assistRequested, this, &SearchWindows::openAssistant);
  connect(dialog_, &SearchDialog::concordantViewRequested, this, &SearchWindows::openConcordance);
  connect(panel_, &SearchResultsPanel::concordanceRequested, this,
          [this] { emit concordanceRequested(true); });
  connect(match_, &MatchDialog::concordanceRequested, this, [this] { emit concordanceRequested(false); });
  connect(match_, &MatchDialog::searchRequested, this, [this] {
    // The match dialog's own search runs only the verse stage, with the logic mode the query
    // window shows now; the progress object lasts for the whole stage.
    SearchProgress progress(ctx_.engine, match_, progressDelay_);
    progress.phase(tr("Searching the verses..."), 0, 1000);
    untilCancelled(
        [this] { match_->runVerseStage(SearchLogic(dialog_->logicMode()), SearchOrigin::MatchDialog); });
  });
  connect(match_, &MatchDialog::resultsReady, this, [this] { showResults(true); });
  connect(match_, &MatchDialog::rangeTextClicked, this, [this](RangePanel::End end) {
    if (!main_) return;
    // The passage is chosen later: the QPointer lets the callback do nothing when this object is
    // gone by then.
    main_->choosePassageFor([self = QPointer<SearchWindows>(this), end](const VerseRef& ref) {
      if (!self || !self->match_) return;
      self->match_->range()->setRef(end, ref);
      self->storeSettings();
    });
  });
  // Every range change is written to the settings at once.
  connect(match_->range(), &RangePanel::changed, this, &SearchWindows::storeSettings);
  connect(panel_, &SearchResultsPanel::goToVerse, this, &SearchWindows::goToVerse);
  connect(panel_, &SearchResultsPanel::clearRequested, this, &SearchWindows::clearResults);
  connect(panel_, &SearchResultsPanel::allRenderingsToggled, this, &SearchWindows::rerunWithAllRenderings);
  connect(panel_, &SearchResultsPanel::currentHitChanged, this, &SearchWindows::setHitCounter);
  connect(assistant_, &QueryAssistant::composed, dialog_, &SearchDialog::insertComposed);
  connect(main_, &MainWindow::resultListStepRequested, this, &SearchWindows::stepResultList);
  connect(main_, &MainWindow::presetApplied, this, &SearchWindows::textReloaded);
  // The query grid shows each line in its font, and the results are drawn with the lines shown.
  connect(main_, &MainWindow::optionsChanged, this, [this](const OptionsChange& change) {
    if (change.searchDialog || change.fonts) showSublinears();
    if (change.fonts) panel_->area()->fontsChanged();
    showColumnChoices();
    // Results shown are given their own first row again under the new options.
    if (panel_->hasResults()) panel_->area()->setFirstRow(panel_->area()->firstRow());
  });
  connect(dialog_, &SearchDialog::switchRequested, this, &SearchWindows::switchTestament);
  connect(main_, &MainWindow::resultsRefreshRequested, this, [this] {
    if (panel_->hasResults()) panel_->area()->setFirstRow(panel_->area()->firstRow());
  });
}

// "<<" and ">>": an earlier or later result list comes back into the engine and the panel.
void SearchWindows::stepResultList(int delta) {
  // restore fails for a position with no list, leaving everything as it is; showResults(false)
  // shows the restored list without keeping it again.
  if (!lists_.restore(lists_.current() + delta, ctx_.engine)) return;
  showResults(false);
}

// A preset may open another text or other lines: hits of the old text mean nothing in it.
void SearchWindows::textReloaded() {
  panel_->area()->fontsChanged();
  showSublinears();
  // Only interlinear results belong to the text: searchedText_, set in showResults, names the main
  // text they were found in, while translation results stay.
  if (panel_->hasResults() && panel_->slot() == 0 &&
      searchedText_ != ctx_.texts.interlinear().appliedMainName())
    clearResults();
  showSwitch();
}

double SearchWindows::viewZoom() const {
  // The interlinear view's zoom when the view exists, so the query grid and the list match it;
  // else the stored zoom.
  return main_->interlinear() ? main_->interlinear()->shared().zoom : ctx_.settings.zoom();
}

// "switch" is offered when the two testaments are shown by different texts.
void SearchWindows::showSwitch() {
  const SettingsPaths paths = ctx_.texts.settingsPaths();
  const QString ot = presetForTestament(paths, QStringLiteral("OT")).mainText;
  const QString nt = presetForTestament(paths, QStringLiteral("NT")).mainText;
  const bool showingOt = ctx_.texts.interlinear().appliedMainName().compare(ot, Qt::CaseInsensitive) == 0;
  // The switch is offered only when both testament presets name a main text and the names differ
  // ignoring case; its caption names the other testament, "switch to NT" while the OT text is
  // shown.
  dialog_->setSwitch(ot.compare(nt, Qt::CaseInsensitive) != 0 && !ot.isEmpty() && !nt.isEmpty(),
                     showingOt ? tr("switch to NT") : tr("switch to OT"));
}

void SearchWindows::switchTestament() {
  const SettingsPaths paths = ctx_.texts.settingsPaths();
  const QString ot = presetForTestament(paths, QStringLiteral("OT")).mainText;
  const bool showingOt = ctx_.texts.interlinear().appliedMainName().compare(ot, Qt::CaseInsensitive) == 0;
  QString error;
  // The other testament's preset is loaded; on failure its error text is shown.
  if (!main_->loadPreset(showingOt ? ctx_.settings.presetNT : ctx_.settings.presetOT, true, &error))
    inform(error);
}

void SearchWindows::openDialog(bool interlinear) {
  // Switch, grid lines and assistant rows are brought up to date each time the window opens, as
  // the preset may have changed since.
  showSwitch();
  showSublinears();
  dialog_->showTab(interlinear);
  dialog_->show();
  dialog_->raise();
  dialog_->activateWindow();
}

QString SearchWindows::sourceName(int slot) const {
  if (slot == 0) return ctx_.texts.interlinear().appliedMainName();
  return ctx_.texts.translations().reader(slot).name();
}

void SearchWindows::runSearch(bool advanced) {
  // Progress runs 0-300 while the query is matched, 300-600 while matches are listed and 600-1000
  // for the verse stage. A SearchCancelled in the first two empties the match lists; prepareQuery
  // returning false ends quietly with the query window as it was.
  SearchProgress progress(ctx_.engine, dialog_, progressDelay_);
  try {
    progress.phase(tr("Matching the words of the query..."), 0, 300);
    if (!prepareQuery(advanced)) return;
    progress.phase(tr("Listing the words found..."), 300, 600);
    match_->showMatches();
  } catch (const SearchCancelled&) {
    // Half-made match lists are no answer either: nothing of them is kept or shown.
    match_->clearMatches();
    ctx_.engine.matchLists.listCount = 0;
    tellCancelled();
    return;
  }
  // An advanced search stops here with its matches in the match dialog, which prepareQuery opened,
  // to be run from there.
  if (advanced) return;
  dialog_->hide();
  match_->setAllRenderings(false);
  progress.phase(tr("Searching the verses..."), 600, 1000);
  const SearchLogic logic = match_->query().logicMode;
  if (!untilCancelled([&] { match_->runVerseStage(logic, SearchOrigin::SearchDialog); })) {
    // The query window comes back to change the query or run it again.
    dialog_->show();
    return;
  }
  // The match dialog closes only after a verse stage that finished.
  match_->hide();
}

bool SearchWindows::untilCancelled(const std::function<void()>& verseStage) {
  try {
    verseStage();
    return true;
  } catch (const SearchCancelled&) {
    // The engine's hits and records are half made: the list shown before comes back into it (the
    // panel never stopped showing it), or there are none.
    SearchEngine& engine = ctx_.engine;
    // lists_.current() is the list the panel shows; restore gives false when there is none, and
    // the engine is emptied as clearResults empties it.
    if (!lists_.restore(lists_.current(), engine)) {
      engine.clearHitMap();
      engine.resultCount = engine.hitCount = engine.verseCount = 0;
      engine.results.clear();
    }
    // The view rebuilds so it marks the restored hits or none.
    refreshViews();
    tellCancelled();
    return false;
  }
}

void SearchWindows::tellCancelled() {
  if (!main_) return;
  main_->statusBar()->showMessage(
      panel_->hasResults() ? tr("The search was cancelled; the results shown are those of the search before.")
                           : tr("The search was cancelled."));
}

bool SearchWindows::prepareQuery(bool advanced) {
  SearchQuery& q = match_->query();
  SearchEngine& engine = ctx_.engine;
  const bool interlinear = dialog_->interlinearTab();
  // The query takes the query window's current state; keySource follows the translation slot, 0
  // for the interlinear text.
  q.interlinear = interlinear ? 1 : 0;
  q.translationSlot = interlinear ? 0 : std::uint8_t(dialog_->translationSlot());
  q.keySource = q.translationSlot;
  q.caseSens = dialog_->caseSensitive() ? 1 : 0;
  q.logicMode = SearchLogic(dialog_->logicMode());
  // The engine runs on this query from here on, the word-list stage below included.
  engine.query = &q;
  match_->setInterlinearQuery(interlinear);
  match_->clearMatches();
  if (advanced) {
    match_->show();
    match_->raise();
    match_->findChild<QPushButton*>(QStringLiteral("Bn_SrchText"))->setFocus();
  }
  try {
    if (interlinear) {
      const InterlinearText& db = ctx_.texts.interlinear();
      buildInterlinearQuery(q, dialog_->typedGrid(), querySetupOf(db.appliedTable()), false);
      q.skipPunct = 1;
    } else {
      // A translation search needs a translation chosen; the line goes into the history and the
      // settings before it is built, so it stays there even when building throws.
      if (dialog_->translationName().isEmpty()) return false;
      dialog_->history().add(dialog_->translationName(), dialog_->queryLine());
      storeSettings();
      buildTranslationQuery(q, dialog_->queryLine(), q.translationSlot);
    }
    // A query with no columns has nothing to look for, and no word-list stage runs.
    if (q.columnCount == 0) return false;
    match_->storeRange();
    const WordListStageResult stage = engine.wordListStage();
    // A limit message is shown but the search goes on.
    if (!stage.limitMessage.isEmpty()) inform(stage.limitMessage);
  } catch (const SearchRangeError& e) {
    inform(QString::fromUtf8(e.what()));
    return false;
  } catch (const SearchQueryError& e) {
    inform(QString::fromUtf8(e.what()));
    return false;
  }
  return true;
}

// "C.View": the grid's query runs its word-list stage; the concordant view collects its first column.
void SearchWindows::openConcordance() {
  // The concordance takes the interlinear grid, so that tab comes up first.
  if (!dialog_->interlinearTab()) dialog_->showTab(true);
  {
    SearchProgress progress(ctx_.engine, dialog_, progressDelay_);
    progress.phase(tr("Matching the words of the query..."), 0, 1000);
    try {
      if (!prepareQuery(false)) return;
    } catch (const SearchCancelled&) {
      ctx_.engine.matchLists.listCount = 0;
      tellCancelled();
      return;
    }
  }
  // The progress block has closed before the concordant view is asked for.
  emit concordanceRequested(false);
}

void SearchWindows::showResultsOf(SearchQuery& query) {
  ctx_.engine.query = &query;
  // Runs the verse stage for a query built elsewhere; when guarded reports failure nothing is
  // shown.
  if (!guarded([this] { ctx_.engine.verseStage(true); })) return;
  showResults(true);
}

void SearchWindows::showResults(bool newList) {
  // Only a newly found list is kept in lists_; stepping back or forward passes false.
  if (newList) lists_.keep(ctx_.engine);
  setResultListPosition(lists_.current(), lists_.count());
  const SearchQuery& q = *ctx_.engine.query;
  const int slot = ctx_.engine.lastSlot;
  panel_->setBusy(true);
  // The guard clears the busy colour on every return from here.
  const auto idle = qScopeGuard([this] { panel_->setBusy(false); });
  panel_->setAllRenderings(q.allRenderings != 0 && q.interlinear);
  // The zoom is set before fill so the list measures its references in the zoomed font.
  panel_->setZoom(viewZoom());
  // Recorded for textReloaded, which clears interlinear results once another main text is loaded.
  if (slot == 0) searchedText_ = ctx_.texts.interlinear().appliedMainName();
  setResultsMode(true);
  main_->panel(MainWindow::Panel::SearchResults)->show();
  panel_->fill(slot, sourceName(slot));
  QString status = ctx_.engine.statusText();
  // The figures alone would not say why a search found nothing.
  if (const int column = ctx_.engine.columnWithoutWords(); newList && column >= 0)
    status = tr("No word matches column %1 (%2): %3").arg(column + 1).arg(match_->columnText(column), status);
  main_->statusBar()->showMessage(status);
}

void SearchWindows::rerunWithAllRenderings(bool on) {
  SearchEngine& engine = ctx_.engine;
  SearchQuery& q = match_->query();
  // Only interlinear queries have the box; the flag goes to the query and to every run list before
  // the verse stage runs again.
  if (!q.interlinear) return;
  q.allRenderings = on ? 1 : 0;
  for (int c = 0; c < engine.runLists.listCount; ++c)
    if (SearchList* list = engine.runLists.list(c)) list->allRenderings = q.allRenderings;
  engine.query = &q;
  panel_->setBusy(true);
  const auto idle = qScopeGuard([this] { panel_->setBusy(false); });
  SearchProgress progress(engine, panel_, progressDelay_);
  progress.phase(tr("Searching the verses..."), 0, 1000);
  if (!untilCancelled([&engine] { engine.verseStage(true); })) {
    // The results shown are still those of the box as it was.
    q.allRenderings = on ? 0 : 1;
    for (int c = 0; c < engine.runLists.listCount; ++c)
      if (SearchList* list = engine.runLists.list(c)) list->allRenderings = q.allRenderings;
    panel_->setAllRenderings(!on);
    return;
  }
  showResults(true);
}

void SearchWindows::clearResults() {
  SearchEngine& engine = ctx_.engine;
  // The engine is emptied before fill(0), so the panel is filled from an engine with no results.
  main_->panel(MainWindow::Panel::SearchResults)->hide();
  match_->setAllRenderings(match_->query().allRenderings != 0);
  main_->statusBar()->clearMessage();
  setResultsMode(false);
  engine.clearHitMap();
  engine.resultCount = engine.hitCount = engine.verseCount = 0;
  engine.results.clear();
  panel_->fill(0, QString());
  // The kept lists go too, so "<<" and ">>" have nothing to restore.
  lists_.clear();
  setResultListPosition(-1, 0);
  setHitCounter(-1);
  refreshViews();
}

void SearchWindows::setResultsMode(bool on) {
  // The engine's flag and the main window's mode change together, and the view rebuilds with or
  // without hits.
  ctx_.engine.resultsShown = on;
  if (main_) main_->setSearchResultsMode(on);
  refreshViews();
}

// The title bar of the results panel counts the verse shown.
void SearchWindows::setHitCounter(int record) {
  QWidget* bar = main_->panel(MainWindow::Panel::SearchResults)->titleBarWidget();
  if (!bar) return;
  const QList<QLabel*> labels = bar->findChildren<QLabel*>();
  // The last label in the dock's title bar takes the record counted from 1: record 0 shows "1", -1
  // empties it.
  if (!labels.isEmpty()) labels.last()->setText(record >= 0 ? QString::number(record + 1) : QString());
}

// Wizards are looked up beside the text's lists, then among the program's own wizards for that
// text; the text changes with the preset.
void SearchWindows::pointAssistantAtText() {
  const InterlinearText& db = ctx_.texts.interlinear();
  assistant_->setTextFolder(db.mainFolder());
  assistant_->setFallbackFolder(ctx_.texts.prgDir() + QStringLiteral("/wizards/") + db.appliedMainName() +
                                QLatin1Char('/'));
}

void SearchWindows::openAssistant(int row) {
  const SublinearTable& table = ctx_.texts.interlinear().appliedTable();
  // Rows outside the applied table's slots are ignored.
  if (row < 0 || row >= table.slotCount) return;
  pointAssistantAtText();
  assistant_->openFor(table.slot(row).fileName);
}

void SearchWindows::showSublinears() {
  const SublinearTable& table = ctx_.texts.interlinear().appliedTable();
  dialog_->setSublinears(table, viewZoom());
  pointAssistantAtText();
  // One flag per line of the grid: whether the assistant has a wizard for that line's file.
  std::vector<bool> served;
  served.reserve(table.slotCount);
  for (int row = 0; row < table.slotCount; ++row)
    served.push_back(assistant_->available(table.slot(row).fileName));
  dialog_->setAssistRows(std::move(served));
}

// The panel's columns show what the search-results column set assigns them: a translation by
// its slot, a note collection through the set's column itself.
void SearchWindows::showColumnChoices() {
  Translations& translations = ctx_.texts.translations();
  std::vector<int> choices;
  // One choice per column 1..10 of the set: the slot of an open translation, else 0, note columns
  // included.
  for (int n = 1; n <= SearchResultsPanel::kMaxColumns; ++n) {
    const VerseColumn& c = ctx_.columns.column(ColumnSet::SearchResults, n);
    const bool open = c.kind == ColumnKind::Translation && c.slot >= 1 && c.slot <= translations.count() &&
                      translations.initialized(c.slot);
    choices.push_back(open ? c.slot : 0);
  }
  panel_->setColumnChoices(std::move(choices));
}

void SearchWindows::goToVerse(const VerseRef& ref) {
  if (!main_) return;
  // The view rebuilds at the verse and the main window comes to the front.
  main_->goToPassage(ref, InterlinearView::Refresh::Rebuild, true, true);
  main_->raise();
}

void SearchWindows::setResultListPosition(int index, int count) {
  if (main_) main_->setResultListPosition(index, count);
}

void SearchWindows::refreshViews() {
  if (main_ && main_->interlinear()) main_->interlinear()->refresh(InterlinearView::Refresh::Rebuild);
}

void SearchWindows::inform(const QString& text) { UserPrompts::program().inform(main_, text); }

void SearchWindows::storeSettings() {
  // Nothing is stored until both dialogs exist.
  if (!dialog_ || !match_) return;
  ctx_.settings.searchHistory = dialog_->history().stored();
  ctx_.settings.srchLogicMode = dialog_->logicMode();
  // A range end without a book code leaves the stored end as it was.
  if (!match_->range()->ref(RangePanel::Start).bookCode.empty())
    ctx_.settings.searchRangeStart = toStoredRef(match_->range()->ref(RangePanel::Start));
  if (!match_->range()->ref(RangePanel::Finish).bookCode.empty())
    ctx_.settings.searchRangeEnd = toStoredRef(match_->range()->ref(RangePanel::Finish));
}

}  // namespace kov
