/*
 * Lists the applied text's sublinears for the backup list and carries out backups through
 * BackupManager. A run first makes the target folder. For each chosen slot it then collects the
 * files and zips them with writeBackupArchive. Once the archive is written, or for an upload has
 * been sent, it stamps the slot. Every failure goes through fail, which keeps the message for
 * error() and logs it. Progress figures replace the last log line.
 */
#include "maint/BackupManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "db/DayCount.h"
#include "db/InterlinearText.h"
#include "maint/BackupArchive.h"

namespace kov {

std::vector<BackupRow> backupRows(const InterlinearText& db, bool all) {
  std::vector<BackupRow> rows;
  const SublinearTable& table = db.appliedTable();
  // Slot 0 is the main text, whose file name only heads the archive names, so sublinears start at
  // 1.
  for (int slot = 1; slot < table.slotCount; ++slot) {
    const SublinearSlot& s = table.slot(slot);
    if (!all && s.editCnt <= 0) continue;
    rows.push_back({slot, s.fileName.section(QLatin1Char('.'), 0, 0), s.editCnt, s.lastLocalBackup,
                    s.lastUpload, s.listHeader.dateModify});
  }
  return rows;
}

QString backupTimeText(double days) {
  return dateTimeFromDays(days).toString(QStringLiteral("dd-MM-yy  hh:mm"));
}

// Dividing by a hundredth of the total plus one avoids division by zero for any total below 100,
// including 0. For example, 5000 of 10000 gives 5000 / 101 = 49.
int backupPercent(long long current, long long total) { return int(current / (total / 100 + 1)); }

bool BackupManager::fail(const QString& why) {
  error_ = why;
  log_(why, false);
  return false;
}

bool BackupManager::makeFolder(const QString& folder) {
  // A blank or all-space folder is refused before mkpath is tried.
  if (folder.trimmed().isEmpty()) return fail(QStringLiteral("No backup folder is set."));
  if (!QDir().mkpath(folder)) return fail(folder + QStringLiteral(": the folder cannot be created."));
  return true;
}

QString BackupManager::archive(int slot, const QString& folder) {
  const SublinearTable& table = db_.appliedTable();
  const SublinearSlot& s = table.slot(slot);
  // The name is the file name up to its first dot; backupFiles then takes every file of that name
  // with an extension from the applied folder.
  const QString name = s.fileName.section(QLatin1Char('.'), 0, 0);
  log_(QStringLiteral("zipping: ") + name + QStringLiteral(".*"), false);
  const QStringList files = backupFiles(db_.appliedFolder(), name);
  // An archive of nothing would count as a backup of edits it does not hold.
  if (files.isEmpty()) {
    fail(name + QStringLiteral(": no files to back up in ") + db_.appliedFolder());
    return {};
  }
  // The main part of the name comes from slot 0's file name, and the date from the sublinear's
  // last modification.
  const QString zipName =
      backupArchiveName(table.slot(0).fileName, s.fileName, s.listHeader.dateModify, addDate);
  // Adds an empty line that the percentage figures then keep replacing.
  log_(QString(), false);
  QString why;
  if (!writeBackupArchive(
          QDir(folder).filePath(zipName), db_.appliedFolder(), files,
          [this](int percent) { log_(QString::number(percent) + QLatin1Char('%'), true); }, &why)) {
    fail(why);
    return {};
  }
  // Shows 100% after success, whatever figure the hook reported last.
  log_(QStringLiteral("100%"), true);
  return zipName;
}

void BackupManager::stamp(int slot, bool uploaded) {
  // Changes only the in-memory applied table: the chosen time field gets the current time and the
  // edit count goes to 0.
  SublinearSlot& s = db_.appliedTable().slot(slot);
  (uploaded ? s.lastUpload : s.lastLocalBackup) = nowAsDays();
  s.editCnt = 0;
}

bool BackupManager::backUpLocally(const std::vector<int>& chosen, const QString& folder) {
  error_.clear();
  if (!makeFolder(folder)) return false;
  bool all = true;
  // A failed archive does not stop the others. Only slots with an archive are stamped, and the
  // result is false if any failed.
  for (int slot : chosen) {
    if (archive(slot, folder).isEmpty())
      all = false;
    else
      stamp(slot, false);
  }
  log_(QStringLiteral("Ready."), false);
  return all;
}

bool BackupManager::upload(const std::vector<int>& chosen, const QString& staging,
                           const FtpAccount& account) {
  error_.clear();
  if (!account.complete()) return fail(QStringLiteral("No upload server and user are set."));
  if (!makeFolder(staging)) return false;
  // The staging folder holds only the archives of this upload.
  const QDir dir(staging);
  for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.zip")}, QDir::Files)) {
    if (f.fileName().startsWith(QLatin1Char('.'))) continue;
    // Owner write permission is added first so a read-only archive can be removed too; a file that
    // still cannot be removed is logged and left.
    QFile::setPermissions(f.filePath(), f.permissions() | QFileDevice::WriteOwner);
    if (!QFile::remove(f.filePath())) log_(QStringLiteral("Delete Error ") + f.filePath(), false);
  }
  bool all = true;
  std::vector<std::pair<int, QString>> made;
  // All archives are made before any is sent, so a failed upload leaves every archive of this run
  // in staging.
  for (int slot : chosen) {
    const QString zip = archive(slot, staging);
    if (zip.isEmpty())
      all = false;
    else
      made.emplace_back(slot, zip);
  }
  for (const auto& [slot, zip] : made) {
    log_(QStringLiteral("Upload ") + zip, false);
    log_(QString(), false);
    QString why;
    const bool sent = uploadFile(
        account, dir.filePath(zip),
        [this](qint64 sentBytes, qint64 total) {
          log_(QString::number(backupPercent(sentBytes, total)) + QLatin1Char('%'), true);
        },
        &why);
    // The first failed upload ends the run. Later archives stay unsent and their slots unstamped,
    // while slots already sent keep their stamps.
    if (!sent) {
      fail(why);
      log_(QStringLiteral("The upload stopped; the archives stay in ") + staging, false);
      return false;
    }
    stamp(slot, true);
  }
  log_(QStringLiteral("Ready."), false);
  return all;
}

}  // namespace kov
