/*
 * Works on one sublinear slot, over a verse range or over its whole list, acting on the slot last
 * given to setSlot(). markRange() converts the panel's start and finish references to positions
 * and has a RenderingEditor mark that span. sortSubLists() copies the selection file, counts each
 * word form's rendering uses in one pass, reorders every eligible sublist by those counts, and
 * saves the list and selection once at the end. Each path that may have changed data emits
 * changed().
 */
#include "ui/editing/CountRangeWindow.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <map>

#include "db/InterlinearText.h"
#include "db/References.h"
#include "db/RenderingEditor.h"
#include "ui/app/UserPrompts.h"
#include "ui/widgets/RangePanel.h"

namespace kov {

namespace {

constexpr std::uint8_t kNone = 255;

}  // namespace

CountRangeWindow::CountRangeWindow(InterlinearText& db, References& refs, QWidget* parent)
    : QDialog(parent), db_(db), refs_(refs) {
  setObjectName(QStringLiteral("FrmCountRange"));
  setWindowTitle(tr("Count-Range"));
  range_ = new RangePanel(this);
  range_->setObjectName(QStringLiteral("RangePanel1"));
  range_->setTitle(tr("Update Range"));
  white_ = new QPushButton(tr("Make White"), this);
  white_->setObjectName(QStringLiteral("BtnResetNEF"));
  grey_ = new QPushButton(tr("Make Gray (force)"), this);
  grey_->setObjectName(QStringLiteral("BtnSetNEF"));
  sort_ = new QPushButton(tr("Sort SubList"), this);
  sort_->setObjectName(QStringLiteral("BtnSortSubList"));
  last_ = new QLabel(QStringLiteral("-"), this);
  last_->setObjectName(QStringLiteral("Label14"));
  progress_ = new QLabel(QStringLiteral("-"), this);
  progress_->setObjectName(QStringLiteral("Label15"));
  last_->hide();
  progress_->hide();
  log_ = new QPlainTextEdit(this);
  log_->setObjectName(QStringLiteral("RichEdit1"));
  log_->setReadOnly(true);
  auto* buttons = new QVBoxLayout;
  for (QWidget* w : {static_cast<QWidget*>(white_), static_cast<QWidget*>(grey_), static_cast<QWidget*>(sort_),
                     static_cast<QWidget*>(last_), static_cast<QWidget*>(progress_)})
    buttons->addWidget(w);
  buttons->addStretch(1);
  auto* top = new QHBoxLayout;
  top->addWidget(range_);
  top->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(log_, 1);
  connect(white_, &QPushButton::clicked, this, [this] { markRange(false); });
  connect(grey_, &QPushButton::clicked, this, [this] { markRange(true); });
  connect(sort_, &QPushButton::clicked, this, &CountRangeWindow::sortSubLists);
  connect(range_, &RangePanel::staticTextMouseDown, this, [this](RangePanel::End end) { emit rangeTextClicked(end); });
  resetRange();
  resize(460, 360);
}

void CountRangeWindow::setSlot(int slot) { slot_ = slot; }

void CountRangeWindow::resetRange() {
  // An empty text leaves the range panel unchanged.
  if (db_.lastPosition() <= 0) return;
  // Position 1 is the first verse and lastPosition() the end of the text, both converted with list
  // 0's references.
  range_->setRef(RangePanel::Start, refs_.positionToRef(0, 1));
  range_->setRef(RangePanel::Finish, refs_.positionToRef(0, db_.lastPosition()));
}

bool CountRangeWindow::rangeValid() const {
  if (!range_->rangeValid()) return false;
  // The panel must accept both ends and the start must not come after the finish; equal ends give
  // one verse.
  return !refs_.refAfter(0, range_->ref(RangePanel::Start), range_->ref(RangePanel::Finish));
}

void CountRangeWindow::say(const QString& line) { log_->appendPlainText(line); }

bool CountRangeWindow::markRange(bool none) {
  if (!rangeValid()) return false;
  const std::int32_t from = refs_.refToPosition(0, range_->ref(RangePanel::Start));
  const std::int32_t endVerse = refs_.refToPosition(0, range_->ref(RangePanel::Finish));
  // A reference with no position, 0 or less, does nothing and reports nothing.
  if (from <= 0 || endVerse <= 0) return false;
  // Up to the marker of the verse after the end verse (the text's end after the last verse).
  const std::int32_t to = db_.stepVerses(endVerse, 1, true).position;
  RenderingEditor editor(db_);
  if (!editor.markRange(slot_, from, to, none)) {
    UserPrompts::program().error(this, tr("The marks were not saved: %1").arg(editor.error()));
    // changed() is sent on failure as well as on success, so views reload either way.
    emit changed();
    return false;
  }
  emit changed();
  return true;
}

bool CountRangeWindow::sortSubLists() {
  const SublinearTable& table = db_.appliedTable();
  // Slot 0 is never sorted, and only existing slots are accepted.
  if (slot_ < 1 || slot_ >= table.slotCount) return false;
  const QString file = db_.appliedFolder() + table.slot(slot_).fileName;
  const QString selection = file + QLatin1Char('x');
  const QString backup = backupName(selection);
  // A copy of the selections first: a sort cut short can be undone from it.
  QFile::remove(backup);
  if (!QFile::copy(selection, backup)) {
    // The message distinguishes a missing selection file (open error) from a failed copy (write
    // error).
    UserPrompts::program().error(this, (QFile::exists(selection) ? QStringLiteral("Write Error ") + backup
                                                                  : QStringLiteral("Open Error ") + selection));
    return false;
  }
  const QString name = table.slot(slot_).fileName;
  say(tr("Do not interrupt Sort sublist."));
  say(tr("But if it happens anyway the file:"));
  say(name + QLatin1Char('x'));
  say(tr("must be restored by copying the ") + name + QStringLiteral("xTmp"));
  say(tr("file to ") + name + QLatin1Char('x'));

  // One walk counts every word form's uses, rather than one walk per word form.
  RenderingEditor editor(db_);
  // Each word form maps to one use count per rendering; used[i] is taken as the count of the i-th
  // item of that form's sublist.
  const std::map<std::int32_t, std::vector<std::uint16_t>> counts = editor.countRings(slot_);
  const std::int32_t forms = db_.list(0).count;
  // Shows the last word form number as the goal of the progress figure.
  last_->setText(QString::number(forms - 1));
  last_->show();
  progress_->show();
  const bool deferred = db_.deferSave;
  // Saving is deferred during the loop and the caller's setting restored after it; list and
  // selection are saved once below.
  db_.deferSave = true;
  bool ok = true;
  int shown = 0;
  for (const auto& [w, used] : counts) {
    RenderingList l = editor.buildSubList(slot_, w, kNone);
    // Only complete sublists with at least two renderings are sorted; the others are skipped
    // without a message.
    if (!l.complete || l.count() < 2) continue;
    for (int i = 0; i < l.count(); ++i) l.items[std::size_t(i)].count = used[std::size_t(i)];
    editor.sortSubList(l);
    std::vector<std::string> texts;
    for (const EditedRendering& r : l.items) texts.push_back(r.text);
    // As the edit dialog checks: an empty last rendering or two equal ones are left as they are.
    if (texts.back().empty()) continue;
    std::vector<std::string> sorted = texts;
    std::sort(sorted.begin(), sorted.end());
    // Sorting a copy puts equal texts side by side, so adjacent_find finds any duplicate:
    // {"b","a","b"} becomes {"a","b","b"} and the form is skipped.
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) continue;
    // A negative result stops the whole sort; the final save is then skipped and the selection
    // copy kept for restoring.
    if (editor.applySubList(texts, true, l, -1, FocusedCell{}, false) < 0) {
      say(tr("Error!") + QLatin1Char(' ') + editor.error());
      ok = false;
      break;
    }
    // Progress moves only when the form number is more than 99 past the last one shown: from 0,
    // form 100 shows, 150 does not, 201 does. repaint() draws it at once because the loop never
    // returns to the event loop.
    if (w - shown > 99) {
      shown = w;
      progress_->setText(QString::number(w));
      progress_->repaint();
    }
  }
  // Restored before the explicit saves, which run only when every sublist was applied.
  db_.deferSave = deferred;
  if (ok && !(editor.saveList(slot_) && editor.saveSelection(slot_))) {
    say(tr("Error!") + QLatin1Char(' ') + editor.error());
    ok = false;
  }
  last_->hide();
  progress_->hide();
  emit changed();
  if (!ok) return false;
  say(tr("End."));
  say(tr("OK."));
  // On success the copy is removed; if that fails, its permissions are set to owner read and write
  // and removal is tried once more, with an error only when that fails too.
  if (!QFile::remove(backup)) {
    QFile(backup).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (!QFile::remove(backup)) UserPrompts::program().error(this, QStringLiteral("Delete Error ") + backup);
  }
  return true;
}

}  // namespace kov
