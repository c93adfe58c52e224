/*
 * Turns clicks on words in the interlinear view into actions. Two checkable menu groups, one for
 * the original line and one for sublinear lines, each pick the current action, and the choice is
 * kept in the settings' gndMode and intMode. A click on a word runs the current action for its
 * line kind. Strong notes run at once. Search, Search + and concordant view open a LineChooser
 * over the word so a line can be chosen. Edit emits editRequested, or with Shift marks a range of
 * cells. The pinned all-cell view follows the selected word and opens a SubListPopup from a
 * counter. Every choice meets in runCellAction, which turns slot, word code and entry into text
 * and sends it to the study windows or the search dialog.
 */
#include "ui/interlinear/WordActions.h"

#include <QAbstractButton>
#include <QActionGroup>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolTip>

#include "core/Settings.h"
#include "db/InterlinearText.h"
#include "db/RenderingEditor.h"
#include "db/SublinearText.h"
#include "search/ProgramTexts.h"
#include "ui/app/ErrorBoundary.h"
#include "ui/app/MainWindow.h"
#include "ui/app/UserPrompts.h"
#include "ui/interlinear/InterlinearView.h"
#include "ui/interlinear/LineChooser.h"
#include "ui/interlinear/SubListPopup.h"
#include "ui/search/SearchDialog.h"
#include "ui/search/SearchWindows.h"
#include "ui/study/StudyWindows.h"
#include "ui/widgets/AssistantPanel.h"
#include "ui/widgets/LineFont.h"

