/*
 * Runs the searches behind the check window one at a time. ask() records the typed text and list,
 * start() either tells a running search to stop or launches a worker over a snapshot of the list,
 * addHit() turns each posted hit into a list item, and finished() orders the items by word form
 * and starts again when the request changed meanwhile. Each search gets a fresh shared stop flag,
 * shared only with its own worker, so starting a search never resets a flag an older worker still
 * reads. HitDelegate draws each item as two columns in the two texts' fonts.
 */
#include "ui/editing/ConcordantCheckWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>

#include "db/InterlinearText.h"
#include "db/SublinearBytes.h"
#include "db/SublinearText.h"
#include "ui/widgets/LineFont.h"

namespace kov {

namespace {

// The two display strings are kept apart so the delegate can draw them in different fonts;
// Qt::UserRole itself holds the word form.
constexpr int kMainRole = Qt::UserRole + 1, kRenderingRole = Qt::UserRole + 2;

// The main-text word in the main text's font, and 200 pixels further right the rendering in the
// list's font.
class HitDelegate : public QStyledItemDelegate {
 public:
  HitDelegate(const QFont& main, const QFont& rendering, QObject* parent)
      : QStyledItemDelegate(parent), main_(main), rendering_(rendering) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    p->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
    p->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
    QRect r = option.rect.adjusted(4, 0, 0, 0);
    p->setFont(main_);
    p->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, index.data(kMainRole).toString());
    p->setFont(rendering_);
    // The rendering starts 200 pixels after the 4-pixel left padding, whatever the length of the
    // main word.
    p->drawText(r.adjusted(200, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, index.data(kRenderingRole).toString());
  }
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    // The taller of the two fonts plus 2 pixels; the width is fixed at 400.
    return {400, std::max(QFontMetrics(main_).height(), QFontMetrics(rendering_).height()) + 2};
  }

 private:
  QFont main_, rendering_;
};

}  // namespace

ConcordantCheckWindow::ConcordantCheckWindow(InterlinearText& db, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), db_(db) {
  setObjectName(QStringLiteral("Frmchk"));
  setWindowTitle(tr("Check"));
  lists_ = new QComboBox(this);
  lists_->setObjectName(QStringLiteral("ComboBox1"));
  edit_ = new QLineEdit(this);
  edit_->setObjectName(QStringLiteral("Edit1"));
  state_ = new QLabel(tr("Ready"), this);
  state_->setObjectName(QStringLiteral("Label1"));
  results_ = new QListWidget(this);
  results_->setObjectName(QStringLiteral("ListBox1"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lists_);
  auto* row = new QHBoxLayout;
  row->addWidget(edit_, 1);
  row->addWidget(state_);
  layout->addLayout(row);
  layout->addWidget(results_, 1);
  connect(edit_, &QLineEdit::textChanged, this, &ConcordantCheckWindow::ask);
  connect(lists_, &QComboBox::activated, this, &ConcordantCheckWindow::ask);
  connect(results_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    const std::int32_t w = item->data(Qt::UserRole).toInt();
    // The word form is read from Qt::UserRole; values outside 0..65535 are not emitted.
    if (w >= 0 && w <= 65535) emit wordFormChosen(w);
  });
  fillLists();
  resize(420, 420);
}

ConcordantCheckWindow::~ConcordantCheckWindow() {
  // The worker reads only its own copy and the stop flag; it is told to stop and waited for, so
  // that no queued call reaches a window that is gone.
  stop_->store(true);
  if (worker_) {
    worker_->wait();
    delete worker_;
  }
}

void ConcordantCheckWindow::fillLists() {
  lists_->clear();
  const SublinearTable& table = db_.appliedTable();
  // With no slots the combo box stays empty and the old delegate stays in place.
  if (table.slotCount <= 0) return;
  lists_->addItem(QStringLiteral("Gnd ") + table.slot(0).fileName, 0);
  for (int slot = 1; slot < table.slotCount; ++slot)
    lists_->addItem(QStringLiteral("Int  ") + table.slot(slot).fileName, slot);
  // Chooses slot 1, the first list after the main text, when there is one, otherwise slot 0.
  lists_->setCurrentIndex(lists_->count() > 1 ? 1 : 0);
  const double dpi = screen() ? screen()->logicalDotsPerInch() : 96.0;
  // The view does not delete a delegate it no longer uses, so the old one is deleted here; the new
  // one is parented to the list.
  delete results_->itemDelegate();
  // The main column uses slot 0's font and the rendering column slot 1's, whichever list is later
  // chosen in the combo box.
  results_->setItemDelegate(new HitDelegate(lineFont(table.slot(0), 1.0, dpi),
                                            lineFont(table.slot(table.slotCount > 1 ? 1 : 0), 1.0, dpi), results_));
}

