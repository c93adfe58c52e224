/*
 * Connects the concordant-view panel, the Strong's note window and the search windows. A
 * concordance comes from one of two sources: the engine's first match list together with its query
 * (collectFromQuery), or the search results' hit map (collectFromResults). collect rebuilds
 * concordance_ from whichever source source_ names, and showTable lays it out. Queries for a
 * single line, such as a Strong number or a cell's text, run on the shared search engine inside a
 * BorrowedEngine scope, which sets aside the engine's lists and query and puts them back when the
 * scope ends. Find and replace writes renderings back through RenderingEditor and then recollects.
 * Column choices and view options are saved to and restored from settings by line file name.
 */
#include "ui/study/StudyWindows.h"

#include <QMenu>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>

#include "core/Settings.h"
#include "core/Zoom.h"
#include "db/InterlinearText.h"
#include "db/ReferencePositions.h"
#include "db/RenderingEditor.h"
#include "db/RenderingRows.h"
#include "db/StrongNumber.h"
#include "db/SublinearBytes.h"
#include "db/SublinearText.h"
#include "display/TextRenderer.h"
#include "search/ProgramTexts.h"
#include "texts/NoteSources.h"
#include "ui/app/Commands.h"
#include "ui/app/ErrorBoundary.h"
#include "ui/app/MainWindow.h"
#include "ui/app/UserPrompts.h"
#include "ui/interlinear/InterlinearView.h"
#include "ui/layouts/StackPanel.h"
#include "ui/search/MatchDialog.h"
#include "ui/search/SearchWindows.h"
#include "ui/study/ConcordanceHover.h"
#include "ui/study/ConcordantView.h"
#include "ui/study/FindReplaceDialog.h"
#include "ui/study/StrongNoteWindow.h"
#include "ui/widgets/LineFont.h"

