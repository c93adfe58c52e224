/*
 * Creates and links the editing windows to the main window and the interlinear view: the edit
 * dialog, the count-range window, the concordant check, the log view and the correction editor.
 * The edit dialog and the concordant check are made at construction; the others are made on first
 * use and kept. Each window's saved geometry is restored, when it is larger than 100 by 100, and
 * saved again when the window closes. Changes in any of them lead to a rebuild of the interlinear
 * view. Search requests fill column 0 of the search dialog's typed grid and run a search.
 */
#include "ui/editing/EditingWindows.h"

#include <QAction>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

#include "core/IniFile.h"
#include "core/KeyTreeStore.h"
#include "core/Settings.h"
#include "db/InterlinearText.h"
#include "db/SublinearText.h"
#include "search/ProgramTexts.h"
#include "ui/app/Commands.h"
#include "ui/app/MainWindow.h"
#include "ui/editing/ConcordantCheckWindow.h"
#include "ui/editing/CorrectionEditor.h"
#include "ui/editing/CountRangeWindow.h"
#include "ui/editing/EditDialog.h"
#include "ui/editing/LogView.h"
#include "ui/interlinear/InterlinearView.h"
#include "ui/interlinear/WordActions.h"
#include "ui/search/SearchDialog.h"
#include "ui/widgets/RangePanel.h"
#include "ui/search/SearchWindows.h"

