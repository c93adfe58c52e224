/*
 * Shows the results of a verse search in four parts: a header with the column buttons, the
 * concordance button and the "All renderings" box, a reference list, the drawn verses and a scroll
 * bar over the hit records. fill moves the engine's verses into rows_, the list and the area.
 * showRow, listRowChosen and scrolledTo keep the list selection, the scroll bar and the area's
 * first row in step, setting filling_ around each change they make so the signals it raises do not
 * come back in. The translation columns live in the area's columnSlots, and placeCaptions lays a
 * label over each.
 */
#include "ui/search/SearchResultsPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScopedValueRollback>
#include <QFontMetrics>
#include <QScrollBar>

#include <algorithm>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "display/ColumnSets.h"
#include "display/VerseColumn.h"
#include "search/SearchEngine.h"
#include "texts/Translations.h"

namespace kov {

namespace {
// The list's starting and smallest width; fitListToReferences widens it for long references but
// never below this.
constexpr int kListWidth = 101;
constexpr int kHeaderHeight = 22;
constexpr int kWheelRows = 4;
const QColor kHeaderColor(0xE8, 0xE8, 0xF0);
}  // namespace

SearchResultsPanel::SearchResultsPanel(const SearchResultsArea::Sources& sources, QWidget* parent)
    : QWidget(parent), sources_(sources) {
  setObjectName(QStringLiteral("SrchResults"));
  header_ = new QWidget(this);
  header_->setFixedHeight(kHeaderHeight);
  header_->setAutoFillBackground(true);
  auto* bar = new QHBoxLayout(header_);
  bar->setContentsMargins(2, 0, 2, 0);
  add_ = headerButton("Bn_AddColumn", tr("+"), tr("Add translation"));
  remove_ = headerButton("Bn_RemoveColumn", tr("-"), tr("Remove translation"));
  clear_ = headerButton("Bn_Clear", tr("Clear"), tr("Clear Search Results and close panel"));
  cv_ = headerButton("Bn_CV", tr("CV"), tr("Show Search Results in Concordant View"));
  connect(cv_, &QToolButton::clicked, this, [this] {
    if (hasResults()) emit concordanceRequested();
  });
  allRenderings_ = new QCheckBox(tr("All renderings"), header_);
  allRenderings_->setObjectName(QStringLiteral("CB_AllRenderings"));
  allRenderings_->setToolTip(tr("Show all renderings of main text word = search with main text only"));
  for (QWidget* w : std::initializer_list<QWidget*>{add_, remove_, clear_, cv_, allRenderings_})
    bar->addWidget(w);
  bar->addStretch(1);

  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("RefList"));
  list_->setFixedWidth(kListWidth);
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  // Thousands of rows: one height for all spares measuring each.
  list_->setUniformItemSizes(true);
  // eventFilter watches both: the list itself for the mouse entering, its viewport for wheel
  // events, which a scroll area receives on its viewport.
  list_->installEventFilter(this);
  list_->viewport()->installEventFilter(this);
  QFont listFont(QStringLiteral("Tahoma"));
  listFont.setPixelSize(14);
  list_->setFont(listFont);
  QPalette pal = list_->palette();
  pal.setColor(QPalette::Text, QColor(0, 0, 0x80));
  list_->setPalette(pal);
  area_ = new SearchResultsArea(sources, this);
  // The panel and a click on the verses give the keys to the list, whose arrows move through the
  // hits.
  setFocusProxy(list_);
  area_->setFocusPolicy(Qt::ClickFocus);
  area_->setFocusProxy(list_);
  scroll_ = new QScrollBar(Qt::Vertical, this);
  scroll_->setObjectName(QStringLiteral("ResultsScroll"));
  scroll_->setFixedWidth(15);
  scroll_->setRange(0, 0);

