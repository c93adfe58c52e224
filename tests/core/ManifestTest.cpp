#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/Manifest.h"
#include "support/TestFiles.h"

namespace kov {
namespace {

// The checksum is the one zip and PNG use, over any split of the data.
TEST(Manifest, Crc32IsTheCommonOneInAnyPieces) {
  EXPECT_EQ(crc32(QByteArrayView("123456789")), 0xCBF43926u);
  EXPECT_EQ(crc32(QByteArrayView()), 0u);
  QByteArray data;
  for (int i = 0; i < 1000; ++i) data += char(i * 7);
  EXPECT_EQ(crc32(data.mid(333), crc32(data.left(333))), crc32(data));
}

// A writer lists each file it writes, keeps the builder's origin, and a reader is told what changed:
// the size first, else the checksum. Files the manifest does not list are not checked.
TEST(Manifest, WritersListTheirFilesAndReadersSeeChanges) {
  QTemporaryDir dir;
  const QString a = dir.filePath(QStringLiteral("a b.wl"));  // a blank in the name
  Manifest built;
  built.setOrigin(Manifest::kDefaultDatabase);
  ASSERT_TRUE(built.write(dir.path()));
  ASSERT_TRUE(writeDataFile(a, "alpha"));
  ASSERT_TRUE(writeDataFile(dir.filePath(QStringLiteral("B.WLX")), "beta"));

  const Manifest m = Manifest::read(dir.path());
  EXPECT_TRUE(m.exists());
  EXPECT_EQ(m.origin(), Manifest::kDefaultDatabase);
  ASSERT_EQ(m.entries().size(), 2);
  EXPECT_EQ(test::readFile(a), QByteArray("alpha"));
  EXPECT_TRUE(manifestMismatch(a, "alpha").isEmpty());
  EXPECT_TRUE(manifestMismatch(dir.filePath(QStringLiteral("b.wlx")), "beta").isEmpty());  // any case
  EXPECT_EQ(manifestMismatch(a, "alph"),
            QStringLiteral("changed since it was written: size differs (5 bytes written, 4 now)"));
  EXPECT_TRUE(
      manifestMismatch(a, "alpHa").startsWith(QStringLiteral("changed since it was written: CRC differs (")));
  EXPECT_TRUE(manifestMismatch(dir.filePath(QStringLiteral("other.wl")), "x").isEmpty());

  QFile f(a);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("alphA");
  f.close();
  EXPECT_TRUE(manifestMismatchOfFile(a).contains(QStringLiteral("CRC differs")));
}

// A folder without a manifest, or a manifest whose lines are damaged, checks nothing it cannot
// read: a database another tool made is read as it is.
TEST(Manifest, WhatDoesNotReadChecksNothing) {
  QTemporaryDir dir;
  EXPECT_FALSE(Manifest::read(dir.path()).exists());
  EXPECT_FALSE(Manifest::ofDefaultDatabase(dir.path()).exists());
  EXPECT_TRUE(manifestMismatch(dir.filePath(QStringLiteral("a.wl")), "x").isEmpty());

  const Manifest m = Manifest::parse(
      "# comment\n"
      "origin default-database\n"
      "zz 5 a.wl\n"           // not a checksum
      "0000000a -3 b.wl\n"    // a negative size
      "0000000a 12\n"         // no name
      "0000000a 12 c.wl\r\n"  // kept, line end and all
      "\x01\xff garbage\n");
  EXPECT_EQ(m.origin(), QStringLiteral("default-database"));
  ASSERT_EQ(m.entries().size(), 1);
  ASSERT_NE(m.find(QStringLiteral("C.WL")), nullptr);
  EXPECT_EQ(m.find(QStringLiteral("c.wl"))->size, 12);
  EXPECT_EQ(m.find(QStringLiteral("c.wl"))->crc, 10u);
}

// The builder's last step lists every file of each text folder, and only those.
TEST(Manifest, TheBuilderListsEachTextFolder) {
  QTemporaryDir prg;
  const QDir root(prg.path());
  ASSERT_TRUE(root.mkpath(QStringLiteral("interlinear/TST")));
  ASSERT_TRUE(root.mkpath(QStringLiteral("TRN.t")));
  ASSERT_TRUE(root.mkpath(QStringLiteral("Notes.s")));
  const auto put = [&](const QString& path, const QByteArray& data) {
    QFile f(root.filePath(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
  };
  put(QStringLiteral("interlinear/TST/TST.WL0"), "main");
  put(QStringLiteral("interlinear/TST/TST.gs"), "stream");
  put(QStringLiteral("TRN.t/TRN.GD"), "codes");
  put(QStringLiteral("Notes.s/n.txt"), "note");
  const QStringList arguments = {QStringLiteral("--out"), QStringLiteral("a folder/with blanks")};
  ASSERT_TRUE(writeDatabaseManifests(prg.path(), Manifest::kDefaultDatabase, arguments));

  const Manifest text = Manifest::read(root.filePath(QStringLiteral("interlinear/TST")));
  EXPECT_EQ(text.origin(), Manifest::kDefaultDatabase);
  EXPECT_EQ(text.buildArguments(), arguments);
  EXPECT_EQ(Manifest::ofDefaultDatabase(prg.path()).buildArguments(), arguments);
  EXPECT_EQ(text.entries().size(), 2);
  EXPECT_EQ(Manifest::read(root.filePath(QStringLiteral("TRN.t"))).entries().size(), 1);
  EXPECT_FALSE(Manifest::read(root.filePath(QStringLiteral("Notes.s"))).exists());
  // Written again, the manifest does not list itself.
  ASSERT_TRUE(writeDatabaseManifests(prg.path(), Manifest::kDefaultDatabase, arguments));
  EXPECT_EQ(Manifest::read(root.filePath(QStringLiteral("interlinear/TST"))).entries().size(), 2);
}

}  // namespace
}  // namespace kov
