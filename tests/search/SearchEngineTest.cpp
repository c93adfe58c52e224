/*
 * Tests the SearchEngine's stages, from query cells to the word lists, the item selection, the
 * verse walk, the hit map, the result records and the status line. The Engine fixture loads the
 * shared search fixture text, wires its database and references into the engine, sizes the hit map
 * and records every status line. Its run() fills the query cells and then calls wordListStage,
 * selectAll and verseStage in that order. Its helpers read back which words are hits, which verses
 * hold records and where the records point. TranslationEngine does the same over a three-verse
 * translation written to a temporary folder and searched in slot 1.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <set>

#include "db/InterlinearText.h"
#include "db/ReferencePositions.h"
#include "db/References.h"
#include "db/StreamLimits.h"
#include "search/SearchEngine.h"
#include "search/SearchErrors.h"
#include "support/InterlinearFixtures.h"
#include "support/SearchFixtures.h"
#include "support/TranslationFixtures.h"
#include "texts/TranslationReader.h"
#include "texts/TranslationWriter.h"

namespace kov {
namespace {

// Row indexes of the fixture's Strong, lemma and gloss lines; row 0 is searched with plain word
// forms such as "arche".
constexpr int kStrong = test::kSearchStrongRow, kLemma = test::kSearchLemmaRow,
              kGloss = test::kSearchGlossRow;

test::InterlinearSpec engineText() { return test::searchFixtureText(); }

struct Engine {
  std::unique_ptr<test::InterlinearFixture> fx;
  InterlinearText db;
  References refs;
  SearchEngine s;
  // Every status text the engine reports, in order; tests read the last one.
  std::vector<QString> statuses;

  Engine() : fx(test::buildInterlinear(engineText())) {
    EXPECT_TRUE(fx->load(db).ok());
    raiseMaxStreamPos(db.lastPosition());
    refs.setCalculator(0, &db.calc());
    refs.setStreamVerses(&db);
    s.setDatabase(&db);
    s.setReferences(&refs);
    s.sizeHitMap(true);
    // The callback captures this, so it writes into this fixture's statuses.
    s.onStatus = [this](const QString& t) { statuses.push_back(t); };
  }

  // Maps a word's ordinal in the fixture to its stream position, the value the hit map and records
  // hold.
  std::int32_t word(int i) const { return fx->words[std::size_t(i)]; }

  // columns[c] = {{row, pattern}, ...}; selects every item and runs the verse stage.
  void run(const std::vector<std::vector<std::pair<int, std::string>>>& columns,
           SearchLogic logic = SearchLogic::NoOrder, SearchCombine srMode = SearchCombine::Normal) {
    SearchQuery& q = *s.query;
    // Cells of an earlier run would otherwise stay in the columns this run does not fill.
    q.clearCells();
    // Marks the query as interlinear, in slot 0, so the stages search the loaded database rather
    // than a translation.
    q.interlinear = 1;
    q.translationSlot = 0;
    q.logicMode = logic;
    q.combination = srMode;
    for (std::size_t c = 0; c < columns.size(); ++c)
      for (const auto& [row, text] : columns[c]) q.cells[c][std::size_t(row)].text = text;
    // The column count is set only after the cells are filled; with no columns the stages search
    // nothing.
    q.columnCount = std::uint8_t(columns.size());
    s.wordListStage();
    // selectAll returns an empty string when the selection is accepted, and error text otherwise.
    EXPECT_TRUE(s.selectAll().isEmpty());
    s.verseStage(true);
  }

  // Word indexes whose positions the hit map holds.
  std::vector<int> mapped() const {
    std::vector<int> out;
    for (std::size_t i = 0; i < fx->words.size(); ++i)
      if (s.isHit(fx->words[i])) out.push_back(int(i));
    return out;
  }
  std::set<int> hitVerses() const {
    std::set<int> out;
    // A verse with several records is kept once by the set.
    for (int i = 0; i < s.resultCount; ++i) out.insert(s.results[std::size_t(i)].verse);
    return out;
  }
  std::vector<std::int32_t> recordPositions() const {
    std::vector<std::int32_t> out;
    for (int i = 0; i < s.resultCount; ++i) out.push_back(s.results[std::size_t(i)].position);
    return out;
  }
};

TEST(SearchEngineHitMap, SizedFromTheLargestStreamPositionAndSafeOutsideIt) {
  HitMap m;
  // Positions 0 to 99 need 100 / 4 + 1 = 26 words.
  EXPECT_TRUE(m.size(99, true));
  EXPECT_EQ(m.wordCount(), std::size_t(100 / 4 + 1));
  // Asking for fewer positions without the force flag returns false and keeps the larger size.
  EXPECT_FALSE(m.size(50, false));  // never shrinks
  m.setHit(0);
  m.setHit(31);
  m.setHit(32);
  m.toggleHit(33);
  m.toggleHit(32);
  EXPECT_TRUE(m.isHit(0));
  EXPECT_TRUE(m.isHit(31));
  EXPECT_FALSE(m.isHit(32));
  EXPECT_TRUE(m.isHit(33));
  // Bits 0, 31 and 33 are set: toggling 33 set it, and toggling 32 cleared the bit setHit had set.
  EXPECT_EQ(m.count(), 3);
  // Out of range: ignored, reads as no hit.
  m.setHit(-1);
  m.setHit(1'000'000);
  EXPECT_FALSE(m.isHit(-5));
  EXPECT_FALSE(m.isHit(1'000'000));
  HitMap copy;
  m.copyTo(copy);
  // The copy holds its own words, so clearing bit 0 in m below leaves it set in the copy.
  EXPECT_EQ(copy.words(), m.words());
  m.clearHit(0);
  EXPECT_TRUE(copy.isHit(0));
  // Growing keeps the bits; Fill sets all.
  EXPECT_TRUE(m.size(1000, false));
  EXPECT_TRUE(m.isHit(33));
  m.fill();
  EXPECT_TRUE(m.isHit(999));
  m.clear();
  EXPECT_EQ(m.count(), 0);
}

TEST(SearchEngineWordList, StrongPatternGivesOneItemPerMatchingRendering) {
  Engine e;
  SearchQuery& q = *e.s.query;
  // "G305*" matches two Strong numbers on logos and one on logou, so each matching rendering
  // becomes its own item.
  q.cells[0][kStrong].text = "G305*";
  q.columnCount = 1;
  const WordListStageResult r = e.s.wordListStage();
  EXPECT_TRUE(r.limitMessage.isEmpty());
  const SearchList& l = *e.s.matchLists.list(0);
  ASSERT_EQ(l.itemCount, 3);  // logos twice (G3056, G3057), logou once
  EXPECT_EQ(q.keySource, kStrong);
  EXPECT_EQ(l.keyRow, kStrong);
  std::multiset<std::pair<int, int>> items;
  // sel[kStrong] is the index of the chosen rendering within the word's Strong row: 0 and 1 for
  // logos, 0 for logou.
  for (int i = 1; i <= 3; ++i) items.insert({l.item(i).key, l.item(i).sel[kStrong]});
  const int logos = e.fx->form("logos"), logou = e.fx->form("logou");
  EXPECT_EQ(items, (std::multiset<std::pair<int, int>>{{logos, 0}, {logos, 1}, {logou, 0}}));
  EXPECT_EQ(l.item(1).count[kStrong] + 0, l.item(1).key == logos ? 2 : 1);
  // A row without a pattern reads 255 in count.
  EXPECT_EQ(l.item(1).count[kLemma], 255);
  // Sorted by key; the index names the last item of each key.
  EXPECT_LE(l.item(1).key, l.item(2).key);
  EXPECT_LE(l.item(2).key, l.item(3).key);
  // index is looked up by word form and gives the last item of that form, so the next item holds
  // another key.
  EXPECT_EQ(l.item(l.index[std::size_t(logos)]).key, logos);
  EXPECT_NE(l.item(l.index[std::size_t(logos)] + 1).key, logos);
}

TEST(SearchEngineWordList, TwoPatternedRowsGiveEveryCombinationLastRowFastest) {
  Engine e;
  SearchQuery& q = *e.s.query;
  q.cells[0][kStrong].text = "G305*";
  // A "*" gloss adds the gloss row's renderings, so each item is one Strong rendering paired with
  // one gloss rendering.
  q.cells[0][kGloss].text = "*";
  q.columnCount = 1;
  e.s.wordListStage();
  const SearchList& l = *e.s.matchLists.list(0);
  // logos: 2 Strong x 2 glosses; logou has no gloss entry and is rejected.
  ASSERT_EQ(l.itemCount, 4);
  std::set<std::pair<int, int>> picks;
  for (int i = 1; i <= 4; ++i) picks.insert({l.item(i).sel[kStrong], l.item(i).sel[kGloss]});
  EXPECT_EQ(picks, (std::set<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
}

TEST(SearchEngineWordList, ListStopsAtTheItemLimitWithAWarning) {
  // The limit is 32000 in use; a test lowers it to reach it on a small fixture.
  Engine e;
  // Lowered so the wildcard below runs past it.
  e.s.itemLimit = 3;
  SearchQuery& q = *e.s.query;
  q.cells[0][0].text = "*";
  q.columnCount = 1;
  const WordListStageResult r = e.s.wordListStage();
  EXPECT_EQ(r.items, 3);
  EXPECT_EQ(e.s.matchLists.list(0)->itemCount, 3);
  // The stage keeps the first 3 items and reports the limit rather than failing.
  EXPECT_EQ(r.limitMessage, QStringLiteral("Search word list has reached the limit of 3 items."));
  EXPECT_EQ(SearchEngine().itemLimit, 32000);
}

TEST(SearchEngineWordList, SelectionChoosesRunItemsAndRefusesTooMany) {
  Engine e;
  SearchQuery& q = *e.s.query;
  q.cells[0][kLemma].text = "the*";
  q.cells[1][0].text = "ho";
  q.cells[2][kStrong].text = "G2316";
  q.columnCount = 3;
  e.s.wordListStage();
  ASSERT_EQ(e.s.matchLists.list(0)->itemCount, 3);  // theos, theou, thelei
  EXPECT_EQ(e.s.columnWithoutWords(), -1);
  const int thelei = e.fx->form("thelei");
  std::vector<bool> first(4, false);
  // A selection vector is indexed from 1 like the items, so three items take four flags and flag 0
  // is unused.
  for (int i = 1; i <= 3; ++i) first[std::size_t(i)] = e.s.matchLists.list(0)->item(i).key == thelei;
  // The second column, of which the user chose nothing, is left out: two run lists.
  EXPECT_TRUE(e.s.selectItems({first, {}, std::vector<bool>(3, true)}).isEmpty());
  EXPECT_EQ(e.s.runLists.listCount, 2);
  EXPECT_EQ(q.usedColumns, 2);
  EXPECT_EQ(e.s.runLists.list(0)->itemCount, 1);
  EXPECT_EQ(e.s.runLists.list(0)->item(e.s.runLists.list(0)->index[std::size_t(thelei)]).key, thelei);
  e.s.itemLimit = 2;
  // All three items of column 1 exceed the limit of 2; the selection is refused and the run lists
  // kept from before stay as they were.
  EXPECT_EQ(e.s.selectItems({std::vector<bool>(4, true)}), QStringLiteral("Selection Count >2"));
  EXPECT_EQ(e.s.runLists.listCount, 2);  // unchanged
}

// A column that matches no word cannot be in any verse: the search finds nothing, wherever
// the column stands and however the columns combine, and the engine says which column it was.
TEST(SearchEngineWordList, AColumnMatchingNoWordFindsNothing) {
  struct Case {
    std::vector<std::vector<std::pair<int, std::string>>> columns;
    int column;  // the column without words
  };
  const Case cases[] = {
      {{{{0, "zzzz"}}, {{kStrong, "G2316"}}}, 0},
      {{{{kStrong, "G2316"}}, {{kStrong, "G9999999"}}}, 1},
      {{{{0, "arche"}}, {{kStrong, "G2316"}, {kGloss, "word"}}, {{0, "theos"}}}, 1},  // no row pair
      {{{{kLemma, "nothing"}}}, 0},
  };
  for (const Case& c : cases) {
    for (SearchLogic logic : {SearchLogic::NoOrder, SearchLogic::InOrder, SearchLogic::Phrase}) {
      SCOPED_TRACE(::testing::Message() << "column " << c.column << " logic " << int(logic));
      Engine e;
      // A first search fills results and the hit map, so the checks below prove that the failing
      // search clears them.
      e.run({{{kStrong, "G2316"}}});  // results that must not survive
      e.run(c.columns, logic);
      EXPECT_EQ(e.s.columnWithoutWords(), c.column);
      EXPECT_EQ(e.s.resultCount, 0);
      EXPECT_EQ(e.s.hitCount, 0);
      EXPECT_EQ(e.s.verseCount, 0);
      EXPECT_TRUE(e.mapped().empty());
    }
  }
}

TEST(SearchEngineWordList, OversizedPatternIsARangeErrorNotACrash) {
  Engine e;
  SearchQuery& q = *e.s.query;
  // A 641-byte pattern set straight into a cell, bypassing the query builders, still ends as
  // SearchRangeError from the stage.
  q.cells[0][kStrong].text = std::string(641, 'a');
  q.columnCount = 1;
  EXPECT_THROW(e.s.wordListStage(), SearchRangeError);
}

TEST(SearchEngineVerse, StrongNumberSearchMarksEveryOccurrence) {
  Engine e;
  e.run({{{kStrong, "G2316"}}});
  // Each of the six occurrences lies in a verse of its own, so hits and verses are both 6.
  EXPECT_EQ(e.mapped(), (std::vector<int>{3, 4, 8, 13, 16, 19}));
  EXPECT_EQ(e.s.hitCount, 6);
  EXPECT_EQ(e.s.verseCount, 6);
  ASSERT_EQ(e.s.resultCount, 6);
  EXPECT_EQ(e.s.results[0].position, e.word(3));
  EXPECT_EQ(e.s.results[0].markerPosition, e.fx->marker("GEN 1:1"));
  EXPECT_EQ(e.s.results[0].verse, 1);
  EXPECT_EQ(e.s.results[5].markerPosition, e.fx->marker("EXO 1:1"));
  EXPECT_EQ(e.statuses.back(), QStringLiteral("6 found in 6 verses"));
  // An interlinear search records slot 0 as the last searched slot.
  EXPECT_EQ(e.s.lastSlot, 0);
}

TEST(SearchEngineVerse, LemmaWithTrailingStarAndStatusCountsVersesOnce) {
  Engine e;
  e.run({{{kLemma, "theo*"}}});
  EXPECT_EQ(e.mapped(), (std::vector<int>{3, 4, 8, 13, 16, 19}));
  e.run({{{kLemma, "the*"}}});
  // "the*" adds word 15 in a verse that already holds a hit, so hits go to 7 while verses stay 6.
  EXPECT_EQ(e.mapped(), (std::vector<int>{3, 4, 8, 13, 15, 16, 19}));
  EXPECT_EQ(e.statuses.back(), QStringLiteral("7 found in 6 verses"));
}

TEST(SearchEngineVerse, RowBytesMustMatchUnlessAllRenderings) {
  Engine e;
  e.run({{{kGloss, "speech"}}});
  // By default only the rendering shown for a word is compared, and only word 12 shows "speech".
  EXPECT_EQ(e.mapped(), (std::vector<int>{12}));
  e.s.query->allRenderings = 1;
  e.run({{{kGloss, "speech"}}});
  // allRenderings compares every gloss rendering, adding words 9 and 17.
  EXPECT_EQ(e.mapped(), (std::vector<int>{9, 12, 17}));
  e.s.query->allRenderings = 0;
}

TEST(SearchEngineStatus, SaysVerseForOneAndVersesOtherwise) {
  struct Case {
    int columns;
    SearchLogic logic;
    int hits, verses;
    const char* status;
  };
  const Case cases[] = {
      {1, SearchLogic::NoOrder, 0, 0, "0 found in 0 verses"},
      {1, SearchLogic::NoOrder, 1, 1, "1 found in 1 verse"},
      {1, SearchLogic::NoOrder, 3, 1, "3 found in 1 verse"},
      {1, SearchLogic::NoOrder, 2, 2, "2 found in 2 verses"},
      {2, SearchLogic::Phrase, 1, 1, "1 found in 1 verse"},
      {2, SearchLogic::NoOrder, 4, 1, "1 verse"},
      {2, SearchLogic::InOrder, 12, 10, "10 verses"},
      {1, SearchLogic::NoOrder, 21, 11, "21 found in 11 verses"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    SearchEngine s;
    s.query->columnCount = std::uint8_t(c.columns);
    s.query->logicMode = c.logic;
    s.hitCount = c.hits;
    s.verseCount = c.verses;
    EXPECT_EQ(s.statusText(), QString::fromLatin1(c.status));
  }
}

TEST(SearchEngineVerse, LogicModesCombineColumnsWithinAVerse) {
  struct Case {
    SearchLogic logic;
    std::set<int> verses;  // of GEN 1 and EXO 1 (EXO 1:1 counts as verse 1)
    const char* status;
  };
  // arche then theos: v1 later word, v2 earlier word, v3 next word, EXO 1:1 next word.
  const Case cases[] = {
      {SearchLogic::NoOrder, {1, 2, 3}, "4 verses"},
      {SearchLogic::InOrder, {1, 3}, "3 verses"},
      {SearchLogic::Phrase, {1, 3}, "2 found in 2 verses"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.logic));
    Engine e;
    e.run({{{0, "arche"}}, {{0, "theos"}}}, c.logic);
    EXPECT_EQ(e.hitVerses(), c.verses);
    EXPECT_EQ(e.statuses.back(), QString::fromLatin1(c.status));
    // The words of both columns are in the map, none other.
    if (c.logic == SearchLogic::Phrase) {
      // Phrase maps only the adjacent pairs, words 7 and 8 and words 18 and 19.
      EXPECT_EQ(e.mapped(), (std::vector<int>{7, 8, 18, 19}));
    }
    if (c.logic == SearchLogic::NoOrder) {
      // NoOrder maps every arche and theos in the verses found.
      EXPECT_EQ(e.mapped(), (std::vector<int>{1, 3, 4, 6, 7, 8, 18, 19}));
    }
  }
}

// The text ends on "theos" (EXO 1:1), a word of the first column: the walk must end there in
// every mode, whether the other column is found before it, after it or not at all.
TEST(SearchEngineVerse, FirstColumnOnTheTextsLastWordEndsTheWalk) {
  struct Case {
    SearchLogic logic;
    std::set<int> verses;
    int hits;
  };
  const Case cases[] = {
      {SearchLogic::NoOrder, {1, 2, 3}, 4},  // words 3, 4, 8 and 19 (EXO 1:1 is a verse 1 too)
      {SearchLogic::InOrder, {2}, 1},
      {SearchLogic::Phrase, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.logic));
    Engine e;
    e.run({{{0, "theos"}}, {{0, "arche"}}}, c.logic);
    EXPECT_EQ(e.hitVerses(), c.verses);
    EXPECT_EQ(e.s.hitCount, c.hits);
  }
}

TEST(SearchEngineVerse, PhraseTriesEachCombinationOfShownVariantReadings) {
  // theos is a word of reading 1, logos of reading 2; arche is word form 0, which is searched too.
  test::InterlinearSpec desc;
  desc.text = "#GEN 1: arche {v1} theos {v2} logos en 2: arche en logos";
  for (bool secondShown : {true, false}) {
    SCOPED_TRACE(secondShown);
    auto fx = test::buildInterlinear(desc);
    LineOptions options;
    // Variant reading 1 is always shown, and reading 2 only when secondShown is true.
    options.setFlag(LineOptions::VariantBool1, true);
    options.setFlag(LineOptions::VariantBool1 + 1, secondShown);
    InterlinearText db;
    ASSERT_TRUE(fx->load(db, options).ok());
    raiseMaxStreamPos(db.lastPosition());
    SearchEngine s;
    s.setDatabase(&db);
    // No References are set here; the search runs on the database alone.
    s.sizeHitMap(true);
    SearchQuery& q = *s.query;
    q.cells[0][0].text = "arche";
    q.cells[1][0].text = "logos";
    q.columnCount = 2;
    q.logicMode = SearchLogic::Phrase;
    // The stages must run again after the cell changes, because the word lists are built from the
    // cells.
    s.wordListStage();
    s.selectAll();
    s.verseStage(true);
    // With both readings shown, "arche logos" is read with reading 1 off.
    EXPECT_EQ(s.hitCount, secondShown ? 1 : 0);
    EXPECT_EQ(s.isHit(fx->words[0]), secondShown);
    EXPECT_EQ(s.isHit(fx->words[2]), secondShown);
    EXPECT_FALSE(s.isHit(fx->words[1]));
    // Verse 1 reads "arche en" with the shown readings off; the walk goes on to verse 2.
    q.cells[1][0].text = "en";
    s.wordListStage();
    s.selectAll();
    s.verseStage(true);
    EXPECT_EQ(s.hitCount, 2);
    EXPECT_EQ(s.verseCount, 2);
  }
}

TEST(SearchEngineVerse, ThreeColumnsInOrder) {
  Engine e;
  // arche, ho and a G305* word follow one another at words 10, 11 and 12.
  e.run({{{0, "arche"}}, {{kLemma, "ho"}}, {{kStrong, "G305*"}}}, SearchLogic::InOrder);
  EXPECT_EQ(e.mapped(), (std::vector<int>{10, 11, 12}));
  e.run({{{kStrong, "G305*"}}, {{kLemma, "ho"}}, {{0, "arche"}}}, SearchLogic::InOrder);
  // With the columns reversed no verse holds them in that order, and the map is left empty.
  EXPECT_TRUE(e.mapped().empty());
}

TEST(SearchEngineVerse, DifferenceAndSubtractAgainstThePreviousMap) {
  // First search: theos and theou (3 4 8 13 16 19); second: theou and logou (13 14 16).
  for (SearchCombine mode : {SearchCombine::Difference, SearchCombine::Subtract}) {
    SCOPED_TRACE(int(mode));
    Engine e;
    e.run({{{0, "theo*"}}});
    e.run({{{0, "*ou"}}}, SearchLogic::NoOrder, mode);
    const std::vector<int> expected =
        mode == SearchCombine::Difference ? std::vector<int>{3, 4, 8, 14, 19} : std::vector<int>{3, 4, 8, 19};
    EXPECT_EQ(e.mapped(), expected);
    // The records list every position of the combined map.
    std::vector<std::int32_t> positions;
    for (int i : expected) positions.push_back(e.word(i));
    // Records follow the combined map in position order.
    EXPECT_EQ(e.recordPositions(), positions);
    EXPECT_EQ(e.s.hitCount, int(expected.size()));
  }
}

TEST(SearchEngineVerse, RangeIncludesTheWholeLastVerse) {
  Engine e;
  VerseRef from, to;
  from.bookCode = to.bookCode = "GEN";
  from.chapter = to.chapter = 1;
  from.verse = 2;
  to.verse = 4;
  e.s.query->rangeFrom = from;
  e.s.query->rangeTo = to;
  e.run({{{kLemma, "theos"}}});
  // Verse 1 (word 3), verse 5 and EXO are outside; word 13 ends verse 4.
  EXPECT_EQ(e.mapped(), (std::vector<int>{4, 8, 13}));
}

TEST(SearchEngineVerse, QueryWithoutColumnsClearsTheResults) {
  Engine e;
  e.run({{{kStrong, "G2316"}}});
  ASSERT_GT(e.s.resultCount, 0);
  // A query with no columns still runs the stages and empties results, hits and the map.
  e.run({});
  EXPECT_EQ(e.s.resultCount, 0);
  EXPECT_EQ(e.s.hitCount, 0);
  EXPECT_TRUE(e.mapped().empty());
  EXPECT_EQ(e.statuses.back(), QStringLiteral("0 found in 0 verses"));
}

TEST(SearchEngineVerse, CountOccurrencesFillsBothCounters) {
  Engine e;
  SearchQuery& q = *e.s.query;
  q.cells[0][kGloss].text = "*";
  q.columnCount = 1;
  e.s.wordListStage();
  // Occurrences are counted for the match list of column 0 only.
  e.s.countOccurrences(0);
  const SearchList& l = *e.s.matchLists.list(0);
  ASSERT_EQ(l.itemCount, 2);  // logos: word, speech
  for (int i = 1; i <= 2; ++i) {
    // Counter 0 reads 3 for both gloss renderings of logos.
    EXPECT_EQ(l.counters[std::size_t(i)][0], 3u);
    // Counter 1 differs by rendering: 2 for gloss 0 and 1 for gloss 1.
    EXPECT_EQ(l.counters[std::size_t(i)][1], l.item(i).sel[kGloss] == 1 ? 1u : 2u);
  }
}

TEST(SearchEngineVerse, HitHooksAnswerOnlyWhileResultsAreShown) {
  Engine e;
  e.run({{{kStrong, "G2316"}}});
  // Hits are reported only while resultsShown is set, even though the map holds word 3.
  EXPECT_FALSE(e.s.isInterlinearHit(e.word(3)));
  e.s.resultsShown = true;
  EXPECT_TRUE(e.s.isInterlinearHit(e.word(3)));
  EXPECT_FALSE(e.s.isInterlinearHit(e.word(2)));
  // Slot 1 was not searched; the last search was in slot 0.
  EXPECT_FALSE(e.s.isHit(1, e.word(3)));  // last search was not over a translation
}

// ---- Translations ----

struct TranslationEngine {
  QTemporaryDir dir;
  QString folder;
  ReferencePositions calc;
  // The reader, the engine slot and the calculator in refs all use slot 1.
  TranslationReader reader{1};
  References refs;
  SearchEngine s;

  TranslationEngine() {
    // The folder lies inside the temporary directory, which is removed with the fixture.
    folder = dir.path() + QStringLiteral("/KJV.t/");
    std::vector<TranslationWriterVerse> verses = {
        testing::wordsVerse("GEN", 1, 1, splitVerseText("In the beginning, God created the heaven.")),
        testing::wordsVerse("GEN", 1, 2, splitVerseText("And God said: in the beginning was light.")),
        testing::wordsVerse("GEN", 1, 3, splitVerseText("God saw the beginning; God saw the beginning.")),
    };
    testing::writeTranslation(folder, QStringLiteral("KJV"), verses);
    calc.setDir(folder);
    calc.setName(QStringLiteral("KJV"));
    // init returns 0 when the written translation loads.
    EXPECT_EQ(calc.init(), 0);
    reader.setDir(folder);
    reader.setName(QStringLiteral("KJV"));
    // The calculator is given to the reader before init.
    reader.setPositionCalculator(&calc);
    EXPECT_TRUE(reader.init());
    s.setTranslation(1, &reader);
    refs.setCalculator(1, &calc);
    s.setReferences(&refs);
    s.sizeHitMap(true);
  }

  // skipPunct -1 keeps the value buildTranslationQuery chose from the line; 0 or more overrides
  // it.
  void run(const char* line, SearchLogic logic, int skipPunct = -1) {
    SearchQuery& q = *s.query;
    q.clearCells();
    q.logicMode = logic;
    buildTranslationQuery(q, QString::fromLatin1(line), 1);
    if (skipPunct >= 0) q.skipPunct = std::uint8_t(skipPunct);
    s.wordListStage();
    ASSERT_TRUE(s.selectAll().isEmpty());
    s.verseStage(true);
  }
  std::set<int> verses() const {
    std::set<int> out;
    for (int i = 0; i < s.resultCount; ++i) out.insert(s.results[std::size_t(i)].verse);
    return out;
  }
};

TEST(SearchEngineTranslation, PhraseStepsOverPunctuation) {
  TranslationEngine t;
  t.run("beginning God", SearchLogic::Phrase);
  // With punctuation skipped, the phrase steps over the comma in verse 1 and the semicolon in
  // verse 3.
  EXPECT_EQ(t.verses(), (std::set<int>{1, 3}));  // "beginning, God" and "beginning; God"
  EXPECT_EQ(t.s.lastSlot, 1);
  // With skipPunct 0 the punctuation sits between the two words, so no phrase matches.
  t.run("beginning God", SearchLogic::Phrase, 0);
  EXPECT_TRUE(t.verses().empty());
  t.run("God beginning", SearchLogic::InOrder);
  EXPECT_EQ(t.verses(), (std::set<int>{2, 3}));
  // One record per verse for a several-column translation search.
  EXPECT_EQ(t.s.resultCount, 2);
  // Verse 2 gives one hit and verse 3 two, yet each verse keeps a single record.
  EXPECT_EQ(t.s.hitCount, 3);
  t.run("beginning God", SearchLogic::NoOrder);
  EXPECT_EQ(t.verses(), (std::set<int>{1, 2, 3}));
}

TEST(SearchEngineTranslation, AWordOfTheLineThatNoWordMatchesFindsNothing) {
  TranslationEngine t;
  for (const char* line : {"zzzz the", "the zzzz", "God zzzz beginning"}) {
    SCOPED_TRACE(line);
    // A search that finds something runs first, so the checks show that the failing line clears
    // the results.
    t.run("the", SearchLogic::NoOrder);
    ASSERT_GT(t.s.resultCount, 0);
    t.run(line, SearchLogic::NoOrder);
    // The column without words is 0 when "zzzz" starts the line, and 1 for the other two lines.
    EXPECT_EQ(t.s.columnWithoutWords(), std::string(line).find("zzzz") == 0 ? 0 : 1);
    EXPECT_EQ(t.s.resultCount, 0);
    EXPECT_EQ(t.s.verseCount, 0);
  }
}

TEST(SearchEngineTranslation, WordTableLimitAndReaderMarks) {
  TranslationEngine t;
  t.s.itemLimit = 2;
  SearchQuery& q = *t.s.query;
  buildTranslationQuery(q, QStringLiteral("*"), 1);
  // A translation search reports its own limit text when the word table passes itemLimit.
  EXPECT_EQ(t.s.wordListStage().limitMessage, QStringLiteral("Words found >2 search is not completed"));
  // Restores the default limit before the next search.
  t.s.itemLimit = kMaxSrchItems;

  t.run("heaven", SearchLogic::NoOrder);
  ASSERT_EQ(t.s.resultCount, 1);
  t.s.resultsShown = true;
  // The reader asks the engine for hits, so it marks the found word as "@heaven@" in the verse
  // text.
  t.reader.setHits(&t.s);
  t.reader.curRef.bookCode = "GEN";
  t.reader.curRef.chapter = 1;
  t.reader.curRef.verse = 1;
  t.reader.gotoRef();
  t.reader.readVerse();
  EXPECT_NE(t.reader.verseText().find("@heaven@"), std::string::npos) << t.reader.verseText();
  EXPECT_EQ(t.reader.hitCount(), 1);
  // Slot 2 was not searched, so the same position is not a hit there.
  EXPECT_FALSE(t.s.isHit(2, t.s.results[0].position));
}

}  // namespace
}  // namespace kov
