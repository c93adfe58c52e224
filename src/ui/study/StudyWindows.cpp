#include "ui/study/StudyWindows.h"

#include <QDockWidget>
#include <QScreen>
#include <QStatusBar>

#include "db/InterlinearText.h"
#include "search/ProgramTexts.h"
#include "ui/app/ErrorBoundary.h"
#include "ui/app/MainWindow.h"
#include "ui/search/MatchDialog.h"
#include "ui/search/SearchWindows.h"
#include "ui/study/ConcordantView.h"
#include "ui/widgets/LineFont.h"

namespace kov {

StudyWindows::StudyWindows(const Context& context, MainWindow& main, SearchWindows& search)
    : ctx_(context), main_(&main), search_(&search) {
  QDockWidget* dock = main.panel(MainWindow::Panel::ConcordantView);
  view_ = new ConcordantView(dock);
  dock->setWidget(view_);
  columns_ = defaultColumns();
  connect(&search, &SearchWindows::concordanceRequested, this, [this](bool fromResults) {
    if (fromResults)
      collectFromResults();
    else
      collectFromQuery();
  });
  connect(view_, &ConcordantView::optionsChanged, this, [this](bool recollect) {
    if (recollect)
      collect();
    else
      showTable();
  });
  connect(view_, &ConcordantView::searchResultsRequested, this, &StudyWindows::showInSearchResults);
  connect(view_, &ConcordantView::refreshFromResultsRequested, this, &StudyWindows::collectFromResults);
  connect(view_, &ConcordantView::refreshFromQueryRequested, this, [this] {
    if (search_ && search_->prepareQuery(false)) collectFromQuery();
  });
  // Another text has other lines.
  connect(&main, &MainWindow::presetApplied, this, [this] {
    columns_ = defaultColumns();
    source_ = Source::None;
    concordance_ = Concordance{};
    showTable();
  });
}

ConcordantView* StudyWindows::view() const { return view_; }

std::vector<int> StudyWindows::defaultColumns() const {
  const KnownSublinears& known = ctx_.texts.interlinear().known();
  std::vector<int> out;
  for (int slot : {known.strong, known.parsing, -1, known.connected2 ? known.connected2 : known.connected}) {
    if (slot == -1)
      out.push_back(0);
    else if (slot > 0)
      out.push_back(slot);
  }
  return out;
}

void StudyWindows::setColumns(std::vector<int> lineSlots) {
  columns_ = std::move(lineSlots);
  collect();
}

void StudyWindows::collectFromQuery() {
  const SearchList* list = ctx_.engine.matchLists.list(0);
  if (!list || !ctx_.engine.Query || !ctx_.engine.Query->interlinear) return;
  queryList_ = *list;
  queryRange_ = *ctx_.engine.Query;
  source_ = Source::Query;
  collect();
}

void StudyWindows::collectFromResults() {
  ctx_.engine.copyHitMap(results_);
  source_ = Source::Results;
  collect();
}

void StudyWindows::collect() {
  if (source_ == Source::None || !view_) return;
  InterlinearText& db = ctx_.texts.interlinear();
  const ConcordantView::Options& o = view_->options();
  Concordance::Setup setup;
  setup.columnSlots = columns_;
  setup.allRenderings = o.allRenderings;
  setup.onlyNonEdited = o.onlyNonEdited;
  if (o.useSearchRange && source_ == Source::Query) {
    SearchQuery* running = ctx_.engine.Query;
    ctx_.engine.Query = &queryRange_;
    ctx_.engine.setRange();
    ctx_.engine.Query = running;
    setup.from = queryRange_.rangeFromPos;
    setup.to = queryRange_.rangeToPos;
  }
  guarded([&] {
    if (source_ == Source::Query)
      concordance_.collect(db, queryList_, setup);
    else
      concordance_.collect(db, results_, setup);
  });
  showTable();
  showPanel();
}

void StudyWindows::showTable() {
  if (!view_) return;
  InterlinearText& db = ctx_.texts.interlinear();
  ConcordanceLayout layout;
  layout.sortColumn = view_->options().sortColumn;
  layout.autoBlank = view_->options().autoBlank;
  ConcordanceTable table;
  if (!guarded([&] { table = concordanceTable(db, concordance_, layout); })) return;
  const double dpi = view_->screen() ? view_->screen()->logicalDotsPerInch() : 96.0;
  std::vector<ConcordanceModel::LineLook> looks;
  const SublinearTable& lines = db.appliedTable();
  for (int slot : concordance_.columnSlots())
    if (slot >= 0 && slot < lines.slotCount)
      looks.push_back({lineFont(lines.slot(slot), 1.0, dpi), lines.slot(slot).rtl});
  view_->setTable(std::move(table), std::move(looks));
}

void StudyWindows::showPanel() {
  if (!main_) return;
  QDockWidget* dock = main_->panel(MainWindow::Panel::ConcordantView);
  dock->show();
  dock->raise();
}

void StudyWindows::showInSearchResults(const std::vector<int>& items) {
  if (!search_ || items.empty()) return;
  resultsQuery_ = SearchQuery{};
  resultsQuery_.interlinear = 1;
  resultsQuery_.columnCount = 1;
  resultsQuery_.usedColumns = 1;
  resultsQuery_.logicMode = SearchLogic::NoOrder;
  setRunList(concordance_, items, ctx_.engine.runLists);
  search_->showResultsOf(resultsQuery_);
}

}  // namespace kov
