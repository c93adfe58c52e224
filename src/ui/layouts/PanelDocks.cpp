/*
 * Builds the main window's working area from nested splitters: a vertical outer splitter holding
 * the top dock, a horizontal middle row (left, client, right) and the bottom dock, where each dock
 * is itself a vertical splitter that stacks panels. addPanel creates panels and place moves them
 * between docks. Docks show or hide with their panels through the event filter and updateDocks.
 * Stacking runs stackOf, which reads the shown panels into StackEntry records, then core's
 * arrangeStack, then applyStack, which writes heights and minimised, maximised and collapsed
 * states back; restack chains all three. dockExtent and setDockExtent size the edge docks inside
 * the outer splitters, located by edgeSlot.
 */
#include "ui/layouts/PanelDocks.h"

#include <QEvent>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/layouts/StackPanel.h"

namespace kov {

namespace {

// Width of every splitter handle; dockHeight and setDockExtent subtract it, so their sizes count
// only the room panels get.
constexpr int kHandle = 4;

QSplitter* newSplitter(Qt::Orientation o, QWidget* parent, const QString& name) {
  auto* s = new QSplitter(o, parent);
  s->setObjectName(name);
  // Panels and docks cannot be dragged down to nothing, so a panel's minimum height (its title
  // bar) always holds.
  s->setChildrenCollapsible(false);
  s->setHandleWidth(kHandle);
  return s;
}

// Which of the two outer splitters holds an edge dock, and at which index.
struct EdgeSlot {
  bool inMiddleRow;
  int index;
};
// Left and right are the ends of the middle row, and top and bottom are the ends of the outer
// column; the client dock, which is no edge, maps to the middle row's centre.
EdgeSlot edgeSlot(DockArea d) {
  switch (d) {
    case DockArea::Left:
      return {true, 0};
    case DockArea::Right:
      return {true, 2};
    case DockArea::Top:
      return {false, 0};
    case DockArea::Bottom:
      return {false, 2};
    case DockArea::Client:
      break;
  }
  return {true, 1};
}

}  // namespace

PanelDocks::PanelDocks(QWidget* parent) : QWidget(parent) {
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  outer_ = newSplitter(Qt::Vertical, this, QStringLiteral("outerDocks"));
  box->addWidget(outer_);
  // Ordered by DockArea value minus one, so splitter(dock) finds each dock's splitter by its
  // number.
  static const std::array<const char*, kDockCount> names = {"clientDock", "rightDock", "bottomDock", "leftDock",
                                                            "topDock"};
  for (std::size_t i = 0; i < docks_.size(); ++i)
    docks_[i] = newSplitter(Qt::Vertical, nullptr, QString::fromLatin1(names[i]));
  middle_ = newSplitter(Qt::Horizontal, outer_, QStringLiteral("middleDocks"));
  outer_->addWidget(splitter(DockArea::Top));
  outer_->addWidget(middle_);
  outer_->addWidget(splitter(DockArea::Bottom));
  middle_->addWidget(splitter(DockArea::Left));
  middle_->addWidget(splitter(DockArea::Client));
  middle_->addWidget(splitter(DockArea::Right));
  // The middle takes what the edges leave when the window grows.
  outer_->setStretchFactor(1, 1);
  middle_->setStretchFactor(1, 1);
  updateDocks();
}

StackPanel* PanelDocks::addPanel(int tag, const QString& title) {
  auto* p = new StackPanel(tag, title, this);
  // Windows show and hide their panels themselves: the docks follow.
  p->installEventFilter(this);
  panels_.push_back(p);
  place(p, DockArea::Client);
  return p;
}

StackPanel* PanelDocks::panel(int tag) const {
  for (StackPanel* p : panels_)
    if (p->tag() == tag) return p;
  return nullptr;
}

DockArea PanelDocks::dockOf(const StackPanel* p) const {
  for (std::size_t i = 0; i < docks_.size(); ++i)
    if (p->parentWidget() == docks_[i]) return DockArea(i + 1);
  return DockArea::Client;
}

void PanelDocks::place(StackPanel* p, DockArea dock, int index) {
  QSplitter* s = splitter(dock);
  // Reparenting into a splitter can change a widget's visibility, so whether the panel showed
  // before is kept and set again afterwards.
  const bool shown = !p->isHidden();
  // A panel already in this splitter is only moved, so the last valid index is count-1; a panel
  // coming from elsewhere may also go after the last, at count.
  if (p->parentWidget() == s) {
    if (index < 0 || index >= s->count()) index = s->count() - 1;
  } else if (index < 0 || index > s->count()) {
    index = s->count();
  }
  s->insertWidget(index, p);
  p->setVisible(shown);
  updateDocks();
}

std::vector<StackPanel*> PanelDocks::shownIn(DockArea dock) const {
  std::vector<StackPanel*> shown;
  QSplitter* s = splitter(dock);
  for (int i = 0; i < s->count(); ++i)
    if (auto* p = qobject_cast<StackPanel*>(s->widget(i)); p && !p->isHidden()) shown.push_back(p);
  return shown;
}

int PanelDocks::dockHeight(DockArea dock) const {
  const auto n = int(shownIn(dock).size());
  // Handles sit only between shown panels: three shown in a 400-pixel dock leave 400 - 4*2 = 392,
  // and with none shown the full height is returned.
  return std::max(0, splitter(dock)->height() - kHandle * std::max(0, n - 1));
}

std::vector<StackEntry> PanelDocks::stackOf(DockArea dock) const {
  std::vector<StackEntry> entries;
  // Tops add up panel heights without the handles: heights 100 and 150 give tops 0 and 100.
  int top = 0;
  for (StackPanel* p : shownIn(dock)) {
    StackEntry e;
    e.top = top;
    e.restoreTop = p->restoreTop;
    e.tag = p->tag();
    e.minimized = p->minimized();
    e.maximized = p->maximized();
    e.maximizedMin = p->maximizedMin;
    entries.push_back(e);
    top += p->height();
  }
  return entries;
}

void PanelDocks::applyStack(DockArea dock, const StackResult& arrangement) {
  if (!arrangement.arranged) return;
  bool anyMaximized = false;
  for (const StackEntry& e : arrangement.entries) anyMaximized = anyMaximized || e.maximized;
  QSplitter* s = splitter(dock);
  // Every widget of the splitter starts at zero, so hidden panels and those not in the arrangement
  // get no room; heights[i] belongs to entries[i].
  QList<int> sizes(s->count(), 0);
  for (std::size_t i = 0; i < arrangement.entries.size(); ++i) {
    const StackEntry& e = arrangement.entries[i];
    StackPanel* p = panel(e.tag);
    if (!p) continue;
    p->restoreTop = e.restoreTop;
    p->maximizedMin = e.maximizedMin;
    // A panel shrinks to its bar when it is minimised, or when another panel of the same dock is
    // maximised.
    p->setStackState(e.minimized, e.maximized, e.minimized || (anyMaximized && !e.maximized));
    const int at = s->indexOf(p);
    if (at >= 0) sizes[at] = arrangement.heights[i];
  }
  s->setSizes(sizes);
}

void PanelDocks::restack(DockArea dock) {
  const std::vector<StackEntry> entries = stackOf(dock);
  if (!entries.empty())
    applyStack(dock, arrangeStack(entries, dockHeight(dock), entries.front().tag, StackOperation::Restack));
}

int PanelDocks::dockExtent(DockArea dock) const {
  if (dock == DockArea::Client) return 0;
  const EdgeSlot slot = edgeSlot(dock);
  // value() yields 0 when the splitter holds fewer sizes than the index.
  return (slot.inMiddleRow ? middle_ : outer_)->sizes().value(slot.index);
}

void PanelDocks::setDockExtent(DockArea dock, int pixels) {
  if (dock == DockArea::Client) return;
  const EdgeSlot slot = edgeSlot(dock);
  QSplitter* s = slot.inMiddleRow ? middle_ : outer_;
  QList<int> sizes = s->sizes();
  // The splitter's room without its two handles, never below 1.
  const int total = std::max(1, (slot.inMiddleRow ? s->width() : s->height()) - 2 * kHandle);
  // An edge never takes the whole window.
  pixels = std::clamp(pixels, 0, std::max(0, total - 25));
  const int other = slot.index == 0 ? 2 : 0;
  sizes[slot.index] = pixels;
  // The middle takes what is left after this edge and the opposite one: a 1000-pixel middle row
  // (992 without handles) with left at 300 and right at 200 leaves 492 for the middle.
  sizes[1] = std::max(0, total - pixels - sizes[other]);
  s->setSizes(sizes);
}

bool PanelDocks::eventFilter(QObject* watched, QEvent* e) {
  // Panels' show and hide events reach here through the filter that addPanel installs; the event
  // is passed on, not consumed.
  if ((e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent) && watched->isWidgetType())
    updateDocks();
  return QWidget::eventFilter(watched, e);
}

void PanelDocks::updateDocks() {
  for (QSplitter* s : docks_) {
    bool any = false;
    for (int i = 0; i < s->count(); ++i) any = any || !s->widget(i)->isHidden();
    // The middle stays, so that the window never shows nothing at all.
    s->setVisible(any || s == splitter(DockArea::Client));
  }
}

}  // namespace kov
