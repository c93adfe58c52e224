/*
 * Applies, saves and resets the stored panel layouts of the main window, and carries out the
 * panels' show, minimize, maximize and move requests. Layout numbers index LayoutRecords in the
 * settings. applyLayout puts every panel into its stored dock and order, sets dock extents and
 * stack heights, copies column counts and ratios into the views, and finally fits the interlinear
 * panel's height; saveLayout reads the same values back from the live widgets. Changes run under a
 * ScreenLock that turns off main-window updates, and settleGeometry flushes pending layout
 * requests between steps so that each step sees the sizes the last one produced. A zero-interval
 * single-shot timer gathers resizes, option changes and preset changes into one fit of the
 * interlinear panel.
 */
#include "ui/layouts/LayoutWindows.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QScopedValueRollback>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "core/PanelLayouts.h"
#include "core/Settings.h"
#include "ui/interlinear/InterlinearView.h"
#include "ui/layouts/PanelDocks.h"
#include "ui/layouts/StackPanel.h"
#include "ui/search/SearchResultsArea.h"
#include "ui/search/SearchResultsPanel.h"
#include "ui/translations/TranslationsWindow.h"

namespace kov {

namespace {

// The layout numbers of the commands: the menu and the buttons list them in another order.
constexpr std::array<std::pair<Command, int>, 10> kLayoutCommands = {{
    {Command::LayoutStandard, 1},
    {Command::LayoutTranslations, 2},
    {Command::LayoutConcordantView, 3},
    {Command::LayoutSearchResults, 4},
    {Command::LayoutInterlinear, 5},
    {Command::ButtonStandard, 1},
    {Command::ButtonTranslations, 2},
    {Command::ButtonConcordantView, 3},
    {Command::ButtonSearchResults, 4},
    {Command::ButtonInterlinear, 5},
}};

// This is the gap above the rows that interlinearPanelHeight adds.
constexpr int kTopMargin = 2;

// Tags outside 1..kDockCount, such as a stored 0, map to the client area, so a bad stored value
// still places the panel somewhere.
DockArea storedDock(qint32 tag) { return tag >= 1 && tag <= kDockCount ? DockArea(tag) : DockArea::Client; }

// Layouts made while panels move and resize would be painted half done: the main window
// paints nothing until the arrangement is complete, and the splitters take their places at once.
void settleGeometry() { QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); }

}  // namespace

// This lock turns updates off only if they were on, so in nested locks only the outermost one
// turns them back on.
class LayoutWindows::ScreenLock {
 public:
  ScreenLock(MainWindow& main, bool on) : main_(main), on_(on && main.updatesEnabled()) {
    if (on_) main_.setUpdatesEnabled(false);
  }
  ~ScreenLock() {
    if (on_) main_.setUpdatesEnabled(true);
  }
  ScreenLock(const ScreenLock&) = delete;
  ScreenLock& operator=(const ScreenLock&) = delete;

 private:
  MainWindow& main_;
  bool on_;
};

namespace {

// The translations window paints once, when the panels stand.
class PaintingPause {
 public:
  // A null window is allowed and does nothing.
  explicit PaintingPause(TranslationsWindow* w) : w_(w) {
    if (w_) w_->setPaintingSuspended(true);
  }
  ~PaintingPause() {
    if (w_) w_->setPaintingSuspended(false);
  }
  PaintingPause(const PaintingPause&) = delete;
  PaintingPause& operator=(const PaintingPause&) = delete;

 private:
  TranslationsWindow* w_;
};

}  // namespace

