/*
 * Tests the naming and progress helpers for backup archives, then BackupManager's local backup and
 * its FTP upload. The fixture builds an interlinear text with a strong and a gloss sublinear and
 * gives gloss 3 edits. Each test then checks that the edit count and the backup time stamps change
 * only when an archive was really written or received. FtpServer runs pyftpdlib in a python3
 * subprocess on the loopback address and reads the port it picked from its first output line.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <memory>

#include "db/DayCount.h"
#include "db/InterlinearText.h"
#include "maint/BackupArchive.h"
#include "maint/BackupManager.h"
#include "support/InterlinearFixtures.h"

namespace kov {
namespace {

TEST(BackupTest, ArchiveNamesAndProgressFigures) {
  const double jan31 = daysFromDateTime(QDateTime(QDate(2024, 1, 31), QTime(15, 30)));
  struct Name {
    const char *main, *sub;
    bool addDate;
    const char* expected;
  };
  // The sublinear file names lose their extensions, and the main name goes in parentheses; without
  // a date the trailing underscore stays before ".zip".
  for (const Name& c : {Name{"main.wl", "gloss.wl", false, "(main)_gloss_.zip"},
                        Name{"main.wl", "gloss.wl", true, "(main)_gloss_240131.zip"},
                        Name{"main", "gloss", false, "(main)_gloss_.zip"}})
    EXPECT_EQ(backupArchiveName(QString::fromLatin1(c.main), QString::fromLatin1(c.sub), jan31, c.addDate),
              QString::fromLatin1(c.expected));
  EXPECT_EQ(backupPercent(50, 60), 50);
  EXPECT_EQ(backupPercent(5000, 10000), 49);
  // Day zero of the day count prints as 30 December 1899, with a two-digit year and two blanks
  // before the time.
  EXPECT_EQ(backupTimeText(0), QStringLiteral("30-12-99  00:00"));
}

// A text with two sublinears; gloss has 3 edits since its last backup, strong none.
class BackupManagerTest : public ::testing::Test {
 protected:
  // An ASSERT failing here stops the test before its body runs. The edit count of 3 is what the
  // tests later expect to see reset or kept.
  void SetUp() override {
    test::InterlinearSpec desc;
    desc.text = "#MAT 1: logos kai";
    desc.sublinears = {test::sublinear(QStringLiteral("strong.wl"), {{"logos", {"G3056"}}}),
                       test::sublinear(QStringLiteral("gloss.wl"), {{"logos", {"word"}}})};
    fx_ = test::buildInterlinear(desc);
    ASSERT_TRUE(fx_->load(db_).ok());
    gloss_ = slotOf(QStringLiteral("gloss.wl"));
    ASSERT_GT(gloss_, 0);
    db_.appliedTable().slot(gloss_).editCnt = 3;
  }
  // Slot 0 holds the main text (its file name gives the archive's prefix), so the search starts at
  // 1; -1 means no slot has that file name.
  int slotOf(const QString& file) const {
    for (int s = 1; s < db_.appliedTable().slotCount; ++s)
      if (db_.appliedTable().slot(s).fileName == file) return s;
    return -1;
  }
  // With replace set, a line overwrites the previous one, so progress figures leave only their
  // latest value in log_.
  BackupManager manager() {
    return BackupManager(db_, [this](const QString& line, bool replace) {
      if (replace && !log_.isEmpty()) log_.removeLast();
      log_ << line;
    });
  }
  const SublinearSlot& gloss() const { return db_.appliedTable().slot(gloss_); }
  // The archive holds the sublinear's files under their bare names, byte for byte.
  void expectArchiveOfGloss(const QString& zip) {
    QStringList names;
    QList<QByteArray> contents;
    QString error;
    ASSERT_TRUE(readBackupArchive(zip, names, contents, &error)) << error.toStdString();
    // The expected names are the files backupFiles finds for "gloss" in the applied folder; the
    // loop bound stops at the shorter list in case the name check above already failed.
    const QStringList files = backupFiles(db_.appliedFolder(), QStringLiteral("gloss"));
    ASSERT_FALSE(files.isEmpty());
    EXPECT_EQ(names, files);
    for (int i = 0; i < files.size() && i < contents.size(); ++i) {
      QFile f(QDir(db_.appliedFolder()).filePath(files[i]));
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      EXPECT_EQ(contents[i], f.readAll()) << files[i].toStdString();
    }
  }

  std::unique_ptr<test::InterlinearFixture> fx_;
  InterlinearText db_;
  int gloss_ = -1;
  QStringList log_;
};

TEST_F(BackupManagerTest, ALocalBackupArchivesTheChosenSublinearsAndResetsOnlyWhatWasWritten) {
  // With false, backupRows lists only sublinears with edits since their last backup; with true it
  // lists both.
  const std::vector<BackupRow> edited = backupRows(db_, false);
  ASSERT_EQ(edited.size(), 1u);
  EXPECT_EQ(edited[0].name, QStringLiteral("gloss"));
  EXPECT_EQ(edited[0].editCount, 3);
  EXPECT_EQ(backupRows(db_, true).size(), 2u);

  QTemporaryDir out;
  // This folder does not exist yet, so backUpLocally has to create it.
  const QString folder = out.filePath(QStringLiteral("new"));  // made on the way
  BackupManager m = manager();
  m.addDate = false;
  ASSERT_TRUE(m.backUpLocally({gloss_}, folder)) << m.error().toStdString();
  const QString zip =
      QDir(folder).filePath(QStringLiteral("(") + db_.appliedTable().slot(0).fileName.section('.', 0, 0) +
                            QStringLiteral(")_gloss_.zip"));
  ASSERT_TRUE(QFileInfo::exists(zip)) << log_.join('\n').toStdString();
  expectArchiveOfGloss(zip);
  // A local backup sets only the local stamp; the upload stamp stays zero.
  EXPECT_EQ(gloss().editCnt, 0);
  EXPECT_GT(gloss().lastLocalBackup, 0);
  EXPECT_EQ(gloss().lastUpload, 0);
  EXPECT_EQ(log_.first(), QStringLiteral("zipping: gloss.*"));
  EXPECT_TRUE(log_.contains(QStringLiteral("100%")));
  EXPECT_EQ(log_.last(), QStringLiteral("Ready."));
}

TEST_F(BackupManagerTest, NothingIsCountedAsBackedUpWhenNoArchiveWasWritten) {
  QTemporaryDir out;
  struct Case {
    const char* what;
    QString folder;
    QString fileName;  // the gloss slot's file name
  };
  // A plain file named "file" makes "file/sub" impossible to create as a folder.
  QFile blocker(out.filePath(QStringLiteral("file")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const Case cases[] = {
      {"no folder set", QString(), QStringLiteral("gloss.wl")},
      {"a folder that cannot be made", out.filePath(QStringLiteral("file/sub")), QStringLiteral("gloss.wl")},
      {"a sublinear without files", out.path(), QStringLiteral("nofiles.wl")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The slot's file name is swapped for the case and restored before the checks, so gloss() and
    // later cases see the real name again.
    const QString kept = gloss().fileName;
    db_.appliedTable().slot(gloss_).fileName = c.fileName;
    BackupManager m = manager();
    EXPECT_FALSE(m.backUpLocally({gloss_}, c.folder));
    EXPECT_FALSE(m.error().isEmpty());
    db_.appliedTable().slot(gloss_).fileName = kept;
    EXPECT_EQ(gloss().editCnt, 3);
    EXPECT_EQ(gloss().lastLocalBackup, 0);
    // No case may leave any zip behind in the temporary folder.
    EXPECT_TRUE(QDir(out.path()).entryList({QStringLiteral("*.zip")}, QDir::Files).isEmpty());
  }
}

// An FTP server on the loopback address: pyftpdlib as it comes, or one that drops the connection
// when a file is sent.
class FtpServer {
 public:
  // Binding port 0 lets the system choose a free port, which the script prints. Drop closes the
  // connection on STOR, so the login succeeds and the transfer fails.
  FtpServer(const QString& root, bool dropOnStore) {
    const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3"))
                               ? QStringLiteral("/usr/bin/python3")
                               : QStringLiteral("python3");
    const QString script = QStringLiteral(
        "import sys\n"
        "from pyftpdlib.authorizers import DummyAuthorizer\n"
        "from pyftpdlib.handlers import FTPHandler\n"
        "from pyftpdlib.servers import FTPServer\n"
        "a = DummyAuthorizer(); a.add_user('kov', 'secret', sys.argv[1], perm='elradfmw')\n"
        "class Drop(FTPHandler):\n"
        "    def ftp_STOR(self, file, mode='w'): self.close()\n"
        "h = Drop if sys.argv[2] == 'drop' else FTPHandler\n"
        "h.authorizer = a\n"
        "s = FTPServer(('127.0.0.1', 0), h)\n"
        "print(s.address[1], flush=True)\n"
        "s.serve_forever()\n");
    process_.start(python, {QStringLiteral("-c"), script, root,
                            dropOnStore ? QStringLiteral("drop") : QStringLiteral("keep")});
    // port stays 0 when python3 or pyftpdlib is missing or prints nothing within the wait, and the
    // test then skips.
    if (process_.waitForStarted(10000) && process_.waitForReadyRead(10000))
      port = process_.readLine().trimmed().toInt();
  }
  // serve_forever never returns, so the process has to be killed.
  ~FtpServer() {
    process_.kill();
    process_.waitForFinished(5000);
  }
  int port = 0;

 private:
  QProcess process_;
};

TEST_F(BackupManagerTest, AnUploadResetsTheCountsOnlyWhenTheArchiveReachedTheServer) {
  QTemporaryDir served, staging;
  FtpServer server(served.path(), false);
  if (server.port == 0) GTEST_SKIP() << "python3 with pyftpdlib is needed for the FTP server";
  FtpAccount account{QStringLiteral("127.0.0.1:%1").arg(server.port), QStringLiteral("kov"),
                     QStringLiteral("secret"), 2000};
  // A stale archive of an earlier upload goes first.
  QFile stale(staging.filePath(QStringLiteral("old.zip")));
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.close();

  // Refused login, then a server that never answers: nothing changes, and the reason is told.
  QTcpServer silent;
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
  struct Refusal {
    const char* what;
    FtpAccount account;
  };
  const Refusal refusals[] = {
      {"a wrong password", {account.server, account.user, QStringLiteral("wrong"), 2000}},
      {"a server that never answers",
       {QStringLiteral("127.0.0.1:%1").arg(silent.serverPort()), account.user, account.password, 1000}},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.what);
    BackupManager m = manager();
    EXPECT_FALSE(m.upload({gloss_}, staging.path(), r.account));
    EXPECT_FALSE(m.error().isEmpty());
    EXPECT_EQ(gloss().editCnt, 3);
    EXPECT_EQ(gloss().lastUpload, 0);
    EXPECT_TRUE(QDir(served.path()).entryList(QDir::Files).isEmpty());
  }
  {
    // The nested scope kills this server before the successful upload below, which uses the same
    // served folder.
    FtpServer dropping(served.path(), true);
    ASSERT_GT(dropping.port, 0);
    BackupManager m = manager();
    EXPECT_FALSE(
        m.upload({gloss_}, staging.path(),
                 {QStringLiteral("127.0.0.1:%1").arg(dropping.port), account.user, account.password, 2000}));
    EXPECT_EQ(gloss().editCnt, 3);
  }

  BackupManager m = manager();
  ASSERT_TRUE(m.upload({gloss_}, staging.path(), account)) << log_.join('\n').toStdString();
  const QStringList sent = QDir(served.path()).entryList(QDir::Files);
  ASSERT_EQ(sent.size(), 1);
  // The staging folder holds exactly the archive that was sent, so old.zip is gone.
  EXPECT_EQ(QDir(staging.path()).entryList({QStringLiteral("*.zip")}, QDir::Files), sent);
  expectArchiveOfGloss(QDir(served.path()).filePath(sent.first()));
  EXPECT_EQ(gloss().editCnt, 0);
  EXPECT_GT(gloss().lastUpload, 0);
  // An upload sets only the upload stamp; the local backup stamp stays zero.
  EXPECT_EQ(gloss().lastLocalBackup, 0);
  EXPECT_TRUE(log_.contains(QStringLiteral("Upload ") + sent.first()));
  EXPECT_EQ(log_.last(), QStringLiteral("Ready."));
}

}  // namespace
}  // namespace kov
