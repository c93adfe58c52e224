/*
 * Tests IniFile and KeyTreeStore. IniFile parses and serializes sections and keys while ignoring
 * case, gives typed reads that fall back to a default, and lets any string survive a write and a
 * read. KeyTreeStore maps backslash or slash key paths onto files and folders under a root,
 * rejects paths that climb out of it, and saves under a lock. It merges with whatever another
 * writer saved in the meantime and leaves no temporary or lock files behind.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <latch>
#include <thread>

#include "core/IniFile.h"
#include "core/KeyTreeStore.h"

namespace kov {
namespace {

// Gives an empty array when the file cannot be opened, so a missing file compares as empty.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(RegistryIni, SectionsAndKeysIgnoreCaseAndKeepTheirFirstSpelling) {
  IniFile f;
  f.parse("[Misc]\nZoomIdx=3\n[misc]\npresetName=std\nzoomidx=9\n");
  // Two sections that differ only in case are one section, listed under the spelling seen first.
  EXPECT_EQ(f.sections(), QStringList{"Misc"});       // the second spelling joins the first
  EXPECT_EQ(f.readInteger("MISC", "zoomIDX", 0), 3);  // the first of duplicate keys wins
  EXPECT_EQ(f.readString("misc", "PRESETNAME", {}), "std");

  f.writeInteger("misc", "ZOOMIDX", 4);
  f.writeBool("Booleans", "MenuFlag", true);
  f.deleteKey("MISC", "presetname");
  // The write keeps the first spelling "ZoomIdx", the deleted key is gone, the new section comes
  // last, and a blank line separates the sections.
  EXPECT_EQ(f.serialize(), QByteArray("[Misc]\nZoomIdx=4\n\n[Booleans]\nMenuFlag=1\n"));
  f.eraseSection("BOOLEANS");
  EXPECT_FALSE(f.sectionExists("booleans"));
}

TEST(RegistryIni, TypedReadsGiveTheDefaultForMissingOrMalformedValues) {
  IniFile f;
  f.parse(
      "[s]\nint=-42\nhex=$E8F4F9\nbig=99999999999\nword=abc\nempty=\nunsigned=4294967295\n"
      "t=1\nf=0\nT=true\nseven=7\nd=2.5\nnan=nan\n");
  struct IntCase {
    const char* key;
    qint32 expected;
  };
  // "$" marks hex, and an integer that does not fit 32 bits gives the default. 4294967295 reads
  // back as -1, its 32-bit pattern. A decimal such as 2.5, a word, an empty value and a missing
  // key all give the default 77.
  for (const IntCase& c :
       {IntCase{"int", -42}, IntCase{"hex", 0xE8F4F9}, IntCase{"big", 77}, IntCase{"word", 77},
        IntCase{"empty", 77}, IntCase{"missing", 77}, IntCase{"unsigned", -1}, IntCase{"d", 77}})
    EXPECT_EQ(f.readInteger("S", c.key, 77), c.expected) << c.key;
  struct BoolCase {
    const char* key;
    bool def;
    bool expected;
  };
  // A nonzero integer such as 7 and the word "true" read as true. Other text such as "abc" gives
  // the default either way.
  for (const BoolCase& c :
       {BoolCase{"t", false, true}, BoolCase{"f", true, false}, BoolCase{"T", false, true},
        BoolCase{"seven", false, true}, BoolCase{"word", true, true}, BoolCase{"word", false, false},
        BoolCase{"missing", true, true}})
    EXPECT_EQ(f.readBool("s", c.key, c.def), c.expected) << c.key;
  EXPECT_DOUBLE_EQ(f.readFloat("s", "d", 0), 2.5);
  // "nan" is not taken as a number, so the default comes back.
  EXPECT_DOUBLE_EQ(f.readFloat("s", "nan", 1.5), 1.5);
  EXPECT_DOUBLE_EQ(f.readFloat("s", "word", 1.5), 1.5);
  EXPECT_EQ(f.readString("s", "missing", "dflt"), "dflt");
  EXPECT_EQ(f.readString("s", "empty", "dflt"), "");  // present but empty is a value
}

TEST(RegistryIni, AnyTextSurvivesWriteAndRead) {
  const QString awkward[] = {" lead and trail ", "a=b", "line\nbreak\r", "C:\\dir\\", "[not a section]",
                             "; not a comment", "\t",
                             // White space that reading trims, other than blanks and tabs.
                             "a\f",
                             QString::fromUtf8("\xc2\xa0"
                                               "a\xc2\xa0"),
                             "\\u0041", QString::fromUtf8("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d")};
  IniFile out;
  int n = 0;
  for (const QString& s : awkward) {
    // Each key ends in its index so that all keys differ. The section name holds a "]" on purpose,
    // so the section header must survive it.
    out.writeString("sec]tion", s + QString::number(n), s);
    out.writeFloat("num", QString::number(n), 0.1 * n);
    ++n;
  }
  IniFile in;
  in.parse(out.serialize());
  n = 0;
  for (const QString& s : awkward) {
    EXPECT_EQ(in.readString("sec]tion", s + QString::number(n), "?"), s);
    // Exact equality holds only because the written text keeps every digit of the double.
    EXPECT_EQ(in.readFloat("num", QString::number(n), -1), 0.1 * n);  // exact: doubles keep every digit
    ++n;
  }
}

class KeyTreeStoreTest : public ::testing::Test {
 protected:
  QTemporaryDir tmp;
  // The root ends with a slash, so key paths can be appended to it directly.
  QString root() const { return tmp.path() + "/KOV2/"; }

  void makeKey(KeyTreeStore& reg, const QString& key, const QString& value) {
    IniFile f;
    // ASSERT inside a void helper only returns from the helper; the calling test goes on.
    ASSERT_TRUE(reg.open(key, f));
    f.writeString("s", "k", value);
    QString error;
    ASSERT_TRUE(f.save(&error)) << error.toStdString();
  }
};

TEST_F(KeyTreeStoreTest, KeysAreFilesAndSubKeysFolders) {
  KeyTreeStore reg(root());
  makeKey(reg, "KOV.ini", "settings");
  makeKey(reg, "default.pre", "preset");
  makeKey(reg, "EditInfo\\WL\\NA28", "stats");

  EXPECT_TRUE(QFile::exists(root() + "EditInfo/WL/NA28"));
  // Lookups ignore case and accept either separator, and the empty key is the root itself.
  for (const char* k : {"kov.INI", "DEFAULT.PRE", "editinfo/wl/na28", "EditInfo\\WL", ""})
    EXPECT_TRUE(reg.keyExists(k)) << k;
  // Paths with "..", "." or a missing part are refused even when they lead to a real file.
  for (const char* k : {"other.pre", "EditInfo/XX", "../KOV2/KOV.ini", "EditInfo/./WL"})
    EXPECT_FALSE(reg.keyExists(k)) << k;
  // Listed in case-insensitive alphabetical order, without the lock files that saves make.
  EXPECT_EQ(reg.subKeys(), (QStringList{"default.pre", "EditInfo", "KOV.ini"}));  // no lock files
  EXPECT_EQ(reg.subKeys("editinfo\\wl"), QStringList{"NA28"});

  IniFile f;
  ASSERT_TRUE(reg.open("Default.Pre", f));  // another spelling finds the same file
  EXPECT_EQ(f.readString("S", "K", {}), "preset");
  EXPECT_FALSE(reg.open("..\\escape", f));

  // Erasing a folder key also removes every key below it.
  EXPECT_TRUE(reg.eraseKey("EDITINFO"));
  EXPECT_FALSE(reg.keyExists("EditInfo/WL/NA28"));
  EXPECT_TRUE(reg.eraseKey("EditInfo"));  // already gone is fine
  EXPECT_EQ(reg.subKeys(), (QStringList{"default.pre", "KOV.ini"}));
}

// The variable is restored afterwards, so other tests see the environment they started with.
TEST_F(KeyTreeStoreTest, DefaultRootFollowsXdgConfigHome) {
  const QByteArray old = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", tmp.path().toUtf8());
  EXPECT_EQ(KeyTreeStore::defaultRoot(), tmp.path() + "/KOV2/");
  qunsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(KeyTreeStore::defaultRoot(), QDir::homePath() + "/.config/KOV2/");
  if (!old.isEmpty()) qputenv("XDG_CONFIG_HOME", old);
}

TEST_F(KeyTreeStoreTest, FailedSaveKeepsTheOldFileAndTheChanges) {
  KeyTreeStore reg(root());
  makeKey(reg, "a.pre", "old");
  const QByteArray before = readAll(root() + "a.pre");

  // Another writer's lock that never goes away.
  ASSERT_TRUE(QDir().mkpath(root() + ".a.pre.lock"));
  IniFile f;
  ASSERT_TRUE(reg.open("a.pre", f));
  // A zero timeout makes save give up at once instead of waiting for the lock.
  f.setLockTimeout(0);
  f.writeString("s", "k", "new");
  QString error;
  EXPECT_FALSE(f.save(&error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(readAll(root() + "a.pre"), before);
  // The failed save keeps the unsaved changes, so a later save can still write them.
  EXPECT_TRUE(f.isModified());

  ASSERT_TRUE(QDir(root() + ".a.pre.lock").removeRecursively());
  EXPECT_TRUE(f.save(&error)) << error.toStdString();
  EXPECT_FALSE(f.isModified());
  IniFile back;
  ASSERT_TRUE(reg.open("a.pre", back));
  EXPECT_EQ(back.readString("s", "k", {}), "new");
}

TEST_F(KeyTreeStoreTest, KeyThatIsAFolderCannotBeWritten) {
  KeyTreeStore reg(root());
  makeKey(reg, "Parent\\child", "v");
  IniFile f;
  QString error;
  // A key that holds sub-keys is a folder, so it cannot be opened as a file of values.
  EXPECT_FALSE(reg.open("Parent", f, &error));  // holds sub-keys, not values
  f.writeString("s", "k", "v");
  EXPECT_FALSE(f.save(&error));
  EXPECT_TRUE(reg.keyExists("parent/CHILD"));
}

TEST_F(KeyTreeStoreTest, SaveKeepsWhatAnotherWriterSavedMeanwhile) {
  KeyTreeStore reg(root());
  IniFile first, second;
  ASSERT_TRUE(reg.open("shared.pre", first));
  ASSERT_TRUE(reg.open("shared.pre", second));
  first.writeInteger("LineOption", "Justify", 1);
  first.writeInteger("WL", "max", 3);
  second.writeInteger("LineOption", "CENTERWORD", 1);
  second.writeInteger("wl", "MAX", 5);
  // Both files were opened before either save, so the second save has to merge with the first
  // one's file rather than overwrite it.
  ASSERT_TRUE(first.save());
  ASSERT_TRUE(second.save());
  IniFile back;
  ASSERT_TRUE(reg.open("shared.pre", back));
  EXPECT_EQ(back.readInteger("LineOption", "Justify", 0), 1);
  EXPECT_EQ(back.readInteger("LineOption", "CenterWord", 0), 1);
  EXPECT_EQ(back.readInteger("WL", "max", 0), 5);  // the later save wins a shared value
  // The later save's value wins, but the key keeps the spelling it was first written with.
  EXPECT_EQ(back.keys("WL"), QStringList{"max"});  // spelled as first written
}

TEST_F(KeyTreeStoreTest, ConcurrentSavesOfOnePresetLoseNothing) {
  KeyTreeStore reg(root());
  constexpr int kRounds = 25;
  constexpr int kWriters = 2;
  // The latch holds both threads until both are ready, so their saves really overlap.
  std::latch start(kWriters);
  auto writer = [&](int id, QString* failure) {
    start.arrive_and_wait();
    for (int round = 0; round < kRounds; ++round) {
      IniFile f;
      // Any open or save failure is recorded in the thread's own string and ends that writer.
      if (!reg.open("shared.pre", f, failure)) return;
      f.writeInteger(QString("w%1").arg(id), QString("k%1").arg(round), round);
      f.writeString("common", "last", QString("w%1").arg(id));
      if (!f.save(failure)) return;
    }
  };
  QString failures[kWriters];
  std::thread threads[kWriters];
  for (int i = 0; i < kWriters; ++i) threads[i] = std::thread(writer, i, &failures[i]);
  for (auto& t : threads) t.join();
  for (const QString& e : failures) EXPECT_TRUE(e.isEmpty()) << e.toStdString();

  IniFile back;
  ASSERT_TRUE(reg.open("shared.pre", back));
  for (int id = 0; id < kWriters; ++id)
    for (int round = 0; round < kRounds; ++round)
      EXPECT_EQ(back.readInteger(QString("w%1").arg(id), QString("k%1").arg(round), -1), round);
  EXPECT_TRUE(back.readString("common", "last", {}).startsWith('w'));
  // Only the preset itself is left, with no temporary or lock file beside it.
  EXPECT_EQ(reg.subKeys(), QStringList{"shared.pre"});  // no temporary or lock files left
}

}  // namespace
}  // namespace kov