LayoutWindows::LayoutWindows(const Context& context) : ctx_(context) {
  for (StackPanel* p : ctx_.main.docks().panels()) wirePanel(p);
  wireCommands();
  buildPanelMenu();
  // Several start() calls within one event-loop pass collapse into a single fitInterlinearPanel
  // call.
  fitLater_.setSingleShot(true);
  fitLater_.setInterval(0);
  connect(&fitLater_, &QTimer::timeout, this, &LayoutWindows::fitInterlinearPanel);
  // New fonts, a zoom or another preset change the rows' height.
  connect(&ctx_.main, &MainWindow::optionsChanged, &fitLater_, qOverload<>(&QTimer::start));
  connect(&ctx_.main, &MainWindow::presetApplied, &fitLater_, qOverload<>(&QTimer::start));
  // Watching the main window lets its resizes refit the interlinear panel.
  ctx_.main.installEventFilter(this);
  if (TranslationsWindow* t = ctx_.translations) {
    // "+" and "-" fit the panel's edge to the columns.
    connect(t, &TranslationsWindow::widthWanted, this, [this](int width) {
      PanelDocks& docks = ctx_.main.docks();
      const DockArea d = docks.dockOf(ctx_.main.panel(MainWindow::Panel::Translations));
      // The width applies only when the translations panel sits in a side dock.
      if (d == DockArea::Left || d == DockArea::Right) docks.setDockExtent(d, width);
    });
  }
  if (ctx_.interlinear) {
    connect(ctx_.interlinear, &InterlinearView::fitHeightRequested, &fitLater_, qOverload<>(&QTimer::start));
    // Space over a passage with no interlinear text brings the layout back.
    connect(ctx_.interlinear, &InterlinearView::layoutReapplyRequested, this,
            [this] { applyLayout(ctx_.settings.layoutNumber, true); });
  }
}

void LayoutWindows::wireCommands() {
  // The menu command and the button command of a layout share a number, and showLayoutChecked
  // keeps both checked together.
  for (const auto& [id, n] : kLayoutCommands) {
    QAction& a = ctx_.main.command(id);
    a.setEnabled(true);
    a.setCheckable(true);
    a.setStatusTip(QString());
    // The binding is copied into its own capture because a structured binding cannot be captured
    // directly before C++20.
    connect(&a, &QAction::triggered, this, [this, n = n] {
      showLayoutChecked(n);
      applyLayout(n, true);
    });
  }
  for (Command id : {Command::SaveLayout, Command::ButtonSaveLayout}) {
    QAction& a = ctx_.main.command(id);
    a.setEnabled(true);
    a.setStatusTip(QString());
    connect(&a, &QAction::triggered, this, &LayoutWindows::saveLayout);
  }
  for (Command id : {Command::ResetLayout, Command::ButtonResetLayout}) {
    QAction& a = ctx_.main.command(id);
    a.setEnabled(true);
    a.setStatusTip(QString());
    connect(&a, &QAction::triggered, this, &LayoutWindows::resetLayout);
  }
}

void LayoutWindows::wirePanel(StackPanel* p) {
  connect(p, &StackPanel::minimizeClicked, this, [this, p] { minimizeClicked(p); });
  connect(p, &StackPanel::maximizeClicked, this, [this, p] { maximizeClicked(p); });
  connect(p, &StackPanel::moveRequested, this, [this, p](int dockTag) { movePanel(p, dockTag); });
}

void LayoutWindows::buildPanelMenu() {
  QMenu* view = ctx_.main.menu(QStringLiteral("&View"));
  if (!view) return;
  QMenu* panels = view->addMenu(tr("Panels"));
  panels->setObjectName(QStringLiteral("PanelsMenu"));
  for (StackPanel* p : ctx_.main.docks().panels()) {
    QMenu* m = panels->addMenu(p->windowTitle());
    QAction* shown = m->addAction(tr("Shown"));
    QAction* minimized = m->addAction(tr("Minimized"));
    QAction* maximized = m->addAction(tr("Maximized"));
    for (QAction* a : {shown, minimized, maximized}) a->setCheckable(true);
    // The checks are rebuilt from the live panel each time the menu opens; minimizing is disabled
    // while the panel is maximized, as minimizeClicked ignores it then.
    connect(m, &QMenu::aboutToShow, this, [p, shown, minimized, maximized] {
      shown->setChecked(!p->isHidden());
      minimized->setChecked(p->minimized());
      maximized->setChecked(p->maximized());
      minimized->setEnabled(!p->isHidden() && !p->maximized());
      maximized->setEnabled(!p->isHidden());
    });
    connect(shown, &QAction::triggered, this, [this, p](bool on) { showPanel(p, on); });
    connect(minimized, &QAction::triggered, this, [this, p] { minimizeClicked(p); });
    connect(maximized, &QAction::triggered, this, [this, p] { maximizeClicked(p); });
  }
}

