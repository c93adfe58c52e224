/*
 * Shows, for each query column, the word-list items the search engine matched, each column in a
 * tab of its own. A grid row holds the item's rendering in every used sublinear row (or its
 * translation word) and a count cell. showMatches fills the grids from the engine's match lists.
 * Turning to a tab runs showCounts, which points the engine at query_, stores the range and counts
 * that column's occurrences. runVerseStage passes the selected rows to the engine, runs the verse
 * stage and emits resultsReady.
 */
#include "ui/search/MatchDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "db/InterlinearText.h"
#include "db/References.h"
#include "db/SublinearText.h"
#include "search/SearchEngine.h"
#include "texts/Translations.h"
#include "ui/app/UserPrompts.h"

namespace kov {

namespace {
// Counts are drawn in pure blue so they stand apart from the words.
const QColor kCountBlue(0, 0, 0xFF);

// Builds a font from the sublinear's first font entry. The face is Arial when the entry names
// none. The height's sign is dropped and the rest is taken as points, turned to pixels at 96 per
// 72, with 8 pixels as the floor. For example, a height of -12 gives 16 pixels, and a height of 4
// gives 5, which is raised to 8.
QFont slotFont(const SublinearSlot& slot) {
  QFont f(slot.fonts[0].fontName.isEmpty() ? QStringLiteral("Arial") : slot.fonts[0].fontName);
  f.setPixelSize(std::max(8, int(std::abs(slot.fonts[0].fontHeight) * 96 / 72)));
  return f;
}
}  // namespace

// One hidden table is built for every possible query column. showMatches later adds the tables in
// use as tabs, in column order, so a tab's index equals its column.
MatchDialog::MatchDialog(SearchEngine& engine, InterlinearText& db, Translations* translations,
                         References& refs, QWidget* parent)
    : QDialog(parent, Qt::Tool), engine_(engine), db_(db), translations_(translations), refs_(refs) {
  setObjectName(QStringLiteral("FrmSearchText"));
  setWindowTitle(tr("search query word-list match -- search text"));
  // The query starts out as coming from this results window; runVerseStage sets the origin again
  // on each run.
  query_.origin = SearchOrigin::Results;
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("TabControl1"));
  for (int c = 0; c < kMaxQueryColumns; ++c) {
    auto* g = new QTableWidget(this);
    g->setObjectName(QStringLiteral("MatchGrid%1").arg(c + 1));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Clicks toggle single rows without clearing the others, so the user can drop items from a
    // list that starts fully selected.
    g->setSelectionMode(QAbstractItemView::MultiSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    // A grid shows only as the page of its tab.
    g->hide();
    grids_[std::size_t(c)] = g;
    // The tab caption carries the selected-row count for translation queries, so it is renewed on
    // every selection change.
    connect(g->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this, c] { tabs_->setTabText(c, tabCaption(c)); });
  }
  // Counts are computed only for the tab the user turns to. The index is -1 once the last tab is
  // removed, and nothing is counted then.
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int c) {
    if (c >= 0) showCounts(c);
  });

  allRenderings_ = new QCheckBox(tr("All renderings"), this);
  allRenderings_->setObjectName(QStringLiteral("CBsrchmode"));
  allRenderings_->setToolTip(tr("Show all renderings of main text word = search with main text only"));
  search_ = new QPushButton(tr("&Search"), this);
  search_->setObjectName(QStringLiteral("Bn_SrchText"));
  cview_ = new QPushButton(tr("C.View"), this);
  cview_->setObjectName(QStringLiteral("bbCview1"));
  cview_->setToolTip(tr("Show the first column's words in the concordant view"));
  // The button stays off until setInterlinearQuery turns it on.
  cview_->setEnabled(false);
  range_ = new RangePanel(this);
  allBooks_ = new QCheckBox(tr("All books"), this);
  allBooks_->setObjectName(QStringLiteral("CB_allBooks1"));
  // Checked by default, so storeRange sends no range until the user unchecks it.
  allBooks_->setChecked(true);
  combine_ = new QComboBox(this);
  combine_->setObjectName(QStringLiteral("CB_SRMode"));
  // The order of these items matters: combineMode casts the chosen index straight to
  // SearchCombine.
  combine_->addItems({tr("Normal"), tr("Difference ( XOR )"), tr("Substract ( AND NOT )")});

  auto* side = new QVBoxLayout;
  side->addWidget(allRenderings_);
  side->addWidget(search_);
  side->addWidget(cview_);
  side->addWidget(range_);
  side->addWidget(allBooks_);
  side->addWidget(combine_);
  side->addStretch(1);
  auto* top = new QHBoxLayout(this);
  top->addWidget(tabs_, 1);
  top->addLayout(side);
  connect(search_, &QPushButton::clicked, this, &MatchDialog::searchRequested);
  connect(cview_, &QPushButton::clicked, this, &MatchDialog::concordanceRequested);
  connect(range_, &RangePanel::staticTextMouseDown, this, &MatchDialog::rangeTextClicked);
  clearMatches();
  resize(760, 380);
}

