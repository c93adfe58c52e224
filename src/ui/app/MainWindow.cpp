/*
 * Sets up the main frame and does the work that needs no command handlers: hosting the interlinear
 * view, the caption, zoom, shared shortcuts, the translation popup and closing. The constructor
 * runs the build steps and then checkCommands. attach must follow once the program's objects
 * exist, because the preset and interlinear menus, the check marks and the assistant's place all
 * read from ctx_. setInterlinear wires the view's popups, place changes, zoom steps and the
 * optionsChanged signal, so that each display-option change rebuilds the view.
 */
#include "ui/app/MainWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>

#include <algorithm>

#include "core/AppState.h"
#include "core/Settings.h"
#include "core/Zoom.h"
#include "db/InterlinearText.h"
#include "texts/SourceList.h"
#include "ui/interlinear/InterlinearView.h"
#include "ui/layouts/StackPanel.h"
#include "ui/widgets/AssistantPanel.h"
#include "ui/widgets/HelpBrowser.h"
#include "ui/widgets/UnsavedWork.h"

namespace kov {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("FrmKOVMain"));
  setFont(QFont(QStringLiteral("Arial"), 8));
  buildPanels();
  buildMenus();
  buildToolButtons();
  buildPopupMenus();
  buildNavigation();
  assistant_ = new AssistantPanel(this);
  connect(assistant_, &AssistantPanel::helpRequested, this,
          [this] { openHelpTopic(QStringLiteral("main.html")); });
  // Made empty here; setSources fills it.
  translationMenu_ = new QMenu(this);
  // Runs after every build step, so that a fixed command no step made stops the program at
  // start-up, before any command(id) dereferences it.
  checkCommands();
  setWindowTitle(captionText());
  resize(1024, 700);
}

MainWindow::~MainWindow() = default;

HelpBrowser* MainWindow::helpBrowser() const { return help_; }

void MainWindow::attach(const Context& context) {
  ctx_ = context;
  rebuildPresetMenu();
  rebuildInterlinearMenu();
  syncOptionChecks();
  showLoadedTextCaption();
  if (ctx_.settings) {
    // Its stored place, by default the lower right of the work area: over neither the tool bar
    // nor the line labels. The place is kept by its lower right corner, so that a window of
    // another size stands where the last one ended.
    const WindowRect& r = ctx_.settings->window(WindowSlot::Assistant);
    // A stored rectangle with no width or height leaves the panel where it was made. For example,
    // a stored left of 100 and width of 300 with a panel 200 wide gives x = 100 + 300 − 200 = 200,
    // which keeps the right edges together.
    if (r.width > 0 && r.height > 0)
      assistant_->move(r.left + r.width - assistant_->width(), r.top + r.height - assistant_->height());
    assistant_->setVisible(ctx_.settings->showAssistant);
    // syncing_ is true while the check mark is set from the settings and is restored when the
    // block ends.
    const QScopedValueRollback<bool> syncing(syncing_, true);
    command(Command::Assistant).setChecked(ctx_.settings->showAssistant);
    setNonInterlinearMode(ctx_.settings->nonInterlinearMode);
  }
  // Set again because instanceNo comes with the new context.
  setWindowTitle(captionText());
}

void MainWindow::setInterlinear(InterlinearView* view) {
  view_ = view;
  panel(Panel::Interlinear)->setWidget(view);
  // The keys scroll the passage from the start.
  view->setFocus();
  connect(view, &InterlinearView::popupRequested, this,
          [this](InterlinearView::Popup kind, const QPoint& at) {
            switch (kind) {
              case InterlinearView::Popup::Word:
                wordMenu_->popup(at);
                break;
              case InterlinearView::Popup::Sublinear:
                sublinearMenu_->popup(at);
                break;
              case InterlinearView::Popup::Margin:  // its only item is hidden: nothing to offer
              case InterlinearView::Popup::TranslationSource:
              case InterlinearView::Popup::None:
                break;
            }
          });
  // Scrolling moves the current passage too; a book the text lacks keeps the one gone to.
  connect(view, &InterlinearView::placeChanged, this, [this, view](const VerseRef& ref) {
    // A view without a book, or a place with an empty book code, leaves current_ as it was.
    if (view->hasBook() && !ref.bookCode.empty()) current_ = ref;
  });
  // The assistant's rows are computed from the view's shared overColumn each time the callback
  // runs.
  assistant_->watch(view, [view] { return interlinearAssistantRows(view->shared().overColumn); });
  connect(view, &InterlinearView::zoomStepRequested, this,
          [this](int steps) { setZoom(zoomIndex() + steps); });
  connect(this, &MainWindow::optionsChanged, view, [view](const OptionsChange& change) {
    if (change.fonts) view->invalidateFonts();
    // Every option change rebuilds the view; the fonts are invalidated first only when the change
    // says they are affected.
    view->refresh(InterlinearView::Refresh::Rebuild);
  });
}

QAction* MainWindow::action(const QString& name) const { return findChild<QAction*>(name); }