namespace kov {

// The view must exist before restoreViewSettings and the menu wiring. The hover helper is created
// only when parsing and rendering contexts are both present.
StudyWindows::StudyWindows(const Context& context, MainWindow& main, SearchWindows& search)
    : ctx_(context), main_(&main), search_(&search) {
  StackPanel* dock = main.panel(MainWindow::Panel::ConcordantView);
  view_ = new ConcordantView(dock);
  dock->setWidget(view_);
  restoreViewSettings();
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
  strongNotes_ = new StrongNoteWindow(ctx_.texts.interlinear(), &main);
  connect(strongNotes_, &StrongNoteWindow::concordanceRequested, this, &StudyWindows::collectForStrong);
  connect(strongNotes_, &StrongNoteWindow::helpRequested, &main, &MainWindow::openHelpTopic);
  connect(strongNotes_, &StrongNoteWindow::numberShown, this, &StudyWindows::chartStrong);
  connect(strongNotes_, &StrongNoteWindow::bookOccurrencesRequested, this, &StudyWindows::showStrongInBook);
  if (ctx_.parsing && ctx_.render)
    hover_ = std::make_unique<ConcordanceHover>(ctx_.texts.interlinear(), *ctx_.parsing, *ctx_.render,
                                                concordance_, *view_);
  wireWordMenu();
  wireTableMenus();
  showStepperStart();
  connect(view_, &ConcordantView::findReplaceRequested, this, [this] {
    FindReplaceDialog* d = findReplace();
    d->show();
    d->raise();
  });
  connect(view_, &ConcordantView::refreshFromResultsRequested, this, &StudyWindows::collectFromResults);
  connect(view_, &ConcordantView::refreshFromQueryRequested, this, [this] {
    if (search_ && search_->prepareQuery(false)) collectFromQuery();
  });
  // Another text has other lines.
  connect(&main, &MainWindow::presetApplied, this, [this] {
    // Columns are re-read by name for the new text's lines. source_ set to None makes collect do
    // nothing until a new query or result set is taken, so the table shows an empty concordance.
    columns_ = storedColumns();
    showStepperStart();
    source_ = Source::None;
    concordance_ = Concordance{};
    showTable();
  });
}

StudyWindows::~StudyWindows() = default;

ConcordantView* StudyWindows::view() const { return view_; }
StrongNoteWindow* StudyWindows::strongNotes() const { return strongNotes_; }

// F8 opens the Strong's note window of the word selected last.
void StudyWindows::wireWordMenu() {
  // The command toggles the window: visible means hide. Otherwise the window opens with the
  // selected word's Strong text, or with empty input when there is no interlinear view or the
  // selected word's stream position is zero or less.
  QAction& note = main_->command(Command::StrongNote);
  note.setEnabled(true);
  connect(&note, &QAction::triggered, this, [this] {
    if (strongNotes_ && strongNotes_->isVisible()) {
      strongNotes_->hide();
      return;
    }
    const SelectedWord* word =
        main_ && main_->interlinear() ? &main_->interlinear()->selectedWord() : nullptr;
    showStrongNotes(word && word->streamPos > 0 ? strongOf(word->streamPos) : QString());
  });
}

// Returns empty when the text has no Strong line or its slot lies outside the applied table.
QString StudyWindows::strongOf(std::int32_t position) const {
  InterlinearText& db = ctx_.texts.interlinear();
  const int slot = db.known().strong;
  if (slot <= 0 || slot >= db.appliedTable().slotCount) return {};
  return sublinearText(db.appliedTable().slot(slot), db.cellText(slot, position)).trimmed();
}

void StudyWindows::inform(const QString& text) { UserPrompts::program().inform(main_, text); }

// Returns empty for an item or column out of range. Byte 255 in any slot other than 0 means the
// item has no rendering in that line. Slot 0 gives the main word from list 0; other slots give the
// rendering that the byte selects.
QString StudyWindows::itemText(int item, int k) const {
  InterlinearText& db = ctx_.texts.interlinear();
  const std::vector<int>& lineSlots = concordance_.columnSlots();
  if (item < 0 || std::size_t(item) >= concordance_.items().size() || k < 0 ||
      std::size_t(k) >= lineSlots.size())
    return {};
  const Concordance::Item& it = concordance_.items()[std::size_t(item)];
  const int slot = lineSlots[std::size_t(k)];
  const std::uint8_t b = it.bytes[std::size_t(k)];
  if (slot >= db.appliedTable().slotCount || (slot > 0 && b == 255)) return {};
  return sublinearText(db.appliedTable().slot(slot),
                       slot == 0 ? db.entry(0, it.wordForm).text : db.rendering(slot, it.wordForm, b));
}

// The dialog is made once and reused. "Copy" puts the text of the current cell's first item into
// the replace field; column 0 is the count, so line k is column k+1.
FindReplaceDialog* StudyWindows::findReplace() {
  if (!findReplace_) {
    findReplace_ = new FindReplaceDialog(main_);
    connect(findReplace_, &FindReplaceDialog::operationRequested, this,
            [this](FindReplaceDialog::Operation op) { runFindReplace(int(op)); });
    connect(findReplace_, &FindReplaceDialog::copyRequested, this, [this] {
      const QModelIndex at = view_->grid()->currentIndex();
      const std::vector<int>& items = view_->model().itemsOf(at.row());
      if (at.column() >= 1 && !items.empty())
        findReplace_->setReplaceText(itemText(items.front(), at.column() - 1));
    });
  }
  return findReplace_;
}

// Works only on a column of a line other than the main text, and only on chosen rows. The preview
// operations write nothing. Every other operation builds one RowEdit per item of each row:
// MakeWhite and MakeGrey mark the rendering, and anything else writes the transformed text as line
// bytes. Even after an error the table is recollected, the interlinear view rebuilt and the count
// of changes shown.
bool StudyWindows::runFindReplace(int operation) {
  using Op = FindReplaceDialog::Operation;
  const Op op = Op(operation);
  FindReplaceDialog* d = findReplace();
  InterlinearText& db = ctx_.texts.interlinear();
  const std::vector<int>& lineSlots = concordance_.columnSlots();
  const int column = view_->currentColumn();
  if (column < 1 || std::size_t(column) > lineSlots.size() || lineSlots[std::size_t(column - 1)] == 0) {
    inform(tr("No column selected"));
    return false;
  }
  const int k = column - 1;
  const int slot = lineSlots[std::size_t(k)];
  const std::vector<int> rows = view_->chosenRows(column);
  if (rows.empty()) {
    inform(tr("No Cells selected"));
    return false;
  }
  if (op == Op::PreviewFind || op == Op::PreviewReplace) {
    QHash<QPair<int, int>, QString> preview;
    // A preview looks only at the first item of each row and is keyed by (row, column).
    for (int row : rows) {
      const QString text = itemText(view_->model().itemsOf(row).front(), k);
      bool changed = false;
      const QString shown = op == Op::PreviewFind ? text : d->transformed(text, op, &changed);
      if (op == Op::PreviewFind ? d->finds(text) : changed) preview.insert({row, column}, shown);
    }
    view_->setPreview(std::move(preview));
    return true;
  }
  RenderingEditor editor(db);
  const RowEdit::Mode mode = op == Op::MakeWhite  ? RowEdit::Mode::MarkWhite
                             : op == Op::MakeGrey ? RowEdit::Mode::MarkGrey
                                                  : RowEdit::Mode::Choose;
  d->progress()->setRange(0, int(rows.size()));
  int changed = 0;
  QString error;
  // The outer condition stops the rows once an error is set; each break ends only the inner item
  // loop.
  for (std::size_t r = 0; r < rows.size() && error.isEmpty(); ++r) {
    for (int item : view_->model().itemsOf(rows[r])) {
      const Concordance::Item& it = concordance_.items()[std::size_t(item)];
      RowEdit edit;
      edit.wordForm = it.wordForm;
      edit.columnSlots = lineSlots;
      // Only as many bytes as there are columns are copied into the edit.
      edit.columnBytes.assign(it.bytes.begin(), it.bytes.begin() + std::ptrdiff_t(lineSlots.size()));
      edit.targetSlot = slot;
      edit.mode = mode;
      if (mode == RowEdit::Mode::Choose) {
        bool differs = false;
        const QString text = d->transformed(itemText(item, k), op, &differs);
        // Items the transform leaves unchanged are skipped and not counted.
        if (!differs) continue;
        const std::optional<std::string> bytes = sublinearBytes(db.appliedTable().slot(slot), text);
        if (!bytes || text.isEmpty()) {
          error = text.isEmpty()
                      ? tr("An empty rendering is not written; use \"Make Gray\" for a word without one.")
                      : tr("\"%1\" has a character the line %2 cannot hold.")
                            .arg(text, db.appliedTable().slot(slot).fileName);
          break;
        }
        edit.text = *bytes;
      }
      const RowEditResult result = applyToRow(db, editor, edit);
      changed += result.changed;
      if (!result.error.isEmpty()) {
        error = result.error;
        break;
      }
    }
    d->progress()->setValue(int(r) + 1);
  }
  collect();
  if (main_ && main_->interlinear()) main_->interlinear()->refresh(InterlinearView::Refresh::Rebuild);
  if (main_)
    main_->statusBar()->showMessage(changed == 1 ? tr("1 occurrence changed")
                                                 : tr("%1 occurrences changed").arg(changed));
  if (!error.isEmpty()) {
    UserPrompts::program().error(main_, tr("The change was not saved: %1").arg(error));
    return false;
  }
  return true;
}

// The view's columns by line name with their widths (the count's first), and its options.
void StudyWindows::restoreViewSettings() {
  // sortColumn is kept as a line index (-1 for the count), while the view counts the count column
  // as 0: kept -1 becomes 0 and kept 0 becomes 1, and anything lower clamps to 0. Zoom is clamped
  // to the valid index range; colWMode 1 means shrink.
  const ConcViewOptions& kept = ctx_.settings.concView;
  columns_ = storedColumns();
  ConcordantView::Options o = view_->options();
  // Kept as the line's index: 0 the first line, -1 the count.
  o.sortColumn = std::max(0, kept.sortColumn + 1);
  o.autoBlank = kept.autoBlanking;
  o.allRenderings = kept.allRenderings;
  o.autoColumnWidth = kept.autoColWidth;
  o.shrinkColumnWidth = kept.colWMode == 1;
  o.zoom = std::clamp(int(kept.zoom), 0, kMaxZoomIndex);
  view_->setOptions(o);
  view_->setColumnWidths(std::vector<int>(kept.columnWidth.begin(), kept.columnWidth.end()));
  view_->setColors({toQColor(ctx_.settings.color(ColorRole::ConcordantHeader)),
                    toQColor(ctx_.settings.color(ColorRole::ConcordantTableHeader)),
                    toQColor(ctx_.settings.color(ColorRole::ConcordantTable))});
}

// Name 0 belongs to the count column and is skipped, and the list ends at the first empty name.
// Each name takes the first slot whose file name matches it in any case; names the text lacks are
// dropped, and if none match the defaults are used.
std::vector<int> StudyWindows::storedColumns() const {
  const SublinearTable& lines = ctx_.texts.interlinear().appliedTable();
  std::vector<int> out;
  const auto& names = ctx_.settings.concView.columnList;
  for (std::size_t n = 1; n < names.size() && !names[n].isEmpty(); ++n)
    for (int slot = 0; slot < lines.slotCount; ++slot)
      if (lines.slot(slot).fileName.compare(names[n], Qt::CaseInsensitive) == 0) {
        out.push_back(slot);
        break;
      }
  // Lines of another text, or none kept: the usual columns.
  return out.empty() ? defaultColumns() : out;
}

// The column names are cleared first, then column i's file name goes to entry i+1. A slot outside
// the table leaves its entry empty, which ends the list when it is read back. The window place is
// kept only once the note window has been placed, so a window never opened leaves the stored place
// alone.
void StudyWindows::storeSettings() {
  if (view_) {
    ConcViewOptions& kept = ctx_.settings.concView;
    const SublinearTable& lines = ctx_.texts.interlinear().appliedTable();
    kept.columnList.fill(QString());
    for (std::size_t i = 0; i < columns_.size() && i + 1 < kept.columnList.size(); ++i)
      if (columns_[i] >= 0 && columns_[i] < lines.slotCount)
        kept.columnList[i + 1] = lines.slot(columns_[i]).fileName;
    const std::vector<int> widths = view_->columnWidths();
    for (std::size_t i = 0; i < widths.size() && i < kept.columnWidth.size(); ++i)
      kept.columnWidth[i] = widths[i];
    const ConcordantView::Options& o = view_->options();
    kept.sortColumn = o.sortColumn - 1;
    kept.autoBlanking = o.autoBlank;
    kept.allRenderings = o.allRenderings;
    kept.autoColWidth = o.autoColumnWidth;
    kept.colWMode = o.shrinkColumnWidth ? 1 : 0;
    kept.zoom = o.zoom;
  }
  if (!strongNotes_ || !placed_) return;
  const QRect g = strongNotes_->geometry();
  ctx_.settings.window(WindowSlot::StrongNote) = {g.left(), g.top(), g.width(), g.height()};
}

// Empty names are dropped from the configured collections; if none are left, the program folder is
// scanned. Only the first show takes the stored place, and only when its width and height are
// positive; after that placed_ stays set, so later shows keep wherever the user moved the window.
void StudyWindows::showStrongNotes(const QString& text) {
  if (!strongNotes_) return;
  QStringList sources = ctx_.settings.strongNotes;
  sources.removeAll(QString());
  if (sources.isEmpty()) sources = scanStrongNoteSources(ctx_.texts.prgDir());
  strongNotes_->setSources(ctx_.texts.prgDir(), sources);
  strongNotes_->showFor(text);
  if (!strongNotes_->isVisible() && !placed_) {
    // Where the user left it last time; the settings give a place beside the passage at first.
    const WindowRect& r = ctx_.settings.window(WindowSlot::StrongNote);
    if (r.width > 0 && r.height > 0) strongNotes_->setGeometry(r.left, r.top, r.width, r.height);
    placed_ = true;
  }
  strongNotes_->show();
  strongNotes_->raise();
}

namespace {

// The engine's match lists and query as the query window left them, back when this goes: the
// word-study windows run their own word-list stages, and the match dialog's items must stay the
// ones it shows.
class BorrowedEngine {
 public:
  // The engine's match lists are moved into the object and replaced by fresh ones with list 0
  // ensured. The query pointer and match count are copied. The destructor moves the lists back and
  // restores both, which also undoes runLineQuery pointing the engine at strongQuery_.
  explicit BorrowedEngine(SearchEngine& engine)
      : engine_(engine),
        lists_(std::move(engine.matchLists)),
        query_(engine.query),
        count_(engine.matchCount) {
    engine.matchLists = WordListResults{};
    engine.matchLists.ensure(0, true);
  }
  ~BorrowedEngine() {
    engine_.matchLists = std::move(lists_);
    engine_.query = query_;
    engine_.matchCount = count_;
  }
  BorrowedEngine(const BorrowedEngine&) = delete;
  BorrowedEngine& operator=(const BorrowedEngine&) = delete;

