// Moving to passages: the move itself, the history and its buttons, the automatic preset switch
// and search-results mode.
#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QToolBar>
#include <QWheelEvent>
#include <algorithm>

#include "core/AppState.h"
#include "core/PeerMessages.h"
#include "core/Settings.h"
#include "db/InterlinearText.h"
#include "db/ReferencePositions.h"
#include "display/ColumnSets.h"
#include "display/VerseColumn.h"
#include "search/ProgramTexts.h"
#include "texts/Translations.h"
#include "ui/app/MainWindow.h"
#include "ui/passage/PassageBar.h"
#include "ui/layouts/StackPanel.h"

namespace kov {

namespace {

// Quick moves within this time leave one history entry: the last.
constexpr int kHistoryDelayMs = 3000;
// Timeout in milliseconds that PeerMessages::send gets for each passage sent to the other copy.
constexpr int kPeerTimeoutMs = 100;

// The messages between copies of the program, by their identifiers.
constexpr quint32 kDottedPassageMessage = 1;
// refFromText parses the text of a kPassageMessage, and refFromDottedText parses a
// kDottedPassageMessage; only the dotted form also brings this window to the front.
constexpr quint32 kPassageMessage = 2;
// Carries a command line; only one that starts with "-v" followed by a blank is acted on.
constexpr quint32 kCommandMessage = 10;

}  // namespace

// Wires the history timer, the Back/Forward and result-list step actions, the passage bar and the
// beamer-mode action. Their tool tips take the action text and their status tips are emptied, so
// hovering shows only the name. The closing updateHistoryButtons call sets the buttons to match
// the history and result-list state from the start.
void MainWindow::buildNavigation() {
  // Single shot, and goToPassage restarts it on each move: moves less than 3000 ms apart push the
  // timeout back, so only the last of them is recorded.
  historyTimer_.setSingleShot(true);
  historyTimer_.setInterval(kHistoryDelayMs);
  connect(&historyTimer_, &QTimer::timeout, this, &MainWindow::recordPendingHistory);
  for (Command id : {Command::Back, Command::Forward, Command::ResultListBack, Command::ResultListForward}) {
    QAction* a = &command(id);
    a->setToolTip(a->text());
    a->setStatusTip(QString());
  }
  connect(&command(Command::Back), &QAction::triggered, this, &MainWindow::goBack);
  connect(&command(Command::Forward), &QAction::triggered, this, &MainWindow::goForward);
  connect(&command(Command::ResultListBack), &QAction::triggered, this,
          [this] { emit resultListStepRequested(-1); });
  connect(&command(Command::ResultListForward), &QAction::triggered, this,
          [this] { emit resultListStepRequested(1); });
  updateHistoryButtons();
  // The bar gets beamerBand as a function, so it reads the band's geometry each time it asks
  // rather than once here.
  bar_ = new PassageBar([this] { return beamerBand(); }, this);
  // When the bar appears, the focus goes back to the view.
  connect(bar_, &PassageBar::shown, this, [this] {
    if (view_) view_->setFocus();
  });
  QAction* beamer = addCommand(nullptr, Command::BeamerMode, QStringLiteral("Beamer mode"));
  beamer->setCheckable(true);
  // On no menu: a projector user switches it with its key.
  beamer->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B));
  // Added to the window itself so that its shortcut is live even though the action is on no menu.
  addAction(beamer);
  connect(beamer, &QAction::toggled, this, &MainWindow::setBeamerMode);
}

// The last place set by goToPassage wins; only while current_ has no book code is the view's own
// position used, and with no view the result is an empty reference.
VerseRef MainWindow::currentPassage() const {
  if (!current_.bookCode.empty()) return current_;
  return view_ ? view_->currentRef() : VerseRef{};
}

// Prefers what the view itself shows, when it has a book and a reference with a book code;
// otherwise falls back to currentPassage.
VerseRef MainWindow::bookmarkPassage() const {
  if (view_ && view_->hasBook()) {
    VerseRef r = view_->currentRef();
    if (!r.bookCode.empty()) return r;
  }
  return currentPassage();
}

