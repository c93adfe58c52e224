/*
 * Lays out the concordant view's panel: a header row of figures, menus, the Strong stepper and
 * check controls sits above a read-only table over a ConcordanceModel. The panel holds its own
 * Options; each control writes one field and emits optionsChanged, with recollect set for the
 * collecting choices. setOptions writes values back under signal blockers, so the owner hears
 * nothing back. The owner answers with setTable, which sizes rows to the tallest line font, clamps
 * the sort column to the new headers, sizes the columns and refreshes the figures. The stepper's
 * up and down buttons, arrow keys, Enter and the Scan timer all go through stepStrong, which emits
 * strongRequested for each accepted number.
 */
#include "ui/study/ConcordantView.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

#include "core/AtomicFile.h"
#include "core/Zoom.h"
#include "db/StrongNumber.h"
#include "search/ConcordanceHtml.h"
#include "ui/app/UserPrompts.h"

namespace kov {

namespace {

// Milliseconds between two Scan steps.
constexpr int kScanIntervalMs = 1500;

// Adds a caption and a bold value label that reads " - " until showFigures sets a number; the
// value label is returned so it can be updated later.
QLabel* figure(QHBoxLayout* row, QWidget* parent, const QString& caption, const char* name) {
  row->addWidget(new QLabel(caption, parent));
  auto* value = new QLabel(QStringLiteral(" - "), parent);
  value->setObjectName(QString::fromLatin1(name));
  value->setMinimumWidth(48);
  QFont bold = value->font();
  bold.setBold(true);
  value->setFont(bold);
  row->addWidget(value);
  return value;
}

}  // namespace

ConcordantView::ConcordantView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("CView"));
  headerPanel_ = new QWidget(this);
  headerPanel_->setAutoFillBackground(true);
  // A narrow panel cuts the header short rather than pushing the other docks aside.
  headerPanel_->setMinimumWidth(1);
  headerPanel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  auto* header = new QHBoxLayout(headerPanel_);
  header->setContentsMargins(4, 2, 4, 2);
  hits_ = figure(header, this, tr("hits"), "LbHits");
  items_ = figure(header, this, tr("items"), "LbItems");
  groups_ = figure(header, this, tr("groups"), "LbGroups");
  auto* sr = new QToolButton(this);
  sr->setObjectName(QStringLiteral("BnSR"));
  sr->setText(tr("SR"));
  sr->setToolTip(tr("Show Concordant View in Search Results"));
  header->addWidget(sr);
  allRenderings_ = new QCheckBox(tr("All renderings"), this);
  allRenderings_->setObjectName(QStringLiteral("CBAllRenderings"));
  allRenderings_->setToolTip(tr("Show all renderings of main text word = search with main text only"));
  header->addWidget(allRenderings_);

  auto* bar = new QToolBar(tr("menu concordant view"), this);
  bar->setObjectName(QStringLiteral("CVMenuBar"));
  auto* view = new QMenu(tr("View"), this);
  // The last argument is recollect: only "Show only non edited fields" and "Use search range" ask
  // the owner to collect again, while the other choices only ask for the table to be built again.
  option(view, tr("Auto blanking"), &Options::autoBlank, false);
  option(view, tr("Show only non edited fields"), &Options::onlyNonEdited, true);
  option(view, tr("Use search range"), &Options::useSearchRange, true);
  option(view, tr("Auto Column Width"), &Options::autoColumnWidth, false);
  option(view, tr("Shrink column width"), &Options::shrinkColumnWidth, false);
  QMenu* zoom = view->addMenu(tr("Zoom"));
  connect(zoom->addAction(tr("Zoom In    Ctrl +")), &QAction::triggered, this, [this] { zoomBy(+2); });
  connect(zoom->addAction(tr("Zoom Out  Ctrl -")), &QAction::triggered, this, [this] { zoomBy(-2); });
  // Steps back by the current zoom, so zoomBy lands exactly on 0.
  connect(zoom->addAction(tr("Default")), &QAction::triggered, this, [this] { zoomBy(-options_.zoom); });
  auto* tools = new QMenu(tr("Tools"), this);
  QAction* stepper = tools->addAction(tr("Strong stepper"));
  stepper->setCheckable(true);
  connect(tools->addAction(tr("find replace")), &QAction::triggered, this,
          &ConcordantView::findReplaceRequested);
  connect(tools->addAction(tr("Export as HTML...")), &QAction::triggered, this, &ConcordantView::exportAsked);
  auto* refresh = new QMenu(tr("Refresh"), this);
  connect(refresh->addAction(tr("from buffer")), &QAction::triggered, this,
          &ConcordantView::refreshFromResultsRequested);
  connect(refresh->addAction(tr("from search query")), &QAction::triggered, this,
          &ConcordantView::refreshFromQueryRequested);
  // Each menu sits in a tool button with instant popup, so a single click opens it.
  for (QMenu* m : {view, tools, refresh}) {
    auto* b = new QToolButton(bar);
    b->setText(m->title());
    b->setMenu(m);
    b->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(b);
  }
  header->addWidget(bar);

  // The Strong stepper: a number, one down, one up, its Strong's note.
  stepper_ = new QWidget(this);
  auto* steps = new QHBoxLayout(stepper_);
  steps->setContentsMargins(0, 0, 0, 0);
  strong_ = new QLineEdit(QStringLiteral("G1"), stepper_);
  strong_->setObjectName(QStringLiteral("EdStrong"));
  strong_->setMaximumWidth(80);
  steps->addWidget(strong_);
  const auto stepButton = [this, steps](const char* name, const QString& text, const QString& hint) {
    auto* b = new QToolButton(stepper_);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(hint);
    steps->addWidget(b);
    return b;
  };
  connect(stepButton("BnStrongDown", tr("-"), tr("Down Strong number")), &QToolButton::clicked, this,
          [this] { stepStrong(-1); });
  connect(stepButton("BnStrongUp", tr("+"), tr("Up Strong number")), &QToolButton::clicked, this,
          [this] { stepStrong(+1); });
  connect(stepButton("BnStrongNote", tr("StrongNote"), tr("Show Strong Note")), &QToolButton::clicked, this,
          [this] { emit strongNoteRequested(strong_->text().trimmed()); });
  // A delta of 0 makes stepStrong request the number as typed, once stepStrongNumber accepts it.
  connect(strong_, &QLineEdit::returnPressed, this, [this] { stepStrong(0); });
  // The filter turns Up and Down arrows in the number field into steps; see eventFilter.
  strong_->installEventFilter(this);
  stepper_->hide();
  // Tools > Strong stepper shows or hides the stepper widgets, which start hidden.
  connect(stepper, &QAction::toggled, stepper_, &QWidget::setVisible);
  header->addWidget(stepper_);
  // The checks of a translator's column against another.
  check12_ = new QCheckBox(tr("Check1-2"), this);
  check12_->setObjectName(QStringLiteral("CBCheck12"));
  check123_ = new QCheckBox(tr("Check1-2-3"), this);
  check123_->setObjectName(QStringLiteral("CBCheck123"));
  checkCount_ = new QLabel(this);
  checkCount_->setObjectName(QStringLiteral("LbCheckCount"));
  checkCount_->setMinimumWidth(40);
  // "Scan": the stepper's "+" on a timer, long enough to read each table.
  scan_ = new QToolButton(this);
  scan_->setObjectName(QStringLiteral("BnScan"));
  scan_->setText(tr("Scan"));
  scan_->setCheckable(true);
  scanTimer_ = new QTimer(this);
  scanTimer_->setObjectName(QStringLiteral("ScanTimer"));
  scanTimer_->setInterval(kScanIntervalMs);
  connect(scanTimer_, &QTimer::timeout, this, &ConcordantView::scanTick);
  // stopScan unchecks this button, so the timer is stopped through this same handler.
  connect(scan_, &QToolButton::toggled, this, [this](bool on) {
    if (on)
      scanTimer_->start();
    else
      scanTimer_->stop();
  });
  for (QWidget* w : std::initializer_list<QWidget*>{check12_, check123_, checkCount_, scan_})
    header->addWidget(w);
  // Both boxes share one handler that rereads both states; recollect is false, so the owner builds
  // the table again without collecting.
  const auto checkToggled = [this] {
    options_.check12 = check12_->isChecked();
    options_.check123 = check123_->isChecked();
    emit optionsChanged(false);
  };
  connect(check12_, &QCheckBox::toggled, this, checkToggled);
  connect(check123_, &QCheckBox::toggled, this, checkToggled);
  header->addStretch(1);

  grid_ = new QTableView(this);
  grid_->setObjectName(QStringLiteral("CVGrid"));
  grid_->setModel(&model_);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->verticalHeader()->hide();
  // Initial row height is the panel's font plus 4 pixels; setTable replaces it with the tallest
  // line font.
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 4);
  grid_->horizontalHeader()->setSectionsClickable(true);
  grid_->horizontalHeader()->setStretchLastSection(false);
  grid_->setWordWrap(false);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(headerPanel_);
  layout->addWidget(grid_, 1);

  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grid_, &QWidget::customContextMenuRequested, this, &ConcordantView::showCellMenu);
  grid_->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grid_->horizontalHeader(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QHeaderView* h = grid_->horizontalHeader();
    emit headerMenuRequested(h->logicalIndexAt(at), h->mapToGlobal(at));
  });

  // A header click makes its column the sort column.
  connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    // Clicking the current sort column again emits nothing, so no rebuild is asked for; section 0
    // is the count column.
    if (section == options_.sortColumn) return;
    options_.sortColumn = section;
    emit optionsChanged(false);
  });
  connect(allRenderings_, &QCheckBox::toggled, this, [this](bool on) {
    options_.allRenderings = on;
    emit optionsChanged(true);
  });
  connect(sr, &QToolButton::clicked, this, [this] { emit searchResultsRequested(chosenItems()); });
  connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    const std::vector<int>& items = model_.itemsOf(index.row());
    // Gap rows between groups have no items, so double-clicking one sends nothing.
    if (!items.empty()) emit searchResultsRequested(items);
  });
  // Pushes the default Options into the menu actions and check boxes without emitting, so the
  // controls match options_ from the start.
  setOptions(options_);
}

