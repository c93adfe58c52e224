/*
 * Drives the backup window inside a started program. The window lists sublinears with a nonzero
 * edit count, writes a zip of the chosen ones into a folder, and the program asks about a backup
 * at shutdown only while edits remain. A second test checks that the upload account file is closed
 * to group and others and reads back the same.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTableWidget>
#include <QTemporaryDir>

#include <memory>

#include "core/KeyTreeStore.h"
#include "db/InterlinearText.h"
#include "maint/BackupAccountStore.h"
#include "support/InterlinearFixtures.h"
#include "support/StartedProgram.h"
#include "ui/app/Commands.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Startup.h"
#include "ui/backup/BackupWindow.h"
#include "ui/backup/BackupWindows.h"

namespace kov {
namespace {

// Joins the first two columns of each row with '|', as in "gloss|2". Every cell in those columns
// is expected to hold an item.
QStringList rowTexts(const QTableWidget& grid) {
  QStringList rows;
  for (int r = 0; r < grid.rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < 2; ++c) cells << grid.item(r, c)->text();
    rows << cells.join('|');
  }
  return rows;
}

// The window lists what was edited, backs it up into a folder, shows the counts reset, and the
// program offers it at its end only while there are edits.
TEST(BackupWindowTest, TheEditedSublinearsAreListedBackedUpAndOfferedAtTheEnd) {
  test::InterlinearSpec desc;
  desc.text = "#MAT 1: logos kai";
  desc.sublinears = {test::sublinear(QStringLiteral("strong.wl"), {{"logos", {"G3056"}}}),
                     test::sublinear(QStringLiteral("gloss.wl"), {{"logos", {"word"}}})};
  auto fx = test::buildInterlinear(desc);
  const QString prg = fx->dir.path() + QStringLiteral("/");
  test::writeSinglePresetFactory(prg, {QStringLiteral("strong.wl"), QStringLiteral("gloss.wl")});
  test::StartedProgram program(prg);
  ASSERT_TRUE(program.started) << program.messages.join('\n').toStdString();
  BackupWindows& backups = *program.startup->backupWindows();
  BackupWindow& w = *backups.window();
  EXPECT_TRUE(program.window()->command(Command::Backup).isEnabled());
  InterlinearText& db = *program.startup->database();

  program.messages.clear();
  // Nothing edited: no row, no question at the end.
  EXPECT_FALSE(w.listEdited());
  backups.offerAtShutdown();
  EXPECT_TRUE(program.messages.isEmpty());

  // The search starts at slot 1 and finds the gloss slot by its file name. Its edit count is then
  // set by hand to 2, so it is listed under its name without extension.
  int gloss = -1;
  for (int s = 1; s < db.appliedTable().slotCount; ++s)
    if (db.appliedTable().slot(s).fileName == QStringLiteral("gloss.wl")) gloss = s;
  ASSERT_GT(gloss, 0);
  db.appliedTable().slot(gloss).editCnt = 2;
  ASSERT_TRUE(w.listEdited());
  EXPECT_EQ(rowTexts(*w.grid()), QStringList{QStringLiteral("gloss|2")});
  EXPECT_EQ(w.chosenSlots(), std::vector<int>{gloss});

  QTemporaryDir out;
  w.setFolder(out.path());
  // A local backup must leave one zip whose name contains "gloss_", show the count reset to 0, and
  // end the log with "100%" and "Ready.".
  ASSERT_TRUE(w.backUpLocally()) << w.logText().toStdString();
  EXPECT_EQ(QDir(out.path()).entryList({QStringLiteral("*gloss_*.zip")}, QDir::Files).size(), 1);
  EXPECT_EQ(rowTexts(*w.grid()), QStringList{QStringLiteral("gloss|0")});
  EXPECT_TRUE(w.logText().endsWith(QStringLiteral("100%\nReady."))) << w.logText().toStdString();
  // KOV_BACKUP_SAMPLE=file.png keeps a picture of the window to look at.
  if (qEnvironmentVariableIsSet("KOV_BACKUP_SAMPLE"))
    w.grab().save(qEnvironmentVariable("KOV_BACKUP_SAMPLE"));

  // A count of 1 again makes the shutdown offer put exactly one question, naming the Backup
  // Manager, into the program's messages.
  db.appliedTable().slot(gloss).editCnt = 1;
  backups.offerAtShutdown();  // answered No: nothing else happens
  ASSERT_EQ(program.messages.size(), 1);
  EXPECT_TRUE(program.messages.first().contains(QStringLiteral("Backup Manager")));
}

// The saved file must grant no read or write bit to group or others. Loading it must give back the
// server, user and password unchanged.
TEST(BackupWindowTest, TheUploadAccountIsKeptInAFileOnlyItsOwnerCanRead) {
  QTemporaryDir root;
  KeyTreeStore registry(root.path());
  const FtpAccount account{QStringLiteral("ftp.example.org:2121"), QStringLiteral("me"),
                           QStringLiteral("p@ss"), 5000};
  QString error;
  ASSERT_TRUE(saveBackupAccount(registry, account, &error)) << error.toStdString();
  const QFileInfo file(registry.filePath(QStringLiteral("Backup")));
  ASSERT_TRUE(file.exists());
  EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                  QFileDevice::WriteOther),
            QFileDevice::Permissions());
  const FtpAccount back = loadBackupAccount(registry);
  EXPECT_EQ(back.server, account.server);
  EXPECT_EQ(back.user, account.user);
  EXPECT_EQ(back.password, account.password);
}

}  // namespace
}  // namespace kov