  listMenu_ = new QMenu(this);
  QAction* copy = listMenu_->addAction(tr("verseList to clipboard"));
  copy->setObjectName(QStringLiteral("act_VerseListToClipboard"));
  connect(copy, &QAction::triggered, this, [this] { QApplication::clipboard()->setText(listText()); });
  QAction* exportResults = listMenu_->addAction(tr("export search results"));
  exportResults->setObjectName(QStringLiteral("act_ExportResultsList"));
  connect(exportResults, &QAction::triggered, this, &SearchResultsPanel::exportRequested);
  connect(list_, &QListWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { listMenu_->popup(list_->viewport()->mapToGlobal(at)); });

  auto* body = new QHBoxLayout;
  body->setSpacing(0);
  body->addWidget(list_);
  body->addWidget(area_, 1);
  body->addWidget(scroll_);
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(0, 0, 0, 0);
  top->setSpacing(0);
  top->addWidget(header_);
  top->addLayout(body, 1);
  // Tab comes to the list first; the header's commands follow it.
  QWidget::setTabOrder(list_, add_);
  QWidget::setTabOrder(add_, remove_);
  QWidget::setTabOrder(remove_, clear_);
  QWidget::setTabOrder(clear_, cv_);
  QWidget::setTabOrder(cv_, allRenderings_);

  connect(list_, &QListWidget::currentRowChanged, this, &SearchResultsPanel::listRowChosen);
  connect(scroll_, &QScrollBar::valueChanged, this, &SearchResultsPanel::scrolledTo);
  // Enter or a double click on a row, a click in a verse's margin or a double click on its words
  // goes to the verse.
  connect(list_, &QListWidget::activated, this, [this](const QModelIndex& index) { goToRow(index.row()); });
  connect(area_, &SearchResultsArea::marginClicked, this, &SearchResultsPanel::goToRow);
  connect(area_, &SearchResultsArea::verseDoubleClicked, this, &SearchResultsPanel::goToRow);
  connect(add_, &QToolButton::clicked, this, [this] { changeColumns(+1); });
  connect(remove_, &QToolButton::clicked, this, [this] { changeColumns(-1); });
  connect(clear_, &QToolButton::clicked, this, &SearchResultsPanel::clearRequested);
  connect(allRenderings_, &QCheckBox::toggled, this, &SearchResultsPanel::allRenderingsToggled);
  // The header paints its background from its palette (autoFillBackground above), so this gives it
  // the idle colour from the start.
  setBusy(false);
  updateButtons();
}

// Each wheel step moves the verse list four rows; the list takes the keys when the mouse comes
// over it while the program is the active one.
bool SearchResultsPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_->viewport() && event->type() == QEvent::Wheel) {
    // angleDelta counts 120 per notch: one notch away from the user gives steps 1 and moves the
    // bar up 4 rows; a delta under 120 gives 0 steps, and the event is still taken without moving.
    const int steps = static_cast<QWheelEvent*>(event)->angleDelta().y() / 120;
    QScrollBar* bar = list_->verticalScrollBar();
    bar->setValue(bar->value() - steps * kWheelRows);
    return true;
  }
  if (watched == list_ && event->type() == QEvent::Enter && window()->isActiveWindow()) list_->setFocus();
  return QWidget::eventFilter(watched, event);
}

QToolButton* SearchResultsPanel::headerButton(const char* name, const QString& caption, const QString& hint) {
  auto* b = new QToolButton(header_);
  b->setObjectName(QString::fromLatin1(name));
  b->setText(caption);
  b->setToolTip(hint);
  b->setAutoRaise(true);
  return b;
}