// Makes a checkable action bound to one bool of Options through a pointer to member, and records
// the pair in toggles_ so setOptions can set the action. The handler ignores a toggle that matches
// the stored value, so only real changes emit.
QAction* ConcordantView::option(QMenu* menu, const QString& text, bool Options::*field, bool recollect) {
  QAction* a = menu->addAction(text);
  a->setCheckable(true);
  toggles_.emplace_back(a, field);
  connect(a, &QAction::toggled, this, [this, field, recollect](bool on) {
    if (options_.*field == on) return;
    options_.*field = on;
    emit optionsChanged(recollect);
  });
  return a;
}

// Replaces every option and syncs the controls; each QSignalBlocker suppresses the toggled signal,
// so restoring options never emits optionsChanged back to the owner.
void ConcordantView::setOptions(const Options& options) {
  options_ = options;
  for (const auto& [action, field] : toggles_) {
    const QSignalBlocker quiet(action);
    action->setChecked(options_.*field);
  }
  const QSignalBlocker quiet(allRenderings_);
  allRenderings_->setChecked(options_.allRenderings);
  const QSignalBlocker quiet12(check12_);
  check12_->setChecked(options_.check12);
  const QSignalBlocker quiet123(check123_);
  check123_->setChecked(options_.check123);
}

void ConcordantView::zoomBy(int steps) {
  // Clamped to 0..kMaxZoomIndex; for example, zoom 0 stepped by -2 stays 0 and nothing is emitted.
  const int zoom = std::clamp(options_.zoom + steps, 0, kMaxZoomIndex);
  if (zoom == options_.zoom) return;
  options_.zoom = zoom;
  emit optionsChanged(false);
}

