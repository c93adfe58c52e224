#pragma once
#include <QString>

#include <functional>
#include <vector>

#include "maint/FtpUpload.h"

namespace kov {

class InterlinearText;

// One sublinear as the backup list shows it.
struct BackupRow {
  int slot = 0;
  QString name;  // the list's file name up to its first "."
  int editCount = 0;
  double lastLocal = 0, lastUpload = 0, lastEdit = 0;  // days (db/DayCount.h); 0 never
};

// The sublinears of the applied text: those with edits since their last backup, or all.
std::vector<BackupRow> backupRows(const InterlinearText& db, bool all);
// "dd-mm-yy  hh:mm", as the list shows times (0 is 30 December 1899).
QString backupTimeText(double days);
// The percentage shown while a file is compressed: current / (total / 100 + 1).
int backupPercent(long long current, long long total);

// Packs sublinears into one zip archive each, into a folder or staged for an upload. A backup
// sets a sublinear's edit count back to 0 and stamps its time only once its archive is written
// (and, for an upload, has reached the server).
class BackupManager {
 public:
  // A line for the progress log; `replaceLast` replaces the line added last (progress figures).
  using Log = std::function<void(const QString& line, bool replaceLast)>;

  BackupManager(InterlinearText& db, Log log) : db_(db), log_(std::move(log)) {}

  bool addDate = true;  // the date of the last edit in the archive's name

  // Archives of `chosen` in `folder` (created when missing). False with error() when the folder
  // cannot be made or an archive could not be written; the others are kept and stamped.
  bool backUpLocally(const std::vector<int>& chosen, const QString& folder);
  // Clears the "*.zip" of `staging`, archives `chosen` there and sends them to the server, in order;
  // it stops at the first that does not arrive. Only what arrived is stamped.
  bool upload(const std::vector<int>& chosen, const QString& staging, const FtpAccount& account);
  const QString& error() const { return error_; }

 private:
  // Writes the slot's archive into `folder`; its file name, or empty when none was made.
  QString archive(int slot, const QString& folder);
  void stamp(int slot, bool uploaded);
  bool makeFolder(const QString& folder);
  bool fail(const QString& why);

  InterlinearText& db_;
  Log log_;
  QString error_;
};

}  // namespace kov
