/*
 * Shows the renderings that one sublinear holds for one word form, and lets the user choose one,
 * correct one, add one or view them. prepare builds a working list through the rendering editor
 * and keeps a copy of it as it opened. fillGrid and fillContext then draw that list and the
 * surrounding verse. The entry line and the grid stay in step: typing rewrites the selected row,
 * and selecting a row copies its text into the entry. commit runs checkRows, turns the row texts
 * into the sublinear's bytes and applies them in memory with deferSave forced on. saveToDisk then
 * writes the list and selection files and the log lines built by comparing the working list with
 * its opening copy. While a save is pending, the same edit is shown again read-only until OK
 * succeeds.
 */
#include "ui/editing/EditDialog.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

#include "db/InterlinearText.h"
#include "db/StreamWalker.h"
#include "db/SublinearBytes.h"
#include "db/SublinearText.h"
#include "ui/app/UserPrompts.h"
#include "ui/widgets/LineFont.h"

namespace kov {

namespace {

// Selector value that means no entry is chosen; logLines treats it like an index out of range.
constexpr int kNone = 255;
// Beyond this many entries a new one could push the list past what the format holds.
constexpr int kMostForExtraRow = 253;

const char* const kEmptyNew = "Please type a new word or click one of the existing words or press cancel";
const char* const kSameTwice = "2 or more words are the same, please type an other word";

// The word is used as the prefix of the window title; Add and AddEdit share the "Add/Edit" text.
QString modeWord(EditDialog::Mode m) {
  switch (m) {
    case EditDialog::Mode::Edit:
      return QStringLiteral("Edit");
    case EditDialog::Mode::View:
      return QStringLiteral("View");
    default:
      return QStringLiteral("Add/Edit");
  }
}

}  // namespace

EditDialog::EditDialog(InterlinearText& db, const KeyTreeStore* registry, QWidget* parent)
    : QDialog(parent), db_(db), registry_(registry), editor_(db) {
  setObjectName(QStringLiteral("frmEdit"));
  setWindowTitle(tr("Edit"));
  entry_ = new QLineEdit(this);
  entry_->setObjectName(QStringLiteral("Edit1"));
  grid_ = new QTableWidget(0, 2, this);
  grid_->setObjectName(QStringLiteral("StringGrid1"));
  grid_->horizontalHeader()->hide();
  grid_->verticalHeader()->hide();
  grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  grid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  // Fill 0xEFD3C6 and frame 13003057 as stored ($BBGGRR).
  grid_->setStyleSheet(QStringLiteral(
      "QTableWidget::item:selected { background: #C6D3EF; color: black; border: 1px solid #316AC6; }"));
  items_ = new QLabel(this);
  items_->setObjectName(QStringLiteral("Label1"));
  counts_ = new QLabel(this);
  counts_->setObjectName(QStringLiteral("Label2"));
  context_ = new QLabel(this);
  context_->setObjectName(QStringLiteral("LabelContext"));
  context_->setWordWrap(true);
  sort_ = new QCheckBox(tr("Sort"), this);
  countRange_ = new QPushButton(QStringLiteral("="), this);
  countRange_->setObjectName(QStringLiteral("BtnCountRange"));
  countRange_->setFixedWidth(30);
  ok_ = new QPushButton(tr("OK"), this);
  cancel_ = new QPushButton(tr("Cancel"), this);
  ok_->setAutoDefault(false);
  cancel_->setAutoDefault(false);

  auto* top = new QVBoxLayout(this);
  top->addWidget(context_);
  top->addWidget(entry_);
  top->addWidget(grid_, 1);
  auto* labels = new QHBoxLayout;
  labels->addWidget(items_);
  labels->addWidget(counts_, 1);
  top->addLayout(labels);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(sort_);
  buttons->addWidget(countRange_);
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  top->addLayout(buttons);

  entry_->installEventFilter(this);
  grid_->installEventFilter(this);
  // The entry edits the selected row in place.
  connect(entry_, &QLineEdit::textEdited, this, [this](const QString& text) {
    const int row = selectedRow();
    if (row >= 0 && grid_->item(row, 0)) grid_->item(row, 0)->setText(text);
  });
  // A click on the count column is moved to column 0 of the same row, so the entry always mirrors
  // the text column.
  connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
    if (row < 0) return;
    // The count column does not take the selection.
    if (column != 0) {
      grid_->setCurrentCell(row, 0);
      return;
    }
    if (QTableWidgetItem* it = grid_->item(row, 0)) entry_->setText(it->text());
  });
  // Only Search is acted on; Check adds a menu entry with no handler here. Rows past the working
  // list, such as the extra blank row, get no menu.
  connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    const int row = grid_->rowAt(at.y());
    if (row < 0 || row >= work_.count()) return;
    QMenu menu(this);
    QAction* search = menu.addAction(tr("&Search"));
    menu.addAction(tr("&Check"));
    if (menu.exec(grid_->viewport()->mapToGlobal(at)) == search)
      emit searchRequested(work_.slot, work_.head, sorted() ? work_.items[std::size_t(row)].before : row);
  });
  connect(sort_, &QCheckBox::toggled, this, [this](bool on) {
    countRange_->setEnabled(on);
    emit sortChanged(on);
  });
  connect(countRange_, &QPushButton::clicked, this, [this] {
    // With no row selected, entry 0 is sent instead of -1.
    emit countRangeRequested(work_.slot, work_.head, std::max(0, selectedRow()));
  });
  connect(ok_, &QPushButton::clicked, this, &EditDialog::commit);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  // Stays disabled until the Sort box is toggled. The toggled handler keeps this in step
  // afterwards, but a setSorted(true) made before this line does not reach the button.
  countRange_->setEnabled(false);
  resize(520, 300);
}