void ConcordantView::setColors(const Colors& colors) {
  QPalette header = headerPanel_->palette();
  header.setColor(QPalette::Window, colors.header);
  headerPanel_->setPalette(header);
  QPalette table = grid_->palette();
  table.setColor(QPalette::Base, colors.table);
  grid_->setPalette(table);
  // Header sections take their background through a style sheet, built from the colour's #rrggbb
  // name.
  grid_->horizontalHeader()->setStyleSheet(
      QStringLiteral("QHeaderView::section { background-color: %1; }").arg(colors.tableHeader.name()));
}

// Kept widths apply only while both Auto and Shrink are off; a missing or non-positive entry
// leaves that column as it is.
void ConcordantView::setColumnWidths(const std::vector<int>& widths) {
  widths_ = widths;
  sizeColumns();
}

std::vector<int> ConcordantView::columnWidths() const {
  std::vector<int> widths;
  const int n = model_.columnCount();
  // Reads the widths the table actually has, including auto-sized ones, so they can be stored and
  // passed back to setColumnWidths.
  for (int c = 0; c < n; ++c) widths.push_back(grid_->columnWidth(c));
  return widths;
}

// Auto: as wide as texts and headers; shrink: as the texts alone; neither: the kept widths.
void ConcordantView::sizeColumns() {
  const int n = model_.columnCount();
  for (int c = 0; c < n; ++c) {
    if (options_.autoColumnWidth || options_.shrinkColumnWidth) {
      // resizeColumnToContents counts the header text too. Shrink then narrows the column to its
      // widest cell alone, at least 8 pixels; a 120-pixel header over cells at most 60 wide gives
      // 60, cutting the header short.
      grid_->resizeColumnToContents(c);
      if (options_.shrinkColumnWidth) {
        int widest = 8;
        for (int r = 0; r < model_.rowCount(); ++r)
          widest = std::max(widest, grid_->sizeHintForIndex(model_.index(r, c)).width());
        grid_->setColumnWidth(c, widest);
      }
    } else if (std::size_t(c) < widths_.size() && widths_[std::size_t(c)] > 0) {
      grid_->setColumnWidth(c, widths_[std::size_t(c)]);
    }
  }
}