// The central entry point for every move. The pending history entry and its timer are set even
// when nothing is shown. While presetLoading_ is set, only current_ changes and deferredRefreshes_
// counts the skipped refreshes. With refresh false the place is stored but not shown.
void MainWindow::goToPassage(const VerseRef& ref, InterlinearView::Refresh mode, bool refresh,
                             bool alsoTranslations) {
  if (recordHistory_) {
    pendingHistory_ = ref;
    historyTimer_.start();
  }
  current_ = ref;
  if (presetLoading_) {
    ++deferredRefreshes_;
    return;
  }
  if (!refresh) return;
  // A preset switch shows the place already; the other views and copies still follow.
  if (switchPresetFor(ref))
    announcePassage(true);
  else
    showPassage(mode, true, alsoTranslations);
  // Reached only after a refresh took place, so the count of refreshes skipped during a preset
  // load is cleared only here.
  deferredRefreshes_ = 0;
}

// Reads the place from currentPassage rather than from a parameter, so callers set current_ first
// (goToPassage) or reshow it as it is (setBeamerMode). The view moves before the announcement goes
// out.
void MainWindow::showPassage(InterlinearView::Refresh mode, bool refreshResults, bool refreshTranslations) {
  const VerseRef ref = currentPassage();
  if (view_) view_->showPlace(ref, mode);
  if (refreshTranslations) emit translationsFollowRequested(ref);
  announcePassage(refreshResults);
}

// Search results refresh only when asked for and their panel is visible; the beamer bar text
// changes only in beamer mode; the other copy is told next, and passageShown is emitted last.
void MainWindow::announcePassage(bool refreshResults) {
  const VerseRef ref = currentPassage();
  if (refreshResults && panel(Panel::SearchResults)->isVisible()) emit resultsRefreshRequested();
  if (beamerMode_) updatePassageBar();
  sendToOtherCopy(ref);
  emit passageShown(ref);
}

// Looks first in the position table of translation slot 1, then in the database's own table when
// that slot is missing, uninitialized or lacks the book. The table tried last is left set to
// bookCode. nullptr means neither table has the book.
ReferencePositions* MainWindow::tableWithBook(const std::string& bookCode) {
  if (ctx_.texts) {
    Translations& translations = ctx_.texts->translations();
    if (translations.count() >= 1 && translations.initialized(1)) {
      ReferencePositions& calc = translations.calc(1);
      calc.setBookCode(bookCode);
      if (calc.found()) return &calc;
    }
  }
  if (!ctx_.db) return nullptr;
  ReferencePositions& calc = ctx_.db->calc();
  calc.setBookCode(bookCode);
  return calc.found() ? &calc : nullptr;
}

// Returns true only when a different preset was loaded. Automatic loading must be on, the book
// must be found, and the testament's preset must be named and differ from the current one without
// regard to case. For example, with current "Greek" and presetNT "greek", a New Testament book
// causes no switch.
bool MainWindow::switchPresetFor(const VerseRef& ref) {
  if (!ctx_.settings || !ctx_.settings->autoPresetLoad || !ctx_.texts) return false;
  // The testament comes from the first translation, which has every book; the text itself
  // may hold one testament only.
  const ReferencePositions* calc = tableWithBook(ref.bookCode);
  if (!calc) return false;
  const Settings& s = *ctx_.settings;
  const QString wanted = calc->inNewTestament() ? s.presetNT : s.presetOT;
  if (wanted.isEmpty() || wanted.compare(s.presetName, Qt::CaseInsensitive) == 0) return false;
  QString error;
  // keepPlace_ is true only while loadPreset runs and returns to its old value on either return
  // path.
  const QScopedValueRollback<bool> keep(keepPlace_, true);
  // On failure the error is shown, and goToPassage then shows the passage in the current preset.
  if (!loadPreset(wanted, true, &error)) {
    showMessage(error);
    return false;
  }
  return true;
}

// Called by the timeout and early by stepHistory; stopping the timer keeps an early call from
// being followed by another run at the timeout.
void MainWindow::recordPendingHistory() {
  historyTimer_.stop();
  if (pendingHistory_.bookCode.empty()) return;
  VerseRef ref = pendingHistory_;
  // The entry shows the abbreviation of the text that has the book.
  if (ref.bookAbbrev.empty())
    if (const ReferencePositions* calc = tableWithBook(ref.bookCode)) ref.bookAbbrev = calc->bookAbbrev();
  // Last fallback: a book that no table knows uses its code as its abbreviation.
  if (ref.bookAbbrev.empty()) ref.bookAbbrev = ref.bookCode;
  history_.add(ref);
  // Cleared so that a later timeout or step finds nothing more to record.
  pendingHistory_ = {};
  updateHistoryButtons();
}

