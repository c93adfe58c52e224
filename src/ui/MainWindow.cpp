/*
 * Shows a plain label with the program folder, database folder, texts and main text as the central
 * widget until an interlinear window is handed over. That window goes into a top dock panel, which
 * is made on the first call and reused after, and the label is then hidden. The translation popup
 * menu is rebuilt from the source list on each setSources call, and its check marks are reset on
 * each popup. Choosing an item emits sourceChosen with that item's entry number, and closing the
 * window emits closing before the close is accepted.
 */
#include "ui/MainWindow.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>

#include "core/AppState.h"
#include "texts/SourceList.h"

namespace kov {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), status_(new QLabel(this)) {
  setWindowTitle(theApp().shortName);
  setObjectName(QStringLiteral("TFrmKOVMain"));
  status_->setMargin(16);
  status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setCentralWidget(status_);
  resize(1024, 700);
}

void MainWindow::setDatabaseSummary(const QString& root, const QStringList& texts, const QString& mainText) {
  status_->setText(QStringLiteral("Program folder: %1\nDatabase folder: %2\nTexts: %3\nMain text: %4")
                       .arg(theApp().prgDir, root, texts.join(QStringLiteral(", ")), mainText));
}

void MainWindow::setInterlinear(QWidget* window) {
  if (!interlinearDock_) {
    interlinearDock_ = new QDockWidget(QStringLiteral("interlinear"), this);
    interlinearDock_->setObjectName(QStringLiteral("PanelInt"));
    interlinearDock_->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    // The panel can be moved or floated but not closed, since DockWidgetClosable is left out of
    // the features.
    addDockWidget(Qt::TopDockWidgetArea, interlinearDock_);
  }
  interlinearDock_->setWidget(window);
  // The summary gives way to the text itself.
  status_->hide();
  setCentralWidget(nullptr);
  window->setFocus();
}

void MainWindow::setSources(const SourceList& sources) {
  if (!translationMenu_) translationMenu_ = new QMenu(this);
  translationMenu_->clear();
  // Entries are numbered from 1 to count inclusive, and this number is what sourceChosen and
  // popupSources use.
  for (int n = 1; n <= sources.count(); ++n) {
    const SourceEntry& e = sources.entry(n);
    if (e.kind == ColumnKind::Empty) {
      translationMenu_->addSeparator();
      continue;
    }
    QAction* a = translationMenu_->addAction(e.caption);
    a->setCheckable(true);
    a->setData(n);
    connect(a, &QAction::triggered, this, [this, n] { emit sourceChosen(n); });
  }
}

void MainWindow::popupSources(const QPoint& globalPos, int checkedEntry) {
  if (!translationMenu_) return;
  for (QAction* a : translationMenu_->actions()) {
    a->setEnabled(true);
    // Separators carry no data, so toInt gives 0 and they stay unchecked. A checkedEntry of 0 or
    // below leaves every item unchecked.
    a->setChecked(a->data().toInt() == checkedEntry && checkedEntry > 0);
  }
  translationMenu_->popup(globalPos);
}

void MainWindow::closeEvent(QCloseEvent* e) {
  emit closing();
  e->accept();
}

}  // namespace kov