void LayoutWindows::showPanel(StackPanel* p, bool show) {
  PanelDocks& docks = ctx_.main.docks();
  const DockArea d = docks.dockOf(p);
  {
    const ScreenLock lock(ctx_.main, true);
    p->setVisible(show);
    // Pending geometry is flushed first so that the restack sees the dock's size after the
    // visibility change.
    settleGeometry();
    docks.restack(d);
  }
  // This runs after the lock is released, so the rebuilt views can paint.
  refreshViews();
}

void LayoutWindows::showLayoutChecked(int n) {
  for (const auto& [id, layout] : kLayoutCommands) ctx_.main.command(id).setChecked(layout == n);
}

void LayoutWindows::applyLayout(int n, bool lockScreen) {
  // An out-of-range number is pulled into range, so 0 applies layout 1.
  n = std::clamp(n, 1, kLayoutCount);
  PanelDocks& docks = ctx_.main.docks();
  {
    const ScreenLock lock(ctx_.main, lockScreen);
    // While this is true, fitInterlinearPanel does nothing; the fit happens once, at the end of
    // this method.
    const QScopedValueRollback<bool> arranging(arranging_, true);
    const PaintingPause paused(ctx_.translations);
    ctx_.settings.layoutNumber = n;
    showLayoutChecked(n);
    const LayoutRecord& r = ctx_.settings.layouts[std::size_t(n - 1)];

    // Each dock takes its panels in their stored order from the top.
    std::array<int, 4> order = {0, 1, 2, 3};
    // Sorting by (dock, stored top) places each dock's panels from the top down. Example: two Left
    // panels with tops 300 and 0 are placed in the order 0, 300; equal keys keep tag order.
    std::stable_sort(order.begin(), order.end(), [&r](int a, int b) {
      const PanelLayout& pa = r.panels[std::size_t(a)];
      const PanelLayout& pb = r.panels[std::size_t(b)];
      return std::pair(storedDock(pa.dock), pa.dockPos) < std::pair(storedDock(pb.dock), pb.dockPos);
    });
    for (int i : order) {
      const PanelLayout& pl = r.panels[std::size_t(i)];
      // Panel tags start at 1, while record indices start at 0.
      StackPanel* p = docks.panel(i + 1);
      docks.place(p, storedDock(pl.dock));
      p->setVisible(pl.visible);
      p->restoreTop = pl.restoreTop;
      p->maximizedMin = pl.maximizedMin;
      p->setStackState(pl.minimized, pl.maximized, pl.minimized);
    }
    // Other mode values leave the view's current column layout in place.
    if (ctx_.interlinear && r.intLayoutMode >= 1 && r.intLayoutMode <= 4)
      ctx_.interlinear->setLayout(InterlinearView::ColumnLayout(r.intLayoutMode));
    settleGeometry();

    // The edges take their stored widths (left and right) and heights (top and bottom).
    for (int i = 0; i < 4; ++i) {
      const PanelLayout& pl = r.panels[std::size_t(i)];
      const DockArea d = storedDock(pl.dock);
      // Hidden panels do not set their dock's extent.
      if (!pl.visible) continue;
      if (d == DockArea::Left || d == DockArea::Right) docks.setDockExtent(d, pl.width);
      if (d == DockArea::Top || d == DockArea::Bottom) docks.setDockExtent(d, std::min(pl.height, 9999));
    }
    settleGeometry();
    // Within a dock the stored heights give the tops; the stacking makes them fit.
    for (int d = 1; d <= kDockCount; ++d) {
      std::vector<StackEntry> entries = docks.stackOf(DockArea(d));
      if (entries.empty()) continue;
      int top = 0;
      for (StackEntry& e : entries) {
        e.top = top;
        // Tops are the running sum of the stored heights, each at least one title bar tall.
        // Example: heights 200 and 300 give tops 0 and 200; arrangeStack then fits them into the
        // dock's height.
        top += std::clamp(r.panels[std::size_t(e.tag - 1)].height, kTitleBarHeight, 9999);
      }
      docks.applyStack(DockArea(d), arrangeStack(entries, docks.dockHeight(DockArea(d)), entries.front().tag,
                                                 StackOperation::Restack));
    }

    const PanelLayout& intPanel = r.panels[LayoutRecord::Int];
    const PanelLayout& srPanel = r.panels[LayoutRecord::SR];
    // The ratios go into the settings as well as into the views.
    ctx_.settings.divisionRatios[0][0] = intPanel.ratio;
    ctx_.settings.divisionRatios[0][1] = srPanel.ratio;
    if (ctx_.interlinear) {
      ctx_.interlinear->translationShare = intPanel.ratio;
      ctx_.interlinear->setColumns(std::clamp(intPanel.colCount, 0, InterlinearView::kMaxColumns));
    }
    if (ctx_.translations) ctx_.translations->setColumnCount(r.panels[LayoutRecord::Trn].colCount);
    if (ctx_.results) {
      ctx_.results->area()->look.columnShare = srPanel.ratio;
      ctx_.results->setColumnCount(std::clamp(srPanel.colCount, 0, SearchResultsPanel::kMaxColumns));
    }
    settleGeometry();
    // The interlinear panel is fitted last, once the other panels have settled; the screen is
    // already locked here, so no second lock is taken.
    arrangePanels(MainWindow::Panel::Interlinear, StackOperation::SetHeight, interlinearPanelHeight(), false);
  }
  refreshViews();
}