namespace kov {

namespace {

const char* const kEditKey = "Edit";

// The edit dialog's "Sort" box, kept in the registry beside the edit statistics.
bool readSortFlag(const KeyTreeStore& registry) {
  IniFile ini;
  // A registry key that cannot be opened reads as unsorted.
  if (!registry.open(QString::fromLatin1(kEditKey), ini)) return false;
  return ini.readBool(QStringLiteral("Edit"), QStringLiteral("Sort"), false);
}

void writeSortFlag(const KeyTreeStore& registry, bool on) {
  IniFile ini;
  // Nothing is written when the key cannot be opened, so the choice is lost silently.
  if (!registry.open(QString::fromLatin1(kEditKey), ini)) return;
  ini.writeBool(QStringLiteral("Edit"), QStringLiteral("Sort"), on);
  ini.save();
}

}  // namespace

EditingWindows::EditingWindows(const Context& context, MainWindow& main, WordActions& actions,
                               SearchWindows* search)
    : ctx_(context), main_(&main), actions_(&actions), search_(search) {
  InterlinearText& db = ctx_.texts.interlinear();
  edit_ = new EditDialog(db, &ctx_.settings.registry(), &main);
  // Set before the signal is connected, so restoring the flag does not write it straight back.
  edit_->setSorted(readSortFlag(ctx_.settings.registry()));
  const WindowRect& r = ctx_.settings.window(WindowSlot::EditDialog);
  // A stored size of 100 or less in either direction is treated as unset, and the dialog keeps its
  // own size.
  if (r.width > 100 && r.height > 100) edit_->setGeometry(r.left, r.top, r.width, r.height);
  connect(edit_, &EditDialog::sortChanged, this,
          [this](bool on) { writeSortFlag(ctx_.settings.registry(), on); });
  connect(edit_, &EditDialog::applied, this, &EditingWindows::redrawViews);
  connect(edit_, &EditDialog::helpRequested, &main, &MainWindow::openHelpTopic);
  connect(edit_, &QDialog::finished, this, [this] {
    const QRect g = edit_->geometry();
    ctx_.settings.window(WindowSlot::EditDialog) = {g.left(), g.top(), g.width(), g.height()};
  });
  connect(&actions, &WordActions::editRequested, this, &EditingWindows::openEdit);
  connect(edit_, &EditDialog::searchRequested, this, &EditingWindows::searchRendering);
  // Only the slot is used; the word form and the entry are dropped.
  connect(edit_, &EditDialog::countRangeRequested, this, [this](int slot, std::int32_t, int) { openCountRange(slot); });
  wireCommands();
}

EditingWindows::~EditingWindows() = default;

EditDialog* EditingWindows::editDialog() const { return edit_; }
LogView* EditingWindows::logView() const { return log_; }
ConcordantCheckWindow* EditingWindows::concordantCheck() const { return check_; }
CountRangeWindow* EditingWindows::countRange() const { return countRange_; }

void EditingWindows::openCountRange(int slot) {
  // The window is made on first request; later calls only change its slot and bring it to the
  // front.
  if (!countRange_) {
    countRange_ = new CountRangeWindow(ctx_.texts.interlinear(), ctx_.texts.references(), main_);
    const WindowRect& r = ctx_.settings.window(WindowSlot::CountRange);
    if (r.width > 100 && r.height > 100) countRange_->setGeometry(r.left, r.top, r.width, r.height);
    connect(countRange_, &CountRangeWindow::changed, this, &EditingWindows::redrawViews);
    connect(countRange_, &CountRangeWindow::rangeTextClicked, this, [this](int end) {
      if (!main_) return;
      // The passage chooser calls back later, by which time the window may be gone. The QPointer
      // turns that case into a no-op.
      main_->choosePassageFor([self = QPointer<CountRangeWindow>(countRange_), end](const VerseRef& ref) {
        if (self) self->range()->setRef(RangePanel::End(end), ref);
      });
    });
    connect(countRange_, &QDialog::finished, this, [this] {
      const QRect g = countRange_->geometry();
      ctx_.settings.window(WindowSlot::CountRange) = {g.left(), g.top(), g.width(), g.height()};
    });
    // Another text: the whole of it again.
    connect(main_, &MainWindow::presetApplied, countRange_, &CountRangeWindow::resetRange);
  }
  countRange_->setSlot(slot);
  countRange_->show();
  countRange_->raise();
}
CorrectionEditor* EditingWindows::correctionEditor() const { return corrections_; }

void EditingWindows::wireCommands() {
  QAction& log = main_->command(Command::LogView);
  log.setEnabled(true);
  log.setToolTip(QString());
  log.setStatusTip(QString());
  connect(&log, &QAction::triggered, this, &EditingWindows::openLogView);

  QAction& check = main_->command(Command::ConcordantCheck);
  check.setEnabled(true);
  check.setVisible(true);
  check.setCheckable(true);
  check.setToolTip(QString());
  check.setStatusTip(QString());
  check_ = new ConcordantCheckWindow(ctx_.texts.interlinear(), main_);
  // The checkable command shows and hides the window, and focus goes to its input when shown.
  connect(&check, &QAction::toggled, this, [this](bool on) {
    if (!check_) return;
    if (on) {
      check_->show();
      check_->raise();
      check_->input()->setFocus();
    } else {
      check_->hide();
    }
  });
  // Closing the window by its own frame unchecks the command, so the next trigger shows it again.
  connect(check_, &ConcordantCheckWindow::closed, this,
          [this] { main_->command(Command::ConcordantCheck).setChecked(false); });
  connect(check_, &ConcordantCheckWindow::wordFormChosen, this, &EditingWindows::searchWordForm);
  // Another text has other lists.
  connect(main_, &MainWindow::presetApplied, check_, &ConcordantCheckWindow::fillLists);
}

void EditingWindows::searchWordForm(std::int32_t wordForm) {
  InterlinearText& db = ctx_.texts.interlinear();
  // Out-of-range word forms are ignored, as is the main list's own count.
  if (wordForm < 0 || wordForm >= db.list(0).count) return;
  searchFirstColumn({{0, sublinearText(db.appliedTable().slot(0), db.entry(0, wordForm).text).trimmed()}});
}

// "&Search" in the edit dialog: the words of this form that show this rendering in the line.
void EditingWindows::searchRendering(int slot, std::int32_t wordForm, int entry) {
  InterlinearText& db = ctx_.texts.interlinear();
  // Slot 0 is the main text and has no renderings to search, so only sublinears from 1 up are
  // accepted.
  if (wordForm < 0 || wordForm >= db.list(0).count || slot < 1 || slot >= db.appliedTable().slotCount) return;
  const QString word = sublinearText(db.appliedTable().slot(0), db.entry(0, wordForm).text).trimmed();
  const QString rendering =
      sublinearText(db.appliedTable().slot(slot), db.rendering(slot, wordForm, entry)).trimmed();
  // An empty rendering would match nothing useful, so no search is run.
  if (rendering.isEmpty()) return;
  searchFirstColumn({{0, word}, {slot, rendering}});
}

void EditingWindows::searchFirstColumn(const std::vector<std::pair<int, QString>>& cells) {
  // No search is run without the search windows or with an empty first cell.
  if (!search_ || cells.empty() || cells.front().second.isEmpty()) return;
  SearchDialog* d = search_->dialog();
  d->showTab(true);
  const std::vector<std::vector<QString>> typed = d->typedGrid();
  for (int c = 0; c < int(typed.size()); ++c)
    for (int r = 0; r < int(typed[std::size_t(c)].size()); ++r) d->setCell(c, r, QString());
  // Each pair is a row and its text, and all of them go into column 0.
  for (const auto& [row, text] : cells) d->setCell(0, row, text);
  search_->runSearch(false);
  redrawViews();
}

void EditingWindows::openLogView() {
  if (!log_) {
    log_ = new LogView(ctx_.texts.interlinear(), main_);
    connect(log_, &LogView::positionChosen, this, &EditingWindows::goToPosition);
    connect(log_, &LogView::correctionsRequested, this, &EditingWindows::openCorrectionEditor);
  }
  // showLog runs on every open, not only the first.
  log_->showLog();
  log_->show();
  log_->raise();
}

void EditingWindows::openCorrectionEditor() {
  if (!corrections_) {
    corrections_ = new CorrectionEditor(ctx_.texts.interlinear(), main_);
    connect(corrections_, &CorrectionEditor::verseChosen, this, [this](const VerseRef& ref) {
      if (main_) main_->goToPassage(ref, InterlinearView::Refresh::Rebuild, true, true);
    });
  }
  corrections_->show();
  corrections_->raise();
}

void EditingWindows::goToPosition(std::int32_t position) {
  InterlinearText& db = ctx_.texts.interlinear();
  if (!main_ || position <= 0 || position > db.lastPosition()) return;
  const VerseRef ref = ctx_.texts.references().positionToRef(0, position);
  // A position that maps to no book leaves the view where it was.
  if (ref.bookCode.empty()) return;
  main_->goToPassage(ref, InterlinearView::Refresh::Rebuild, true, true);
  InterlinearView* view = main_->interlinear();
  if (!view) return;
  // The word itself is framed, as a click on it would.
  view->render();
  CellFocus& focus = view->focus();
  focus.selectCell = focus.cellAtPosition(position);
  focus.selectLine = 0;
  view->update();
}

void EditingWindows::openEdit(const SelectedWord& word) {
  InterlinearText& db = ctx_.texts.interlinear();
  const int slot = word.sublinear;
  // Only word cells in an existing sublinear (1 or above) open the dialog; slot 0 and non-word
  // cells are ignored.
  if (!edit_ || slot < 1 || slot >= db.appliedTable().slotCount || !cell::isWord(word.code)) return;
  // The view's zoom is passed on so the dialog's fonts match the view; without a view the dialog
  // uses 1.0.
  const double zoom = main_ && main_->interlinear() ? main_->interlinear()->shared().zoom : 1.0;
  edit_->prepare(slot, word.code, word.selector, word.streamPos, EditDialog::Mode::AddEdit, zoom);
  edit_->show();
  edit_->raise();
  edit_->activateWindow();
  edit_->entry()->setFocus();
}

void EditingWindows::redrawViews() {
  if (main_ && main_->interlinear()) main_->interlinear()->refresh(InterlinearView::Refresh::Rebuild);
}

}  // namespace kov
