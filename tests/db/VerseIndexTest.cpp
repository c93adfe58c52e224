/*
 * Tests VerseIndex, a three-level table of books, chapters and verses. Book and chapter entries
 * link down to the first entry of the next level, and verse entries carry text offsets. The
 * fixture builds a small index with a gap, since EXO has no chapter 2. The tests check that find
 * falls back to a chapter's first verse but never reaches into another chapter or book. They also
 * check that stepSaved crosses chapter and book edges and stops at both ends, that locate clamps,
 * and that setLevels refuses inconsistent levels and leaves the index empty.
 */
#include <gtest/gtest.h>

#include "db/VerseIndex.h"

using namespace kov;

namespace {

// GEN 1:1-2, 2:1-3; EXO 1:1, 3:1-2 (no chapter 2); LEV 2:1. Verse entry i has text
// offset 100 * i.
class VerseIndexFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Ten verse entries, the last an empty closing entry whose offset of 900 ends the ninth
    // verse's text.
    std::vector<std::string> verseKeys = {"1", "2", "1", "2", "3", "1", "1", "2", "1", ""};
    std::vector<std::int32_t> offsets;
    for (int i = 0; i < 10; ++i) offsets.push_back(100 * i);
    std::string error;
    // Book links point into the chapter level and chapter links into the verse level. For example,
    // GEN 2 (chapter entry 1) spans verse entries 2 to 4, and the closing chapter link 9 is the
    // closing verse entry.
    ASSERT_TRUE(idx.setLevels(VerseIndexEntry::make({"GEN", "EXO", "LEV", ""}, {0, 2, 4, 5}),
                              VerseIndexEntry::make({"1", "2", "1", "3", "2", ""}, {0, 2, 5, 6, 8, 9}),
                              VerseIndexEntry::make(verseKeys, offsets), &error))
        << error;
  }
  VerseIndex idx;
};

VerseIndexKey keys(const char* b, const char* c, const char* v) { return {b, c, v}; }

}  // namespace

TEST_F(VerseIndexFixture, FindGivesVerseChapterStartOrNothing) {
  struct Case {
    VerseIndexKey wanted;
    std::int32_t offset;
    VerseIndexKey current;  // keys under the cursor afterwards
  };
  // An offset of -1 means nothing was found, and the cursor keys are checked only on success. GEN
  // 2:9 falls back to GEN 2's first verse entry, 2, at offset 200.
  const Case cases[] = {
      {keys("GEN", "2", "3"), 400, keys("GEN", "2", "3")},
      {keys("EXO", "3", "2"), 700, keys("EXO", "3", "2")},
      {keys("GEN", "2", "9"), 200, keys("GEN", "2", "1")},  // missing verse: chapter start
      // Verse 3 is missing in GEN 1; it must not be taken from GEN 2.
      {keys("GEN", "1", "3"), 0, keys("GEN", "1", "1")},
      {keys("XYZ", "1", "1"), -1, {}},
      {keys("gen", "1", "1"), -1, {}},  // keys compare exactly
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wanted.book + " " + c.wanted.chapter + ":" + c.wanted.verse);
    // Each case works on a copy so that one lookup's cursor does not affect the next.
    VerseIndex fresh = idx;
    EXPECT_EQ(fresh.find(c.wanted), c.offset);
    EXPECT_EQ(fresh.offset(), c.offset);
    if (c.offset >= 0) {
      EXPECT_EQ(fresh.currentKeys(), c.current);
    }
  }
}

// EXO has no chapter 2; LEV does. The lookup stays inside EXO's chapters.
TEST_F(VerseIndexFixture, MissingChapterDoesNotMatchALaterBook) {
  EXPECT_EQ(idx.find(keys("EXO", "2", "1")), -1);
  // LEV 2:1 is verse entry 8, offset 800.
  EXPECT_EQ(idx.find(keys("LEV", "2", "1")), 800);
}

