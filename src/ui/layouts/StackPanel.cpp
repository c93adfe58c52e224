/*
 * A panel widget: a fixed-height title bar (caption, optional extra title widgets, and minimise
 * and maximise tool buttons) above one hosted widget, in a column with no margins. The buttons
 * only emit signals. The stacking code decides the result and calls setStackState, which hides the
 * hosted widget and caps the panel's height at the bar when collapsed, then refreshes the buttons'
 * icons and tooltips. A right-click on the bar emits moveRequested with a dock tag, and title
 * changes are copied to the caption.
 */
#include "ui/layouts/StackPanel.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <utility>

#include "core/PanelStack.h"

namespace kov {

StackPanel::StackPanel(int tag, const QString& title, QWidget* parent) : QWidget(parent), tag_(tag) {
  setWindowTitle(title);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  bar_ = new QWidget(this);
  bar_->setObjectName(QStringLiteral("titleBar"));
  bar_->setFixedHeight(kTitleBarHeight);
  bar_->setAutoFillBackground(true);
  bar_->setBackgroundRole(QPalette::Mid);
  // The bar's right-click is caught in eventFilter to offer the docks.
  bar_->installEventFilter(this);
  barRow_ = new QHBoxLayout(bar_);
  barRow_->setContentsMargins(4, 0, 1, 0);
  barRow_->setSpacing(2);
  caption_ = new QLabel(title, bar_);
  barRow_->addWidget(caption_, 1);
  // Buttons are two pixels smaller than the bar so they fit inside it.
  const auto button = [this](const QString& name, const QString& hint) {
    auto* b = new QToolButton(bar_);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setFixedSize(kTitleBarHeight - 2, kTitleBarHeight - 2);
    barRow_->addWidget(b);
    return b;
  };
  minimize_ = button(QStringLiteral("minimize"), tr("Minimize"));
  maximize_ = button(QStringLiteral("maximize"), tr("Maximize"));
  connect(minimize_, &QToolButton::clicked, this, &StackPanel::minimizeClicked);
  connect(maximize_, &QToolButton::clicked, this, &StackPanel::maximizeClicked);
  column->addWidget(bar_);
  // No panel is lower than its title bar.
  setMinimumHeight(kTitleBarHeight);
  // Gives the buttons their icons, and tooltips that match the starting unminimised, unmaximised
  // state.
  showButtonStates();
}

void StackPanel::setWidget(QWidget* w) {
  if (widget_ == w) return;
  // The previous widget is only taken out of the layout and hidden; it stays a child of this panel
  // and is not deleted.
  if (widget_) {
    layout()->removeWidget(widget_);
    widget_->hide();
  }
  widget_ = w;
  if (!w) return;
  w->setParent(this);
  // Stretch 1 lets the hosted widget take all the room below the bar; a widget set on a panel that
  // is already collapsed starts hidden.
  static_cast<QVBoxLayout*>(layout())->addWidget(w, 1);
  w->setVisible(!collapsed_);
}

void StackPanel::addTitleWidget(QWidget* w) {
  w->setParent(bar_);
  // After the caption, before the buttons.
  barRow_->insertWidget(barRow_->indexOf(minimize_), w);
}

void StackPanel::setStackState(bool minimized, bool maximized, bool collapsed) {
  minimized_ = minimized;
  maximized_ = maximized;
  // Collapsed is kept apart from minimised, because a panel beside a maximised one collapses
  // without being minimised.
  collapsed_ = collapsed;
  if (widget_) widget_->setVisible(!collapsed);
  // A bar keeps its height when the dock grows.
  setMaximumHeight(collapsed ? kTitleBarHeight : QWIDGETSIZE_MAX);
  showButtonStates();
}

void StackPanel::showButtonStates() {
  QStyle* s = style();
  // While a state is on, its button shows the restore icon and tooltip, because a click then
  // undoes that state.
  minimize_->setIcon(s->standardIcon(minimized_ ? QStyle::SP_TitleBarNormalButton : QStyle::SP_TitleBarMinButton));
  minimize_->setToolTip(minimized_ ? tr("Restore") : tr("Minimize"));
  maximize_->setIcon(s->standardIcon(maximized_ ? QStyle::SP_TitleBarNormalButton : QStyle::SP_TitleBarMaxButton));
  maximize_->setToolTip(maximized_ ? tr("Restore") : tr("Maximize"));
}

void StackPanel::changeEvent(QEvent* e) {
  // setWindowTitle in the constructor raises this event before caption_ exists, hence the null
  // check.
  if (e->type() == QEvent::WindowTitleChange && caption_) caption_->setText(windowTitle());
  QWidget::changeEvent(e);
}

bool StackPanel::eventFilter(QObject* watched, QEvent* e) {
  if (watched == bar_ && e->type() == QEvent::ContextMenu) {
    // The docks by their stored tags.
    static const std::array<std::pair<int, const char*>, 5> docks = {{{1, "Move to the middle"},
                                                                       {2, "Move to the right edge"},
                                                                       {3, "Move to the bottom edge"},
                                                                       {4, "Move to the left edge"},
                                                                       {5, "Move to the top edge"}}};
    QMenu menu(this);
    for (const auto& [dockTag, caption] : docks) {
      QAction* a = menu.addAction(tr(caption));
      a->setData(dockTag);
    }
    // exec blocks until the menu closes and returns null when the menu is dismissed, so nothing is
    // emitted in that case.
    if (QAction* chosen = menu.exec(static_cast<QContextMenuEvent*>(e)->globalPos()))
      emit moveRequested(chosen->data().toInt());
    // The context menu event is consumed so that it goes no further.
    return true;
  }
  return QWidget::eventFilter(watched, e);
}

}  // namespace kov
