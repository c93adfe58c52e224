/*
 * Builds the Backup Manager dialog: a grid of sublinears with their edit figures, a folder field,
 * account fields and a log. fill() loads rows from backupRows and tags every cell with its slot;
 * chosenSlots() reads the selected rows back as slots, and the two backup actions hand them to a
 * BackupManager whose log lines go to addLog. Folder and account edits are not stored here: they
 * go out as folderChanged and accountChanged for the owner, and again just before each backup
 * runs. After a backup, refreshRows updates the figures in place without changing which rows are
 * listed or chosen.
 */
#include "ui/backup/BackupWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>

#include "db/InterlinearText.h"
#include "maint/BackupManager.h"

namespace kov {

namespace {
// Item role holding the row's slot number, set on every cell of a row; chosenSlots and refreshRows
// read it from column 0.
constexpr int kSlotRole = Qt::UserRole + 1;
}

BackupWindow::BackupWindow(InterlinearText& db, QWidget* parent) : QDialog(parent), db_(db) {
  setWindowTitle(tr("Backup Manager"));
  setObjectName(QStringLiteral("frmBackup"));
  grid_ = new QTableWidget(0, 5, this);
  grid_->setObjectName(QStringLiteral("BackupGrid"));
  grid_->setHorizontalHeaderLabels(
      {tr("edited sublinear"), tr("edit count"), tr("last Local"), tr("last upload"), tr("last edit")});
  // Starting widths of the five columns; fill() later resizes them to their contents but keeps
  // column 0 at least 165 wide.
  const int widths[] = {165, 64, 90, 90, 86};
  for (int c = 0; c < 5; ++c) grid_->setColumnWidth(c, widths[c]);
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->verticalHeader()->hide();
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);

  showAll_ = new QCheckBox(tr("show all"), this);
  addDate_ = new QCheckBox(tr("add date to Zip name"), this);
  addDate_->setChecked(true);
  // Only switching "show all" on reloads the grid; switching it off leaves the full list in place
  // until listEdited() is called.
  connect(showAll_, &QCheckBox::toggled, this, [this](bool on) {
    if (on) listAll();
  });

  folder_ = new QLineEdit(this);
  folder_->setObjectName(QStringLiteral("Edit1"));
  auto* browse = new QPushButton(tr("browse..."), this);
  auto* local = new QPushButton(tr("Local backup"), this);
  local->setObjectName(QStringLiteral("Button3"));
  connect(folder_, &QLineEdit::editingFinished, this, [this] { emit folderChanged(folder()); });
  connect(browse, &QPushButton::clicked, this, [this] {
    const QString chosen = QFileDialog::getExistingDirectory(this, tr("Backup location"), folder());
    // A result of two characters or fewer, including the empty string of a cancelled dialog, keeps
    // the typed folder; the signal is sent either way.
    if (chosen.size() > 2) folder_->setText(chosen);
    emit folderChanged(folder());
  });
  connect(local, &QPushButton::clicked, this, [this] { backUpLocally(); });

  server_ = new QLineEdit(this);
  server_->setPlaceholderText(tr("host or host:port"));
  user_ = new QLineEdit(this);
  password_ = new QLineEdit(this);
  password_->setEchoMode(QLineEdit::Password);
  // Each of the three fields sends the whole account when its editing finishes, so the owner
  // always gets server, user and password together.
  for (QLineEdit* e : {server_, user_, password_})
    connect(e, &QLineEdit::editingFinished, this, [this] { emit accountChanged(account()); });
  auto* send = new QPushButton(tr("Upload to Delvora"), this);
  send->setObjectName(QStringLiteral("Button1"));
  connect(send, &QPushButton::clicked, this, [this] { upload(); });

  log_ = new QPlainTextEdit(this);
  log_->setReadOnly(true);
  log_->setObjectName(QStringLiteral("Memo1"));

  auto* checks = new QHBoxLayout;
  checks->addWidget(showAll_);
  checks->addWidget(addDate_);
  checks->addStretch(1);
  auto* localRow = new QHBoxLayout;
  localRow->addWidget(folder_, 1);
  localRow->addWidget(browse);
  localRow->addWidget(local);
  auto* account = new QFormLayout;
  account->addRow(tr("server"), server_);
  account->addRow(tr("user"), user_);
  account->addRow(tr("password"), password_);
  account->addRow(QString(), send);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_, 2);
  layout->addLayout(checks);
  layout->addLayout(localRow);
  layout->addLayout(account);
  layout->addWidget(log_, 1);
  resize(600, 460);
}