TEST_F(VerseIndexFixture, StepCarriesChapterAndBook) {
  // Trace: from GEN 1:2 (entry 1), +1 reaches entry 2 (GEN 2:1), +3 reaches entry 5 (EXO 1:1,
  // offset 500), -1 reaches entry 4 (GEN 2:3) and +4 reaches entry 8 (LEV 2:1).
  idx.find(keys("GEN", "1", "2"));
  EXPECT_TRUE(idx.stepSaved(1));
  EXPECT_EQ(idx.currentKeys(), keys("GEN", "2", "1"));
  EXPECT_TRUE(idx.stepSaved(3));
  EXPECT_EQ(idx.currentKeys(), keys("EXO", "1", "1"));
  EXPECT_EQ(idx.offset(), 500);
  EXPECT_TRUE(idx.stepSaved(-1));
  EXPECT_EQ(idx.currentKeys(), keys("GEN", "2", "3"));
  EXPECT_TRUE(idx.stepSaved(4));
  EXPECT_EQ(idx.currentKeys(), keys("LEV", "2", "1"));
  EXPECT_FALSE(idx.stepSaved(1));  // onto the closing entry
  // The failed step still moves the saved cursor as far as the closing entry, index 9.
  EXPECT_EQ(idx.savedCursor().verse, 9);
  EXPECT_FALSE(idx.stepSaved(5));  // and no further
  EXPECT_EQ(idx.savedCursor().verse, 9);
  EXPECT_TRUE(idx.stepSaved(-9));
  EXPECT_EQ(idx.currentKeys(), keys("GEN", "1", "1"));
  EXPECT_FALSE(idx.stepSaved(-1));  // nothing before the first verse
  EXPECT_EQ(idx.currentKeys(), keys("GEN", "1", "1"));
}

// Entry 6 is both the end of EXO 1's range and the start of EXO 3. It must report EXO 3:1, and
// offsets are always 100 times the entry.
TEST_F(VerseIndexFixture, LocatePutsAChaptersFirstVerseInThatChapter) {
  const std::pair<int, VerseIndexKey> cases[] = {
      {0, keys("GEN", "1", "1")}, {2, keys("GEN", "2", "1")}, {4, keys("GEN", "2", "3")},
      {5, keys("EXO", "1", "1")}, {6, keys("EXO", "3", "1")}, {8, keys("LEV", "2", "1")},
  };
  for (const auto& [entry, expected] : cases) {
    idx.locate(entry);
    EXPECT_EQ(idx.currentKeys(), expected) << entry;
    EXPECT_EQ(idx.offset(), 100 * entry);
  }
  idx.locate(-3);  // clamped, never out of the table
  EXPECT_EQ(idx.savedCursor().verse, 0);
  // 500 clamps to the closing entry, 9.
  idx.locate(500);
  EXPECT_EQ(idx.savedCursor().verse, 9);
}

// Each case breaks one consistency rule of otherwise valid one-book levels. A refused setLevels
// must give an error text and leave an index on which find and stepSaved fail.
TEST(VerseIndexLevels, HostileLevelsAreRejected) {
  auto books = [] { return VerseIndexEntry::make({"GEN", ""}, {0, 1}); };
  auto chapters = [] { return VerseIndexEntry::make({"1", ""}, {0, 1}); };
  auto verses = [] { return VerseIndexEntry::make({"1", ""}, {0, 10}); };
  struct Case {
    const char* what;
    VerseIndexEntry b, c, v;
  };
  std::vector<Case> cases;
  {
    Case k{"no closing entry", books(), chapters(), {}};
    cases.push_back(k);
  }
  {
    Case k{"book link past the chapters", books(), chapters(), verses()};
    k.b.entries[1].link = 7;
    cases.push_back(k);
  }
  {
    Case k{"chapter link past the verses", books(), chapters(), verses()};
    k.c.entries[0].link = 5;
    cases.push_back(k);
  }
  {
    Case k{"key index out of range", books(), chapters(), verses()};
    k.v.entries[0].key = 99;
    cases.push_back(k);
  }
  {
    Case k{"key start past the keys", books(), chapters(), verses()};
    k.b.starts[1] = 1000;
    cases.push_back(k);
  }
  {
    Case k{"descending links", books(), chapters(), verses()};
    k.v.entries[1].link = -1;
    cases.push_back(k);
  }
  for (Case& k : cases) {
    VerseIndex idx;
    std::string error;
    EXPECT_FALSE(idx.setLevels(k.b, k.c, k.v, &error)) << k.what;
    EXPECT_FALSE(error.empty()) << k.what;
    EXPECT_TRUE(idx.empty());
    EXPECT_EQ(idx.find({"GEN", "1", "1"}), -1);
    EXPECT_FALSE(idx.stepSaved(1));
  }
  // The unchanged levels load, so each refusal above comes from its single change.
  VerseIndex ok;
  ASSERT_TRUE(ok.setLevels(books(), chapters(), verses()));
  EXPECT_EQ(ok.find({"GEN", "1", "1"}), 0);
}
