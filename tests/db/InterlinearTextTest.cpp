/*
 * Exercises InterlinearText, which reads a .gs file (book and chapter tables, variants and a
 * stream of cells holding words and verse markers) together with a main word list and sublinear
 * word lists with per-position selections. It then renders cells, counts usage and steps through
 * verses. Fixtures build a folder from an InterlinearSpec; readGs parses the stream, and load or
 * loadAll also reads the lists. Settings are held twice, as pending and applied options and
 * tables, and cell rendering follows the applied options. The bad-input tests write files that
 * contradict themselves and check that every query still answers without leaving the stream.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/IniFile.h"
#include "core/KeyTreeStore.h"
#include "core/Manifest.h"
#include "db/InterlinearText.h"
#include "db/References.h"
#include "db/StreamLimits.h"
#include "support/InterlinearFixtures.h"
#include "support/TestFiles.h"
#include "support/TestOptions.h"
#include "support/WordListFixtures.h"

namespace kov {
namespace {

using test::InterlinearSpec;
using test::SublinearSpec;

// Two books; verse 1 of MAT 1 holds a word of variants 1 and 2 (kai) and one of
// variant 2 alone (ho); verse 2 a toggled word, a bracket and a gap word.
InterlinearSpec sampleSpec() {
  // The text yields twelve word positions, listed in the comment below; fx->words indexes them in
  // that order, so words[11] is ho in MRK.
  InterlinearSpec s;
  s.text =
      "#MAT 1: logos theos {v1} {v2} kai {v2} ho {e} en "
      "     2: {t0} arche {[} ton {]} _ logos "
      "     3a: logos "
      "@2   1: theos "
      "#MRK 1: ho";
  // Two variants, each with a code and a description, which readGs joins into names such as "K :
  // Ketiv".
  s.variants = {{"K", "Ketiv", {}}, {"Q", "Qere", {}}};
  // Words:        logos theos kai ho en arche ton _ logos logos theos ho
  const char* sel = "0     .     .   .  -  .     .   . 2     5     .     .";
  // The gloss list gives logos a ring of three renderings and each other form one. The strong list
  // has only two forms and no selection string.
  s.sublinears = {
      test::sublinear(QStringLiteral("gloss.wl"),
                      {{"logos", {"word", "speech", "message"}},
                       {"theos", {"God"}},
                       {"kai", {"and"}},
                       {"ho", {"the"}},
                       {"en", {"in"}}},
                      sel),
      test::sublinear(QStringLiteral("strong.wl"), {{"logos", {"G3056"}}, {"theos", {"G2316"}}}),
  };
  return s;
}

using test::lineOptions;

TEST(InterlinearGs, ReadsTablesVariantsAndStreamWithClosingCells) {
  const auto fx = test::buildInterlinear(sampleSpec());
  InterlinearText db;
  fx->prepare(db);
  const GsReadResult r = db.readGs();
  ASSERT_TRUE(r.valid);
  EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join('\n').toStdString();

  const ReferencePositions& c = db.calc();
  ASSERT_EQ(c.bookCount(), 2);
  EXPECT_EQ(c.book(1).bookCode, "MAT");
  EXPECT_EQ(c.book(1).chapters, 2);
  EXPECT_EQ(c.book(2).testament, 'B');
  // Three chapter records: MAT 1, MAT 2 and MRK 1.
  EXPECT_EQ(c.chapterCount(), 3);
  EXPECT_EQ(c.variantNames(), (QStringList{"K : Ketiv", "Q : Qere"}));
  ASSERT_EQ(db.variants().size(), 2u);
  EXPECT_EQ(db.variants()[1].description, QStringLiteral("Qere"));

  const auto& cells = db.stream();
  EXPECT_EQ(db.lastPosition(), std::int32_t(fx->gs.stream.size()) - 1);
  // The loaded stream has two closing cells, 65001 then 16384, after the file's cells;
  // lastPosition leaves them out, so it is the file stream's size minus one.
  ASSERT_EQ(cells.size(), fx->gs.stream.size() + 2);
  EXPECT_EQ(cells[cells.size() - 2], 65001);
  EXPECT_EQ(cells.back(), 16384);
  EXPECT_GE(maxStreamPos(), db.lastPosition());

  // testamentOf maps a known name to "NT" and an unknown one to an empty string.
  EXPECT_EQ(db.testamentOf(QStringLiteral("TST")), QStringLiteral("NT"));
  EXPECT_EQ(db.testamentOf(QStringLiteral("nothing")), QString());
}

TEST(InterlinearGs, WriterRoundTrips) {
  GsContent gs = test::gsFromText(sampleSpec());
  // An OT testament and an ont string with markup characters replace the fixture's values, so the
  // round trip must keep them intact through the XML.
  gs.books.books[0].testament = 'A';
  gs.ont = QStringLiteral("OT <&>");
  const auto bytes = buildGsFile(gs);
  ASSERT_TRUE(bytes);
  GsContent back;
  ASSERT_TRUE(parseGs(*bytes, back).valid);
  EXPECT_EQ(back.books.books, gs.books.books);
  EXPECT_EQ(back.variants, gs.variants);
  EXPECT_EQ(back.ont, gs.ont);
  EXPECT_EQ(back.stream, gs.stream);
  EXPECT_EQ(back.chapters, gs.chapters);
  // ontOf must find the same string directly in the built bytes.
  EXPECT_EQ(ontOf(*bytes), gs.ont);
}

TEST(InterlinearTextLoad, DropsMissingAndFailedSublinearsKeepingTheTableDense) {
  InterlinearSpec s = sampleSpec();
  auto sub = [](const char* name, const char* text) {
    return test::sublinear(QString::fromLatin1(name), {{"logos", {text}}});
  };
  s.sublinears = {sub("a.wl", "A"), sub("b.wl", "B"), sub("c.wl", "C"), sub("d.wl", "D"), sub("e.wl", "E")};
  s.sublinears[1].writeList = false;       // missing: dropped silently
  s.sublinears[3].writeSelection = false;  // its selection file missing: reported, naming it
  const auto fx = test::buildInterlinear(s);
  InterlinearText db;
  const LoadReport r = fx->load(db);

  EXPECT_EQ(r.main, LoadReport::Main::Loaded);
  EXPECT_EQ(r.dropped, QStringList{"b.wl"});
  ASSERT_EQ(r.failed.size(), 1u);
  // Slot numbers count the main text as slot 0 and follow the spec's order before dropping, so d,
  // the fourth sublinear, is slot 4 even though b is gone.
  EXPECT_EQ(r.failed[0].slot, 4);
  EXPECT_EQ(r.failed[0].message(), fx->folder + QStringLiteral("d.wlx Could not load the Sublinear"));
  EXPECT_FALSE(r.ok());

  const SublinearTable& t = db.appliedTable();
  // The main text plus a, c and e remain: b was dropped, d failed, and the remaining slots close
  // up with no gaps.
  ASSERT_EQ(t.slotCount, 4);
  EXPECT_EQ(t.slot(1).fileName, QStringLiteral("a.wl"));
  EXPECT_EQ(t.slot(2).fileName, QStringLiteral("c.wl"));
  EXPECT_EQ(t.slot(3).fileName, QStringLiteral("e.wl"));
  // Each list moved with its slot.
  EXPECT_EQ(db.cellText(2, fx->words[0]), "C");
  EXPECT_EQ(db.cellText(3, fx->words[0]), "E");
  // The list's entry count matches the slot's record, so the list and the slot's data moved
  // together.
  EXPECT_EQ(db.list(3).count, t.slot(3).entryCount);
}

TEST(InterlinearTextLoad, MainTextMissingOrBroken) {
  InterlinearSpec s = sampleSpec();
  s.writeMain = false;
  const auto missing = test::buildInterlinear(s);
  InterlinearText db;
  LoadReport r = missing->load(db);
  EXPECT_EQ(r.main, LoadReport::Main::Missing);
  // With no main text nothing is loaded, not even sublinear slots.
  EXPECT_EQ(db.appliedTable().slotCount, 0);

  // Junk written under the main list's name turns Missing into Failed; the message has two spaces
  // after the file name.
  QFile f(missing->folder + QStringLiteral("TST.WL0"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a list");
  f.close();
  r = missing->load(db);
  EXPECT_EQ(r.main, LoadReport::Main::Failed);
  EXPECT_EQ(r.mainMessage(), QStringLiteral("TST.WL0  Could not load the Main text"));
  EXPECT_FALSE(r.mainErrors.isEmpty());
}

TEST(InterlinearTextLoad, KnownSublinearsAreFoundAgainOnEachLoad) {
  InterlinearSpec s = sampleSpec();
  // Roles come from file names, matched regardless of case; P_WHM also needs "P_WHM" as the id in
  // its header.
  s.sublinears = {test::sublinear(QStringLiteral("TL_KJV.wl")), test::sublinear(QStringLiteral("STRONG.wl")),
                  test::sublinear(QStringLiteral("P_WHM.wl"), {}, {}, "<WL><id>P_WHM</id></WL>"),
                  test::sublinear(QStringLiteral("cgts.WL")), test::sublinear(QStringLiteral("CGES_id.wl"))};
  const auto fx = test::buildInterlinear(s);
  InterlinearText db;
  fx->load(db);
  KnownSublinears want;
  want.gloss = 1;
  want.strong = 2;
  want.parsing = 3;
  want.connected = 4;
  want.connectedIds = 5;
  // Each role holds the slot number of its list, from gloss in slot 1 to connectedIds in slot 5.
  EXPECT_EQ(db.known(), want);

  // A parsing list is only one when its header says so; a role whose list is gone is cleared.
  InterlinearSpec other = sampleSpec();
  other.sublinears = {test::sublinear(QStringLiteral("P_WHM.wl"), {}, {}, "<WL><id>other</id></WL>"),
                      test::sublinear(QStringLiteral("Lemma.wl"))};
  const auto fx2 = test::buildInterlinear(other);
  // Loading again into the same object recomputes every role: with the wrong parsing id only
  // Lemma.wl, in slot 2, gets a role and all others go back to their defaults.
  fx2->load(db);
  KnownSublinears want2;
  want2.lemma = 2;
  EXPECT_EQ(db.known(), want2);
}

TEST(InterlinearTextLoad, HebrewMainTextVisibilityAndEditStatistics) {
  InterlinearSpec s;
  s.lng = "hebrew";
  s.oldTestament = true;
  s.text = "#GEN 1: B:R)$IYT B.FRF) ):ELOHIYM";
  s.sublinears = {test::sublinear(QStringLiteral("gloss.wl"), {{"B:R)$IYT", {"in-beginning"}}})};
  const auto fx = test::buildInterlinear(s);
  InterlinearText db;
  fx->prepare(db);
  db.pendingTable().slot(0).visible = false;
  db.pendingTable().slot(1).visible = false;

  QTemporaryDir regDir;
  KeyTreeStore reg(regDir.path());
  IniFile ini;
  // Edit statistics are read from the key store under the main text's name, in a section named for
  // the sublinear's id; loadAll copies EditCnt and lastLB into slot 1.
  ASSERT_TRUE(reg.open(QStringLiteral("EditInfo\\WL\\TST"), ini));
  ini.writeInteger(QStringLiteral("gloss"), QStringLiteral("EditCnt"), 5);
  ini.writeFloat(QStringLiteral("gloss"), QStringLiteral("lastLB"), 45000.5);
  ASSERT_TRUE(ini.save());

  db.readGs();
  EXPECT_TRUE(db.loadAll(&reg).ok());
  // The hebrew language turns on the Hebrew flag and right-to-left for the main text slot.
  EXPECT_TRUE(db.pendingOptions().flag(LineOptions::Hebrew));
  EXPECT_TRUE(db.pendingTable().slot(0).rtl);
  EXPECT_TRUE(db.pendingTable().slot(0).visible);  // nothing else was visible
  EXPECT_EQ(db.pendingTable().slot(1).editCnt, 5);
  EXPECT_EQ(db.pendingTable().slot(1).lastLocalBackup, 45000.5);
  // oldTestament marks GEN with testament 'A'.
  EXPECT_EQ(db.calc().book(1).testament, 'A');
  EXPECT_EQ(db.cellText(0, fx->words[0]), "B:R)$IYT");
  EXPECT_EQ(db.cellText(1, fx->words[0]), "in-beginning");

  InterlinearText greek;
  test::buildInterlinear(sampleSpec())->load(greek);
  EXPECT_FALSE(greek.appliedOptions().flag(LineOptions::Hebrew));
}

TEST(InterlinearTextRender, RingOfThreeSelectionsAndNonEntries) {
  const auto fx = test::buildInterlinear(sampleSpec());
  InterlinearText db;
  ASSERT_TRUE(fx->load(db).ok());
  const std::int32_t logos = fx->form("logos");
  struct Case {
    int s;
    const char* text;
  };
  // Selections walk the ring from its head: 0, 1 and 2 give the three members, 5 lies past the
  // ring and gives the last one, and 255 gives the head.
  for (const Case c : {Case{0, "word"}, {1, "speech"}, {2, "message"}, {5, "message"}, {255, "word"}})
    EXPECT_EQ(db.rendering(1, logos, c.s), c.text) << c.s;
  // singleRendering reports on the latest rendering call: false after the three-member logos ring,
  // true after theos, which has one rendering even at selection 3.
  EXPECT_FALSE(db.singleRendering(1));
  EXPECT_EQ(db.rendering(1, fx->form("theos"), 3), "God");
  EXPECT_TRUE(db.singleRendering(1));
  EXPECT_EQ(db.rendering(1, 999, 0), "");
  // entry returns the stored entry with its flags, and a default entry for a form outside the
  // list.
  EXPECT_EQ(db.entry(1, logos).flags, 32);
  EXPECT_EQ(db.entry(1, 12345), WordListEntry{});

  const auto& w = fx->words;
  // Slot 0 is the main text, so it shows the word form itself.
  EXPECT_EQ(db.cellText(0, w[0]), "logos");
  EXPECT_EQ(db.cellText(1, w[0]), "word");
  EXPECT_EQ(db.cellText(1, w[8]), "message");  // selection 2
  EXPECT_EQ(db.cellText(1, w[9]), "message");  // selection 5, beyond the ring
  EXPECT_EQ(db.cellText(2, w[1]), "G2316");
  EXPECT_EQ(db.cellText(0, w[7]), "");  // the gap word
  EXPECT_EQ(db.cellText(1, fx->marker("MAT 1:2")), "");
  EXPECT_EQ(db.cellText(1, w[4]), "");  // selection 255
  // Selection 255 hides the rendering until ShowNonEntries is set in the applied options; the head
  // of the ring is shown after that.
  db.appliedOptions().setFlag(LineOptions::ShowNonEntries, true);
  EXPECT_EQ(db.cellText(1, w[4]), "in");
  EXPECT_EQ(db.cellText(1, w[5]), "");  // no rendering at all
  // A slot past the table and a position past the stream both give empty text instead of throwing.
  EXPECT_EQ(db.cellText(20, w[0]), "");
  EXPECT_EQ(db.cellText(1, db.lastPosition() + 1), "");
}

TEST(InterlinearTextRender, CellTextsAreCutAt255) {
  InterlinearSpec s = sampleSpec();
  s.sublinears = {test::sublinear(QStringLiteral("gloss.wl"), {{"logos", {"x"}}})};
  const auto fx = test::buildInterlinear(s);
  InterlinearText db;
  fx->load(db);
  // The file format cannot hold it, so the long text is put in after loading.
  db.list(1).entries[0].text.assign(300, 'y');
  // cellText cuts the 300-character rendering down to 255 characters.
  EXPECT_EQ(db.cellText(1, fx->words[0]).size(), 255u);
}

TEST(InterlinearWalk, UsageFollowsVariantsTogglesAndSelections) {
  const auto fx = test::buildInterlinear(sampleSpec());
  // v1 and v2 are the option flags that show variants 1 and 2.
  const int v1 = LineOptions::VariantBool1, v2 = LineOptions::VariantBool1 + 1;
  struct Case {
    LineOptions options;
    std::uint32_t kai, ho, arche;
  };
  // With no variant shown only ho in MRK counts. v1 adds kai, v2 adds kai and the v2-only ho, and
  // arche, after the {t0} toggle, counts only with Toggles on.
  const Case cases[] = {
      {lineOptions({}), 0, 1, 0},
      {lineOptions({v1}), 1, 1, 0},  // kai is marked for 1 and 2; ho for 2 alone
      {lineOptions({v2}), 1, 2, 0},
      {lineOptions({v1, v2, LineOptions::Toggles}), 1, 2, 1},
  };
  for (const Case& c : cases) {
    InterlinearText db;
    fx->load(db, c.options);
    db.countUsage(0);
    EXPECT_EQ(db.usage()[std::size_t(fx->form("kai"))], c.kai);
    EXPECT_EQ(db.usage()[std::size_t(fx->form("ho"))], c.ho);
    EXPECT_EQ(db.usage()[std::size_t(fx->form("arche"))], c.arche);
  }

  InterlinearText db;
  fx->load(db);
  // Counting list 1 tallies the gloss entry each word selects: w[0] picks the head with 0, no word
  // picks the second member, and w[8] and w[9] pick the third with 2 and 5.
  db.countUsage(1);
  EXPECT_EQ(db.usageList(), 1);
  const std::int32_t logos = fx->form("logos");
  // Ring members are reached through next links, starting at the form's own entry.
  const std::int32_t firstExtra = db.list(1).entries[std::size_t(logos)].next;
  const std::int32_t secondExtra = db.list(1).entries[std::size_t(firstExtra)].next;
  EXPECT_EQ(db.usage()[std::size_t(logos)], 1u);
  EXPECT_EQ(db.usage()[std::size_t(firstExtra)], 0u);
  EXPECT_EQ(db.usage()[std::size_t(secondExtra)], 2u);  // selections 2 and 5 both show the last
}

TEST(InterlinearTextVerses, MarkersVersesAndSteps) {
  const auto fx = test::buildInterlinear(sampleSpec());
  InterlinearText db;
  fx->load(db);
  const ReferencePositions& calc = db.calc();
  // chapterRecord(0) is MAT 1; verseMarkerOf searches for the verse from that chapter's position.
  const std::int32_t mat1 = calc.chapterRecord(0).position;
  EXPECT_EQ(db.verseMarkerOf(mat1, 2), fx->marker("MAT 1:2"));
  EXPECT_EQ(db.verseMarkerOf(mat1, 3), fx->marker("MAT 1:3a"));
  // A verse the chapter lacks, here MRK 1:7, gives lastPosition.
  EXPECT_EQ(db.verseMarkerOf(calc.chapterRecord(2).position, 7), db.lastPosition());

  const VerseAt at = db.verseAt(fx->words[9]);
  EXPECT_EQ(at.verse, 3);
  EXPECT_EQ(at.mark, 'a');
  // Position 0 has no verse to report, so verse is -1.
  EXPECT_EQ(db.verseAt(0).verse, -1);

  const auto& w = fx->words;
  const std::int32_t last = db.lastPosition();
  struct Case {
    std::int32_t from;
    int count;
    bool clamp;
    std::int32_t position;
    int verse;
  };
  // Steps count verse markers from any position. Stepping back from a word inside a verse lands
  // first on that verse's own marker. Past the last verse, clamp moves to lastPosition; without
  // clamp the position stays put, and a count of 0 returns the start unchanged.
  const Case cases[] = {
      {w[1], 1, false, fx->marker("MAT 1:2"), 2},
      {w[1], -1, false, fx->marker("MAT 1:1"), 1},
      {fx->marker("MAT 1:2"), -1, false, fx->marker("MAT 1:1"), 1},
      {fx->marker("MAT 1:1"), 2, false, fx->marker("MAT 1:3a"), 3},
      {w[2], -10, false, fx->marker("MAT 1:1"), 1},  // stops at the start
      {w[11], 1, true, last, -1},                    // past the last verse: clamped
      {w[11], 1, false, w[11], -1},
      {fx->marker("MRK 1:1"), 1, true, last, 1},
      {w[3], 0, false, w[3], -1},
  };
  for (const Case& c : cases) {
    const VerseStep r = db.stepVerses(c.from, c.count, c.clamp);
    EXPECT_EQ(r.position, c.position) << c.from << " " << c.count;
    EXPECT_EQ(r.verse, c.verse) << c.from << " " << c.count;
  }
  // One verse forward from MAT 1:2 is 3a, whose mark is 'a'.
  EXPECT_EQ(db.stepVerses(fx->marker("MAT 1:2"), 1, false).mark, 'a');
}

TEST(InterlinearTextVerses, VerseLookBackStopsAfter1000Cells) {
  InterlinearSpec s;
  std::string text = "#MAT 1:";
  // One verse of 1100 words, so the last word lies more than 1000 cells after the only verse
  // marker.
  for (int i = 0; i < 1100; ++i) text += " w";
  s.text = text;
  const auto fx = test::buildInterlinear(s);
  InterlinearText db;
  fx->load(db);
  EXPECT_EQ(db.verseAt(fx->words[500]).verse, 1);
  // verseAt looks back at most 1000 cells, so word 500 finds verse 1 while the last position gives
  // -1.
  EXPECT_EQ(db.verseAt(db.lastPosition()).verse, -1);
}

TEST(InterlinearRefs, RefTextCountsShownWords) {
  const auto fx = test::buildInterlinear(sampleSpec());
  InterlinearText db;
  fx->load(db);
  const auto& w = fx->words;
  // refText gives book, chapter and verse, then the word's place among the words shown in that
  // verse.
  EXPECT_EQ(db.refText(w[0]), "MAT 1:1.1");
  EXPECT_EQ(db.refText(w[1]), "MAT 1:1.2");
  EXPECT_EQ(db.refText(w[4]), "MAT 1:1.3");  // kai and ho are hidden variant words
  EXPECT_EQ(db.refText(w[9]), "MAT 1:3.1");
  EXPECT_EQ(db.refText(w[10]), "MAT 2:1.1");
  EXPECT_EQ(db.refText(w[11]), "MRK 1:1.1");

  InterlinearText shown;
  fx->load(shown, lineOptions({LineOptions::VariantBool1, LineOptions::VariantBool1 + 1}));
  // With both variants shown, kai and ho count as well, so en moves from 3 to 5.
  EXPECT_EQ(shown.refText(w[4]), "MAT 1:1.5");
}

TEST(InterlinearRefs, ReferencesConvertThroughTheStream) {
  const auto fx = test::buildInterlinear(sampleSpec());
  InterlinearText db;
  fx->load(db);
  References refs;
  refs.setCalculator(0, &db.calc());
  // References converts positions for index 0 through this calculator and uses the stream to find
  // verse markers.
  refs.setStreamVerses(&db);

  VerseRef r;
  r.bookCode = "MAT";
  r.chapter = 1;
  r.verse = 2;
  EXPECT_EQ(refs.refToPosition(0, r), fx->marker("MAT 1:2"));
  r.chapter = 2;
  r.verse = 1;
  EXPECT_EQ(refs.refToPosition(0, r), fx->marker("MAT 2:1"));
  r.verse = 9;
  // A verse past the chapter's end gives lastPosition; a book not in the text gives -1.
  EXPECT_EQ(refs.refToPosition(0, r), db.lastPosition());
  r.bookCode = "JHN";
  EXPECT_EQ(refs.refToPosition(0, r), -1);

  const VerseRef back = refs.positionToRef(0, fx->words[9]);
  EXPECT_EQ(back.bookCode, "MAT");
  EXPECT_EQ(back.chapter, 1);
  EXPECT_EQ(back.verse, 3);
  EXPECT_EQ(back.verseMark, 'a');
  EXPECT_EQ(refs.positionToRef(0, fx->words[11]).bookCode, "MRK");
}

TEST(InterlinearTables, PendingAndAppliedCopiesAndPresetConversions) {
  const auto fx = test::buildInterlinear(sampleSpec());
  InterlinearText db;
  fx->load(db);
  EXPECT_EQ(db.appliedMainName(), QStringLiteral("TST"));
  EXPECT_EQ(db.appliedFolder(), fx->folder);

  db.pendingOptions().bytes[5] = 7;  // a byte without a name is carried too
  db.pendingOptions().setShowVarMode(2);
  db.pendingTable().slot(1).visible = false;
  db.pendingTable().presentations[1].dyFirst = 42;
  db.pendingTable().rows[20].baseline = 9;
  // Pending options, table and main name are all changed, and discardPending copies the applied
  // state back over every one of them.
  db.setMainName(QStringLiteral("OTHER"));
  db.discardPending();
  EXPECT_EQ(db.pendingOptions(), db.appliedOptions());
  EXPECT_TRUE(db.pendingTable().slot(1).visible);
  EXPECT_EQ(db.mainName(), QStringLiteral("TST"));

  db.pendingOptions().bytes[5] = 7;
  db.pendingOptions().setShowVarMode(2);
  db.pendingTable().presentations[1].dyFirst = 42;
  // applyPending copies pending into applied, including the unnamed byte.
  db.applyPending();
  EXPECT_EQ(db.appliedOptions().bytes[5], 7);
  EXPECT_EQ(db.appliedOptions().showVarMode(), 2);
  EXPECT_EQ(db.appliedTable().presentations[1].dyFirst, 42);

  PresetSublinearTable preset;
  preset.entries.resize(3);
  preset.entries[2].fileName = QStringLiteral("x.wl");
  preset.entries[2].visible = false;
  preset.entries[2].fonts[1] = SlotFont{QStringLiteral("Serif"), -20, 0xFF, 2, 3};
  preset.entries[2].column = 4;
  preset.presentations[2].spcWdth = 11;
  SublinearTable table;
  // fillFromPreset sets slotCount from the number of preset entries.
  fillFromPreset(table, preset);
  EXPECT_EQ(table.slotCount, 3);
  EXPECT_EQ(table.slot(2).fonts[1].fontName, QStringLiteral("Serif"));
  EXPECT_EQ(table.slot(2).fonts[1].spaceBelow, 3);
  PresetSublinearTable back = preset;
  back.entries[2].fileName.clear();
  // storeToPreset writes the table back into an existing preset: the cleared fileName is restored,
  // and column and spcWdth stay as they were.
  storeToPreset(table, back);
  EXPECT_EQ(back, preset);  // column and width kept

  // slot accepts -1 through 20. list and selection throw for slots with no data: list 20, and
  // selection 0, the main text.
  EXPECT_THROW(table.slot(21), std::out_of_range);
  EXPECT_THROW(table.slot(-2), std::out_of_range);
  EXPECT_NO_THROW(table.slot(-1));
  EXPECT_THROW(db.list(20), std::out_of_range);
  EXPECT_THROW(db.selection(0), std::out_of_range);
}

TEST(InterlinearTextLoad, ReloadHeadersRefreshesWithoutEntries) {
  const auto fx = test::buildInterlinear(sampleSpec());
  InterlinearText db;
  fx->load(db);
  db.pendingTable().slot(1).description = QStringLiteral("stale");
  db.pendingTable().slot(1).rtl = true;
  // reloadHeaders rereads each list's header into the pending table and returns no errors: old
  // description and rtl values are replaced and roles are recomputed.
  EXPECT_TRUE(db.reloadHeaders().isEmpty());
  EXPECT_EQ(db.pendingTable().slot(1).id, QStringLiteral("gloss"));
  EXPECT_TRUE(db.pendingTable().slot(1).description.isEmpty());
  EXPECT_FALSE(db.pendingTable().slot(1).rtl);
  EXPECT_EQ(db.known().strong, 2);
  EXPECT_EQ(db.cellText(1, fx->words[0]), "word");  // entries untouched
}

// ---- Bad input ----

QByteArray gsXmlOf(const InterlinearSpec& s) { return gsXml(test::gsFromText(s)); }

using test::writeFile;

TEST(InterlinearTextBadInput, GsFilesThatLie) {
  const auto fx = test::buildInterlinear(sampleSpec());
  const QString gsPath = fx->folder + QStringLiteral("TST.gs");
  // The reader's own checks, as for a text another tool made.
  ASSERT_TRUE(QFile::remove(fx->folder + Manifest::kFileName));
  const QByteArray xml = gsXmlOf(sampleSpec());
  // Four bytes, enough for two 2-byte cells.
  const QByteArray cells("\x01\x00\x02\x00", 4);
  struct Case {
    const char* name;
    QByteArray bytes;
    bool valid;
    int books;
    std::int32_t last;
  };
  // Each case gives whether the file is accepted, the books read and the expected lastPosition. A
  // lying stream chunk leaves the file valid with its books but no stream, so lastPosition is -1.
  // A wrong file tag or a header cut to three bytes makes the file invalid, and XML that fails to
  // parse keeps it valid but gives no books.
  const Case cases[] = {
      {"stream chunk claims a million cells",
       test::ChunkFileBuilder(gstag::kFile)
           .chunk(gstag::kXml, 100, int32_t(xml.size()), 1, xml)
           .rawChunk(gstag::kStream, 100, 1000000, 2, cells)
           .bytes(),
       true, 2, -1},
      {"negative count",
       test::ChunkFileBuilder(gstag::kFile)
           .chunk(gstag::kXml, 100, int32_t(xml.size()), 1, xml)
           .rawChunk(gstag::kStream, 100, -2, 2, cells)
           .bytes(),
       true, 2, -1},
      {"cells of three bytes",
       test::ChunkFileBuilder(gstag::kFile)
           .chunk(gstag::kXml, 100, int32_t(xml.size()), 1, xml)
           .chunk(gstag::kStream, 100, 1, 3, QByteArray(3, 'x'))
           .bytes(),
       true, 2, -1},
      {"more chunks announced than present",
       test::ChunkFileBuilder(gstag::kFile).chunk(gstag::kStream, 100, 2, 2, cells).announce(50).bytes(),
       true, 0, 1},
      {"wrong file header", test::ChunkFileBuilder(-4000).chunk(gstag::kStream, 100, 2, 2, cells).bytes(),
       false, 0, -1},
      {"cut-off header", QByteArray("\x48\xf4\x64", 3), false, 0, -1},
      {"XML that is not XML",
       test::ChunkFileBuilder(gstag::kFile).chunk(gstag::kXml, 100, 5, 1, QByteArray("<B><x")).bytes(), true,
       0, -1},
  };
  for (const Case& c : cases) {
    writeFile(gsPath, c.bytes);
    InterlinearText db;
    fx->prepare(db);
    const GsReadResult r = db.readGs();
    EXPECT_EQ(r.valid, c.valid) << c.name;
    EXPECT_EQ(db.calc().bookCount(), c.books) << c.name;
    EXPECT_EQ(db.lastPosition(), c.last) << c.name;
    // Announcing 50 chunks when one follows still reads that one without complaint, giving two
    // cells and lastPosition 1; every other case must report an error.
    if (std::string(c.name) != "more chunks announced than present") {
      EXPECT_FALSE(r.errors.isEmpty()) << c.name;
    }
    // Everything still answers without reading outside the stream.
    EXPECT_EQ(db.cellText(0, 1), "");
    db.countUsage(0);
    db.stepVerses(5, 3, true);
    db.refText(3);
    db.verseAt(100);
  }

  // Chapter records out of order: the books stay, positions are not trusted.
  GsContent gs = test::gsFromText(sampleSpec());
  // Swapping the first two chapter records breaks their order, so readGs keeps the books but
  // discards every chapter record and reports it.
  std::swap(gs.chapters[0], gs.chapters[1]);
  ASSERT_TRUE(writeGsFile(gsPath, gs));
  InterlinearText db;
  fx->prepare(db);
  const GsReadResult r = db.readGs();
  EXPECT_EQ(db.calc().bookCount(), 2);
  EXPECT_EQ(db.calc().chapterCount(), 0);
  EXPECT_FALSE(r.errors.isEmpty());
}

TEST(InterlinearTextBadInput, StreamEndingInsideAVerseMarker) {
  InterlinearSpec s = sampleSpec();
  // The extra " 2:" ends the text with a MRK 1:2 marker.
  s.text += " 2:";
  const auto fx = test::buildInterlinear(s);
  QByteArray bytes = *buildGsFile(fx->gs);
  // Drop the flags cell of the last marker and the chapter table after it.
  GsContent gs = fx->gs;
  gs.stream.pop_back();
  ASSERT_TRUE(writeGsFile(fx->folder + QStringLiteral("TST.gs"), gs));
  InterlinearText db;
  fx->prepare(db);
  const GsReadResult r = db.readGs();
  EXPECT_TRUE(r.errors.join(' ').contains(QStringLiteral("ends inside a verse marker")));
  // loadAll and applyPending make the cut stream usable. The half marker still counts as verse 2
  // with a blank mark, and stepping cannot go past it.
  db.loadAll();
  db.applyPending();
  const std::int32_t last = db.lastPosition();
  EXPECT_EQ(db.verseAt(last).verse, 2);
  EXPECT_EQ(db.verseAt(last).mark, ' ');
  EXPECT_EQ(db.stepVerses(fx->words[11], 1, false).position, last);
  EXPECT_EQ(db.stepVerses(last, 1, true).position, last);
  // Verse 2 has no words, so the word number is 0.
  EXPECT_EQ(db.refText(last), "MRK 1:2.0");
  db.countUsage(1);
  // Only ho in MRK 1:1 counts; the variant ho in MAT stays hidden.
  EXPECT_EQ(db.usage()[std::size_t(fx->form("ho"))], 1u);
}

TEST(InterlinearTextBadInput, SelectionShorterThanTheStream) {
  InterlinearSpec s = sampleSpec();
  std::vector<std::int32_t> words;
  test::gsFromText(s, &words);
  // The gloss selection file stops at the position of the fourth word, so later words have no
  // stored selection.
  s.sublinears[0].selectionLength = words[3];
  const auto fx = test::buildInterlinear(s);
  InterlinearText db;
  const LoadReport r = fx->load(db);
  EXPECT_EQ(r.shortSelections, QStringList{"gloss.wl"});
  // The selection is padded to cover every position up to lastPosition.
  EXPECT_EQ(db.selection(1).size(), std::size_t(db.lastPosition()) + 1);
  EXPECT_EQ(db.cellText(1, fx->words[0]), "word");
  EXPECT_EQ(db.cellText(1, fx->words[8]), "");  // beyond the file: no rendering
  db.appliedOptions().setFlag(LineOptions::ShowNonEntries, true);
  // ShowNonEntries shows the ring head for positions past the end of the file.
  EXPECT_EQ(db.cellText(1, fx->words[8]), "word");
  db.countUsage(1);
  EXPECT_EQ(db.usage()[std::size_t(fx->form("logos"))], 3u);  // no selection counts as the first
}

TEST(InterlinearTextBadInput, BrokenRingsEndTheWalk) {
  const auto logosRing = [](WordList& l, std::int32_t& head, std::int32_t& e1, std::int32_t& e2) {
    head = 0;  // logos is the first word form
    e1 = l.entries[0].next;
    e2 = l.entries[std::size_t(e1)].next;
  };
  // Each case breaks the logos ring in the gloss list and lists the renderings a large selection
  // may produce once the walk stops at the break.
  struct Case {
    const char* name;
    std::function<void(WordList&)> patch;
    std::vector<std::string> allowed;  // what a long selection may give
  };
  const Case cases[] = {
      {"next outside the list",
       [&](WordList& l) {
         std::int32_t h, e1, e2;
         logosRing(l, h, e1, e2);
         l.entries[std::size_t(h)].next = 100000;
       },
       {"word"}},
      {"negative next",
       [&](WordList& l) {
         std::int32_t h, e1, e2;
         logosRing(l, h, e1, e2);
         l.entries[std::size_t(e1)].next = -7;
       },
       {"speech"}},
      {"ring that never returns to its head",
       [&](WordList& l) {
         std::int32_t h, e1, e2;
         logosRing(l, h, e1, e2);
         l.entries[std::size_t(e2)].next = e1;
       },
       {"speech", "message"}},
  };
  for (const Case& c : cases) {
    InterlinearSpec s = sampleSpec();
    s.sublinears[0].patch = c.patch;
    // Selections 250, 254 and 200 go to w[0], w[8] and w[9], so each walk runs many steps around
    // the ring.
    s.sublinears[0].selections = "250 . . . . . . . 254 200";
    const auto fx = test::buildInterlinear(s);
    InterlinearText db;
    ASSERT_TRUE(fx->load(db).ok()) << c.name;
    // logosRing relies on logos being form 0 of the main list.
    ASSERT_EQ(db.entry(0, 0).text, "logos");
    for (std::int32_t p : {fx->words[0], fx->words[8], fx->words[9]}) {
      const std::string t = db.cellText(1, p);
      EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), t), c.allowed.end()) << c.name << ": " << t;
    }
    db.countUsage(1);
    std::uint32_t total = 0;
    for (std::uint32_t n : db.usage()) total += n;
    // Usage counting must still finish and tally something on a broken ring.
    EXPECT_GT(total, 0u) << c.name;
  }
}

}  // namespace
}  // namespace kov