QMenu* MainWindow::menu(const QString& path) const {
  const auto it = menus_.find(path);
  // Only exact paths match; an unknown path gives nullptr.
  return it == menus_.end() ? nullptr : it->second;
}

QString MainWindow::captionText() const {
  QString caption = theApp().productName;
  // Only a second or later copy shows its number; for example, copy 2 puts "  [2]  " before the
  // product name.
  if (ctx_.instanceNo >= 2) caption = QStringLiteral("  [%1]  ").arg(ctx_.instanceNo) + caption;
  // The zoom appears only once setZoom has run, shown with two decimals.
  if (zoomShown_) caption += QStringLiteral("  zoom : ") + QString::number(zoomOfIndex(zoomIndex()), 'f', 2);
  return caption;
}

QString MainWindow::loadedTextCaption() const {
  if (!ctx_.db) return {};
  const SublinearTable& table = ctx_.db->appliedTable();
  QStringList names;
  // Slot 0 is skipped and hidden slots are left out, so only visible slots from 1 on are named.
  for (int n = 1; n < table.slotCount; ++n) {
    const SublinearSlot& s = table.slot(n);
    if (!s.visible) continue;
    const int dot = s.fileName.lastIndexOf(QLatin1Char('.'));
    // Only a dot after the first character ends the name, so ".notes" stays whole while
    // "Greek.txt" becomes "Greek".
    names << (dot > 0 ? s.fileName.left(dot) : s.fileName);
  }
  return (ctx_.db->appliedMainName() + QStringLiteral(" : ") + names.join(QStringLiteral(" / ")))
      .left(kMaxCaption);
}

int MainWindow::zoomIndex() const {
  // The view's index is used when there is a view; otherwise the stored setting, and 0 when there
  // are no settings.
  if (view_) return view_->zoomIndex;
  return ctx_.settings ? ctx_.settings->zoomIdx : 0;
}

void MainWindow::setZoom(int index) {
  // Clamped first, so the settings, the view and zoomChanged all get the same index.
  index = clampZoomIndex(index);
  // The focused widget is saved here and given the focus back at the end, after the view's
  // keyboard focus is turned off and the view is rebuilt.
  QWidget* focused = QApplication::focusWidget();
  if (ctx_.settings) ctx_.settings->setZoomIndex(index);
  if (view_) {
    view_->focus().keyboardOff();
    view_->zoomIndex = index;
    view_->refresh(InterlinearView::Refresh::Rebuild);
  }
  zoomShown_ = true;
  setWindowTitle(captionText());
  emit zoomChanged(index);
  if (focused) focused->setFocus();
}

void MainWindow::shareShortcutsWithToolWindows() {
  const QKeySequence help(QKeySequence::HelpContents);
  // F1 keeps its own window context so that each window answers it; every other non-empty
  // shortcut, and every QShortcut, becomes application-wide.
  for (QAction* a : findChildren<QAction*>())
    if (!a->shortcut().isEmpty() && a->shortcut() != help) a->setShortcutContext(Qt::ApplicationShortcut);
  for (QShortcut* s : findChildren<QShortcut*>())
    if (s->key() != help) s->setContext(Qt::ApplicationShortcut);
}

void MainWindow::placeForFirstStart() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen, only the maximised state is set.
  if (screen) setGeometry(screen->availableGeometry());
  setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::setSources(const SourceList& sources) {
  translationMenu_->clear();
  // Entries are numbered from 1; each item stores its number as data and sends it with
  // sourceChosen. Empty entries become separators and get no item.
  for (int n = 1; n <= sources.count(); ++n) {
    const SourceEntry& e = sources.entry(n);
    if (e.kind == ColumnKind::Empty) {
      translationMenu_->addSeparator();
      continue;
    }
    QAction* a = translationMenu_->addAction(e.caption);
    a->setCheckable(true);
    a->setData(n);
    // The requester is read when the item fires, so the choice goes to whoever last opened the
    // menu; if that object has been destroyed, the QPointer yields nullptr.
    connect(a, &QAction::triggered, this, [this, n] { emit sourceChosen(n, sourceRequester_.data()); });
  }
}

void MainWindow::popupSources(const QPoint& globalPos, int checkedEntry, const QObject* requester) {
  sourceRequester_ = requester;
  for (QAction* a : translationMenu_->actions())
    a->setChecked(a->data().toInt() == checkedEntry && checkedEntry > 0);
  translationMenu_->popup(globalPos);
}

void MainWindow::closeEvent(QCloseEvent* e) {
  // A close while a preset loads would save half-applied settings.
  if (presetLoading_) {
    e->ignore();
    return;
  }
  // A note being edited is saved or let go by its owner's answer; a failed save keeps the program open.
  for (QWidget* w : findChildren<QWidget*>()) {
    auto* work = dynamic_cast<UnsavedWork*>(w);
    if (work && !work->settleUnsavedWork()) {
      e->ignore();
      return;
    }
  }
  // Reached only when every UnsavedWork child has settled: the assistant and help browser are
  // closed and closing is emitted before the base handler runs.
  assistant_->hide();
  if (help_) help_->close();
  emit closing();
  QMainWindow::closeEvent(e);
}

}  // namespace kov