bool MatchDialog::allBooks() const { return allBooks_->isChecked(); }
bool MatchDialog::allRenderings() const { return allRenderings_->isChecked(); }
void MatchDialog::setAllRenderings(bool on) { allRenderings_->setChecked(on); }
SearchCombine MatchDialog::combineMode() const { return SearchCombine(combine_->currentIndex()); }

void MatchDialog::setInterlinearQuery(bool interlinear) {
  allRenderings_->setEnabled(interlinear);
  // The concordant view counts the words of the interlinear text's lines.
  cview_->setEnabled(interlinear);
}

void MatchDialog::clearMatches() {
  while (tabs_->count() > 0) tabs_->removeTab(0);
  // Each grid is hidden, emptied and given zero rows and columns, and its row map is cleared.
  // Removing the tabs above does not delete these grids; they are reused by the next fill.
  for (int c = 0; c < kMaxQueryColumns; ++c) {
    grids_[std::size_t(c)]->hide();
    grids_[std::size_t(c)]->clear();
    grids_[std::size_t(c)]->setRowCount(0);
    grids_[std::size_t(c)]->setColumnCount(0);
    gridRows_[std::size_t(c)].clear();
  }
}

// Sums the item counts of all shown columns first, so that progress is reported against the whole.
// The columns shown are those the query uses, capped by the number of lists the engine made. A
// missing list ends the loop instead of skipping it, which keeps tab and column indices equal. For
// example, with lists of 300 and 500 items, rows is 800 and the second grid reports from 300 on.
void MatchDialog::showMatches() {
  clearMatches();
  const int columns = std::min<int>(query_.columnCount, engine_.matchLists.listCount);
  std::int64_t rows = 0;
  for (int c = 0; c < columns; ++c)
    if (const SearchList* list = engine_.matchLists.list(c)) rows += list->itemCount;
  std::int64_t filled = 0;
  for (int c = 0; c < columns; ++c) {
    if (!engine_.matchLists.list(c)) break;
    fillGrid(c, filled, rows);
    filled += engine_.matchLists.list(c)->itemCount;
    tabs_->addTab(grids_[std::size_t(c)], tabCaption(c));
  }
  // showCounts is called directly because setting index 0 when it is already current emits no
  // change.
  if (tabs_->count() > 0) {
    tabs_->setCurrentIndex(0);
    showCounts(0);
  }
}

// The grid of one column: the key word, the rendering in each constrained row, the counts. Ten
// broad columns take seconds: the rows are reported as `before` + the rows so far of `rows` in all.
void MatchDialog::fillGrid(int column, std::int64_t before, std::int64_t rows) {
  QTableWidget* g = grids_[std::size_t(column)];
  const SearchList& list = *engine_.matchLists.list(column);
  // Maps each grid column to the sublinear row it shows. Row 0, the main text, always comes first,
  // followed by each row the query uses below kMaxQueryRows.
  std::vector<int>& lines = gridRows_[std::size_t(column)];
  lines.clear();
  QStringList header;
  if (query_.interlinear) {
    const SublinearTable& table = db_.appliedTable();
    // A column is captioned with the row's file name up to its first dot.
    header << table.slot(0).fileName.section(QLatin1Char('.'), 0, 0);
    lines.push_back(0);
    for (int r = 1; r < table.slotCount && r < kMaxQueryRows; ++r)
      if (query_.rowsUsed[std::size_t(r)]) {
        header << table.slot(r).fileName.section(QLatin1Char('.'), 0, 0);
        lines.push_back(r);
      }
    header << tr("Count Txt/Sub");
  } else {
    header << (translations_ ? translations_->reader(query_.translationSlot).name() : QString())
           << tr("Count");
  }
  g->setColumnCount(int(header.size()));
  g->setHorizontalHeaderLabels(header);
  // Items are numbered from 1 while grid rows start at 0, so item i goes to row i-1.
  g->setRowCount(list.itemCount);
  // One font per line: a list may hold 32000 items.
  std::vector<QFont> fonts;
  if (query_.interlinear)
    for (const int r : lines) fonts.push_back(slotFont(db_.appliedTable().slot(r)));
  for (int i = 1; i <= list.itemCount; ++i) {
    // Every 256 items, progress is reported as the items of earlier columns plus this column's
    // items so far.
    if (i % 256 == 0) engine_.reportProgress(before + i, rows);
    const SearchItem& item = list.item(i);
    if (query_.interlinear) {
      const SublinearTable& table = db_.appliedTable();
      for (std::size_t k = 0; k < lines.size(); ++k) {
        const int r = lines[k];
        // The main text row always takes rendering 0; any other row takes the rendering the item's
        // sel entry names for it.
        const std::string text8 =
            r == 0 ? db_.rendering(0, item.key, 0) : db_.rendering(r, item.key, item.sel[std::size_t(r)]);
        auto* cell = new QTableWidgetItem(sublinearText(table.slot(r), text8));
        cell->setFont(fonts[k]);
        g->setItem(i - 1, int(k), cell);
      }
    } else {
      g->setItem(i - 1, 0,
                 new QTableWidgetItem(
                     QString::fromLatin1(translations_->reader(query_.translationSlot).getWord(item.key))));
    }
    // The count cell is left empty here; showCounts writes its text later.
    auto* count = new QTableWidgetItem;
    count->setForeground(kCountBlue);
    count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->setItem(i - 1, int(header.size()) - 1, count);
  }
  // Every row starts selected, so by default every matched item goes into the verse stage.
  g->selectAll();
  g->resizeColumnsToContents();
}