void ConcordantView::setCheckCount(int rows) {
  // -1 hides the label, 0 shows it plain, and any count above 0 shows it in bold red.
  checkCount_->setVisible(rows >= 0);
  checkCount_->setText(rows >= 0 ? QString::number(rows) : QString());
  checkCount_->setStyleSheet(rows > 0 ? QStringLiteral("color: red; font-weight: bold;") : QString());
}

void ConcordantView::setTable(ConcordanceTable table, std::vector<ConcordanceModel::LineLook> looks) {
  // Rows take the height of the tallest of the panel's font and every line's font, plus 4 pixels,
  // so no line's script is clipped.
  int rowHeight = fontMetrics().height();
  for (const ConcordanceModel::LineLook& look : looks)
    rowHeight = std::max(rowHeight, QFontMetrics(look.font).height());
  grid_->verticalHeader()->setDefaultSectionSize(rowHeight + 4);
  model_.setTable(std::move(table), std::move(looks));
  // The stored sort column is clamped to the new headers: with 3 headers a stored 5 becomes 2, and
  // with no headers no indicator is shown.
  const int sort = model_.table().headers.isEmpty()
                       ? -1
                       : std::clamp(options_.sortColumn, 0, int(model_.table().headers.size()) - 1);
  grid_->horizontalHeader()->setSortIndicatorShown(sort >= 0);
  if (sort >= 0)
    grid_->horizontalHeader()->setSortIndicator(sort, sort == 0 ? Qt::DescendingOrder : Qt::AscendingOrder);
  // Sizing runs after the model reset, so it measures the new texts.
  sizeColumns();
  showFigures();
}

std::vector<int> ConcordantView::chosenItems() const {
  // A set keeps each selected row once, even when several of its cells are selected.
  std::set<int> rows;
  if (const QItemSelectionModel* s = grid_->selectionModel())
    for (const QModelIndex& i : s->selectedIndexes()) rows.insert(i.row());
  std::vector<int> items;
  const int n = model_.rowCount();
  // Items are gathered in table order and gap rows add none; with rows 0 and 2 selected, row 0's
  // items come before row 2's.
  for (int r = 0; r < n; ++r)
    if (rows.empty() || rows.count(r))
      for (int item : model_.itemsOf(r)) items.push_back(item);
  return items;
}

void ConcordantView::setStrongNumber(const QString& number) { strong_->setText(number); }

QString ConcordantView::strongNumber() const { return strong_->text().trimmed(); }

// "+" and "-" (and the arrow keys) step the number, Enter takes it as typed; text without a G or H
// number changes nothing.
void ConcordantView::stepStrong(int delta) {
  std::string text = strong_->text().trimmed().toStdString();
  if (stepStrongNumber(text, delta) <= 0) return;
  strong_->setText(QString::fromStdString(text));
  // The owner is asked to collect for the field's new text.
  emit strongRequested(strong_->text());
}

bool ConcordantView::scanning() const { return scan_->isChecked(); }

void ConcordantView::stopScan() { scan_->setChecked(false); }

// One step of "Scan"; past the text's last number it stops.
void ConcordantView::scanTick() {
  // A delta of 0 only reads the current number. At or past scanLimit_, or with no number, the scan
  // stops instead of stepping; while the limit is still 0, the first tick stops it.
  std::string text = strong_->text().trimmed().toStdString();
  const int number = stepStrongNumber(text, 0);
  if (number <= 0 || number >= scanLimit_) {
    stopScan();
    return;
  }
  stepStrong(+1);
}