void LayoutWindows::saveLayout() {
  const int n = ctx_.settings.layoutNumber;
  // If the current number is out of range, nothing is saved.
  if (n < 1 || n > kLayoutCount) return;
  LayoutRecord& r = ctx_.settings.layouts[std::size_t(n - 1)];
  PanelDocks& docks = ctx_.main.docks();
  for (StackPanel* p : docks.panels()) {
    PanelLayout& pl = r.panels[std::size_t(p->tag() - 1)];
    const DockArea d = docks.dockOf(p);
    pl.dock = int(d);
    pl.visible = !p->isHidden();
    // For a hidden panel only the dock and visibility are saved; its other values stay as they
    // were.
    if (!pl.visible) continue;
    for (const StackEntry& e : docks.stackOf(d))
      if (e.tag == p->tag()) pl.dockPos = e.top;
    pl.height = p->height();
    pl.minimized = p->minimized();
    pl.maximized = p->maximized();
    pl.maximizedMin = p->maximizedMin;
    pl.restoreTop = p->restoreTop;
    // Only side docks store a width.
    if (d == DockArea::Left || d == DockArea::Right) pl.width = docks.dockExtent(d);
  }
  if (ctx_.interlinear) {
    r.panels[LayoutRecord::Int].colCount = ctx_.interlinear->columnCount();
    r.panels[LayoutRecord::Int].ratio = ctx_.interlinear->translationShare;
    r.intLayoutMode = int(ctx_.interlinear->layout());
  }
  if (ctx_.translations) r.panels[LayoutRecord::Trn].colCount = ctx_.translations->columnCount();
  if (ctx_.results) {
    r.panels[LayoutRecord::SR].colCount = ctx_.results->columnCount();
    r.panels[LayoutRecord::SR].ratio = ctx_.results->area()->look.columnShare;
  }
}

void LayoutWindows::resetLayout() {
  const int n = ctx_.settings.layoutNumber;
  if (n < 1 || n > kLayoutCount) return;
  // The record is rebuilt from the defaults file in the default folder and applied at once.
  ctx_.settings.layouts[std::size_t(n - 1)] =
      resetLayoutRecord(ctx_.settings.layouts, n, ctx_.settings.paths().defaultDir + QStringLiteral("KOV.ini"));
  applyLayout(n, true);
}

bool LayoutWindows::arrangePanels(MainWindow::Panel panel, StackOperation operation, int value, bool lockScreen) {
  PanelDocks& docks = ctx_.main.docks();
  StackPanel* p = ctx_.main.panel(panel);
  const DockArea d = docks.dockOf(p);
  StackResult result;
  {
    const ScreenLock lock(ctx_.main, lockScreen);
    settleGeometry();
    result = arrangeStack(docks.stackOf(d), docks.dockHeight(d), p->tag(), operation, value);
    docks.applyStack(d, result);
  }
  // The result reports whether the stack changed. Views are refreshed here only when this call
  // took the lock itself, so a caller already under a lock refreshes once at its end.
  if (lockScreen && result.arranged) refreshViews();
  return result.arranged;
}