void SearchResultsPanel::fill(int slot, const QString& sourceName) {
  // Read before anything changes: a failure leaves the results shown as they were.
  std::vector<ResultVerse> rows = resultVerses(sources_.engine, sources_.refs, slot);
  {
    // While filling_ is set, listRowChosen and scrolledTo ignore the currentRowChanged and
    // valueChanged signals that clear, addItems, setRange and setValue raise; the rollback clears
    // it when the block ends.
    const QScopedValueRollback filling(filling_, true);
    slot_ = slot;
    sourceName_ = sourceName;
    rows_ = std::move(rows);
    list_->clear();
    QStringList texts;
    texts.reserve(qsizetype(rows_.size()));
    for (const ResultVerse& v : rows_) texts << v.text();
    list_->addItems(texts);
    fitListToReferences();
    // No hits: one empty row.
    if (rows_.empty()) list_->addItem(QString());
    // Records count from 0: 25 results give the range 0 to 24, and none gives 0 to 0 through the
    // max.
    scroll_->setRange(0, std::max(0, sources_.engine.resultCount - 1));
    scroll_->setValue(0);
    // The area keeps a pointer to rows_, which holds these rows until the next fill moves new ones
    // in and calls setResults again.
    area_->setResults(&rows_, slot);
    placeCaptions();
    // The concordant view takes interlinear results only.
    cv_->setVisible(slot == 0);
  }
  // With no rows showRow(-1) keeps current_ at -1 and draws from row 0; otherwise showRow makes
  // row 0 current.
  current_ = -1;
  showRow(rows_.empty() ? -1 : 0);
  updateButtons();
}

// Example: row 3 whose verse starts at record 17 selects list row 3, moves the scroll bar to 17
// and emits currentHitChanged(17); both widget changes happen under filling_ so they do not call
// back in.
void SearchResultsPanel::showRow(int row) {
  current_ = row;
  if (row >= 0) {
    const QScopedValueRollback filling(filling_, true);
    list_->setCurrentRow(row);
    scroll_->setValue(rows_[std::size_t(row)].firstRecord);
  }
  area_->setFirstRow(std::max(0, row));
  emit currentHitChanged(row >= 0 ? scroll_->value() : -1);
}

void SearchResultsPanel::goToRow(int row) {
  // Out-of-range rows, including -1 and the placeholder row of an empty list, are ignored; the
  // current row emits goToVerse again without being shown again.
  if (row < 0 || row >= int(rows_.size())) return;
  if (row != current_) showRow(row);
  emit goToVerse(rows_[std::size_t(row)].ref);
}

void SearchResultsPanel::listRowChosen(int row) {
  // Skips changes this panel makes itself (filling_), the empty placeholder row and a row that is
  // already current.
  if (filling_ || row < 0 || row >= int(rows_.size()) || row == current_) return;
  showRow(row);
}

// The scroll bar runs over the hit records; the verse holding the record is shown.
void SearchResultsPanel::scrolledTo(int record) {
  if (filling_) return;
  // resultVerseOf gives the row whose verse holds the record; a record within the verse already
  // first returns here, before currentHitChanged.
  const int row = resultVerseOf(rows_, record);
  if (row < 0 || row == current_) return;
  current_ = row;
  {
    const QScopedValueRollback filling(filling_, true);
    list_->setCurrentRow(row);
  }
  area_->setFirstRow(row);
  emit currentHitChanged(record);
}

void SearchResultsPanel::setColumnSlots(std::vector<int> columnSlots) {
  area_->columnSlots = std::move(columnSlots);
  updateButtons();
  placeCaptions();
  // The area is given its own first row again now that the columns changed, as SearchWindows does
  // after option changes.
  area_->setFirstRow(area_->firstRow());
}

void SearchResultsPanel::changeColumns(int delta) { setColumnCount(columnCount() + delta); }

void SearchResultsPanel::setColumnCount(int n) {
  // Clamped to 0..kMaxColumns; an unchanged count returns without touching the area. Existing
  // columns keep their slots, each new column k takes columnChoices_[k] or 0 past its end, and a
  // smaller n drops columns from the end. Example: slots {2}, choices {2,5}, n 3 gives {2,5,0}.
  n = std::clamp(n, 0, kMaxColumns);
  std::vector<int> columnSlots = area_->columnSlots;
  if (int(columnSlots.size()) == n) return;
  while (int(columnSlots.size()) < n) {
    const std::size_t k = columnSlots.size();
    columnSlots.push_back(k < columnChoices_.size() ? columnChoices_[k] : 0);
  }
  columnSlots.resize(std::size_t(n));
  setColumnSlots(std::move(columnSlots));
}