// Returns early for a missing or empty list and for a grid that has no columns yet. counters[0] is
// shown, and an item whose counters[0] is zero keeps an empty cell. For an interlinear query with
// any row constraint, a smaller counters[1] follows after a slash. For example, 12 and 7 show as "
// 12 /   7".
void MatchDialog::showCounts(int column) {
  const SearchList* list = engine_.matchLists.list(column);
  QTableWidget* g = grids_[std::size_t(column)];
  if (!list || list->itemCount == 0 || g->columnCount() == 0) return;
  engine_.query = &query_;
  storeRange();
  engine_.setRange();
  engine_.countOccurrences(column);
  bool constrained = false;
  // The column counts as constrained when any of its row constraint bytes is non-zero.
  for (std::uint8_t c : list->rowConstraints) constrained = constrained || c != 0;
  const int countColumn = g->columnCount() - 1;
  for (int i = 1; i <= list->itemCount; ++i) {
    const auto& counters = list->counters[std::size_t(i)];
    QString text;
    if (counters[0] > 0) {
      text = QString::asprintf("%6d", int(counters[0]));
      if (query_.interlinear && constrained && counters[1] < counters[0])
        text += QString::asprintf(" /%4d", int(counters[1]));
    }
    if (QTableWidgetItem* cell = g->item(i - 1, countColumn)) cell->setText(text);
  }
}

// The caption is "[items] pattern", where pattern is the column's cell in its key row. Translation
// queries add "[selected/items]"; for example, 40 items with 35 selected for "love" give "[40]
// love [35/40]".
QString MatchDialog::tabCaption(int column) const {
  const SearchList* list = engine_.matchLists.list(column);
  const int items = list ? list->itemCount : 0;
  const SearchWord& key = query_.cells[std::size_t(column)][query_.keyRows[std::size_t(column)]];
  const QString pattern =
      query_.interlinear
          ? sublinearText(db_.appliedTable().slot(query_.keyRows[std::size_t(column)]), key.text)
          : QString::fromLatin1(key.text);
  QString caption = QStringLiteral("[%1] %2").arg(items).arg(pattern);
  if (!query_.interlinear) {
    const int selected = int(grids_[std::size_t(column)]->selectionModel()->selectedRows().size());
    caption += QStringLiteral(" [%1/%2]").arg(selected).arg(items);
  }
  return caption;
}

QString MatchDialog::columnText(int column) const {
  // Columns outside the query's range give empty text; a translation query has only cell 0.
  if (column < 0 || column >= kMaxQueryColumns) return {};
  const auto& cells = query_.cells[std::size_t(column)];
  if (!query_.interlinear) return QString::fromLatin1(cells[0].text);
  const SublinearTable& table = db_.appliedTable();
  QStringList patterns;
  for (int r = 0; r < table.slotCount && r < kMaxQueryRows; ++r)
    if (!cells[std::size_t(r)].text.empty())
      patterns << table.slot(r).fileName.section(u'.', 0, 0) + u'=' +
                      sublinearText(table.slot(r), cells[std::size_t(r)].text);
  return patterns.join(QStringLiteral("; "));
}