bool EditDialog::sorted() const { return sort_->isChecked(); }

void EditDialog::setSorted(bool on) { sort_->setChecked(on); }

void EditDialog::prepare(int slot, std::int32_t head, int current, std::int32_t position, Mode mode,
                         double zoom) {
  mode_ = mode;
  zoom_ = zoom;
  cell_ = {slot, position};
  // While an earlier save is pending, the working list is rebuilt from its own slot, head and
  // selection rather than the arguments, so the unsaved edit is shown again. cell_ and the mode
  // still take the new arguments.
  if (savePending()) {
    // The edit whose save failed is shown as memory holds it; OK saves it first.
    work_ = editor_.buildSubList(work_.slot, work_.head, work_.selected);
  } else {
    work_ = editor_.buildSubList(slot, head, current);
    if (sorted()) {
      // Counting and sorting happen only for a fresh list; a pending edit is shown in the order it
      // had.
      editor_.countSubList(work_, false);
      editor_.sortSubList(work_);
    }
  }
  // Snapshot that logLines compares against to find which entries changed and which one was
  // chosen.
  opening_ = work_;
  const bool adds = mode == Mode::AddEdit || mode == Mode::Add;
  const bool oneEmpty = work_.count() == 1 && work_.items[0].text.empty();
  // A blank row for a new entry is added only in add modes, with no save pending and at most 253
  // entries. A list whose only entry is empty gets none, because that empty entry already serves
  // as the place to type.
  extraRow_ = adds && !savePending() && work_.count() <= kMostForExtraRow && !oneEmpty;
  const SublinearTable& table = db_.appliedTable();
  const QString fileName = slot >= 0 && slot < table.slotCount ? table.slot(slot).fileName : QString();
  setWindowTitle(modeWord(mode) + QStringLiteral("   ") + fileName);
  entry_->setVisible(mode != Mode::View);
  ok_->setEnabled(mode != Mode::View);
  fillContext();
  fillGrid();
  // Selects the last row, which in add modes is the blank extra row, so typing starts a new entry.
  if (grid_->rowCount() > 0) selectRow(grid_->rowCount() - 1);
  entry_->setReadOnly(savePending());
  grid_->setEnabled(!savePending());
  if (savePending()) items_->setText(tr("Not saved yet: OK saves again"));
}