namespace kov {

namespace {

using Kind = WordActions::LineKind;
using Code = WordActions::Code;

// Cursor and help numbers are those of the Assistant's action texts and the cursor table.
const std::array<WordActions::Item, 8> kItems = {{
    {Command::WordStrongNotes, Kind::Original, 1, Code::StrongNotes, 2, 10},
    {Command::WordSearch, Kind::Original, 2, Code::Search, 6, 11},
    {Command::WordList, Kind::Original, 3, Code::WordList, 4, 13},
    {Command::WordSearchPlus, Kind::Original, 6, Code::SearchPlus, 7, 12},
    {Command::WordConcordantView, Kind::Original, 7, Code::ConcordantView, 1, 14},
    {Command::SublinearEdit, Kind::Sublinear, 1, Code::Edit, 5, 16},
    {Command::SublinearSearch, Kind::Sublinear, 2, Code::Search, 6, 15},
    {Command::SublinearSearchPlus, Kind::Sublinear, 4, Code::SearchPlus, 7, 12},
}};

// The interlinear window's rows with what a left and a right click do over a word line first.
AssistantPanel::Rows wordLineRows(AssistantPanel::Rows base, int help, bool original) {
  // Rows 0 and 1 are fixed; the base rows that are not empty follow in order, and any that do not
  // fit are dropped.
  AssistantPanel::Rows rows{};
  rows[0] = {1, help};                // L Click
  rows[1] = {4, original ? 19 : 20};  // R Click: the word menu of the line kind
  std::size_t i = 2;
  for (const AssistantPanel::Row& r : base)
    if (r != AssistantPanel::Row{} && i < rows.size()) rows[i++] = r;
  return rows;
}

}  // namespace

// The same eight items back the menus, the cursors and the assistant texts.
const std::array<WordActions::Item, 8>& WordActions::items() { return kItems; }

// Returns the item of this kind whose mode matches, or else the item of this kind with mode 1.
// Example: Sublinear with mode 3 finds no match and gives SublinearEdit.
const WordActions::Item& WordActions::itemForMode(LineKind kind, int mode) {
  const Item* fallback = nullptr;
  for (const Item& i : kItems) {
    if (i.kind != kind) continue;
    if (i.mode == mode) return i;
    if (!fallback && i.mode == 1) fallback = &i;
  }
  return *fallback;
}

// original_ and sublinear_ are set in the initializer list, before wireMenus checks the menu entry
// that matches each.
WordActions::WordActions(const Context& context, MainWindow& main, SearchWindows& search, StudyWindows& study)
    : ctx_(context),
      main_(&main),
      search_(&search),
      study_(&study),
      original_(&itemForMode(LineKind::Original, context.settings.gndMode)),
      sublinear_(&itemForMode(LineKind::Sublinear, context.settings.intMode)) {
  wireMenus();
  // Another text has other words and lines: a chooser left open would act on a stale word.
  connect(&main, &MainWindow::presetApplied, this, [this] {
    if (chooser_) chooser_->hide();
    // The pinned view is emptied rather than hidden, so it stays open for the next word.
    if (allCells_) allCells_->setLines({});
  });
  QAction& allCells = main.command(Command::AllCellView);
  allCells.setEnabled(true);
  allCells.setToolTip(QString());
  allCells.setStatusTip(QString());
  connect(&allCells, &QAction::toggled, this, &WordActions::showAllCells);
  if (InterlinearView* v = main.interlinear()) {
    // Qt calls these slots in the order they were connected, so the all-cell view already shows
    // the clicked word when the action runs.
    connect(v, &InterlinearView::wordChosen, this, &WordActions::followAllCells);
    connect(v, &InterlinearView::wordChosen, this, &WordActions::runWordAction);
    // Over a word or sublinear line, the L Click and R Click rows with the current action's help
    // go first; anywhere else, the base rows stand alone.
    main.assistant()->watch(v, [this, v] {
      const AssistantPanel::Rows base = interlinearAssistantRows(v->shared().overColumn);
      const InterlinearView::Popup over = v->popupKind();
      if (over != InterlinearView::Popup::Word && over != InterlinearView::Popup::Sublinear) return base;
      const bool original = over == InterlinearView::Popup::Word;
      return wordLineRows(base, action(original ? LineKind::Original : LineKind::Sublinear).help, original);
    });
  }
  // The view gets its first cursors from the modes read out of the settings.
  showCursorsAndRows();
}

const WordActions::Item& WordActions::action(LineKind kind) const {
  return kind == LineKind::Original ? *original_ : *sublinear_;
}

LineChooser* WordActions::chooser() const { return chooser_; }
LineChooser* WordActions::allCells() const { return allCells_; }
SubListPopup* WordActions::subList() const { return subList_; }

void WordActions::wireMenus() {
  // Action groups are exclusive by default, so one item of each line kind is checked; index 0 is
  // the original line, index 1 the sublinear lines.
  QActionGroup* groups[2] = {new QActionGroup(this), new QActionGroup(this)};
  for (const Item& item : kItems) {
    QAction& a = main_->command(item.command);
    a.setEnabled(true);
    a.setToolTip(QString());
    a.setStatusTip(QString());
    a.setCheckable(true);
    a.setChecked(&item == &action(item.kind));
    groups[item.kind == LineKind::Original ? 0 : 1]->addAction(&a);
    // A menu item first makes its command current, then runs it at once, on the chooser's line or
    // on the selected word.
    connect(&a, &QAction::triggered, this, [this, command = item.command] {
      choose(command);
      // After choose, the command is one of the two current actions; comparing with the original's
      // command tells which one.
      const Item& chosen = action(LineKind::Original).command == command ? action(LineKind::Original)
                                                                         : action(LineKind::Sublinear);
      // With the chooser open, the menu acts on the line chosen there.
      if (chooser_ && chooser_->isVisible() && chosen.code != Code::StrongNotes &&
          chosen.code != Code::WordList && chosen.code != Code::Edit) {
        if (const LineChooser::Line* line = chooser_->current()) {
          // Copied before hide so the line's slot and entry are read from a stable value.
          const LineChooser::Line l = *line;
          chooser_->hide();
          // chooserWord_ is the word code that openChooser stored.
          runCellAction(l.slot, chooserWord_, l.entry, chosen.code);
        }
        // Returns even when no row is current, so the menu then only changes the mode.
        return;
      }
      if (main_ && main_->interlinear()) {
        const SelectedWord& word = main_->interlinear()->selectedWord();
        // The menu belongs to one kind of line: act as if that kind had been clicked.
        if ((chosen.kind == LineKind::Original) != (word.line == 0)) return;
        runWordAction(word);
      }
    });
  }
}

// Makes the command the current action of its kind, saves its mode in the settings, checks its
// menu entry and updates the cursors. A command not among the items changes nothing.
void WordActions::choose(Command command) {
  for (const Item& item : kItems) {
    if (item.command != command) continue;
    if (item.kind == LineKind::Original) {
      original_ = &item;
      ctx_.settings.gndMode = item.mode;
    } else {
      sublinear_ = &item;
      ctx_.settings.intMode = item.mode;
    }
    main_->command(command).setChecked(true);
    showCursorsAndRows();
    return;
  }
}

QCursor WordActions::cursor(LineKind kind) const { return actionCursor(action(kind).cursor); }

// Gives the view both current cursors; the assistant rows are built on demand by the watcher set
// up in the constructor.
void WordActions::showCursorsAndRows() {
  if (main_ && main_->interlinear())
    main_->interlinear()->setWordCursors(cursor(LineKind::Original), cursor(LineKind::Sublinear));
}

void WordActions::runWordAction(const SelectedWord& word) {
  if (word.streamPos <= 0 || word.line < 0) return;
  const Item& item = action(word.line == 0 ? LineKind::Original : LineKind::Sublinear);
  InterlinearText& db = ctx_.texts.interlinear();
  switch (item.code) {
    case Code::StrongNotes: {
      // A strong value of 0 or less means the text has no Strong line, so the user is told and
      // nothing runs.
      const int strong = db.known().strong;
      if (strong <= 0) {
        UserPrompts::program().inform(main_, tr("Strong.wl could not be found."));
        return;
      }
      if (study_)
        study_->showStrongNotes(
            sublinearText(db.appliedTable().slot(strong), db.cellText(strong, word.streamPos)).trimmed());
      return;
    }
    case Code::Search:
    case Code::SearchPlus:
    case Code::ConcordantView:
      openChooser(word, item);
      return;
    case Code::Edit:
      // Shift+click marks cells instead of editing; Ctrl held with it chooses gray over white.
      if (word.modifiers & Qt::ShiftModifier) {
        markNonEdited(word, word.modifiers & Qt::ControlModifier);
        return;
      }
      emit editRequested(word);
      return;
    case Code::WordList:
      return;
  }
}

// The pinned all-cell view: the lines of the word clicked last; a click on a row runs the action of
// that kind of line for it.
void WordActions::showAllCells(bool on) {
  // The window is made once, pinned, and watched for Hide so the menu check follows it when it
  // closes.
  if (!on) {
    if (allCells_) allCells_->hide();
    return;
  }
  if (!allCells_) {
    allCells_ = new LineChooser(main_);
    allCells_->setPinned(true);
    allCells_->setWindowTitle(tr("All Cell View"));
    allCells_->installEventFilter(this);
    connect(allCells_, &LineChooser::subListRequested, this, &WordActions::showSubList);
    // A row click runs the current action of that row's line kind on the word the view followed
    // last.
    connect(allCells_, &LineChooser::chosen, this, [this](int slot, int entry) {
      runCellAction(slot, allCellsWord_.code, entry,
                    action(slot == 0 ? LineKind::Original : LineKind::Sublinear).code);
    });
  }
  // Filled with the current selection before it shows, so it never opens with a stale word.
  if (main_ && main_->interlinear()) followAllCells(main_->interlinear()->selectedWord());
  allCells_->show();
  allCells_->raise();
}

// The renderings of the word in one line, counted over the text and the most used first.
void WordActions::showSubList(int slot, int entry, const QPoint& at) {
  InterlinearView* view = main_ ? main_->interlinear() : nullptr;
  // The original line (slot 0) has no sub-list.
  if (!view || slot <= 0) return;
  InterlinearText& db = ctx_.texts.interlinear();
  const SublinearSlot& line = db.appliedTable().slot(slot);
  std::vector<SubListPopup::Row> rows;
  // The list is built inside guarded; if that leaves rows empty, no popup is shown.
  guarded([&] {
    const RenderingEditor edits(db);
    RenderingList list = edits.buildSubList(slot, allCellsWord_.code, entry);
    // Counted before sorting, so the sort can put the most used rendering first.
    edits.countSubList(list, false);
    edits.sortSubList(list);
    for (const EditedRendering& r : list.items)
      rows.push_back({sublinearText(line, r.text), r.count, r.before});
  });
  if (rows.empty()) return;
  if (!subList_) {
    subList_ = new SubListPopup(main_);
    connect(subList_, &SubListPopup::chosen, this, [this](int chosenEntry) {
      // Uses subListSlot_, which is set on each show, and always the sublinear action.
      runCellAction(subListSlot_, allCellsWord_.code, chosenEntry, action(LineKind::Sublinear).code);
    });
  }
  subListSlot_ = slot;
  // Falls back to 96 dpi when the view has no screen.
  const double dpi = view->screen() ? view->screen()->logicalDotsPerInch() : 96.0;
  subList_->showRows(line.fileName, rows, lineFont(line, view->shared().zoom, dpi), at);
}

void WordActions::followAllCells(const SelectedWord& word) {
  // Does nothing while the all-cell view does not exist; a word with no lines leaves the old lines
  // shown.
  if (!allCells_ || word.streamPos <= 0) return;
  allCellsWord_ = word;
  std::vector<LineChooser::Line> lines = linesOf(word);
  if (!lines.empty()) allCells_->setLines(std::move(lines));
}

bool WordActions::eventFilter(QObject* watched, QEvent* e) {
  // Closed by its frame or Esc: the menu item follows.
  if (watched == allCells_ && e->type() == QEvent::Hide && main_)
    main_->command(Command::AllCellView).setChecked(false);
  return QObject::eventFilter(watched, e);
}

// Works in two clicks. The first Shift+click stores the line and cell and announces the mode. The
// second, on the same line, marks every cell between the two, inclusive, that has a stream
// position, using the second click's gray flag. A second click on another line only drops the
// start. Example: start cell 5 and end cell 2 mark cells 2 to 5.
void WordActions::markNonEdited(const SelectedWord& word, bool gray) {
  InterlinearView* view = main_ ? main_->interlinear() : nullptr;
  // The original line and words without a sublinear slot cannot be marked.
  if (!view || word.line <= 0 || word.sublinear <= 0) return;
  if (markStart_.line < 0) {
    markStart_ = {word.line, word.cell};
    const QString mode = gray ? tr("[Setting Non Edited Fields Tag Mode => make gray]")
                              : tr("[Resetting Non Edited Fields Tag Mode => make white]");
    main_->statusBar()->showMessage(mode);
    QToolTip::showText(main_->mapToGlobal(QPoint(0, 0)), mode, main_);
    return;
  }
  const MarkStart start = markStart_;
  // The start is used up here, whatever the second click hits.
  markStart_ = {};
  if (start.line == word.line) {
    std::vector<std::int32_t> positions;
    for (int c = std::min(start.cell, word.cell); c <= std::max(start.cell, word.cell); ++c)
      if (const std::int32_t p = view->focus().streamPosition(c); p > 0) positions.push_back(p);
    RenderingEditor edits(ctx_.texts.interlinear());
    if (!edits.markCells(word.sublinear, positions, gray)) {
      UserPrompts::program().error(main_, tr("The marks could not be saved: %1").arg(edits.error()));
    } else {
      main_->statusBar()->showMessage(tr("Done."), 3000);
    }
  }
  QToolTip::hideText();
  // The passage is rebuilt so the changed marks show, and also after a second click that marked
  // nothing.
  main_->showPassage(InterlinearView::Refresh::Rebuild, true, true);
}

// One Line per slot of the applied table. Slot 0 always has entry 0; the other slots take the
// cell's selector. The name is the line's file name up to its first dot. A counter "k/n" appears
// when the word has more than one rendering in that line, with "-" for entry 255. Example: entry 2
// of 5 renderings shows "3/5".
std::vector<LineChooser::Line> WordActions::linesOf(const SelectedWord& word) {
  std::vector<LineChooser::Line> lines;
  InterlinearView* view = main_ ? main_->interlinear() : nullptr;
  if (!view || word.streamPos <= 0) return lines;
  InterlinearText& db = ctx_.texts.interlinear();
  const SublinearTable& table = db.appliedTable();
  const std::array<std::uint8_t, 20> selectors = view->focus().selectors(word.cell);
  const double dpi = view->screen() ? view->screen()->logicalDotsPerInch() : 96.0;
  const RenderingEditor edits(db);
  guarded([&] {
    for (int slot = 0; slot < table.slotCount; ++slot) {
      LineChooser::Line l;
      l.slot = slot;
      l.entry = slot == 0 ? 0 : selectors[std::size_t(slot)];
      l.name = table.slot(slot).fileName.section(QLatin1Char('.'), 0, 0);
      l.text = sublinearText(table.slot(slot), db.cellText(slot, word.streamPos));
      l.font = lineFont(table.slot(slot), view->shared().zoom, dpi);
      l.rtl = table.slot(slot).rtl;
      // Where the word has several renderings: which of them this place shows.
      if (slot > 0) {
        const int count = edits.buildSubList(slot, word.code, l.entry).count();
        if (count > 1)
          l.counter = (l.entry == 255 ? QStringLiteral("-") : QString::number(l.entry + 1)) +
                      QLatin1Char('/') + QString::number(count);
      }
      lines.push_back(std::move(l));
    }
  });
  return lines;
}

void WordActions::openChooser(const SelectedWord& word, const Item& item) {
  InterlinearView* view = main_ ? main_->interlinear() : nullptr;
  if (!view) return;
  std::vector<LineChooser::Line> lines = linesOf(word);
  // A word with no lines opens no chooser.
  if (lines.empty()) return;
  if (!chooser_) {
    chooser_ = new LineChooser(main_);
    // Made once; each choice runs with the word code and action stored on the latest open.
    connect(chooser_, &LineChooser::chosen, this,
            [this](int slot, int entry) { runCellAction(slot, chooserWord_, entry, chooserCode_); });
  }
  chooserWord_ = word.code;
  chooserCode_ = item.code;
  // Titled with the action it chooses for (a sublinear click's own, not the original line's).
  chooser_->setWindowTitle(AssistantPanel::actionText(item.help));
  chooser_->setLines(std::move(lines));
  // rowOf gives -1 when the clicked line is not listed, and max() then turns that into row 0.
  chooser_->placeOver(std::max(0, chooser_->rowOf(word.sublinear)), view->mapToGlobal(word.point));
  chooser_->show();
  chooser_->raise();
  // Activated and focused so Esc, Enter and the arrow keys reach the table.
  chooser_->activateWindow();
  chooser_->table()->setFocus();
}

QString WordActions::entryText(int slot, std::int32_t wordCode, int entry) {
  InterlinearText& db = ctx_.texts.interlinear();
  const SublinearTable& table = db.appliedTable();
  // Empty for a slot out of range, for a word code of 0 or less, and for a sublinear entry 255;
  // slot 0 reads the original entry, other slots the rendering.
  if (slot < 0 || slot >= table.slotCount || wordCode <= 0 || (slot > 0 && entry == 255)) return {};
  QString text;
  guarded([&] {
    text = sublinearText(table.slot(slot),
                         slot == 0 ? db.entry(0, wordCode).text : db.rendering(slot, wordCode, entry));
  });
  return text.trimmed();
}

void WordActions::runCellAction(int slot, std::int32_t wordCode, int entry, Code code) {
  // Edit is handled before any text is looked up, because entry 255 gives no text but still has to
  // be editable.
  if (code == Code::Edit) {
    // A line without a rendering yet is edited too: that is how it gets one.
    if (!main_ || !main_->interlinear() || slot <= 0) return;
    // The cell's own position when it is the selected word's: the log lines refer to it.
    SelectedWord word = main_->interlinear()->selectedWord();
    // The stream position is kept only when the chosen word is the selected word.
    if (word.code != wordCode) word.streamPos = 0;
    word.sublinear = slot;
    word.code = std::uint16_t(wordCode);
    word.selector = entry;
    emit editRequested(word);
    return;
  }
  const QString text = entryText(slot, wordCode, entry);
  // A line with no text for this word runs no action.
  if (text.isEmpty()) return;
  switch (code) {
    case Code::ConcordantView:
      if (!study_) return;
      // The Strong line collects by Strong text; any other line collects within its own slot.
      if (slot == ctx_.texts.interlinear().known().strong)
        study_->collectForStrong(text);
      else
        study_->collectForLine(slot, text);
      return;
    case Code::Search:
    case Code::SearchPlus:
      fillQuery(slot, text, code == Code::SearchPlus);
      return;
    case Code::StrongNotes:
      if (study_) study_->showStrongNotes(text);
      return;
    case Code::Edit:
    case Code::WordList:
      return;
  }
}

// Search starts a new query with the word; Search + adds it as the next column of the query
// already typed, so words can be gathered into one search click by click.
void WordActions::fillQuery(int slot, const QString& text, bool addColumn) {
  if (!search_) return;
  search_->openDialog(true);
  SearchDialog* d = search_->dialog();
  // The typed text, one vector per query column.
  const std::vector<std::vector<QString>> typed = d->typedGrid();
  int column = 0;
  if (addColumn) {
    const auto empty = [](const std::vector<QString>& c) {
      return std::all_of(c.begin(), c.end(), [](const QString& s) { return s.trimmed().isEmpty(); });
    };
    while (column < int(typed.size()) && !empty(typed[std::size_t(column)])) ++column;
    if (column >= SearchDialog::kQueryColumns) {
      UserPrompts::program().inform(main_, tr("The query has no free column for \"%1\".").arg(text));
      return;
    }
  } else {
    // A plain Search clears every typed cell, so the word starts a new query in column 0.
    for (int c = 0; c < int(typed.size()); ++c)
      for (int r = 0; r < int(typed[std::size_t(c)].size()); ++r) d->setCell(c, r, QString());
  }
  // The row is the slot, so each line's text goes to its own row of the query.
  d->setCell(column, slot, text);
  d->grid()->setCurrentCell(slot, column + 1);
  // Focus moves to the Next button when the dialog has one.
  if (auto* next = d->findChild<QAbstractButton*>(QStringLiteral("Bn_Next"))) next->setFocus();
}

// Draws a 32 × 32 cursor: a white arrow with its tip at (1, 1) and a badge in the lower right,
// whose drawing depends on the number. Numbers 1, 2, 4, 5, 6, 7 and 8 have a drawing; any other
// number gives the pointing-hand cursor.
QCursor actionCursor(int number) {
  // An arrow whose tip is the hot spot, with the action's badge below right: bold and plain so
  // that it reads at a glance.
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath arrow;
  arrow.moveTo(1, 1);
  arrow.lineTo(1, 17);
  arrow.lineTo(5, 13);
  arrow.lineTo(8, 20);
  arrow.lineTo(11, 19);
  arrow.lineTo(8, 12);
  arrow.lineTo(13, 12);
  arrow.closeSubpath();
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  p.drawPath(arrow);
  const QRectF badge(14, 14, 17, 17);
  p.setBrush(QColor(0xFF, 0xFF, 0xE0));
  p.drawRoundedRect(badge, 3, 3);
  // The dark blue pen for everything drawn on the badge.
  p.setPen(QPen(QColor(0, 0, 0x90), 1.6));
  p.setBrush(Qt::NoBrush);
  const auto letter = [&](const QString& s) {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    f.setBold(true);
    p.setFont(f);
    p.drawText(badge, Qt::AlignCenter, s);
  };
  const auto lens = [&](bool plus) {
    p.drawEllipse(QPointF(21, 21), 4, 4);
    // The lens's handle, running down and right from the circle.
    p.drawLine(QPointF(24, 24), QPointF(28.5, 28.5));
    if (plus) {
      p.drawLine(QPointF(19, 21), QPointF(23, 21));
      p.drawLine(QPointF(21, 19), QPointF(21, 23));
    }
  };
  switch (number) {
    case 1:  // concordant view: a small table
      p.drawRect(QRectF(17, 17, 11, 11));
      p.drawLine(QPointF(17, 20.5), QPointF(28, 20.5));
      p.drawLine(QPointF(17, 24.5), QPointF(28, 24.5));
      p.drawLine(QPointF(21.5, 17), QPointF(21.5, 28));
      break;
    case 2:
      letter(QStringLiteral("N"));
      break;
    case 4:  // word list: lines of a list
      for (double y : {18.5, 22.5, 26.5}) p.drawLine(QPointF(17, y), QPointF(28, y));
      break;
    case 5:
      letter(QStringLiteral("E"));
      break;
    case 6:
      lens(false);
      break;
    case 7:
      lens(true);
      break;
    case 8:
      letter(QStringLiteral("S"));
      break;
    default:
      return QCursor(Qt::PointingHandCursor);
  }
  // The painter is ended before the pixmap becomes the cursor.
  p.end();
  // The hot spot (1, 1) is the arrow's tip.
  return QCursor(pm, 1, 1);
}

}  // namespace kov
