/*
 * Tests that a finished search becomes one result row per verse and that earlier searches can be
 * kept and brought back. The Results fixture builds a small interlinear text and wires its
 * database and references into a SearchEngine. Each search runs the word-list stage, then selects
 * every item, then runs the verse stage, in that order. The tests then read rows from resultVerses
 * or store the engine's state in ResultLists.
 */
#include <gtest/gtest.h>

#include "db/InterlinearText.h"
#include "db/References.h"
#include "db/StreamLimits.h"
#include "search/ResultLists.h"
#include "search/ResultVerses.h"
#include "search/SearchEngine.h"
#include "support/InterlinearFixtures.h"

namespace kov {
namespace {

// Three "a" in GEN 1:1, one in 1:2, two in 1:4.
struct Results {
  std::unique_ptr<test::InterlinearFixture> fx;
  InterlinearText db;
  References refs;
  SearchEngine engine;
  Results() {
    test::InterlinearSpec s;
    s.text = "#GEN 1: a b a a 2: a 3: b 4: a a";
    fx = test::buildInterlinear(s);
    EXPECT_TRUE(fx->load(db).ok());
    // The stream limit is raised to this text's last position before sizeHitMap, so the hit map
    // covers every word of the fixture.
    raiseMaxStreamPos(db.lastPosition());
    refs.setCalculator(0, &db.calc());
    refs.setStreamVerses(&db);
    engine.setDatabase(&db);
    engine.setReferences(&refs);
    engine.sizeHitMap(true);
  }
  void search(const char* word) {
    buildInterlinearQuery(*engine.query, {{QString::fromLatin1(word)}}, querySetupOf(db.appliedTable()),
                          false);
    engine.wordListStage();
    engine.selectAll();
    engine.verseStage();
  }
};

TEST(ResultVerses, OneRowPerVerseWithItsFirstRecordAndCount) {
  Results r;
  r.search("a");
  // Records 0 to 2 are the three "a" of 1:1, record 3 the one in 1:2 and records 4 and 5 the two
  // in 1:4, so a row's count is its verse's record count and a single record shows no star.
  const std::vector<ResultVerse> rows = resultVerses(r.engine, r.refs, 0);
  QStringList texts;
  for (const ResultVerse& v : rows) texts << v.text();
  EXPECT_EQ(texts, (QStringList{"GEN 1:1 *3", "GEN 1:2 ", "GEN 1:4 *2"}));
  EXPECT_EQ(rows[1].firstRecord, 3);
  EXPECT_EQ(rows[2].firstRecord, 4);
  // A record inside a verse belongs to that verse's row.
  const std::vector<std::pair<int, int>> recordRow{{0, 0}, {2, 0}, {3, 1}, {4, 2}, {5, 2}};
  // Record 2, the last of 1:1, still maps to row 0, and record 5 maps to row 2.
  for (const auto& [record, row] : recordRow) EXPECT_EQ(resultVerseOf(rows, record), row) << record;
  EXPECT_EQ(resultVerseOf({}, 0), -1);
  // The header counts 3 rows and engine.hitCount, 3 + 1 + 2 = 6 hits.
  EXPECT_EQ(resultListText(rows, r.engine.hitCount, QStringLiteral("TST")),
            QStringLiteral("Search Results 3 verses - 6 found [TST]\n\nGEN 1:1 *3\nGEN 1:2 \nGEN 1:4 *2\n"));
}

TEST(ResultLists, StepBackRestoresAnEarlierSearchAndANewSearchDropsTheLaterOnes) {
  Results r;
  ResultLists lists;
  r.search("a");
  lists.keep(r.engine);
  r.search("b");
  lists.keep(r.engine);
  // Index 0 is the "a" search kept first: all six "a" come back as hits and records, while
  // words[1], a "b", is no hit.
  ASSERT_TRUE(lists.restore(0, r.engine));
  EXPECT_EQ(r.engine.hitCount, 6);
  EXPECT_EQ(r.engine.resultCount, 6);
  EXPECT_TRUE(r.engine.isHit(r.fx->words[0]));
  EXPECT_FALSE(r.engine.isHit(r.fx->words[1]));
  // Only indexes 0 and 1 were kept, so index 2 is refused.
  EXPECT_FALSE(lists.restore(2, r.engine));
  // Searching after stepping back replaces the list stepped away from.
  r.search("b");
  lists.keep(r.engine);
  EXPECT_EQ(lists.count(), 2);
  EXPECT_EQ(lists.current(), 1);
  // However many more searches are kept, the list never holds more than kKept entries.
  for (int i = 0; i < ResultLists::kKept + 3; ++i) lists.keep(r.engine);
  EXPECT_EQ(lists.count(), ResultLists::kKept);
}

}  // namespace
}  // namespace kov
