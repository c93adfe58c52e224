#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include "core/AppState.h"
#include "core/IniFile.h"
#include "core/Settings.h"
#include "core/StartupSettings.h"
#include "support/TestFiles.h"

namespace kov {
namespace {

using test::writeFile;

// A program folder with factory settings and three factory presets, and an empty registry.
struct StartupFixture {
  QTemporaryDir tmp;
  SettingsPaths paths;
  WorkArea desk{0, 0, 1600, 1000};
  StartupFixture() {
    QDir(tmp.path()).mkpath(QStringLiteral("prg/Default.ini"));
    QDir(tmp.path()).mkpath(QStringLiteral("reg"));
    paths.prgDir = tmp.path() + QStringLiteral("/prg/");
    paths.defaultDir = paths.prgDir + QStringLiteral("Default.ini/");
    paths.registryRoot = tmp.path() + QStringLiteral("/reg/");
    writeFile(paths.defaultDir + QStringLiteral("KOV.ini"),
              "[misc]\npresetName=main\npresetNT=greek\npresetOT=hebrew\n[Bookmarks]\n2bks=MAT\n");
    for (const char* p : {"main", "greek", "hebrew"})
      writeFile(paths.defaultDir + QString::fromLatin1(p) + QStringLiteral(".pre"),
                "[LineOption]\nJustify=1\n[WL]\nmax=1\nOrgTxt=WLC\n");
  }
  StartupSettingsResult start(int answers, int* asked, AppState& app) {
    Settings s(paths);
    return selectStartupSettings(s, app, desk, [&] {
      ++*asked;
      return answers == 1;
    });
  }
  int storedMode() { return Settings(paths).readStartUpMode(); }
};

TEST(StartupSettings, FirstStartCopiesFactorySettingsAndPresets) {
  StartupFixture f;
  AppState app;
  int asked = 0;
  const StartupSettingsResult r = f.start(0, &asked, app);
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(app.resetSettings);
  EXPECT_TRUE(r.factoryTaken);
  EXPECT_EQ(r.copiedPresets, QStringList({"main", "greek", "hebrew"}));
  EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join('\n').toStdString();
  EXPECT_EQ(f.storedMode(), 1);  // a start that dies from here on leaves 1 behind
  Settings s(f.paths);
  EXPECT_TRUE(s.keyExists(QStringLiteral("hebrew.pre")));
}

TEST(StartupSettings, UnfinishedStartAsksAndFinishedStartKeeps) {
  struct Case {
    int mode;
    int answer;  // 1 yes
    int asked;
    bool reset;
  };
  const Case cases[] = {{1, 1, 1, true}, {1, 0, 1, false}, {2, 1, 0, false}};
  for (const Case& c : cases) {
    StartupFixture f;
    AppState first;
    int asked = 0;
    f.start(0, &asked, first);
    Settings changed(f.paths);
    ASSERT_TRUE(changed.writeStartUpMode(c.mode));

    AppState app;
    asked = 0;
    const StartupSettingsResult r = f.start(c.answer, &asked, app);
    EXPECT_EQ(app.startUpMode, c.mode);
    EXPECT_EQ(asked, c.asked) << c.mode;
    EXPECT_EQ(app.resetSettings, c.reset) << c.mode;
    EXPECT_EQ(r.factoryTaken, c.reset) << c.mode;
    EXPECT_EQ(r.copiedPresets.size(), c.reset ? 3 : 0) << c.mode;
  }
}

TEST(StartupSettings, AResetKeepsThePreviousFileBesideTheNewOne) {
  StartupFixture f;
  AppState first;
  int asked = 0;
  f.start(0, &asked, first);
  EXPECT_TRUE(Settings(f.paths).keyExists(QStringLiteral("KOV.ini")));
  Settings stored(f.paths);
  const QString file = stored.registry().filePath(QStringLiteral("KOV.ini"));
  // A damaged section: the preset names can no longer be read, so the start resets.
  QFile in(file);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  QByteArray damaged = in.readAll().replace("presetNT=greek", "presetNT=");
  in.close();
  damaged += "\n[Bookmarks]\nmine=GEN 3:9\n";
  ASSERT_TRUE(writeFile(file, damaged));

  AppState app;
  const StartupSettingsResult r = f.start(0, &asked, app);
  EXPECT_TRUE(r.factoryTaken);
  ASSERT_FALSE(r.keptCopy.isEmpty());
  EXPECT_TRUE(r.keptCopy.startsWith(file + QStringLiteral(".damaged-"))) << r.keptCopy.toStdString();
  QFile kept(r.keptCopy);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  // Everything the damaged file held is in the copy, the user's own keys among them.
  const QByteArray copy = kept.readAll();
  EXPECT_TRUE(copy.contains("mine=GEN 3:9")) << copy.toStdString();
  EXPECT_TRUE(copy.contains("presetName=main")) << copy.toStdString();
  EXPECT_TRUE(keptSettingsText(r).contains(r.keptCopy));
  // A start that keeps the settings keeps no copy.
  AppState again;
  EXPECT_TRUE(f.start(0, &asked, again).keptCopy.isEmpty());
}

// The user's own values in a file whose preset names are then damaged in `how`.
TEST(StartupSettings, ADamagedFileKeepsWhatCanStillBeRead) {
  struct Case {
    const char* damage;
    const char* from;
    const char* to;
    int answer;  // 1: the user asked for the reset
    bool kept;
  };
  const Case cases[] = {
      {"emptied preset name", "presetNT=greek", "presetNT=", 0, true},
      {"mangled section header", "[Misc]", "[M\x01sc", 0, true},
      {"reset chosen by the user", "StartUpMode=2", "StartUpMode=1", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    StartupFixture f;
    AppState first;
    int asked = 0;
    f.start(0, &asked, first);
    {
      Settings mine(f.paths);
      ASSERT_TRUE(mine.writeStartUpMode(2));
      IniFile s(mine.registry().filePath(QStringLiteral("KOV.ini")));
      ASSERT_TRUE(s.load());
      s.writeString(QStringLiteral("Passage"), QStringLiteral("bks0"), QStringLiteral("JOH"));
      s.writeString(QStringLiteral("Passage"), QStringLiteral("cr0"), QStringLiteral("3"));
      s.writeString(QStringLiteral("Passage"), QStringLiteral("vs0"), QStringLiteral("16"));
      s.writeString(QStringLiteral("Bookmarks"), QStringLiteral("1bks"), QStringLiteral("GEN"));
      s.writeString(QStringLiteral("Bookmarks"), QStringLiteral("1cr"), QStringLiteral("3"));
      s.writeString(QStringLiteral("modes"), QStringLiteral("Gndmode"), QStringLiteral("7"));
      // Damaged values: not a number, out of its limits, not a yes or no.
      s.writeString(QStringLiteral("Bookmarks"), QStringLiteral("1vs"), QStringLiteral("9x"));
      s.writeString(QStringLiteral("Passage"), QStringLiteral("cr1"), QStringLiteral("900"));
      s.writeString(QStringLiteral("Booleans"), QStringLiteral("MenuFlag"), QStringLiteral("perhaps"));
      ASSERT_TRUE(s.save());
      IniFile preset(mine.registry().filePath(QStringLiteral("greek.pre")));
      ASSERT_TRUE(preset.load());
      preset.writeString(QStringLiteral("OrgTxt"), QStringLiteral("1"), QStringLiteral("MINE"));
      ASSERT_TRUE(preset.save());
      QFile file(s.path());
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      QByteArray bytes = file.readAll();
      file.close();
      ASSERT_TRUE(bytes.contains(c.from));
      ASSERT_TRUE(writeFile(s.path(), bytes.replace(c.from, c.to)));
    }
    AppState app;
    const StartupSettingsResult r = f.start(c.answer, &asked, app);
    EXPECT_TRUE(r.factoryTaken);
    EXPECT_FALSE(r.keptCopy.isEmpty());
    EXPECT_EQ(r.keptReadableKeys, c.kept);
    EXPECT_EQ(keptSettingsText(r).contains(QStringLiteral("could still be read")), c.kept);
    // The three damaged values are named; the user's readable ones are not.
    const QStringList unreadable = {QStringLiteral("Booleans/MenuFlag"), QStringLiteral("Passage/cr1"),
                                    QStringLiteral("Bookmarks/1vs")};
    EXPECT_EQ(r.unreadableKeys, c.kept ? unreadable : QStringList{});
    if (c.kept) {
      EXPECT_TRUE(
          keptSettingsText(r).contains(QStringLiteral("Not readable: Booleans/MenuFlag, Passage/cr1")));
    }

    Settings s(f.paths);
    ASSERT_TRUE(s.openSettings(false));
    s.readSettings(f.desk);
    EXPECT_EQ(s.pendingSettings.presetNT, QStringLiteral("greek"));
    const StoredRef readable = c.kept ? StoredRef{"JOH", 3, 16} : StoredRef{"MAT"};
    EXPECT_EQ(s.passages[0], readable);
    EXPECT_EQ(s.passages[1].chapter, 1);
    EXPECT_EQ(s.gndMode, c.kept ? 7 : 1);
    EXPECT_TRUE(s.menuFlag);
    // The user's empty second slot stays empty: the factory's bookmark does not slip in.
    ASSERT_EQ(s.bookmarks.size(), c.kept ? 1u : 0u);
    if (c.kept) {
      EXPECT_EQ(s.bookmarks[0], (StoredRef{"GEN", 3, 1}));
    }
    // The user's preset survives damage; a reset the user chose takes the factory one.
    ASSERT_TRUE(s.openPreset(QStringLiteral("greek"), false));
    s.readPreset(false);
    EXPECT_EQ(s.pendingPreset.mainText, c.kept ? QStringLiteral("MINE") : QString());
  }
}

// A damaged value, a section whose header was damaged and lines that are no settings: what cannot
// be read takes the factory's value, the rest of the user's settings stays, the noise goes from the
// file, and one notice lists what was replaced, once.
TEST(StartupSettings, DamagedSettingsTakeTheFactoryValuesAndAreToldOnce) {
  struct Case {
    const char* name;
    std::function<void(QByteArray&)> change;
    const char* font;
    int height;
    const char* told;
  };
  const QByteArray junk = "junk=" + QByteArray(1 << 20, 'x');  // a megabyte: no setting is that long
  const Case cases[] = {
      {"height out of range", [](QByteArray& b) { b.replace("0_Fontheight=-20", "0_Fontheight=-99999"); },
       "Gentium", -16, "Tran/0_Fontheight = -99999"},
      {"header damaged", [](QByteArray& b) { b.replace("[Tran]", "[\x01ran]"); }, "Times New Roman", -16,
       "[Tran]: its header was damaged"},
      // Nothing the user set is replaced: the line goes at the start's first write, and is told.
      {"a line of junk", [&](QByteArray& b) { b += junk + "\n"; }, "Gentium", -20,
       "1048581 characters, longer than any setting"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartupFixture f;
    writeFile(f.paths.defaultDir + QStringLiteral("KOV.ini"),
              "[misc]\npresetName=main\npresetNT=greek\npresetOT=hebrew\nZoomIdx=3\n"
              "[Tran]\n0_FontName=Times New Roman\n0_Fontheight=-16\n");
    AppState first;
    int asked = 0;
    f.start(0, &asked, first);
    // The user's own choices, then the damage.
    Settings user(f.paths);
    const QString stored = user.registry().filePath(user.settingsKey());
    QFile file(stored);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    bytes.replace("0_FontName=Times New Roman", "0_FontName=Gentium");
    bytes.replace("0_Fontheight=-16", "0_Fontheight=-20");
    bytes.replace("ZoomIdx=3", "ZoomIdx=5");
    c.change(bytes);
    writeFile(stored, bytes);

    for (int start = 0; start < 2; ++start) {
      Settings s(f.paths);
      AppState app;
      app.startUpMode = 2;
      selectStartupSettings(s, app, f.desk, [] { return false; });
      EXPECT_EQ(s.fonts.tran[0].name, QString::fromLatin1(c.font));
      EXPECT_EQ(s.fonts.tran[0].height, c.height);
      EXPECT_EQ(s.zoomIdx, 5);  // not lost
      const QStringList notices = s.takeNotices();
      if (start == 0 && c.told) {
        ASSERT_EQ(notices.size(), 1);
        EXPECT_TRUE(notices[0].contains(QString::fromLatin1(c.told))) << notices[0].toStdString();
        EXPECT_TRUE(notices[0].contains(QStringLiteral("The file as it was is kept as ")));
      } else {
        EXPECT_TRUE(notices.isEmpty()) << notices.join('\n').toStdString();  // told once, if at all
      }
    }
    QFile after(stored);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_LT(after.size(), 64 * 1024);  // the junk went
  }
}

// Lines that cannot be settings, anywhere in the file: the one notice names each with its line and
// section, the file written next holds none of them and every value the user had, and the file as it
// was (junk and all) is kept beside it.
TEST(StartupSettings, JunkLinesAreNamedInTheNoticeAndGoneFromTheNextFile) {
  StartupFixture f;
  AppState first;
  int asked = 0;
  f.start(0, &asked, first);
  Settings user(f.paths);
  const QString stored = user.registry().filePath(user.settingsKey());
  QByteArray bytes = test::readFile(stored);
  IniFile good;
  good.parse(bytes);
  ASSERT_GT(good.sections().size(), 3);
  bytes.prepend("stray text before any section\n");
  bytes.replace("[Bookmarks]\n", "[Bookmarks]\n\x01\x02 line noise\n");
  bytes += "tail=" + QByteArray(70000, 'x') + "\n";
  writeFile(stored, bytes);

  Settings s(f.paths);
  AppState app;
  app.startUpMode = 2;
  const StartupSettingsResult r = selectStartupSettings(s, app, f.desk, [] { return false; });
  EXPECT_TRUE(r.keptCopy.isEmpty());  // nothing was reset
  const QStringList notices = s.takeNotices();
  ASSERT_EQ(notices.size(), 1) << notices.join('\n').toStdString();
  const QString& told = notices[0];
  for (const char* part : {"3 lines of the settings file were no settings and were dropped:",
                           "line 1 (no section): no \"=\": stray text before any section",
                           "([Bookmarks]): no \"=\": ?? line noise",
                           "70005 characters, longer than any setting", "The file as it was is kept as "})
    EXPECT_TRUE(told.contains(QString::fromLatin1(part))) << part << "\n" << told.toStdString();
  const QString copy = told.section(QStringLiteral("kept as "), 1).trimmed();
  EXPECT_EQ(test::readFile(copy), bytes);

  const QByteArray after = test::readFile(stored);
  for (const char* junk : {"stray text", "line noise", "tail="}) EXPECT_FALSE(after.contains(junk)) << junk;
  IniFile written;
  written.parse(after);
  EXPECT_TRUE(written.droppedLines().isEmpty()) << written.droppedLines().join('\n').toStdString();
  for (const QString& section : good.sections())
    for (const QString& key : good.keys(section))
      if (key != QStringLiteral("StartUpMode")) {
        EXPECT_EQ(written.value(section, key), good.value(section, key))
            << section.toStdString() << "/" << key.toStdString();
      }
}

}  // namespace
}  // namespace kov
