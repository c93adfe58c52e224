#pragma once
#include <QDialog>

#include <vector>

#include "maint/FtpUpload.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

namespace kov {

class InterlinearText;

// "Backup Manager": the sublinears with their edit statistics, backed up as zip archives into a
// local folder or uploaded to the account's server.
class BackupWindow : public QDialog {
  Q_OBJECT
 public:
  BackupWindow(InterlinearText& db, QWidget* parent = nullptr);

  // The sublinears with edits, all chosen; false when there are none.
  bool listEdited();
  // Every sublinear, none chosen.
  void listAll();
  std::vector<int> chosenSlots() const;

  void setFolder(const QString& folder);
  QString folder() const;
  void setAccount(const FtpAccount& account);
  FtpAccount account() const;

  // "Local backup" and "Upload to Delvora"; false when something was not backed up (the log says why).
  bool backUpLocally();
  bool upload();

  QTableWidget* grid() const { return grid_; }
  QString logText() const;

 signals:
  // The folder or the account changed: the owner stores them.
  void folderChanged(const QString& folder);
  void accountChanged(const FtpAccount& account);

 private:
  void fill(bool all);
  void addLog(const QString& line, bool replaceLast);
  void refreshRows();

  InterlinearText& db_;
  QTableWidget* grid_ = nullptr;
  QCheckBox* showAll_ = nullptr;
  QCheckBox* addDate_ = nullptr;
  QLineEdit* folder_ = nullptr;
  QLineEdit* server_ = nullptr;
  QLineEdit* user_ = nullptr;
  QLineEdit* password_ = nullptr;
  QPlainTextEdit* log_ = nullptr;
  int timeoutMs_ = 5000;
};

}  // namespace kov