void MainWindow::goBack() { stepHistory(true); }

void MainWindow::goForward() { stepHistory(false); }

// Back and Forward both come here; the history object moves its own position, and the move is made
// without recording it.
void MainWindow::stepHistory(bool back) {
  // A move still waiting to be recorded is recorded first, so Back returns to where one was.
  if (historyTimer_.isActive()) recordPendingHistory();
  // back() and forward() return null at either end; the buttons are updated before that check so
  // that they reflect the history's position either way.
  const VerseRef* ref = back ? history_.back() : history_.forward();
  updateHistoryButtons();
  if (!ref) return;
  // Stepping through the history is not a new visit.
  const QScopedValueRollback<bool> notRecorded(recordHistory_, false);
  goToPassage(*ref, InterlinearView::Refresh::RebuildOnce, true, true);
}

void MainWindow::updateHistoryButtons() {
  command(Command::Back).setEnabled(history_.canGoBack());
  command(Command::Forward).setEnabled(history_.canGoForward());
  // The result-list buttons need at least two results. With a count of 3, index 0 enables only
  // Forward, index 2 enables only Back, and index 1 enables both.
  command(Command::ResultListBack).setEnabled(resultListCount_ >= 2 && resultListIndex_ > 0);
  command(Command::ResultListForward)
      .setEnabled(resultListCount_ >= 2 && resultListIndex_ < resultListCount_ - 1);
}

// Swaps the history pair for the result-list pair. The search-mark flag is set in both the applied
// and the pending line options of the database so that the two agree.
void MainWindow::setSearchResultsMode(bool on) {
  searchResultsMode_ = on;
  if (ctx_.db) {
    ctx_.db->appliedOptions().setFlag(LineOptions::SearchMarks, on);
    ctx_.db->pendingOptions().setFlag(LineOptions::SearchMarks, on);
  }
  command(Command::Back).setVisible(!on);
  command(Command::Forward).setVisible(!on);
  command(Command::ResultListBack).setVisible(on);
  command(Command::ResultListForward).setVisible(on);
  // History is not recorded while results are browsed. Stopping the timer means the move that was
  // waiting is never recorded: pendingHistory_ stays set until the next goToPassage overwrites it.
  recordHistory_ = !on;
  if (on) historyTimer_.stop();
  updateHistoryButtons();
}

// Lets a caller receive the next chosen passage instead of moving the views; the selector opens in
// the testament mode of the current book.
void MainWindow::choosePassageFor(std::function<void(const VerseRef&)> receiver) {
  if (!selector_) return;
  const VerseRef at = currentPassage();
  openPassageSelector(selector_->testamentModeOf(at.bookCode));
  // Set after opening: opening forgets an earlier receiver that never got its passage.
  passageReceiver_ = std::move(receiver);
}

void MainWindow::setPassageSelector(PassageSelector* selector) {
  selector_ = selector;
  // passageChosen goes either to a waiting receiver, once, or to the views as a full rebuild.
  connect(selector, &PassageSelector::passageChosen, this, [this](const VerseRef& ref) {
    // A dialog that asked for a passage takes it; otherwise the views go there.
    if (passageReceiver_) {
      // The receiver is moved out and the member is cleared before the call, so a receiver that
      // sets a new receiver (through choosePassageFor) keeps it.
      const auto receiver = std::move(passageReceiver_);
      passageReceiver_ = nullptr;
      receiver(ref);
      return;
    }
    goToPassage(ref, InterlinearView::Refresh::Rebuild, true, true);
  });
  for (const auto& [id, mode] : {std::pair{Command::OldTestament, PassageSelector::Mode::OldTestament},
                                 std::pair{Command::NewTestament, PassageSelector::Mode::NewTestament},
                                 std::pair{Command::Bookmarks, PassageSelector::Mode::Bookmarks}}) {
    QAction* a = &command(id);
    a->setEnabled(true);
    a->setToolTip(QString());
    a->setStatusTip(QString());
    // Copied into a plain variable because a structured binding cannot be captured by a lambda
    // before C++20.
    const PassageSelector::Mode m = mode;
    connect(a, &QAction::triggered, this, [this, m] { openPassageSelector(m); });
  }
  QAction* mark = &command(Command::SetBookmark);
  mark->setEnabled(true);
  mark->setToolTip(QStringLiteral("Set bookmark"));
  mark->setStatusTip(QString());
  mark->setShortcut(Qt::Key_F10);
  connect(mark, &QAction::triggered, this, &MainWindow::setBookmark);
}

