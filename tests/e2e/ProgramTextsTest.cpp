/*
 * End-to-end tests of ProgramTexts over fixture folders and temporary settings folders. They check
 * how a text's preset is chosen: this copy's settings store first, then the factory Default.ini
 * folder. They check how an interlinear text opens with named lists, and how failures, unknown
 * lists and notices are reported. They check that references and an attached SearchEngine reach
 * both the interlinear text and a translation. The last test runs a Strong search against the
 * installed default database and is skipped when that database is absent.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "search/ProgramTexts.h"
#include "search/SearchEngine.h"
#include "search/SearchQuery.h"
#include "support/InterlinearFixtures.h"
#include "support/ProgramTextsFixtures.h"
#include "support/TranslationFixtures.h"

namespace kov {
namespace {

// Creates missing parent folders first, so a test can write into paths that do not exist yet; the
// ASSERT inside this void helper only returns from the helper, not from the calling test.
void writeFile(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(text);
}

// Encodes the five VariantBool flags as a string, '1' for a flag that is set; with only
// VariantBool2 cleared the result is "10111".
std::string shownVariants(const LineOptions& o) {
  std::string s;
  for (int v = 0; v < 5; ++v) s += o.flag(LineOptions::VariantBool1 + v) ? '1' : '0';
  return s;
}

TEST(E2eProgramTexts, ThePresetOfATextComesFromTheSettingsThenTheFactoryFolder) {
  QTemporaryDir tmp;
  SettingsPaths paths;
  paths.prgDir = tmp.path() + QStringLiteral("/prg/");
  paths.defaultDir = paths.prgDir + QStringLiteral("Default.ini/");
  paths.registryRoot = tmp.path() + QStringLiteral("/registry/");
  // Factory settings name "Cur" as the current preset, "Heb" for OT and "Grk" for NT; no "Cur.pre"
  // is ever written.
  writeFile(paths.defaultDir + QStringLiteral("KOV.ini"),
            "[misc]\npresetName=Cur\npresetOT=Heb\npresetNT=Grk\n");
  // Heb clears variantBool2, which gives "10111"; its main text and two word-list entries are
  // checked after the loop.
  writeFile(paths.defaultDir + QStringLiteral("Heb.pre"),
            "[OrgTxt]\n1=WLC\n[LineOption]\nvariantBool2=0\n[WL]\nmax=1\n0Name=WLC.WL0\n1Name=strong.wl\n");
  writeFile(paths.defaultDir + QStringLiteral("Grk.pre"), "[LineOption]\nvariantBool1=0\n");
  writeFile(paths.defaultDir + QStringLiteral("Mine.pre"), "[LineOption]\nvariantBool4=0\n");

  struct Case {
    const char* registrySettings;  // this copy's settings store; nullptr: none yet
    bool registryMine;             // the registry holds preset "Mine"
    const char* testament;
    const char* name;
    std::string variants;
  };
  // Testament matching ignores case ("nt"). In the "Mine" rows the registry Mine.pre clears flag 3
  // ("11011"). Without it, the factory Mine.pre clears flag 4 ("11101").
  const Case cases[] = {
      {nullptr, false, "OT", "Heb", "10111"},
      {nullptr, false, "nt", "Grk", "01111"},
      {nullptr, false, "ALL", "", "11111"},  // the current preset "Cur" exists nowhere: a preset's defaults
      {"[misc]\npresetOT=Mine\n", true, "OT", "Mine", "11011"},
      {"[misc]\npresetOT=Mine\n", false, "OT", "Mine", "11101"},  // not copied to the registry yet
      {"[misc]\npresetOT=Mine\n", true, "NT", "Grk", "01111"},    // the store names no NT preset
  };
  for (const Case& c : cases) {
    // Each case starts from an empty registry, so files written by an earlier case cannot decide a
    // later one.
    QDir(paths.registryRoot).removeRecursively();
    if (c.registrySettings) writeFile(paths.registryRoot + QStringLiteral("KOV.ini"), c.registrySettings);
    if (c.registryMine)
      writeFile(paths.registryRoot + QStringLiteral("Mine.pre"), "[LineOption]\nvariantBool3=0\n");
    const TextPreset p = presetForTestament(paths, QLatin1String(c.testament));
    EXPECT_EQ(p.name, QLatin1String(c.name))
        << c.testament << " " << (c.registrySettings ? "stored" : "first start");
    EXPECT_EQ(shownVariants(p.options), c.variants) << c.testament;
  }
  // With no registry at all, OT falls back to the factory Heb preset.
  QDir(paths.registryRoot).removeRecursively();
  const TextPreset heb = presetForTestament(paths, QStringLiteral("OT"));
  EXPECT_EQ(heb.mainText, QStringLiteral("WLC"));
  ASSERT_EQ(heb.table.entries.size(), 2u);
  EXPECT_EQ(heb.table.entries[1].fileName, QStringLiteral("strong.wl"));
  // The current preset "Cur" has no file anywhere, so its resolved name comes back empty.
  EXPECT_EQ(currentPreset(paths).name, QString());
}

TEST(E2eProgramTexts, NamedListsAloneAreOpenedAndWhatFailsIsTold) {
  test::InterlinearSpec d;
  d.lng = "hebrew";
  d.text = "#GEN 1: a {v1} b {v2} c";
  // The header gives gloss.wl the id GLS, so the request below can name it by id instead of by
  // file name.
  d.sublinears = {test::sublinear(QStringLiteral("strong.wl"), {{"a", {"H1"}}}),
                  test::sublinear(QStringLiteral("gloss.wl"), {{"a", {"one"}}}, {}, "<WL><id>GLS</id></WL>")};
  auto fx = test::buildInterlinear(d);
  ProgramTexts texts(fx->dir.path());
  // Text names are listed in upper case, but findText accepts any case.
  ASSERT_EQ(texts.interlinearTexts(), QStringList{QStringLiteral("TST")});
  EXPECT_EQ(texts.findText(QStringLiteral("tst")), QStringLiteral("TST"));

  ProgramTexts::InterlinearRequest request;
  request.text = QStringLiteral("tst");
  LineOptions hideFirst;
  // Clears VariantBool1 and sets the other four, so the preset's options read "01111".
  for (int v = 0; v < 5; ++v) hideFirst.setFlag(LineOptions::VariantBool1 + v, v != 0);
  request.preset = test::fixturePreset(*fx, hideFirst);

  // By file name and by id; one the text does not have.
  request.lists = QStringList{QStringLiteral("GLS"), QStringLiteral("nosuch")};
  // "GLS" resolves by id and "nosuch" matches nothing.
  InterlinearOpening opening = texts.openInterlinear(request);
  EXPECT_EQ(opening.text, QStringLiteral("TST"));
  EXPECT_TRUE(opening.failures().isEmpty()) << opening.failures().join('\n').toStdString();
  EXPECT_EQ(opening.unknownLists, QStringList{QStringLiteral("nosuch")});
  // An unknown list is reported apart from failures, yet it still makes ok() false.
  EXPECT_FALSE(opening.ok());
  const SublinearTable& table = texts.interlinear().appliedTable();
  ASSERT_EQ(table.slotCount, 2);
  EXPECT_EQ(table.slot(1).fileName, QStringLiteral("gloss.wl"));

  // The preset's options, a Hebrew text read right to left, and the caller's variant choice.
  EXPECT_EQ(shownVariants(texts.interlinear().appliedOptions()), "01111");
  // The spec's language is "hebrew", so the applied options read right to left.
  EXPECT_TRUE(texts.interlinear().appliedOptions().flag(LineOptions::Right2Left));
  request.lists = QStringList{QStringLiteral("strong")};
  // An explicit variant choice replaces the preset's five flags: only the first stays on, giving
  // "10000".
  request.variants = VariantChoice{true, false, false, false, false};
  opening = texts.openInterlinear(request);
  EXPECT_TRUE(opening.ok());
  EXPECT_EQ(shownVariants(texts.interlinear().appliedOptions()), "10000");
  // known().strong is the slot that holds the opened strong.wl.
  EXPECT_EQ(texts.interlinear().known().strong, 1);

  // A list that is there and does not load fails the opening, naming the file.
  QFile gloss(fx->folder + QStringLiteral("gloss.wl"));
  ASSERT_TRUE(gloss.open(QIODevice::ReadWrite));
  // Truncating gloss.wl to 30 bytes keeps the file present but unloadable, which is a failure
  // rather than an unknown list.
  gloss.resize(30);
  gloss.close();
  request.lists = QStringList{QStringLiteral("gloss")};
  opening = texts.openInterlinear(request);
  EXPECT_FALSE(opening.ok());
  EXPECT_TRUE(opening.failures().join('\n').contains(QStringLiteral("gloss.wl Could not load the Sublinear")))
      << opening.failures().join('\n').toStdString();
}

// A list that loads but covers fewer words than the text only adds a notice; ok() stays true.
TEST(E2eProgramTexts, WhatLoadsButDoesNotFitTheTextIsANotice) {
  test::InterlinearSpec d;
  d.text = "#MAT 1: a b 2: c";
  d.sublinears = {test::sublinear(QStringLiteral("gloss.wl"), {{"a", {"one"}}})};
  // Selections cover two of the three words "a b c", so the word after them has no rendering.
  d.sublinears[0].selectionLength = 2;
  auto fx = test::buildInterlinear(d);
  InterlinearOpening opening;
  test::openFixtureFolder(*fx, {}, &opening);
  EXPECT_TRUE(opening.ok());
  EXPECT_EQ(opening.notices(), QStringList{QStringLiteral("TST/gloss.wl: its selections end before the word "
                                                          "stream; the words after them show no rendering")});

  // An empty text with no lists gives a different notice, and the reused opening object carries
  // only the new one.
  d.text.clear();
  d.sublinears.clear();
  auto empty = test::buildInterlinear(d);
  test::openFixtureFolder(*empty, {}, &opening);
  EXPECT_EQ(opening.notices(), QStringList{QStringLiteral("TST.gs holds no words: the text shows nothing")});
}

TEST(E2eProgramTexts, ReferencesAndTheEngineReachTheTextAndEveryTranslation) {
  test::InterlinearSpec d;
  d.text = "#GEN 1: logos kai 2: theos logos 3: kai";
  d.sublinears = {test::sublinear(QStringLiteral("strong.wl"), {{"logos", {"G3056"}}})};
  auto fx = test::buildInterlinear(d);
  testing::writeTranslation(
      fx->dir.path() + QStringLiteral("/KJV.t/"), QStringLiteral("KJV"),
      {testing::wordsVerse("GEN", 1, 1, {"In", "the", "beginning"}),
       testing::wordsVerse("GEN", 1, 2, {"the", "word"}), testing::wordsVerse("GEN", 1, 3, {"and"})});
  InterlinearOpening opening;
  auto texts = test::openFixtureFolder(*fx, {}, &opening);
  ASSERT_TRUE(opening.ok()) << opening.failures().join('\n').toStdString();
  const int kjv = texts->translationSlot(QStringLiteral("kjv"));
  // Slot 0 is the interlinear text, so the first translation lands in slot 1.
  ASSERT_EQ(kjv, 1);

  References& refs = texts->references();
  VerseRef verse2;
  verse2.bookCode = "GEN";
  verse2.chapter = 1;
  verse2.verse = 2;
  // Slot 0 positions match the fixture's verse markers.
  EXPECT_EQ(refs.refToPosition(0, verse2), fx->marker("GEN 1:2"));
  // A reference maps into the KJV slot and back to the same verse.
  const std::int32_t inKjv = refs.refToPosition(kjv, verse2);
  ASSERT_GE(inKjv, 0);
  EXPECT_EQ(refs.positionToRef(kjv, inKjv).verse, 2);

  SearchEngine engine;
  texts->attachSearch(engine);
  SearchQuery& q = *engine.query;
  buildTranslationQuery(q, QStringLiteral("the"), std::uint8_t(kjv));
  // "the" occurs in verses 1 and 2; starting the range at verse 2 leaves only one hit.
  q.rangeFrom = verse2;
  engine.wordListStage();
  engine.selectAll();
  engine.verseStage(true);
  EXPECT_EQ(engine.statusText(), QStringLiteral("1 found in 1 verse"));  // verse 1 is outside the range
  // The single-row query puts G3056 in the second cell; "logos" is in verses 1 and 2, and the
  // empty VerseRef clears the range.
  buildInterlinearQuery(q, {{QString(), QStringLiteral("G3056")}},
                        querySetupOf(texts->interlinear().appliedTable()), false);
  q.rangeFrom = VerseRef{};
  engine.wordListStage();
  engine.selectAll();
  engine.verseStage(true);
  EXPECT_EQ(engine.statusText(), QStringLiteral("2 found in 2 verses"));
}

// A Strong search of the engine as the program sets it up: the default database opened with the
// preset the factory settings apply to it (no settings of this user).
TEST(E2eProgramTexts, TheProgramsEngineFindsStrongNumbersInsideKetivQere) {
  // KOV_HOME overrides the default data folder.
  QString home = qEnvironmentVariable("KOV_HOME");
  if (home.isEmpty()) home = QDir::homePath() + QStringLiteral("/.local/share/kov");
  if (!QDir(home + QStringLiteral("/interlinear/WLC")).exists())
    GTEST_SKIP() << "no default database (bash scripts/build-database.sh ~/.local/share/kov builds it)";
  // An empty temporary registry keeps this user's stored settings out, so only the factory preset
  // applies.
  QTemporaryDir registry;
  ProgramTexts texts(home);
  ProgramTexts::InterlinearRequest request;
  request.text = QStringLiteral("WLC");
  request.settings = texts.settingsPaths();
  request.settings.registryRoot = registry.path();
  ASSERT_TRUE(texts.openInterlinear(request).ok());
  const int strong = texts.interlinear().known().strong;
  // A zero slot would mean the preset's lines do not include strong.wl, and the search below could
  // not match a Strong number.
  ASSERT_GT(strong, 0) << "the preset's lines hold strong.wl";
  SearchEngine engine;
  texts.attachSearch(engine);

  for (const char* book : {"1KI", "2KI"}) {
    VerseRef at;
    at.bookCode = book;
    at.chapter = std::string(book) == "1KI" ? 1 : 17;
    at.verse = std::string(book) == "1KI" ? 47 : 31;
    // The query row has one cell per slot up to the strong slot, and H430 goes only in that slot's
    // cell.
    std::vector<QString> cells(std::size_t(strong) + 1);
    cells[std::size_t(strong)] = QStringLiteral("H430");
    SearchQuery& q = *engine.query;
    buildInterlinearQuery(q, {cells}, querySetupOf(texts.interlinear().appliedTable()), false);
    // Setting both range ends to the same reference limits the search to that single verse.
    q.rangeFrom = q.rangeTo = at;
    engine.wordListStage();
    engine.selectAll();
    engine.verseStage(true);
    // Each single-verse search must find exactly that verse.
    EXPECT_EQ(engine.verseCount, 1) << book;
  }
}

}  // namespace
}  // namespace kov
