/*
 * Wires the Backup Manager to the settings and the main window. The window is created once, filled
 * from the stored folder and account, and its change signals write back to Settings and the
 * account store. The main window's Backup command shows it without blocking; offerAtShutdown shows
 * it modally. Both place it at the main window's top right first.
 */
#include "ui/backup/BackupWindows.h"

#include <QAction>

#include "core/Settings.h"
#include "maint/BackupAccountStore.h"
#include "ui/app/Commands.h"
#include "ui/app/MainWindow.h"
#include "ui/app/UserPrompts.h"
#include "ui/backup/BackupWindow.h"

namespace kov {

BackupWindows::BackupWindows(InterlinearText& db, Settings& settings, MainWindow& main)
    : db_(db), settings_(settings), main_(&main) {
  window_ = new BackupWindow(db_, &main);
  window_->setFolder(settings_.localBackupDir);
  window_->setAccount(loadBackupAccount(settings_.registry()));
  connect(window_, &BackupWindow::folderChanged, this,
          [this](const QString& folder) { settings_.localBackupDir = folder; });
  connect(window_, &BackupWindow::accountChanged, this, [this](const FtpAccount& account) {
    QString error;
    // A failed store is reported, and the window keeps the account as typed.
    if (!saveBackupAccount(settings_.registry(), account, &error))
      UserPrompts::program().error(window_, tr("The upload account could not be stored: %1").arg(error));
  });
  QAction& backup = main.command(Command::Backup);
  backup.setEnabled(true);
  backup.setToolTip(QString());
  backup.setStatusTip(QString());
  connect(&backup, &QAction::triggered, this, [this] {
    place();
    window_->show();
    window_->raise();
  });
}

BackupWindow* BackupWindows::window() const { return window_; }

// Its top right corner at the main window's.
void BackupWindows::place() {
  if (!main_) return;
  const QRect m = main_->frameGeometry();
  // QRect::right() is left + width - 1, hence the +1: a main frame at x 100 and 800 wide gives
  // right 899, so a 600-wide window moves to 300 and ends at 899 too.
  window_->move(m.right() - window_->frameGeometry().width() + 1, m.top());
}

void BackupWindows::offerAtShutdown() {
  // listEdited fills the grid with the edited sublinears and selects them all; when it lists none,
  // nothing is asked.
  if (!window_ || !window_->listEdited()) return;
  if (!UserPrompts::program().ask(main_, tr("Sublinears were edited since their last backup. Open the Backup "
                                            "Manager to back them up now?")))
    return;
  place();
  window_->exec();
}

}  // namespace kov
