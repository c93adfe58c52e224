/*
 * Checks openForReading, which opens a QFile only when the path is a readable regular file and
 * otherwise returns false with the cause in a string. It also checks IniFile's load and save,
 * which report the same causes behind the path. Every test works in a temporary folder holding a
 * file, a folder, a named pipe and an unreadable file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include "core/IniFile.h"
#include "core/RegularFile.h"
#include "support/TestFiles.h"

namespace kov {
namespace {

TEST(RegularFile, OnlyReadableRegularFilesOpenAndEveryOtherCauseIsNamed) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("WLC.gs"));
  ASSERT_TRUE(test::writeFile(file, "data"));
  const QString folder = dir.filePath(QStringLiteral("folder.gs"));
  ASSERT_TRUE(QDir().mkpath(folder));
  // A pipe would block the reader until some other program wrote to it.
  const QString pipe = dir.filePath(QStringLiteral("pipe.gs"));
  // A fifo with owner read and write permissions; ASSERT_EQ stops the test if it cannot be made.
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const QString locked = dir.filePath(QStringLiteral("locked.gs"));
  ASSERT_TRUE(test::writeFile(locked, "data"));
  // Leaves only write permission for the owner, so an ordinary user's open fails with permission
  // denied.
  ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::WriteOwner));
  struct Case {
    QString path;
    QString why;
  };
  // An empty cause means the open is expected to succeed.
  std::vector<Case> cases = {{file, {}},
                             {dir.filePath(QStringLiteral("missing.gs")), QStringLiteral("not found")},
                             {folder, QStringLiteral("is a directory")},
                             {pipe, QStringLiteral("is not a regular file")}};
  // The superuser reads any file.
  if (::geteuid() != 0) cases.push_back({locked, QStringLiteral("permission denied")});
  for (const Case& c : cases) {
    QFile f(c.path);
    QString why;
    // The bool result must be true exactly when no cause is expected, and the path is printed on
    // failure.
    EXPECT_EQ(openForReading(f, &why), c.why.isEmpty()) << c.path.toStdString();
    EXPECT_EQ(why, c.why) << c.path.toStdString();
  }
}

// A settings store read or saved with a pipe or a folder in its place says why, and never waits.
TEST(RegularFile, AStoreInPlaceOfAPipeOrFolderIsNotRead) {
  QTemporaryDir dir;
  const QString pipe = dir.filePath(QStringLiteral("KOV.ini"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const QString folder = dir.filePath(QStringLiteral("p.pre"));
  ASSERT_TRUE(QDir().mkpath(folder));
  // Each pair gives a path and the cause its errors must end with.
  for (const auto& [path, why] : {std::pair{pipe, QStringLiteral("is not a regular file")},
                                  std::pair{folder, QStringLiteral("is a directory")}}) {
    IniFile store(path);
    QString error;
    EXPECT_FALSE(store.load(&error));
    // The load error is the path, then ": cannot be read, ", then the cause.
    EXPECT_EQ(error, path + QStringLiteral(": cannot be read, ") + why);
    // A value is put in memory so that save runs after a change, and it must fail with the same
    // cause.
    store.writeInteger(QStringLiteral("Misc"), QStringLiteral("StartUpMode"), 1);
    error.clear();
    EXPECT_FALSE(store.save(&error));
    EXPECT_TRUE(error.endsWith(why)) << error.toStdString();
  }
}

}  // namespace
}  // namespace kov