void EditDialog::fillGrid() {
  const SublinearTable& table = db_.appliedTable();
  if (work_.slot < 0 || work_.slot >= table.slotCount) return;
  const SublinearSlot& line = table.slot(work_.slot);
  // The logical DPI falls back to 96 when the dialog has no screen yet.
  const double dpi = screen() ? screen()->logicalDotsPerInch() : 96.0;
  const QFont font = lineFont(line, zoom_, dpi);
  entry_->setFont(font);
  grid_->setFont(font);
  // Example: a font 20 pixels high gives lround(20 × 1.4 + 4) = 32 pixels per row.
  const int rowHeight = int(std::lround(QFontMetrics(font).height() * 1.4 + 4));
  grid_->verticalHeader()->setDefaultSectionSize(rowHeight);
  // Counts are shown only when sorted, because only then did prepare fill them. A pending edit
  // hides them.
  const bool counted = sorted() && !savePending();
  const int rows = work_.count() + (extraRow_ ? 1 : 0);
  grid_->clearContents();
  grid_->setRowCount(rows);
  int sum = 0;
  for (int r = 0; r < rows; ++r) {
    const bool real = r < work_.count();
    auto* text = new QTableWidgetItem(real ? sublinearText(line, work_.items[std::size_t(r)].text) : QString());
    // In AddEdit mode, the entry the cell currently shows is underlined in red.
    if (real && r == work_.selected && mode_ == Mode::AddEdit) {
      QFont f = font;
      f.setUnderline(true);
      text->setFont(f);
      text->setForeground(Qt::red);
    }
    grid_->setItem(r, 0, text);
    auto* count = new QTableWidgetItem;
    // Only enabled, not selectable, so the count cell cannot take focus or be edited.
    count->setFlags(Qt::ItemIsEnabled);
    if (real && counted) {
      count->setText(QString::number(work_.items[std::size_t(r)].count));
      sum += work_.items[std::size_t(r)].count;
    }
    grid_->setItem(r, 1, count);
  }
  grid_->setColumnHidden(1, !counted);
  items_->setText(QString::number(work_.count()) + QStringLiteral(" items"));
  // Shows the total of the counts over the row count, including the extra row. Example: counts 3
  // and 5 plus a blank row give "8 / 3".
  counts_->setText(counted ? QStringLiteral("%1 / %2").arg(sum).arg(rows) : QStringLiteral("- / -"));
  // All rows fit, as far as the screen lets them; then the grid shows what fits and scrolls.
  const QRect avail = screen() ? screen()->availableGeometry() : QRect(0, 0, 1920, 1080);
  // The grid is never squeezed below three rows, or fewer when the list is shorter.
  grid_->setMinimumHeight(std::min(rows, 3) * rowHeight + 2 * grid_->frameWidth());
  // The context wraps: its height depends on the width.
  const int whole = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width()) : layout()->sizeHint().height();
  // Everything in the dialog except the grid, found by taking the grid's own hint out of the whole
  // layout's height.
  const int others = whole - grid_->sizeHint().height();
  const int wanted = others + rows * rowHeight + 2 * grid_->frameWidth();
  // Example: others 120, 10 rows of 32 pixels and a 1-pixel frame want 442 pixels. The height is
  // capped at the screen's free height minus 40.
  resize(width(), std::min(wanted, avail.height() - 40));
}

// The original text of the verse around the word, in the main text's own letters.
void EditDialog::fillContext() {
  context_->clear();
  const std::int32_t at = cell_.position;
  // Position 0 is the batch case; it and any position past the text leave the context empty.
  if (at <= 0 || at > db_.lastPosition()) return;
  std::int32_t from = at;
  while (from > 1 && !cell::isVerse(db_.cellAt(from))) --from;
  std::int32_t to = at;
  while (to < db_.lastPosition() && !cell::isVerse(db_.cellAt(to + 1))) ++to;
  QStringList words;
  const SublinearSlot& main = db_.appliedTable().slot(0);
  // The words the views show: hidden readings are left out as they are there.
  StreamWalker walker;
  walker.setStream(&db_.stream());
  walker.first = from;
  walker.last = to;
  walker.start(db_.appliedOptions());
  while (walker.next()) {
    const QString w = sublinearText(main, db_.cellText(0, walker.valuePosition())).trimmed();
    if (!w.isEmpty()) words << w;
  }
  const double dpi = screen() ? screen()->logicalDotsPerInch() : 96.0;
  context_->setFont(lineFont(main, zoom_, dpi));
  context_->setText(words.join(QLatin1Char(' ')));
  context_->setLayoutDirection(main.rtl ? Qt::RightToLeft : Qt::LeftToRight);
}

QStringList EditDialog::rowTexts() const {
  QStringList out;
  // Rows without an item give an empty string, so the list always has one entry per grid row.
  for (int r = 0; r < grid_->rowCount(); ++r) out << (grid_->item(r, 0) ? grid_->item(r, 0)->text() : QString());
  return out;
}