// Hiding the panel stops a running scan, so the timer does not keep asking for tables while the
// panel is hidden.
void ConcordantView::hideEvent(QHideEvent* e) {
  stopScan();
  QWidget::hideEvent(e);
}

bool ConcordantView::eventFilter(QObject* watched, QEvent* e) {
  // Only key presses in the number field are taken; returning true keeps the arrow keys from the
  // QLineEdit.
  if (watched == strong_ && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      stepStrong(key == Qt::Key_Up ? +1 : -1);
      return true;
    }
  }
  return QWidget::eventFilter(watched, e);
}

void ConcordantView::showCellMenu(const QPoint& at) {
  const QModelIndex cell = grid_->indexAt(at);
  // No menu appears off the table, on a gap row, or on the count column, since none of these has a
  // line's text.
  if (!cell.isValid() || model_.itemsOf(cell.row()).empty() || cell.column() < 1) return;
  QMenu menu(this);
  // Row and column are captured by value for the slots, which run while exec blocks, before the
  // menu is destroyed.
  const int row = cell.row(), column = cell.column();
  connect(menu.addAction(tr("&Search")), &QAction::triggered, this,
          [this, row, column] { emit cellSearchRequested(row, column); });
  connect(menu.addAction(tr("Concordant View")), &QAction::triggered, this,
          [this, row, column] { emit cellConcordanceRequested(row, column); });
  connect(menu.addAction(tr("StrongNote")), &QAction::triggered, this,
          [this, row, column] { emit cellStrongNoteRequested(row, column); });
  connect(menu.addAction(tr("Find && Replace")), &QAction::triggered, this,
          &ConcordantView::findReplaceRequested);
  menu.exec(grid_->viewport()->mapToGlobal(at));
}

QString ConcordantView::firstCellText() const {
  // Column 1 is the first line, and its display text includes any preview text; with fewer than
  // two columns the index is invalid and the result is empty.
  return model_.rowCount() > 0 ? model_.data(model_.index(0, 1), Qt::DisplayRole).toString() : QString();
}

bool ConcordantView::exportHtml(const QString& path, QString* error) const {
  const QString first = firstCellText();
  // The title is "CV", followed by the first cell's text when there is one.
  const QString title = first.isEmpty() ? QStringLiteral("CV") : QStringLiteral("CV ") + first;
  // The HTML is written as UTF-8; on a false return the message is left in error.
  return writeFileAtomic(path, concordanceHtml(model_.table(), title).toUtf8(), error);
}

void ConcordantView::exportAsked() {
  const QString first = firstCellText();
  const QString path =
      QFileDialog::getSaveFileName(this, tr("Export"), QStringLiteral("CV") + first + QStringLiteral(".html"),
                                   tr("HTML document (*.htm *.html)"));
  // An empty path means the dialog was cancelled.
  if (path.isEmpty()) return;
  QString error;
  if (!exportHtml(path, &error)) UserPrompts::program().error(this, error);
}

// Only cells in the given column count. With none selected there, the current row stands in; gap
// rows are dropped and the rows come out ascending.
std::vector<int> ConcordantView::chosenRows(int column) const {
  std::set<int> rows;
  if (const QItemSelectionModel* s = grid_->selectionModel())
    for (const QModelIndex& i : s->selectedIndexes())
      if (i.column() == column) rows.insert(i.row());
  if (rows.empty() && grid_->currentIndex().isValid()) rows.insert(grid_->currentIndex().row());
  std::vector<int> out;
  for (int r : rows)
    if (!model_.itemsOf(r).empty()) out.push_back(r);
  return out;
}

int ConcordantView::currentColumn() const {
  // -1 when no cell is current.
  return grid_->currentIndex().isValid() ? grid_->currentIndex().column() : -1;
}

void ConcordantView::showFigures() {
  const ConcordanceTable& t = model_.table();
  // A table with no items shows " - " for every figure instead of zeros.
  const bool empty = t.items == 0;
  hits_->setText(empty ? QStringLiteral(" - ") : QString::number(t.hits));
  items_->setText(empty ? QStringLiteral(" - ") : QString::number(t.items));
  groups_->setText(empty ? QStringLiteral(" - ") : QString::number(t.groups));
}

}  // namespace kov