 private:
  SearchEngine& engine_;
  WordListResults lists_;
  SearchQuery* query_;
  std::int32_t count_;
};

}  // namespace

// Builds a one-row query whose only text is in the given slot, makes it case-insensitive and runs
// just the word-list stage. The engine keeps a pointer to the member strongQuery_. Out-of-range
// slots, empty text and a failed run give null.
const SearchList* StudyWindows::runLineQuery(int slot, const QString& text) {
  InterlinearText& db = ctx_.texts.interlinear();
  if (slot < 0 || slot >= db.appliedTable().slotCount || text.isEmpty()) return nullptr;
  std::vector<std::vector<QString>> typed(1, std::vector<QString>(std::size_t(db.appliedTable().slotCount)));
  typed[0][std::size_t(slot)] = text;
  const bool ran = guarded([&] {
    buildInterlinearQuery(strongQuery_, typed, querySetupOf(db.appliedTable()), false);
    strongQuery_.caseSens = 0;
    ctx_.engine.query = &strongQuery_;
    ctx_.engine.wordListStage();
  });
  return ran ? ctx_.engine.matchLists.list(0) : nullptr;
}

// A Strong slot of zero or less means there is no line to search.
const SearchList* StudyWindows::runStrongQuery(const QString& number) {
  const int slot = ctx_.texts.interlinear().known().strong;
  return slot > 0 ? runLineQuery(slot, number) : nullptr;
}

// The inner scope ends before showResultsOf, so the results window gets the engine back as it was.
// resultsQuery_ is copied from strongQuery_ while still borrowed and is then given the verse
// range.
void StudyWindows::searchLine(int slot, const QString& text, const VerseRef& from, const VerseRef& to) {
  if (!search_) return;
  {
    const BorrowedEngine borrowed(ctx_.engine);
    if (!runLineQuery(slot, text)) return;
    resultsQuery_ = strongQuery_;
    if (!guarded([&] { ctx_.engine.selectAll(); })) return;
  }
  resultsQuery_.rangeFrom = from;
  resultsQuery_.rangeTo = to;
  search_->showResultsOf(resultsQuery_);
}

// collectFromQuery copies the list and the query while the engine is still borrowed, so the
// concordance keeps its own copies once the engine is restored. The stepper's number is set
// afterwards.
void StudyWindows::collectForStrong(const QString& number) {
  {
    const BorrowedEngine borrowed(ctx_.engine);
    if (!runStrongQuery(number)) return;
    collectFromQuery();
  }
  view_->setStrongNumber(number);
}

void StudyWindows::collectForLine(int slot, const QString& text) {
  const BorrowedEngine borrowed(ctx_.engine);
  if (runLineQuery(slot, text)) collectFromQuery();
}

// The cell's line and text; slot -1 for a cell outside the lines.
std::pair<int, QString> StudyWindows::cellOf(int row, int column) const {
  const std::vector<int>& lineSlots = concordance_.columnSlots();
  const std::vector<int>& items = view_->model().itemsOf(row);
  if (column < 1 || std::size_t(column) > lineSlots.size() || items.empty()) return {-1, QString()};
  return {lineSlots[std::size_t(column - 1)], itemText(items.front(), column - 1)};
}

void StudyWindows::wireTableMenus() {
  connect(view_, &ConcordantView::strongRequested, this, &StudyWindows::collectForStrong);
  // Asking again for the number already shown in a visible note window closes that window.
  connect(view_, &ConcordantView::strongNoteRequested, this, [this](const QString& number) {
    if (strongNotes_ && strongNotes_->isVisible() && strongNotes_->input() == number)
      strongNotes_->hide();
    else
      showStrongNotes(number);
  });
  connect(view_, &ConcordantView::cellSearchRequested, this, [this](int row, int column) {
    const auto [slot, text] = cellOf(row, column);
    if (slot >= 0) searchLine(slot, text, VerseRef{}, VerseRef{});
  });
  connect(view_, &ConcordantView::cellConcordanceRequested, this, [this](int row, int column) {
    const auto [slot, text] = cellOf(row, column);
    if (slot >= 0) collectForLine(slot, text);
  });
  // When the table has the Strong line as a column, that column (its index + 1, past the count) is
  // read in the clicked row; otherwise the clicked cell's text is used.
  connect(view_, &ConcordantView::cellStrongNoteRequested, this, [this](int row, int column) {
    // The row's Strong number when the table shows one, else the cell's own text.
    const std::vector<int>& lineSlots = concordance_.columnSlots();
    const auto strong =
        std::find(lineSlots.begin(), lineSlots.end(), ctx_.texts.interlinear().known().strong);
    const int at = strong != lineSlots.end() && *strong > 0 ? int(strong - lineSlots.begin()) + 1 : column;
    showStrongNotes(cellOf(row, at).second);
  });
  connect(view_, &ConcordantView::headerMenuRequested, this, &StudyWindows::showHeaderMenu);
}

// The lines a column may show, "<-- Remove" and "--> Insert" (a column before this one).
void StudyWindows::showHeaderMenu(int section, const QPoint& at) {
  if (!main_) return;
  const SublinearTable& table = ctx_.texts.interlinear().appliedTable();
  const int k = section - 1;  // the column of the lines
  QMenu menu(main_);
  if (k >= 0 && std::size_t(k) < columns_.size())
    connect(menu.addAction(tr("<-- Remove")), &QAction::triggered, this, [this, k] {
      std::vector<int> c = columns_;
      c.erase(c.begin() + k);
      setColumns(std::move(c));
    });
  if (columns_.size() < std::size_t(Concordance::kMaxColumns))
    connect(menu.addAction(tr("--> Insert")), &QAction::triggered, this, [this, k] {
      std::vector<int> c = columns_;
      const std::size_t at = std::size_t(std::clamp(k, 0, int(c.size())));
      c.insert(c.begin() + std::ptrdiff_t(at), c.empty() ? 0 : c[std::min(at, c.size() - 1)]);
      setColumns(std::move(c));
    });
  menu.addSeparator();
  for (int slot = 0; slot < table.slotCount; ++slot) {
    // The label is the file name up to its first dot; the object name holds the slot as two
    // digits.
    QAction* a = menu.addAction(table.slot(slot).fileName.section(QLatin1Char('.'), 0, 0));
    a->setObjectName(QStringLiteral("pmSL%1").arg(slot, 2, 10, QLatin1Char('0')));
    connect(a, &QAction::triggered, this, [this, k, slot] {
      std::vector<int> c = columns_;
      if (k >= 0 && std::size_t(k) < c.size())
        c[std::size_t(k)] = slot;
      else if (c.size() < std::size_t(Concordance::kMaxColumns))
        c.push_back(slot);
      setColumns(std::move(c));
    });
  }
  menu.exec(at);
}

// Runs the number's query in a borrowed scope and collects a separate concordance with the default
// setup, so concordance_ is not touched. Names and abbreviations start with an empty entry, so
// book b sits at index b, matching the counts passed along.
void StudyWindows::chartStrong(const QString& number) {
  if (!strongNotes_) return;
  const BorrowedEngine borrowed(ctx_.engine);
  const SearchList* list = runStrongQuery(number);
  if (!list) return;
  InterlinearText& db = ctx_.texts.interlinear();
  Concordance where;
  if (!guarded([&] { where.collect(db, *list, Concordance::Setup{}); })) return;
  const ReferencePositions& calc = db.calc();
  QStringList names{QString()}, abbreviations{QString()};
  for (int b = 1; b <= calc.bookCount(); ++b) {
    names << QString::fromStdString(calc.book(b).bookName);
    abbreviations << QString::fromStdString(calc.book(b).bookAbbrev);
  }
  strongNotes_->setBookCounts(countByBook(db, where.positions()), names, abbreviations);
}

// The range runs from chapter 1 verse 1 to the last chapter's last verse. That verse is the one at
// the position just before the start of the chapter record after the book's last chapter, and it
// is never taken as less than 1.
void StudyWindows::showStrongInBook(const QString& number, int book) {
  InterlinearText& db = ctx_.texts.interlinear();
  const ReferencePositions& calc = db.calc();
  if (book < 1 || book > calc.bookCount()) return;
  const BookRecord& record = calc.book(book);
  const int last = calc.chapterIndexOf(book, record.chapters);
  if (last < 0) return;
  // The book's last verse: the one before the next chapter's start.
  const VerseAt end = db.verseAt(calc.chapterRecord(last + 1).position - 1);
  VerseRef from;
  from.bookCode = record.bookCode;
  from.chapter = 1;
  from.verse = 1;
  VerseRef to = from;
  to.chapter = record.chapters;
  to.verse = std::int16_t(std::max(end.verse, 1));
  searchLine(db.known().strong, number, from, to);
}

// The order is Strong, parsing, main text, then connected2 or else connected. -1 stands for the
// main text because slot 0 elsewhere means the line is absent, and absent lines are skipped:
// Strong 3, parsing 0, connected 4 gives {3, 0, 4}.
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

// The stepper starts at H1 when the main line is right-to-left and at G1 otherwise. The scan limit
// is the highest number that nextStrongNumber finds across every entry of the Strong list; it
// stays 0 when the text has no Strong line.
void StudyWindows::showStepperStart() {
  InterlinearText& db = ctx_.texts.interlinear();
  const SublinearTable& table = db.appliedTable();
  view_->setStrongNumber(table.slotCount > 0 && table.slot(0).rtl ? QStringLiteral("H1")
                                                                  : QStringLiteral("G1"));
  // "Scan" ends at the highest number the Strong line holds.
  int highest = 0;
  const int slot = db.known().strong;
  if (slot > 0)
    for (const WordListEntry& e : db.list(slot).entries) {
      int cursor = 1;
      char letter = 0;
      for (int n; (n = nextStrongNumber(e.text, cursor, letter)) >= 0;) highest = std::max(highest, n);
    }
  view_->stopScan();
  view_->setScanLimit(highest);
}

// Every change of columns recollects from the current source.
void StudyWindows::setColumns(std::vector<int> lineSlots) {
  columns_ = std::move(lineSlots);
  collect();
}

// Only an interlinear query with a first match list is taken. The list and the query are copied so
// that later engine runs do not change this concordance.
void StudyWindows::collectFromQuery() {
  const SearchList* list = ctx_.engine.matchLists.list(0);
  if (!list || !ctx_.engine.query || !ctx_.engine.query->interlinear) return;
  queryList_ = *list;
  queryRange_ = *ctx_.engine.query;
  source_ = Source::Query;
  collect();
}

void StudyWindows::collectFromResults() {
  ctx_.engine.copyHitMap(results_);
  source_ = Source::Results;
  collect();
}

// The stored query's range is computed by pointing the engine at queryRange_ for setRange and then
// restoring the running query. This applies only to query sources with the search-range option
// set. The table and panel are shown even when collecting fails.
void StudyWindows::collect() {
  if (source_ == Source::None || !view_) return;
  InterlinearText& db = ctx_.texts.interlinear();
  const ConcordantView::Options& o = view_->options();
  Concordance::Setup setup;
  setup.columnSlots = columns_;
  setup.allRenderings = o.allRenderings;
  setup.onlyNonEdited = o.onlyNonEdited;
  if (o.useSearchRange && source_ == Source::Query) {
    SearchQuery* running = ctx_.engine.query;
    ctx_.engine.query = &queryRange_;
    ctx_.engine.setRange();
    ctx_.engine.query = running;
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

// One look is made per in-range column slot; 96 dpi is used when the view has no screen. The check
// count comes from a second, unblanked table: check123 compares columns 2 and 3, otherwise columns
// 1 and 2 are compared, and -1 means no check is on.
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
  const double zoom = zoomOfIndex(view_->options().zoom);
  for (int slot : concordance_.columnSlots())
    if (slot >= 0 && slot < lines.slotCount)
      looks.push_back({lineFont(lines.slot(slot), zoom, dpi), lines.slot(slot).rtl});
  view_->setTable(std::move(table), std::move(looks));
  // The checks compare the texts as collected, not as blanked for reading.
  const ConcordantView::Options& o = view_->options();
  int differing = -1;
  if (o.check12 || o.check123) {
    layout.autoBlank = false;
    ConcordanceTable full;
    if (guarded([&] { full = concordanceTable(db, concordance_, layout); }))
      differing = o.check123 ? rowsDiffering(full, 2, 3) : rowsDiffering(full, 1, 2);
  }
  view_->setCheckCount(differing);
}

void StudyWindows::showPanel() {
  if (!main_) return;
  StackPanel* dock = main_->panel(MainWindow::Panel::ConcordantView);
  dock->show();
  dock->raise();
}

// Builds a minimal one-column interlinear query with no word order and fills the engine's run
// lists from the chosen items before handing it to the search window.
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