int LayoutWindows::interlinearPanelHeight() const {
  InterlinearView* v = ctx_.interlinear;
  if (!v) return 300;
  const int h = InterlinearView::kHeaderHeight + kTitleBarHeight;
  // The row height is kept at least 1 so that the division below cannot be by zero.
  const int r = std::max(1, v->rowHeight());
  if (v->onTop()) {
    // Until the window has drawn a block, room for its rows and a few lines above them.
    const int block = v->onTopBlockHeight() > 0 ? v->onTopBlockHeight() : (v->onTopRows() + 2) * r;
    return h + kTopMargin + block + kTitleBarHeight;
  }
  const LayoutRecord& rec = ctx_.settings.layouts[std::size_t(std::clamp(ctx_.settings.layoutNumber, 1, kLayoutCount) - 1)];
  // The stored panel height, minus header and title bar, is counted in whole rows. Example: 205
  // pixels of rows at r = 20 give 10 rows; if 200 pixels exceed half the client height of 180, 9
  // rows (180) are used instead.
  const int rows = int(std::lround(double(rec.panels[LayoutRecord::Int].height - h) / r));
  const int half = ctx_.main.docks().dockHeight(DockArea::Client) / 2;
  int rowsHeight = rows * r;
  // At most two rows are dropped, so the result can still exceed half the client height.
  if (rowsHeight > half) rowsHeight = (rows - 1) * r;
  if (rowsHeight > half) rowsHeight = (rows - 2) * r;
  return h + kTopMargin + std::max(0, rowsHeight) + 2;
}

void LayoutWindows::fitInterlinearPanel() {
  // This skips the fit while applyLayout is arranging panels, since that method fits the panel
  // itself.
  if (arranging_) return;
  arrangePanels(MainWindow::Panel::Interlinear, StackOperation::SetHeight, interlinearPanelHeight(), true);
}

bool LayoutWindows::eventFilter(QObject* watched, QEvent* e) {
  // The resize still goes on to the main window; only a fit is scheduled.
  if (watched == &ctx_.main && e->type() == QEvent::Resize) fitLater_.start();
  return QObject::eventFilter(watched, e);
}

void LayoutWindows::minimizeClicked(StackPanel* p) {
  // A maximized panel ignores the minimize button.
  if (p->maximized()) return;
  arrangePanels(MainWindow::Panel(p->tag()),
                p->minimized() ? StackOperation::RestoreMinimized : StackOperation::Minimize, 0, true);
}

void LayoutWindows::maximizeClicked(StackPanel* p) {
  const auto panel = MainWindow::Panel(p->tag());
  if (p->maximized()) {
    arrangePanels(panel, StackOperation::RestoreMaximized, 0, true);
    return;
  }
  // Maximizing the search results also switches the main window into search-results mode.
  if (panel == MainWindow::Panel::SearchResults) ctx_.main.setSearchResultsMode(true);
  arrangePanels(panel, StackOperation::Maximize, 0, true);
}

void LayoutWindows::movePanel(StackPanel* p, int dockTag) {
  PanelDocks& docks = ctx_.main.docks();
  const DockArea from = docks.dockOf(p);
  const DockArea to = storedDock(dockTag);
  // Moving a panel to its own dock changes nothing.
  if (from == to) return;
  {
    const ScreenLock lock(ctx_.main, true);
    // The panel enters its new dock neither minimized nor maximized.
    p->setStackState(false, false, false);
    docks.place(p, to);
    // A side dock narrower than 50 pixels is widened to 250 so that the moved panel can be seen.
    if ((to == DockArea::Left || to == DockArea::Right) && docks.dockExtent(to) < 50)
      docks.setDockExtent(to, 250);
    settleGeometry();
    // Both the dock the panel left and the dock it joined are restacked.
    for (DockArea d : {from, to}) docks.restack(d);
  }
  refreshViews();
}

void LayoutWindows::refreshViews() {
  if (ctx_.interlinear) ctx_.interlinear->refresh(InterlinearView::Refresh::Rebuild);
  if (ctx_.results) ctx_.results->area()->update();
}

}  // namespace kov
