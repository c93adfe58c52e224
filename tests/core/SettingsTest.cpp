/*
 * Checks Settings, which keeps the main KOV.ini and per-preset .pre files under registryRoot, with
 * factory copies in defaultDir. The fixture gives each test an empty temporary tree, writes raw
 * INI text to it and reads keys back through KeyTreeStore. Reads follow the order openSettings,
 * then readSettings with a work area, then closeSettings. applySettings then moves pending values
 * into the live fields. Presets use openPreset, readPreset and closePreset, and writes go through
 * writeSettings and writePreset. The tests cover the start-up choice, zoom scaling, window
 * placement, value limits, round trips and the recovery of damaged presets.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <algorithm>

#include "core/Settings.h"

namespace kov {
namespace {

class SettingsFixture : public ::testing::Test {
 protected:
  QTemporaryDir tmp;
  // A 1920 by 1040 work area at the origin, used by reads that place windows.
  const WorkArea desktop{0, 0, 1920, 1040};

  SettingsPaths paths() const {
    // Every folder lies under this test's temporary directory, so no test sees another's files.
    return {tmp.path() + "/KOV2/", tmp.path() + "/prg/Default.ini/", tmp.path() + "/prg/", ".ini"};
  }
  void write(const QString& path, const QByteArray& text) {
    // The parent folder is made first, because opening a QFile does not create folders. An ASSERT
    // failing here returns from this helper only.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  IniFile key(const QString& k) {
    IniFile f;
    KeyTreeStore(paths().registryRoot).open(k, f);
    return f;
  }
  // Reads this copy's settings store as the start does.
  Settings loaded(const QByteArray& stored) {
    write(paths().registryRoot + "KOV.ini", stored);
    return reread();
  }
  Settings reread() {
    Settings s(paths());
    // EXPECT rather than ASSERT, because a function returning a value cannot use ASSERT.
    EXPECT_TRUE(s.openSettings(false));
    s.readSettings(desktop);
    s.closeSettings();
    return s;
  }
};

TEST(SettingsStartUp, StartUpModeDecidesWhetherToTrustTheStore) {
  struct Case {
    int mode;
    StartUpDecision expected;
  };
  // Modes up to 0 reset, 1 asks the user and 2 keeps the store.
  for (const Case& c : {Case{-1, StartUpDecision::Reset}, Case{0, StartUpDecision::Reset},
                        Case{1, StartUpDecision::AskUser}, Case{2, StartUpDecision::Keep}})
    EXPECT_EQ(decideStartUp(c.mode), c.expected) << c.mode;
}

TEST_F(SettingsFixture, StartChoosesBetweenStoredAndFactorySettings) {
  // The factory zoom index is 5 and the stored one is 2, so zoomIdx shows which file was taken.
  const QByteArray factory = "[misc]\npresetName=std\npresetNT=nt\npresetOT=ot\n[Misc]\nZoomIdx=5\n";
  const QByteArray stored = "[misc]\npresetName=std\npresetNT=nt\npresetOT=ot\n[Misc]\nZoomIdx=2\n";
  // Same as stored, but without the presetNT line.
  const QByteArray noNT = "[misc]\npresetName=std\npresetOT=ot\n[Misc]\nZoomIdx=2\n";
  struct Case {
    const char* name;
    const char* storedSettings;  // nullptr: no settings key
    QStringList storedPresets;
    SettingsReset reset;
    int zoomIdx;
    QStringList copied;
  };
  const SettingsReset none = SettingsReset::None;
  // Taken in order: with no store everything comes from the factory. A missing nt.pre alone is
  // copied. A file without presetNT keeps the user's values and presets. A lost mark is ignored
  // when a store exists. A chosen reset takes the factory zoom and overwrites every preset.
  const Case cases[] = {
      {"first start", nullptr, {}, none, 5, {"std", "nt", "ot"}},
      {"first start, no mark", nullptr, {}, SettingsReset::Forced, 5, {"std", "nt", "ot"}},
      {"stored kept", stored.constData(), {"std", "nt", "ot"}, none, 2, {}},
      {"missing preset key", stored.constData(), {"std", "ot"}, none, 2, {"nt"}},
      // A damaged file: the factory settings with what it still says, the user's presets kept.
      {"missing preset name", noNT.constData(), {"std", "nt", "ot"}, none, 2, {}},
      {"mark lost", stored.constData(), {"std", "nt", "ot"}, SettingsReset::Forced, 2, {}},
      {"reset asked", stored.constData(), {"std", "nt", "ot"}, SettingsReset::Chosen, 5, {"std", "nt", "ot"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty tree.
    QDir(tmp.path()).removeRecursively();
    write(paths().defaultDir + "KOV.ini", factory);
    // Each factory preset holds "factory-" and its name, so a copied preset can be told from the
    // user's "mine".
    for (const char* p : {"std", "nt", "ot"})
      write(paths().defaultDir + p + ".pre", QByteArray("[OrgTxt]\n1=factory-") + p + "\n");
    if (c.storedSettings) write(paths().registryRoot + "KOV.ini", c.storedSettings);
    for (const QString& p : c.storedPresets) write(paths().registryRoot + p + ".pre", "[OrgTxt]\n1=mine\n");

    Settings s(paths());
    QStringList copied;
    QString error;
    EXPECT_TRUE(s.selectSettings(c.reset, desktop, &copied, &error)) << error.toStdString();
    EXPECT_EQ(s.zoomIdx, c.zoomIdx);
    EXPECT_EQ(copied, c.copied);
    // Section and key are asked for in lower case, though the files spell them "Misc" and
    // "ZoomIdx", so the lookup here does not depend on case.
    EXPECT_EQ(key("KOV.ini").readInteger("misc", "zoomidx", -9), c.zoomIdx);  // the store now holds them
    // After every case this value reads back as -1.
    EXPECT_EQ(s.readSkipLngMsg(), -1);
    for (const char* p : {"std", "nt", "ot"}) {
      const QString expected = c.copied.contains(p) ? QString("factory-") + p : QString("mine");
      EXPECT_EQ(key(QString(p) + ".pre").readString("OrgTxt", "1", {}), expected) << p;
    }
  }
}

TEST_F(SettingsFixture, ZoomScalesTheScreenMetricsOnly) {
  Settings s(paths());
  struct Case {
    int index;
    double zoom;
    qint32 row4screen;
    qint32 row20screen;
  };
  // The zoom is 1 + index/16, capped at 3.0 and never below 1.0. Index 8 gives 1.5, and screen row
  // 4 becomes 25 × 1.5 = 37.5, which comes out as 38. Index 40 would give 3.5 but is held at 3.0,
  // and -3 gives 1.0.
  for (const Case& c : {Case{0, 1.0, 25, 50}, Case{8, 1.5, 38, 75}, Case{16, 2.0, 50, 100},
                        Case{40, 3.0, 75, 150}, Case{-3, 1.0, 25, 50}}) {
    s.setZoomIndex(c.index);
    EXPECT_DOUBLE_EQ(s.zoom(), c.zoom) << c.index;
    EXPECT_EQ(s.metrics[4][0], c.row4screen) << c.index;
    EXPECT_EQ(s.metrics[20][0], c.row20screen) << c.index;
    // Column 0 is the screen column that zoom scales; column 1 stays at 600.
    EXPECT_EQ(s.metrics[20][1], 600) << c.index;  // print presentations keep their values
  }
  EXPECT_EQ(s.metricsBase[4][0], 25);  // the base table is never scaled

  // A preset's print metrics are rescaled as they are read.
  write(paths().registryRoot + "p.pre", "[Wxa]\n4 1=80\n[Wya]\n3 2=333\n");
  // The preset's [Wxa] "4 1" sets metrics[4][1], and its [Wya] "3 2" is checked at metrics[11][2].
  s.setZoomIndex(16);
  ASSERT_TRUE(s.openPreset("p", false));
  s.readPreset(false);
  s.closePreset();
  EXPECT_EQ(s.metrics[4][1], 80);
  EXPECT_EQ(s.metrics[11][2], 333);
  // After the preset is read, the screen column still carries the zoom of 2.0: 25 × 2 = 50.
  EXPECT_EQ(s.metrics[4][0], 50);
}

TEST_F(SettingsFixture, WindowsAreKeptOnTheDesktop) {
  struct Case {
    const char* name;
    WorkArea desk;
    QByteArray stored;
    int window;
    WindowRect expected;
  };
  const WorkArea offset{100, 30, 1380, 830};
  // WorkArea gives left, top, right and bottom: the oversized window in offset becomes 1380 - 100
  // = 1280 wide and 830 - 30 = 800 high. The centred case gives (1920 - 214) / 2 = 853 and (1040 -
  // 224) / 2 = 408. Past the edge, a 500 by 400 window is pulled back to 1920 - 500 = 1420 and
  // 1040 - 400 = 640. Too-small sizes are raised to 210 by 50 for the main window and 100 by 50
  // for the others.
  const Case cases[] = {
      {"first start: main fills the work area up to 1024", desktop, "", 0, {0, 0, 1024, 1040}},
      {"narrow work area", {0, 0, 800, 600}, "", 0, {0, 0, 800, 600}},
      {"computed default, centred", desktop, "", 13, {853, 408, 214, 224}},
      {"computed default from the work area width", offset, "", 4, {730, 30, 550, 300}},
      {"main window too narrow", desktop, "[Form Coordinates]\nF0.w=50\nF0.h=20\n", 0, {0, 0, 210, 50}},
      {"other window too small", desktop, "[Form Coordinates]\nF2.w=50\nF2.h=20\n", 2, {0, 100, 100, 50}},
      {"before the desktop", offset, "[Form Coordinates]\nF2.l=-300\nF2.t=0\n", 2, {100, 30, 500, 400}},
      {"past the right and bottom",
       desktop,
       "[Form Coordinates]\nF2.l=1800\nF2.t=1000\n",
       2,
       {1420, 640, 500, 400}},
      {"larger than the desktop",
       offset,
       "[Form Coordinates]\nF2.w=5000\nF2.h=5000\n",
       2,
       {100, 30, 1280, 800}},
  };
  // An empty stored text leaves every window to its computed default.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write(paths().registryRoot + "KOV.ini", c.stored);
    Settings s(paths());
    ASSERT_TRUE(s.openSettings(false));
    s.readFormCoordinates(c.desk);
    EXPECT_EQ(s.windows[c.window], c.expected);
  }
  Settings s = loaded("[Form Status]\nF0=1\nF3=1\n");
  // F0=1 is stored, but it reads back as 2.
  EXPECT_EQ(s.windowStates[0], 2);  // the main window never starts minimised
  EXPECT_EQ(s.windowStates[3], 1);
  EXPECT_EQ(Settings::restoreState(0), WindowShowState::Normal);
}

TEST_F(SettingsFixture, ReadLimitsAndDefaults) {
  // Every section holds values that are missing, zero, negative, too large or unparsable, so each
  // read limit and default is checked.
  Settings s = loaded(
      "[Bookmarks]\n1bks=GEN\n1cr=3\n1vs=4\n2bks=JHN\n3bks=\n4bks=REV\n"
      "[PanelInt]\nttline[0,0]=990\nttline[0,1]=10\nttline[1,0]=990\n"
      "[Passage]\nbks0=LUK\ncr0=0\nvs0=-5\ncr1=300\n"
      "[Colors]\nclBgInt=$00FF00\nclHorRule=oops\n"
      "[Tran]\n0_FontName=\n0_Fontheight=0\n1_FontName=Gentium\n"
      "[PanelTrn2]\nTNcolCnt=0\n[PanelSR3]\nTNcolCnt=40\nSplitHeight=20000\nttline=350\n"
      "[StrongNotes]\ncount=99\n1=Strong\n");
  ASSERT_EQ(s.bookmarks.size(), 2u);  // reading stops at the first empty book code
  EXPECT_EQ(s.bookmarks[0], (StoredRef{"GEN", 3, 4}));
  EXPECT_EQ(s.bookmarks[1], (StoredRef{"JHN", 1, 1}));
  // ttline values are per mille, held between 0.05 and 0.95 for row 0: 990 gives 0.95 and 10 gives
  // 0.05. Element [0][2] is unset and keeps 0.25.
  EXPECT_DOUBLE_EQ(s.divisionRatios[0][0], 0.95);
  EXPECT_DOUBLE_EQ(s.divisionRatios[0][1], 0.05);
  EXPECT_DOUBLE_EQ(s.divisionRatios[0][2], 0.25);
  EXPECT_DOUBLE_EQ(s.divisionRatios[1][0], 0.99);  // only the screen row is limited
  // Chapter 0 and verse -5 become 1. Chapter 300 becomes 255, and the missing book becomes MAT.
  EXPECT_EQ(s.passages[0], (StoredRef{"LUK", 1, 1}));
  EXPECT_EQ(s.passages[1], (StoredRef{"MAT", 255, 1}));
  EXPECT_EQ(s.searchRangeEnd, (StoredRef{"REV", 22, 21}));
  // "$00FF00" is read as hex. An unparsable colour keeps its factory value.
  EXPECT_EQ(s.pendingSettings.colors[0], 0x00FF00u);
  EXPECT_EQ(s.pendingSettings.colors[2], 0xF5E5E0u);
  EXPECT_EQ(s.pendingSettings.fonts.tran[0], defaultTranslationFonts().tran[0]);  // empty name and height 0 keep it
  EXPECT_EQ(s.pendingSettings.fonts.tran[1].name, "Gentium");
  // A column count of 0 is raised to 1 and 40 is cut to 10. A split height of 20000 becomes 9999,
  // and a ttline of 350 becomes 0.35.
  EXPECT_EQ(s.layouts[1].panels[LayoutRecord::Trn].colCount, 1);
  EXPECT_EQ(s.layouts[2].panels[LayoutRecord::SR].colCount, 10);
  EXPECT_EQ(s.layouts[2].panels[LayoutRecord::SR].height, 9999);
  EXPECT_DOUBLE_EQ(s.layouts[2].panels[LayoutRecord::SR].ratio, 0.35);
  EXPECT_EQ(s.layouts[4].intLayoutMode, 4);  // factory value where nothing is stored
  EXPECT_EQ(s.strongNotes.size(), 10);
  EXPECT_EQ(s.pendingSettings.presetName, "default");
  EXPECT_TRUE(s.pendingPreset.lineOptions.flag(LineOptions::LineBreak));
  EXPECT_TRUE(s.pendingPreset.lineOptions.flag(LineOptions::STYellowBG));
}

TEST_F(SettingsFixture, SettingsSurviveWriteAndRead) {
  Settings a(paths());
  a.zoomIdx = 7;
  a.pendingSettings.presetName = "mine";
  a.pendingSettings.presetNT = "nt";
  a.pendingSettings.colors[5] = 0x123456;
  a.pendingSettings.fonts.note[2].name = "Ezra SIL";
  a.pendingPreset.lineOptions.setFlag(LineOptions::LineBreak, false);
  // The pending values must be applied before the write, because writeSettings stores the live
  // fields.
  a.applySettings();
  a.windows[2] = {10, 120, 300, 200};
  a.windowStates[2] = 3;
  a.bookmarks = {StoredRef{"GEN", 1, 2}, StoredRef{"EXO", 3, 4}};
  a.searchRangeStart = {"ROM", 2, 3};
  a.divisionRatios[2][0] = 0.375;
  a.layouts[0].panels[LayoutRecord::Int].dockPos = 77;
  a.columnNames[2][9] = "KJV";
  a.strongNotes = {"StrongG", "StrongH"};
  a.searchHistory = {"love", "G26"};
  QString error;
  ASSERT_TRUE(a.writeSettings(false, &error)) << error.toStdString();
  ASSERT_TRUE(QFile::exists(paths().registryRoot + "KOV.ini"));

  Settings b(paths());
  ASSERT_TRUE(b.openSettings(false));
  b.readSettings(desktop);
  b.closeSettings();
  b.applySettings();
  EXPECT_EQ(b.zoomIdx, 7);
  // Index 7 gives 1 + 7/16 = 1.4375.
  EXPECT_DOUBLE_EQ(b.zoom(), 1.0 + 7 / 16.0);
  EXPECT_EQ(b.presetName, "mine");
  EXPECT_EQ(b.presetNT, "nt");
  EXPECT_EQ(b.colors, a.colors);
  EXPECT_EQ(b.fonts, a.fonts);
  EXPECT_FALSE(b.lineOptions.flag(LineOptions::LineBreak));
  EXPECT_EQ(b.windows[2], a.windows[2]);
  EXPECT_EQ(b.windowStates[2], 3);
  EXPECT_EQ(b.bookmarks, a.bookmarks);
  EXPECT_EQ(b.searchRangeStart, a.searchRangeStart);
  EXPECT_DOUBLE_EQ(b.divisionRatios[2][0], 0.375);
  EXPECT_EQ(b.layouts[0], a.layouts[0]);
  EXPECT_EQ(b.columnNames, a.columnNames);
  EXPECT_EQ(b.strongNotes, a.strongNotes);
  EXPECT_FALSE(key("KOV.ini").readBool("Booleans", "InitSize", true));  // always written off
  // dir_olb is written from prgDir with "olb/" appended.
  EXPECT_EQ(key("KOV.ini").readString("misc", "dir_olb", {}), paths().prgDir + "olb/");

  // Fewer bookmarks later must not bring old ones back.
  b.bookmarks.resize(1);
  // After the rewrite only one bookmark reads back, so the second one's stored keys are gone.
  ASSERT_TRUE(b.writeSettings(false));
  EXPECT_EQ(reread().bookmarks, b.bookmarks);
}

// A store with a value for every key the table reads goes through a read and a write:
// each key comes back as it was, is written once, and nothing outside the table is written.
TEST_F(SettingsFixture, EveryKeyOfTheTableComesBackOnce) {
  // This work area is large enough that no stored window is moved.
  const WorkArea wide{0, 0, 100000, 100000};  // no stored window needs moving
  Settings probe(paths());
  const IniKeyTable table = probe.keyTable();
  const auto id = [](const QString& section, const QString& key) { return (section + '|' + key).toLower(); };

  QMap<QString, int> readers, writers;
  // Keys are counted lower-cased, so two entries differing only in case count as a duplicate.
  for (const IniKey& k : table) {
    if (k.read) ++readers[id(k.section, k.key)];
    if (k.write) ++writers[id(k.section, k.key)];
  }
  for (const QMap<QString, int>& bound : {readers, writers})
    for (auto it = bound.begin(); it != bound.end(); ++it) EXPECT_EQ(it.value(), 1) << it.key().toStdString();

  // Values differ from key to key, so that two fields swapped would show.
  const QString file = paths().registryRoot + "KOV.ini";
  IniFile stored(file);
  QMap<QString, QString> expected;
  int i = 0;
  for (const IniKey& k : table) {
    ++i;
    if (!k.read) continue;
    QString v;
    switch (k.kind) {
      case IniKind::Integer:
        // Integers are clamped into the key's limits, so the read keeps them unchanged.
        v = QString::number(std::clamp(300 + i, k.min, k.max));
        break;
      case IniKind::Boolean:
        v = i % 2 ? "1" : "0";
        break;
      case IniKind::String:
        v = QString("v%1").arg(i);
        break;
    }
    stored.writeString(k.section, k.key, v);
    // Read-only keys are stored too, but only keys that are also written are expected back.
    if (k.write) expected[id(k.section, k.key)] = v;
  }
  ASSERT_TRUE(stored.save());

  Settings s(paths());
  ASSERT_TRUE(s.openSettings(false));
  s.readSettings(wide);
  s.closeSettings();
  s.applySettings();
  // The file is deleted before the write, so every key found afterwards came from writeSettings.
  ASSERT_TRUE(QFile::remove(file));
  ASSERT_TRUE(s.writeSettings(false));

  const IniFile written = key("KOV.ini");
  for (const QString& section : written.sections()) {
    for (const QString& k : written.keys(section)) {
      EXPECT_TRUE(writers.contains(id(section, k)))
          << "not in the table: " << (section + " " + k).toStdString();
    }
  }
  for (const IniKey& k : table) {
    if (!k.write) continue;
    const auto value = written.value(k.section, k.key);
    ASSERT_TRUE(value) << (k.section + " " + k.key).toStdString();
    if (expected.contains(id(k.section, k.key))) {
      EXPECT_EQ(*value, expected[id(k.section, k.key)]) << (k.section + " " + k.key).toStdString();
    }
  }

  // A longer search history keeps its newest ten entries.
  s.searchHistory.clear();
  // Twelve entries, with the newest at the front, so mid(0, kSearchHistory) is what must survive.
  for (int n = 0; n < 12; ++n) s.searchHistory << QString("trnKJV@q%1").arg(n);
  ASSERT_TRUE(s.writeSettings(false));
  EXPECT_EQ(reread().searchHistory, s.searchHistory.mid(0, Settings::kSearchHistory));
}

TEST_F(SettingsFixture, SingleValuesUseTheirOwnSectionsAndCopyKeys) {
  SettingsPaths second = paths();
  // A second suffix gives a second key, KOV.ini2, with its own start-up mode.
  second.iniSuffix = ".ini2";
  Settings one(paths()), two(second);
  // -1 means no start-up mode is stored yet.
  EXPECT_EQ(one.readStartUpMode(), -1);
  ASSERT_TRUE(one.writeStartUpMode(1));
  ASSERT_TRUE(two.writeStartUpMode(2));
  ASSERT_TRUE(one.writeUpdateDays(17));
  EXPECT_EQ(one.readStartUpMode(), 1);
  EXPECT_EQ(two.readStartUpMode(), 2);
  EXPECT_EQ(one.readUpdateDays(), 17);
  EXPECT_EQ(key("KOV.ini").readInteger("UpdMsg2.0.7.0", "days", -1), 17);
  EXPECT_TRUE(one.keyExists("KOV.ini2"));
}

TEST_F(SettingsFixture, PresetRoundTrip) {
  Settings a(paths());
  a.mainText = "WLC";
  a.lineOptions.setFlag(LineOptions::NextVerseNewLine, true);
  a.lineOptions.setFlag(LineOptions::TxtCmsShow, false);
  a.lineOptions.setFlag(LineOptions::FlipWord, true);
  // Justify is set, but writePreset leaves it out, as the check after closing shows.
  a.lineOptions.setFlag(LineOptions::Justify, true);  // written only by its own command
  a.lineOptions.setShowVarMode(2);
  a.table.entries.resize(3);
  a.table.entries[0] = {"WLC.WL0", true, defaultSlotFonts(0), 0, 50};
  a.table.entries[1] = {"strong.wl", false, defaultSlotFonts(1), 2, 80};
  a.table.entries[2] = {"gloss.wl", true, defaultSlotFonts(2), 1, 120};
  a.table.entries[1].fonts[2] = {"Gentium Plus", -44, 0x0000FF, 3, 4};
  a.table.presentations[1].dyFirst = 91;
  a.metricsBase[5][2] = 123;
  a.itemHeights[10][2] = 17;
  a.concView.columnList[3] = "lemma.wl";
  a.concView.strongStep = true;
  a.resetNonEntryChecked = "yes";
  ASSERT_TRUE(a.openPreset("Greek", false));
  a.writePreset(true);
  ASSERT_TRUE(a.closePreset());
  EXPECT_FALSE(key("Greek.pre").valueExists("LineOption", "Justify"));
  // The preset closed just before this was Greek, yet the value lands in default.pre, checked with
  // a lower-case key.
  ASSERT_TRUE(a.writePresetValue("LineOption", "CenterWord", true));  // into the current preset
  EXPECT_TRUE(key("default.pre").readBool("LineOption", "centerword", false));

  Settings b(paths());
  // "greek" opens the file written as Greek.pre.
  ASSERT_TRUE(b.openPreset("greek", false));
  b.readPreset(true);
  b.closePreset();
  EXPECT_EQ(b.pendingPreset.mainText, "WLC");
  EXPECT_EQ(b.pendingPreset.table, a.table);
  EXPECT_EQ(b.metricsBase[5][2], 123);
  EXPECT_EQ(b.itemHeights[10][2], 17);
  EXPECT_EQ(b.concView, a.concView);
  EXPECT_EQ(b.resetNonEntryChecked, "yes");
  LineOptions expected = a.lineOptions;
  expected.setFlag(LineOptions::Justify, false);
  expected.setFlag(LineOptions::FlipWord, false);  // a loaded preset never starts flipped
  // Reading a preset sets PresetLoaded.
  expected.setFlag(LineOptions::PresetLoaded, true);
  EXPECT_EQ(b.pendingPreset.lineOptions, expected);
  EXPECT_EQ(b.pendingPreset.lineOptions.showVarMode(), 2);

  // A preset naming more slots than the table holds is cut to 20.
  write(paths().registryRoot + "big.pre", "[WL]\nmax=30\n");
  // The preset asks for 30 slots and gets 20.
  ASSERT_TRUE(b.openPreset("big", false));
  b.readPreset(false);
  b.closePreset();
  EXPECT_EQ(b.pendingPreset.table.entries.size(), 20u);
  // A name leading out of the folder is refused.
  EXPECT_FALSE(b.openPreset("../KOV", false));
  // The names come back without their suffix, sorted regardless of case.
  EXPECT_EQ(b.presetNames(), (QStringList{"big", "default", "Greek"}));
}

TEST_F(SettingsFixture, ApplyAndDiscardMovePendingValues) {
  Settings s(paths());
  s.pendingSettings.colors[0] = 0x010203;
  s.pendingSettings.presetOT = "ot";
  // discardSettings puts the pending values back to the factory colours and empty preset names.
  s.discardSettings();
  EXPECT_EQ(s.pendingSettings.colors, Settings::factoryColors());
  EXPECT_TRUE(s.pendingSettings.presetOT.isEmpty());
  s.pendingSettings.colors[0] = 0x010203;
  s.pendingSettings.presetOT = "ot";
  // applySettings copies the pending values into the live fields.
  s.applySettings();
  EXPECT_EQ(s.colors[0], 0x010203u);
  EXPECT_EQ(s.presetOT, "ot");
}

}  // namespace
}  // namespace kov

namespace kov {
namespace {

// A user preset that cannot be one is set aside and taken again from the factory presets; the
// user's other choices stay, and a sound preset is left alone.
TEST_F(SettingsFixture, ADamagedUserPresetIsKeptAsideAndTakenFromTheFactory) {
  struct Case {
    const char* name;
    std::function<void(const QString& path)> damage;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", [&](const QString& p) { write(p, ""); }, "holds no preset values"},
      {"garbage", [&](const QString& p) { write(p, QByteArray("\x01\x9f\xff garbage\n[x\n", 15)); },
       "holds no preset values"},
      {"folder", [&](const QString& p) { QDir().mkpath(p); }, "folder"},
  };
  // The factory copy that a damaged user preset is taken from; its main text is WLC.
  write(paths().defaultDir + "Hebrew.pre", "[OrgTxt]\n1=WLC\n[WL]\n0Name=WLC.WL0\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(paths().registryRoot).removeRecursively();
    // A sound preset that must be left alone and listed.
    write(paths().registryRoot + "Other.pre", "[OrgTxt]\n1=N1904\n");
    const QString preset = paths().registryRoot + "Hebrew.pre";
    c.damage(preset);
    Settings s(paths());
    ASSERT_TRUE(s.openPreset(QStringLiteral("Hebrew"), false));
    s.readPreset(true);
    s.closePreset();
    EXPECT_EQ(s.pendingPreset.mainText, QStringLiteral("WLC"));
    const QStringList notices = s.takeNotices();
    // Exactly one notice, naming the kept file and the reason.
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains(QStringLiteral("Hebrew.pre.damaged"))) << notices[0].toStdString();
    EXPECT_TRUE(notices[0].contains(QString::fromLatin1(c.reason))) << notices[0].toStdString();
    // The damaged file is renamed with ".damaged" appended, and a fresh file takes its place.
    EXPECT_TRUE(QFileInfo::exists(preset + ".damaged"));
    EXPECT_TRUE(QFileInfo(preset).isFile());
    // The .damaged copy is not listed as a preset.
    EXPECT_EQ(s.presetNames(), (QStringList{"Hebrew", "Other"}));
    // Told once; a sound preset opens without a word.
    ASSERT_TRUE(s.openPreset(QStringLiteral("Hebrew"), false));
    s.closePreset();
    // The Hebrew preset is sound again, and Other always was, so opening both gives no further
    // notice.
    ASSERT_TRUE(s.openPreset(QStringLiteral("Other"), false));
    s.closePreset();
    EXPECT_TRUE(s.takeNotices().isEmpty());
  }
}

}  // namespace
}  // namespace kov