// Clears any waiting receiver, so an open from a menu never delivers its passage to a dialog.
void MainWindow::openPassageSelector(PassageSelector::Mode mode) {
  if (!selector_) return;
  passageReceiver_ = nullptr;
  const QWidget* bar = findChild<QToolBar*>(QStringLiteral("TBXToolbar1"));
  // The selector's top is the first row under the named tool bar when that bar is visible,
  // otherwise under the menu bar. For example, a bar bottom at 57 gives y 58, at x 30, mapped to
  // global coordinates.
  const int below =
      bar && bar->isVisible() ? bar->geometry().bottom() + 1 : menuBar()->geometry().bottom() + 1;
  selector_->open(mode, mapToGlobal(QPoint(30, below)), currentPassage());
}

void MainWindow::setBookmark() {
  if (selector_) selector_->addBookmark(bookmarkPassage());
}

// Stored from the search results; only the result-list buttons depend on these values.
void MainWindow::setResultListPosition(int index, int count) {
  resultListIndex_ = index;
  resultListCount_ = count;
  updateHistoryButtons();
}

}  // namespace kov

namespace kov {

// Called both from the action's toggled signal and directly; the action is checked only when it
// differs, which keeps it in step without toggling it again.
void MainWindow::setBeamerMode(bool on) {
  beamerMode_ = on;
  QAction* a = &command(Command::BeamerMode);
  if (a->isChecked() != on) a->setChecked(on);
  if (view_) view_->setScrollBarHidden(on);
  emit beamerModeChanged(on);
  if (on) {
    updatePassageBar();
    bar_->start();
    activateWindow();
  } else {
    bar_->stop();
  }
  // The passage is shown again in either direction, since the view's scroll bar was just hidden or
  // restored.
  showPassage(InterlinearView::Refresh::RebuildOnce, true, true);
}

// The band runs from the top of the window frame down to the bottom of the view's header, in
// global coordinates, or down to the central widget's top when the view is hidden. For example, a
// frame top of 100 and a header bottom at 180 give a band 80 high; the height is never negative.
QRect MainWindow::beamerBand() const {
  // The caption and frame, the tool bar and the interlinear window's header.
  const QRect frame = frameGeometry();
  const int bottom = view_ && view_->isVisible()
                         ? view_->mapToGlobal(QPoint(0, InterlinearView::kHeaderHeight)).y()
                         : mapToGlobal(QPoint(0, centralWidget()->y())).y();
  return {frame.left(), frame.top(), frame.width(), std::max(0, bottom - frame.top())};
}

// The translation column under the mouse chooses which translation gives the book's name and the
// description. Without an initialized slot, the name stays the book code and the description stays
// empty.
void MainWindow::updatePassageBar() {
  const VerseRef ref = currentPassage();
  QString name = QString::fromStdString(ref.bookCode), description;
  if (ctx_.texts) {
    Translations& translations = ctx_.texts->translations();
    int slot = 1;
    if (view_) {
      const int column = view_->columnAt(view_->mapFromGlobal(QCursor::pos()));
      // A mouse position on no column (below 1) reads column 1; any column that is not a
      // translation leaves slot 1.
      const VerseColumn& c = view_->columnSets().column(ColumnSet::InterlinearWindow, std::max(column, 1));
      if (c.kind == ColumnKind::Translation) slot = c.slot;
    }
    if (slot >= 1 && slot <= translations.count() && translations.initialized(slot)) {
      ReferencePositions& calc = translations.calc(slot);
      calc.setBookCode(ref.bookCode);
      if (calc.found()) name = QString::fromLatin1(calc.bookName().c_str());
      description = translations.description(slot);
    }
  }
  // Verse 0 is shown as verse 1.
  const QString place = referenceLabel(name, ref.chapter, std::max<int>(ref.verse, 1));
  // The third text is the view's label for its start position; without a view the place label is
  // used again.
  bar_->setPassage(place, description, view_ ? view_->placeText(view_->startPosition()) : place);
}

// Escape raises the window, Ctrl+0 resets the zoom, and the navigation keys are forwarded to the
// view; all other keys go to QMainWindow.
void MainWindow::keyPressEvent(QKeyEvent* e) {
  const int key = e->key();
  if (key == Qt::Key_Escape) {
    // Back to the front, for a user who came from another program's passage.
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
    if (view_) view_->setFocus();
    if (beamerMode_) bar_->checkShow(QCursor::pos());
    return;
  }
  if (key == Qt::Key_0 && (e->modifiers() & Qt::ControlModifier)) {
    setZoom(0);
    return;
  }
  static constexpr int kViewKeys[] = {Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Up,     Qt::Key_Down,
                                      Qt::Key_Left,   Qt::Key_Right,    Qt::Key_Return, Qt::Key_Enter,
                                      Qt::Key_Slash,  Qt::Key_Space};
  // Navigation keys pressed anywhere in the main window go to the visible view, which also takes
  // the focus for the keys that follow.
  if (view_ && view_->isVisible() &&
      std::find(std::begin(kViewKeys), std::end(kViewKeys), key) != std::end(kViewKeys)) {
    view_->setFocus();
    QCoreApplication::sendEvent(view_, e);
    return;
  }
  QMainWindow::keyPressEvent(e);
}

// The wheel over any part of the main window scrolls the visible view; the event is accepted so
// that it goes no further.
void MainWindow::wheelEvent(QWheelEvent* e) {
  if (view_ && view_->isVisible()) {
    QCoreApplication::sendEvent(view_, e);
    e->accept();
    return;
  }
  QMainWindow::wheelEvent(e);
}

// Only copy 2 or higher sends, and only when synchronizing is on and the reference has a book.
void MainWindow::sendToOtherCopy(const VerseRef& ref) {
  const AppState& app = theApp();
  if (ctx_.instanceNo < 2 || !ctx_.settings || !ctx_.settings->synchronize2KOV || ref.bookCode.empty())
    return;
  // The copy found at this copy's index; any other one found when that one is gone.
  QString to = app.instanceTable[std::size_t(std::clamp(ctx_.instanceNo - 1, 1, 3))];
  // For copy 2 the entry at index 1 is tried, and for copy 5 the entry at index 3 (the index is
  // clamped to 1..3). When that entry is empty, the first non-empty entry from index 1 on is used.
  for (std::size_t i = 1; to.isEmpty() && i < app.instanceTable.size(); ++i) to = app.instanceTable[i];
  const VerseRef r = refForExport(ref);
  // Book code, chapter, colon and verse with no blank, the verse at least 1. For example, code
  // "B", chapter 3 and verse 0 give "B3:1", followed by a zero byte.
  const QByteArray text = QByteArray::fromStdString(r.bookCode) + QByteArray::number(r.chapter) + ':' +
                          QByteArray::number(std::max<int>(r.verse, 1));
  PeerMessages::send(to, kPassageMessage, text + '\0', kPeerTimeoutMs);
}

// Messages are ignored while startup has theApp().starting set.
void MainWindow::receivePeerMessage(quint32 identifier, const QByteArray& data) {
  if (theApp().starting) return;
  // The texts end in a zero byte as sent; anything after it is not part of them.
  const QByteArray text = data.left(data.indexOf('\0') < 0 ? data.size() : data.indexOf('\0'));
  switch (identifier) {
    case kPassageMessage:
    case kDottedPassageMessage: {
      const std::string s = text.toStdString();
      const auto ref = identifier == kPassageMessage ? refFromText(s) : refFromDottedText(s);
      if (!ref) return;
      goToPassage(*ref, InterlinearView::Refresh::RebuildOnce, true, true);
      // Only the dotted form raises and activates the window and restores it from minimized.
      if (identifier == kDottedPassageMessage) {
        if (beamerMode_) bar_->checkShow(QCursor::pos());
        if (isMinimized()) showNormal();
        raise();
        activateWindow();
      }
      return;
    }
    case kCommandMessage: {
      const QString command = QString::fromLatin1(text);
      const qsizetype blank = command.indexOf(QLatin1Char(' '));
      // The text must be "-v" in any case, a blank, and then a reference that is typed into the
      // selector; when go() fails, the selector is hidden again.
      if (blank < 0 || command.left(blank).compare(QStringLiteral("-v"), Qt::CaseInsensitive) != 0) return;
      if (!selector_) return;
      // An empty book code is passed to testamentModeOf.
      openPassageSelector(selector_->testamentModeOf({}));
      selector_->typeReference(command.mid(blank + 1));
      if (!selector_->go()) selector_->hide();
      return;
    }
    default:
      return;
  }
}

}  // namespace kov