// Rebuilds the grid from backupRows(db_, all): listEdited passes false, listAll true. The
// selection is cleared, so after a fill no row is chosen unless the caller selects rows.
void BackupWindow::fill(bool all) {
  const std::vector<BackupRow> rows = backupRows(db_, all);
  grid_->clearContents();
  grid_->setRowCount(int(rows.size()));
  for (int r = 0; r < int(rows.size()); ++r) {
    const BackupRow& row = rows[std::size_t(r)];
    // Cells in header order: name, edit count, then the three times formatted by backupTimeText.
    const QString cells[] = {row.name, QString::number(row.editCount), backupTimeText(row.lastLocal),
                             backupTimeText(row.lastUpload), backupTimeText(row.lastEdit)};
    for (int c = 0; c < 5; ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      item->setData(kSlotRole, row.slot);
      grid_->setItem(r, c, item);
    }
  }
  grid_->clearSelection();
  // The times in the window's font need more room than the first widths give.
  grid_->resizeColumnsToContents();
  // Keeps the name column at least its starting width even when every name is shorter.
  if (grid_->columnWidth(0) < 165) grid_->setColumnWidth(0, 165);
}

// Every listed row is selected, so a backup started right after covers each edited sublinear; true
// only when at least one row is listed.
bool BackupWindow::listEdited() {
  fill(false);
  grid_->selectAll();
  return grid_->rowCount() > 0;
}

void BackupWindow::listAll() { fill(true); }

// Slots come out in grid order; with whole-row selection, a selected first cell means the row is
// chosen.
std::vector<int> BackupWindow::chosenSlots() const {
  std::vector<int> chosen;
  for (int r = 0; r < grid_->rowCount(); ++r)
    if (grid_->item(r, 0) && grid_->item(r, 0)->isSelected())
      chosen.push_back(grid_->item(r, 0)->data(kSlotRole).toInt());
  return chosen;
}

void BackupWindow::setFolder(const QString& folder) { folder_->setText(folder); }
QString BackupWindow::folder() const { return folder_->text().trimmed(); }

void BackupWindow::setAccount(const FtpAccount& account) {
  server_->setText(account.server);
  user_->setText(account.user);
  password_->setText(account.password);
  timeoutMs_ = account.timeoutMs;
}

FtpAccount BackupWindow::account() const {
  // Only the server is trimmed; user and password go as typed. The timeout has no field and passes
  // through from setAccount, 5000 until then.
  return {server_->text().trimmed(), user_->text(), password_->text(), timeoutMs_};
}

QString BackupWindow::logText() const { return log_->toPlainText(); }

void BackupWindow::addLog(const QString& line, bool replaceLast) {
  // With replaceLast the last line is overwritten in place instead of a line being added; on an
  // empty log the line is simply appended.
  if (replaceLast && !log_->document()->isEmpty()) {
    QTextCursor c(log_->document()->lastBlock());
    // Selects from the start of the last block to its end, so insertText replaces the whole line.
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.insertText(line);
  } else {
    log_->appendPlainText(line);
  }
  // The log repaints while the work goes on.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// A backup changes the figures of the rows listed; the rows and their choice stay.
void BackupWindow::refreshRows() {
  // Each listed slot is looked up in the full list, so rows listed from the edited-only set still
  // find their new figures; a slot no longer present keeps its old figures.
  const std::vector<BackupRow> all = backupRows(db_, true);
  for (int r = 0; r < grid_->rowCount(); ++r) {
    const int slot = grid_->item(r, 0)->data(kSlotRole).toInt();
    const auto row =
        std::find_if(all.begin(), all.end(), [slot](const BackupRow& b) { return b.slot == slot; });
    if (row == all.end()) continue;
    grid_->item(r, 1)->setText(QString::number(row->editCount));
    grid_->item(r, 2)->setText(backupTimeText(row->lastLocal));
    grid_->item(r, 3)->setText(backupTimeText(row->lastUpload));
    grid_->item(r, 4)->setText(backupTimeText(row->lastEdit));
  }
}

// The folder is sent first so the owner stores the folder this backup used, even if the field's
// editingFinished never fired.
bool BackupWindow::backUpLocally() {
  emit folderChanged(folder());
  BackupManager m(db_, [this](const QString& line, bool replace) { addLog(line, replace); });
  m.addDate = addDate_->isChecked();
  const bool ok = m.backUpLocally(chosenSlots(), folder());
  refreshRows();
  return ok;
}

bool BackupWindow::upload() {
  emit accountChanged(account());
  BackupManager m(db_, [this](const QString& line, bool replace) { addLog(line, replace); });
  m.addDate = addDate_->isChecked();
  // The second argument is the "zipped" folder under the applied folder, independent of the local
  // folder field.
  const bool ok =
      m.upload(chosenSlots(), QDir(db_.appliedFolder()).filePath(QStringLiteral("zipped")), account());
  // Figures are refreshed whether or not the upload succeeded, so slots handled before a failure
  // show their new state.
  refreshRows();
  return ok;
}

}  // namespace kov