// Only columns that currently have tabs are reported. Each vector is indexed from 1 like the
// items, so entry 0 stays false.
std::vector<std::vector<bool>> MatchDialog::selection() const {
  std::vector<std::vector<bool>> out;
  for (int c = 0; c < tabs_->count(); ++c) {
    const QTableWidget* g = grids_[std::size_t(c)];
    const QItemSelectionModel* model = g->selectionModel();
    std::vector<bool> rows(std::size_t(g->rowCount() + 1), false);
    // By the selection's ranges: asking row by row takes a third of a second for ten full grids.
    // A range of whole rows selects them; of a part of the row, each row is asked.
    for (const QItemSelectionRange& range : model->selection()) {
      // isRowSelected is true only when every column of the row is selected, so a row that is only
      // partly selected does not count.
      const bool wholeRows = range.left() == 0 && range.right() == g->columnCount() - 1;
      for (int row = range.top(); row <= range.bottom(); ++row)
        if (wholeRows || model->isRowSelected(row, range.parent())) rows[std::size_t(row + 1)] = true;
    }
    out.push_back(std::move(rows));
  }
  return out;
}

bool MatchDialog::rangeValid() const {
  // Positions are looked up in the text the query searches: slot 0 for interlinear queries,
  // otherwise the chosen translation's slot. A negative position means that text lacks the verse.
  const int slot = query_.interlinear ? 0 : query_.translationSlot;
  const VerseRef& start = range_->ref(RangePanel::Start);
  const VerseRef& end = range_->ref(RangePanel::Finish);
  return range_->rangeValid() && refs_.refToPosition(slot, start) >= 0 && refs_.refToPosition(slot, end) >= 0;
}

void MatchDialog::storeRange() {
  // When "All books" is checked, both ends are stored as empty references instead of the panel's
  // values.
  if (allBooks()) {
    query_.rangeFrom = VerseRef{};
    query_.rangeTo = VerseRef{};
    return;
  }
  query_.rangeFrom = range_->ref(RangePanel::Start);
  query_.rangeTo = range_->ref(RangePanel::Finish);
}

void MatchDialog::clearResults() {
  // With no run lists, the verse stage is run on nothing.
  engine_.runLists.listCount = 0;
  engine_.verseStage();
}

// Phrase searches see the text as the screen shows it: two shown variant readings or text
// comments break the phrase between columns.
bool MatchDialog::phraseWarningsAccepted() {
  // Only interlinear phrase searches that span at least two columns are checked.
  if (!query_.interlinear || query_.logicMode != SearchLogic::Phrase || tabs_->count() < 2) return true;
  const LineOptions& o = db_.appliedOptions();
  int shownVariants = 0;
  // Counts how many of the five variant flags from VariantBool1 on are set; two or more bring up
  // the first warning.
  for (int v = 0; v < 5; ++v) shownVariants += o.flag(LineOptions::VariantBool1 + v) ? 1 : 0;
  const QString aware = tr("At this configuration you have to be aware that you have no normal search text.");
  const QString asShown = tr("KOV searches the text as it appears on screen.");
  // Each warning is a single text whose lines are joined by carriage returns. Declining either
  // warning stops the search before the engine is changed.
  if (shownVariants >= 2 &&
      !UserPrompts::program().confirm(
          this, QStringList{tr("Warning: you are using both variants with phrase searching."), aware, asShown,
                            tr("With phrase searching this gives problems finding verses."),
                            tr("For normal use you have to choose only one of the two variants.")}
                    .join(QLatin1Char('\r'))))
    return false;
  if (o.flag(LineOptions::TxtCmsShow) &&
      !UserPrompts::program().confirm(
          this,
          QStringList{tr("Warning: (configuration-) Text comments is set on with phrase searching. "), aware,
                      asShown, tr("For normal use you have to set (configuration)- Text comments off")}
              .join(QLatin1Char('\r'))))
    return false;
  return true;
}

// Every shown column must have at least one selected row. If one does not, or if there are no
// columns, the results are cleared and still announced, so the views empty. Next come the phrase
// warnings, then selectItems, whose non-empty answer is shown to the user and stops the run.
// Otherwise the column count comes from the run lists that selectItems built, the range is stored
// and the verse stage runs.
bool MatchDialog::runVerseStage(SearchLogic logic, SearchOrigin origin) {
  query_.origin = origin;
  query_.logicMode = logic;
  engine_.query = &query_;
  const std::vector<std::vector<bool>> selected = selection();
  bool everyColumn = !selected.empty();
  for (const auto& rows : selected)
    everyColumn = everyColumn && std::find(rows.begin(), rows.end(), true) != rows.end();
  if (!everyColumn) {
    clearResults();
    emit resultsReady();
    return false;
  }
  if (!phraseWarningsAccepted()) return false;
  // Translation queries always use 1; interlinear queries follow the check box.
  query_.allRenderings = query_.interlinear ? (allRenderings() ? 1 : 0) : 1;
  query_.combination = combineMode();
  const QString limit = engine_.selectItems(selected);
  if (!limit.isEmpty()) {
    UserPrompts::program().inform(this, limit);
    return false;
  }
  query_.usedColumns = engine_.runLists.listCount;
  storeRange();
  engine_.verseStage(true);
  emit resultsReady();
  return true;
}

}  // namespace kov