// Each translation column's name, centred over the column.
void SearchResultsPanel::placeCaptions() {
  const std::vector<int>& shown = area_->columnSlots;
  while (captions_.size() > shown.size()) {
    delete captions_.back();
    captions_.pop_back();
  }
  while (captions_.size() < shown.size()) {
    auto* l = new QLabel(header_);
    l->setAlignment(Qt::AlignCenter);
    captions_.push_back(l);
  }
  const bool interlinear = slot_ == 0;
  const int n = int(shown.size());
  for (int c = 0; c < n; ++c) {
    QLabel* l = captions_[std::size_t(c)];
    const int slot = shown[std::size_t(c)];
    // Column c is drawn from column c + 1 of the search-results set; that column gives the caption
    // only when its kind shows notes.
    const VerseColumn* notes =
        sources_.columns ? &sources_.columns->column(ColumnSet::SearchResults, c + 1) : nullptr;
    if (notes && !showsNotes(notes->kind)) notes = nullptr;
    // A translation caption needs a slot the translations have; slot 0 or an unknown slot leaves
    // the label empty and hidden.
    const bool named = notes || (sources_.translations && slot >= 1 && slot <= sources_.translations->count());
    l->setText(notes ? QStringLiteral("[%1]").arg(notes->name)
               : named ? sources_.translations->reader(slot).name()
                       : QString());
    // columnLeft is within the area; adding the area's x in the panel puts the label over the same
    // column, since the header spans the panel from its left edge with no margins.
    const int left = area_->x() + area_->columnLeft(c);
    const int right = c + 1 < n ? area_->x() + area_->columnLeft(c + 1) : area_->x() + area_->width();
    l->setGeometry(left, 0, std::max(1, right - left), kHeaderHeight);
    // Captions show only over interlinear results, the only verses drawn with columns beside them.
    l->setVisible(interlinear && named);
  }
}

void SearchResultsPanel::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  placeCaptions();
}

void SearchResultsPanel::updateButtons() {
  const int n = int(area_->columnSlots.size());
  add_->setEnabled(n < kMaxColumns);
  remove_->setEnabled(n > 0);
  // An empty result closes as any other.
  clear_->setEnabled(true);
}

void SearchResultsPanel::setAllRenderings(bool on) {
  // Blocking the box's signals keeps a change made from code from emitting allRenderingsToggled
  // and starting a rerun.
  const QSignalBlocker block(allRenderings_);
  allRenderings_->setChecked(on);
}

void SearchResultsPanel::setBusy(bool busy) {
  QPalette pal = header_->palette();
  // White marks a search in progress; the idle header takes kHeaderColor.
  pal.setColor(QPalette::Window, busy ? QColor(Qt::white) : kHeaderColor);
  header_->setPalette(pal);
}

void SearchResultsPanel::setZoom(double zoom) {
  area_->zoom = zoom;
  QFont f = list_->font();
  // 14 px at zoom 1, never below 6: zoom 0.3 gives 4, raised to 6.
  f.setPixelSize(std::max(6, int(14 * zoom)));
  list_->setFont(f);
  fitListToReferences();
}

void SearchResultsPanel::fitListToReferences() {
  const QFontMetrics fm(list_->font());
  int widest = 0;
  // Every row's text is measured, so the cost grows with the number of rows.
  for (int i = 0; i < list_->count(); ++i) widest = std::max(widest, fm.horizontalAdvance(list_->item(i)->text()));
  // Room besides the text: the frame on both sides, the list's scroll bar and 8 px.
  const int chrome = 2 * list_->frameWidth() + list_->verticalScrollBar()->sizeHint().width() + 8;
  list_->setFixedWidth(std::max(kListWidth, widest + chrome));
}

QString SearchResultsPanel::listText() const {
  return resultListText(rows_, sources_.engine.hitCount, sourceName_);
}

}  // namespace kov