int EditDialog::selectedRow() const { return grid_->currentRow(); }

void EditDialog::selectRow(int row) {
  if (row < 0 || row >= grid_->rowCount()) return;
  grid_->setCurrentCell(row, 0);
  if (grid_->item(row, 0)) entry_->setText(grid_->item(row, 0)->text());
}

void EditDialog::moveSelection(int by, bool wrap) {
  const int rows = grid_->rowCount();
  if (rows == 0) return;
  int row = selectedRow() + by;
  if (wrap)
    row = (row % rows + rows) % rows;
  else
    row = std::clamp(row, 0, rows - 1);
  selectRow(row);
}

bool EditDialog::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == entry_ || watched == grid_) && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // A page is as many rows as the viewport shows, measured by row 0, and never less than 1.
    const int page = std::max(1, grid_->viewport()->height() / std::max(1, grid_->rowHeight(0)));
    switch (key->key()) {
      // These keys are consumed in both the entry and the grid, so the line edit never sees Up or
      // Down.
      case Qt::Key_Up:
        moveSelection(-1, true);
        return true;
      case Qt::Key_Down:
        moveSelection(1, true);
        return true;
      case Qt::Key_PageUp:
        moveSelection(-page, false);
        return true;
      case Qt::Key_PageDown:
        moveSelection(page, false);
        return true;
      default:
        break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void EditDialog::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // In View mode OK is disabled, so Enter does nothing there.
      if (ok_->isEnabled()) commit();
      return;
    case Qt::Key_Escape:
    case Qt::Key_F2:
      reject();
      return;
    case Qt::Key_F1:
      emit helpRequested(QStringLiteral("InterlinearEdit.html"));
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

void EditDialog::tell(const QString& text) {
  // Batch loops run silently, so neither kind of message is shown while batch is set.
  if (!batch) UserPrompts::program().inform(this, text);
}

void EditDialog::failed(const QString& text) {
  if (!batch) UserPrompts::program().error(this, text);
}

bool EditDialog::checkRows() {
  const int last = grid_->rowCount() - 1;
  int sel = selectedRow();
  if (last < 0 || sel < 0) return false;
  QStringList rows = rowTexts();
  // A blank new row cannot be committed while it is the selected row.
  if (sel == last && rows[last].isEmpty()) {
    tell(tr(kEmptyNew));
    return false;
  }
  // A typed word that is already there is a choice of that entry, not a new one.
  if (extraRow_ && sel == last) {
    for (int i = 0; i < last; ++i)
      if (rows[i] == rows[last]) {
        // The blank row is cleared and the equal existing row selected, so the commit picks that
        // entry instead of adding a duplicate.
        grid_->item(last, 0)->setText(QString());
        rows[last].clear();
        selectRow(i);
        sel = i;
        break;
      }
  }
  // The empty extra row is not an entry.
  const int entries = extraRow_ && rows[last].isEmpty() ? last : last + 1;
  bool same = false;
  for (int i = 0; i < entries; ++i)
    for (int j = i + 1; j < entries; ++j)
      if (rows[i] == rows[j]) {
        same = true;
        // Both rows of each equal pair get a leading '/' once, so the user can see which rows
        // clash.
        for (int k : {i, j})
          if (!grid_->item(k, 0)->text().startsWith(QLatin1Char('/')))
            grid_->item(k, 0)->setText(QLatin1Char('/') + rows[k]);
      }
  if (same) {
    tell(tr(kSameTwice));
    return false;
  }
  return true;
}

std::vector<PendingLogLine> EditDialog::logLines(int newCurrent) const {
  std::vector<PendingLogLine> out;
  const std::string reference = cell_.position > 0 ? db_.refText(cell_.position) : std::string();
  const auto line = [&](const char* code, const std::string& from, const std::string& to) {
    out.push_back({cell_.position, std::string(code) + '\t' + from + '\t' + to, reference});
  };
  for (int i = 0; i < opening_.count() && i < work_.count(); ++i) {
    // The chosen entry is logged once by the selection line below, not also as a text change.
    if (i == newCurrent) continue;
    const std::string& before = opening_.items[std::size_t(i)].text;
    const std::string& now = work_.items[std::size_t(i)].text;
    if (before != now) line("FE", before, now);
  }
  const char* code = "SE";
  // The code is decided in order: "AE" when the list grew, then "EE" overrides it when the chosen
  // index equals the opening selection. Otherwise the code stays "SE".
  if (work_.count() > opening_.count()) code = "AE";
  if (newCurrent == opening_.selected) code = "EE";
  const int old = opening_.selected;
  const std::string before =
      old >= 0 && old != kNone && old < opening_.count() ? opening_.items[std::size_t(old)].text : std::string();
  const std::string now =
      newCurrent >= 0 && newCurrent < work_.count() ? work_.items[std::size_t(newCurrent)].text : std::string();
  // No selection line is written when the old and new chosen texts are equal.
  if (before != now) line(code, before, now);
  return out;
}

bool EditDialog::commit() {
  if (mode_ == Mode::View && !batch) return false;
  // A pending edit is already in memory, so OK only retries the disk writes.
  if (savePending()) {
    if (!saveToDisk()) return false;
    hide();
    emit applied(cell_.slot);
    return true;
  }
  if (!checkRows()) return false;
  const SublinearSlot& line = db_.appliedTable().slot(work_.slot);
  std::vector<std::string> texts;
  for (const QString& t : rowTexts()) {
    // Every row, including the extra one, must convert to the line's bytes; one character the line
    // cannot hold stops the commit with nothing changed.
    const std::optional<std::string> bytes = sublinearBytes(line, t);
    if (!bytes) {
      tell(tr("\"%1\" has a character the line %2 cannot hold.").arg(t, line.fileName));
      return false;
    }
    texts.push_back(*bytes);
  }
  // Memory first; the files are written below so that a failed save can be told and repeated.
  const bool deferred = db_.deferSave;
  db_.deferSave = true;
  const int chosen = editor_.applySubList(texts, sorted(), work_, selectedRow(), cell_, !batch);
  db_.deferSave = deferred;
  if (chosen < 0) {
    failed(tr("The edit could not be made: %1").arg(editor_.error()));
    return false;
  }
  // The log lines are built before any write, against the opening snapshot.
  if (!batch) pendingLog_ = logLines(chosen);
  if (deferred) return true;  // the loop that set it writes the files at its end
  // Marks the slot as pending before the write, so a failure leaves savePending true and OK
  // retries.
  pendingSlot_ = work_.slot;
  if (!saveToDisk()) return false;
  if (!batch) {
    hide();
    emit applied(work_.slot);
  }
  return true;
}

bool EditDialog::saveToDisk() {
  const int slot = pendingSlot_;
  if (slot >= 0) {
    // Slot 0 has only its list file written; sublinears from 1 up also write their selection file.
    const bool withSelection = slot >= 1;
    if (!editor_.saveList(slot) || (withSelection && !editor_.saveSelection(slot))) {
      failed(tr("The edit was not saved: %1\n\nThe files are as they were. The edit is kept: press OK to save "
              "it again.")
               .arg(editor_.error()));
      // Re-preparing with savePending true rebuilds the same edit, disables the grid and makes the
      // entry read-only.
      if (!batch) prepare(cell_.slot, work_.head, work_.selected, cell_.position, mode_, zoom_);
      return false;
    }
  }
  while (!pendingLog_.empty()) {
    const PendingLogLine& l = pendingLog_.front();
    // Lines are erased only after they are written, so a retry starts at the first line that
    // failed.
    if (!editor_.writeLog(work_.slot, l.position, l.data, l.reference)) {
      failed(tr("The edit is saved but its log line was not written: %1\n\nPress OK to write it again.")
               .arg(editor_.error()));
      pendingSlot_ = -1;  // the files hold the edit; only the lines are left
      if (!batch) prepare(cell_.slot, work_.head, work_.selected, cell_.position, mode_, zoom_);
      return false;
    }
    pendingLog_.erase(pendingLog_.begin());
  }
  // From here savePending is false unless log lines remain, and the dialog is back to normal
  // editing.
  pendingSlot_ = -1;
  // The backup manager reads the edit count from the registry: it must survive a crash too.
  if (registry_ && !batch && !editor_.saveEditInfo(*registry_))
    failed(tr("The edit is saved, but its count was not: %1").arg(editor_.error()));
  return true;
}

}  // namespace kov