void ConcordantCheckWindow::closeEvent(QCloseEvent* event) {
  emit closed();
  QWidget::closeEvent(event);
}

// Every keystroke and combo choice comes here; start() decides whether a search begins now or
// after the running one.
void ConcordantCheckWindow::ask() {
  asked_ = edit_->text();
  askedSlot_ = lists_->currentData().toInt();
  start();
}

void ConcordantCheckWindow::start() {
  if (running_) {
    // The running search ends soon; its end starts the one asked for.
    stop_->store(true);
    return;
  }
  if (asked_.isEmpty()) {
    results_->clear();
    return;
  }
  const int slot = askedSlot_;
  // An out-of-range slot is ignored and the earlier results stay shown.
  if (slot < 0 || slot >= db_.appliedTable().slotCount) return;
  const std::optional<std::string> bytes = sublinearBytes(db_.appliedTable().slot(slot), asked_);
  running_ = true;
  searched_ = asked_;
  searchedSlot_ = slot;
  ++started_;
  // A new flag per search, starting unset; the previous worker, already finished, kept its own
  // pointer.
  stop_ = std::make_shared<std::atomic<bool>>(false);
  state_->setText(tr("Searching..."));
  QPalette grey = results_->palette();
  // Results are greyed while the search runs; finished() sets the text colour back.
  grey.setColor(QPalette::Text, QColor(0xC0, 0xC0, 0xC0));
  results_->setPalette(grey);
  results_->clear();
  hits_.clear();
  // The copy is made here, on this thread: the editors change the lists only on this thread.
  auto list = std::make_shared<const RenderingSnapshot>(snapshotOf(db_, slot));
  const std::string text = bytes.value_or(std::string());
  QPointer<ConcordantCheckWindow> self(this);
  std::shared_ptr<std::atomic<bool>> stop = stop_;
  // The worker captures only copies: the snapshot pointer, the text, the flag pointer and a
  // guarded window pointer, so it reads nothing the window's thread changes.
  worker_ = QThread::create([list, text, stop, self] {
    findRendering(*list, text, *stop, 1001, [&](const RenderingHit& hit) {
      // The window adds it on its own thread; a window gone by then never runs the call.
      QMetaObject::invokeMethod(
          self.data(), [self, hit] { if (self) self->addHit(hit); }, Qt::QueuedConnection);
    });
  });
  // Queued as well, so finished() runs after every addHit posted before the thread ended, since
  // queued calls keep their posting order.
  connect(worker_, &QThread::finished, this, &ConcordantCheckWindow::finished, Qt::QueuedConnection);
  worker_->start();
}

void ConcordantCheckWindow::addHit(const RenderingHit& hit) {
  // Hits are ignored when no search is running.
  if (!running_) return;
  hits_.push_back(hit);
  const SublinearTable& table = db_.appliedTable();
  // The main-text word comes from list 0 for the hit's word form, trimmed; the rendering is
  // converted with the searched slot. The plain item text joins both with two spaces for any view
  // that does not use the delegate.
  const QString main = sublinearText(table.slot(0), db_.entry(0, hit.wordForm).text).trimmed();
  const QString rendering = sublinearText(table.slot(searchedSlot_), hit.rendering);
  auto* item = new QListWidgetItem(main + QStringLiteral("  ") + rendering, results_);
  item->setData(Qt::UserRole, hit.wordForm);
  item->setData(kMainRole, main);
  item->setData(kRenderingRole, rendering);
}

void ConcordantCheckWindow::finished() {
  if (worker_) {
    // The thread has already finished, so wait returns at once; deleting it here leaves worker_
    // null before start() may run again below.
    worker_->wait();
    delete worker_;
    worker_ = nullptr;
  }
  // Every hit was posted before the thread finished, so all have arrived: in word-form order now.
  // Taken out and put back in word-form order; sortItems would order by text.
  std::vector<std::pair<std::int32_t, QListWidgetItem*>> order;
  while (results_->count() > 0) {
    QListWidgetItem* it = results_->takeItem(0);
    order.push_back({it->data(Qt::UserRole).toInt(), it});
  }
  // A stable sort keeps hits of one word form in arrival order: forms 7, 3, 7 come out 3, 7, 7
  // with the two 7s unchanged.
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [w, item] : order) results_->addItem(item);
  state_->setText(tr("Ready"));
  QPalette black = results_->palette();
  black.setColor(QPalette::Text, Qt::black);
  results_->setPalette(black);
  running_ = false;
  // A text or list changed during the search starts its own search now; otherwise the window waits
  // for the next change.
  if (asked_ != searched_ || askedSlot_ != searchedSlot_) start();
}

}  // namespace kov
