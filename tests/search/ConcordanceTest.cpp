#include <gtest/gtest.h>

#include "db/InterlinearText.h"
#include "db/StreamLimits.h"
#include "search/Concordance.h"
#include "search/SearchEngine.h"
#include "search/SearchErrors.h"
#include "support/InterlinearFixtures.h"
#include "support/SearchFixtures.h"

namespace kov {
namespace {

constexpr int kStrong = test::kSearchStrongRow, kGloss = test::kSearchGlossRow;

// logos (words 9, 12, 17) and logou (14) are G3056; logos shows "word", but "speech" at word 12;
// logou has no gloss (255).
struct Collection {
  std::unique_ptr<test::InterlinearFixture> fx = test::buildInterlinear(test::searchFixtureText());
  InterlinearText db;
  SearchEngine engine;
  Concordance c;

  Collection() {
    EXPECT_TRUE(fx->load(db).ok());
    raiseMaxStreamPos(db.lastPosition());
    engine.setDatabase(&db);
  }
  // The first column's word-list stage for these rows' patterns.
  const SearchList& matched(const std::vector<std::pair<int, std::string>>& cells) {
    SearchQuery& q = *engine.query;
    q.clearCells();
    q.interlinear = 1;
    for (const auto& [row, text] : cells) q.cells[0][std::size_t(row)].text = text;
    q.columnCount = 1;
    engine.wordListStage();
    return *engine.matchLists.list(0);
  }
  std::int32_t word(int i) const { return fx->words[std::size_t(i)]; }
  // Each row as "count|text|text", the gaps between groups as "".
  std::vector<std::string> shown(const ConcordanceLayout& layout = {}) {
    std::vector<std::string> out;
    for (const ConcordanceTable::Row& r : concordanceTable(db, c, layout).rows)
      out.push_back(r.isGap() ? std::string() : r.texts.join(QLatin1Char('|')).toStdString());
    return out;
  }
};

TEST(Concordance, CountsEachCombinationOfRenderingsAndSortsGroupsWithBlanksLast) {
  Collection t;
  Concordance::Setup setup;
  setup.columnSlots = {kStrong, kGloss, 0};
  ASSERT_TRUE(t.c.collect(t.db, t.matched({{kStrong, "G3056"}}), setup));
  EXPECT_EQ(t.c.hits(), 4);
  EXPECT_EQ(t.c.items().size(), 3u);
  EXPECT_EQ(t.shown(), (std::vector<std::string>{"   1|G3056|speech|logos", "   2|G3056|word|logos",
                                                 "   1|G3056||logou"}));
  // The first occurrence of each combination is kept, and every occurrence is in the map.
  EXPECT_EQ(t.c.items()[0].firstPosition, t.word(9));
  for (int w : {9, 12, 14, 17}) EXPECT_TRUE(t.c.positions().isHit(t.word(w))) << w;
  EXPECT_FALSE(t.c.positions().isHit(t.word(8)));

  const ConcordanceTable table = concordanceTable(t.db, t.c, {});
  EXPECT_EQ(table.headers, (QStringList{"Count", "strong", "gloss", "TST"}));
  EXPECT_EQ(table.hits, 4);
  EXPECT_EQ(table.groups, 1);

  // Grouped by the gloss: one group each, a gap between; blanking keeps each group's first row whole.
  ConcordanceLayout byGloss;
  byGloss.sortColumn = 2;
  byGloss.autoBlank = true;
  EXPECT_EQ(t.shown(byGloss), (std::vector<std::string>{"   1|G3056|speech|logos", "",
                                                        "   2|G3056|word|logos", "", "   1|G3056||logou"}));
  ConcordanceLayout byCount;
  byCount.sortColumn = 0;
  byCount.autoBlank = true;
  EXPECT_EQ(t.shown(byCount), (std::vector<std::string>{"   2|G3056|word|logos", "",
                                                        "   1|G3056|speech|logos", "   1|||logou"}));
}

TEST(Concordance, TheQuerysOtherRowsAllRenderingsAndNonEditedChooseTheOccurrences) {
  Collection t;
  Concordance::Setup setup;
  setup.columnSlots = {kGloss};
  const SearchList& wordOnly = t.matched({{kStrong, "G3056"}, {kGloss, "word"}});
  struct Case {
    const char* name;
    bool allRenderings, onlyNonEdited;
    std::int64_t hits;
  };
  for (const Case& k : {Case{"as the query asks", false, false, 2}, Case{"all renderings", true, false, 3},
                        Case{"only non-edited", true, true, 0}}) {
    setup.allRenderings = k.allRenderings;
    setup.onlyNonEdited = k.onlyNonEdited;
    ASSERT_TRUE(t.c.collect(t.db, wordOnly, setup));
    EXPECT_EQ(t.c.hits(), k.hits) << k.name;
  }
  setup.allRenderings = false;
  setup.onlyNonEdited = true;
  ASSERT_TRUE(t.c.collect(t.db, t.matched({{kStrong, "G3056"}}), setup));
  EXPECT_EQ(t.shown(), (std::vector<std::string>{"   1|"}));

  // A range, and search hits instead of a query: only the positions set count.
  setup.onlyNonEdited = false;
  setup.from = t.word(10);
  setup.to = t.word(13);
  ASSERT_TRUE(t.c.collect(t.db, t.matched({{kStrong, "G3056"}}), setup));
  EXPECT_EQ(t.shown(), (std::vector<std::string>{"   1|speech"}));
  HitMap hits;
  hits.size(t.db.lastPosition(), true);
  for (int w : {0, 12, 14}) hits.setHit(t.word(w));
  ASSERT_TRUE(t.c.collect(t.db, hits, Concordance::Setup{{kStrong}}));
  // Two word forms the line shows alike are one row of the table.
  EXPECT_EQ(t.c.items().size(), 3u);
  EXPECT_EQ(t.shown(), (std::vector<std::string>{"   1|G1722", "", "   2|G3056"}));
  EXPECT_EQ(concordanceTable(t.db, t.c, {}).rows.back().items, (std::vector<int>{1, 2}));
}

TEST(Concordance, ACancelStopsTheWalkAndTooManyColumnsAreRefused) {
  Collection t;
  Concordance::Setup setup;
  setup.columnSlots = {kStrong};
  EXPECT_FALSE(t.c.collect(t.db, t.matched({{kStrong, "G*"}}), setup, [] { return true; }));
  setup.columnSlots.assign(21, kStrong);
  EXPECT_THROW(t.c.collect(t.db, t.matched({{kStrong, "G*"}}), setup), SearchRangeError);
}

}  // namespace
}  // namespace kov
