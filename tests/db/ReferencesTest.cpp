/*
 * Tests References, which turns verse references into positions and back using one
 * ReferencePositions per numbered slot, along with free functions that parse and print reference
 * text. Slot 0 reads verses through a StreamVerses reader and slot 3 through a TranslationVerses
 * reader. The fixture installs fakes with plain arithmetic, so each expected value can be traced
 * by hand. Slot 3's tables put MAT before GEN and start at 1000. This shows that books are matched
 * across slots by code, and that comparisons follow each slot's own book order.
 */
#include <gtest/gtest.h>

#include "db/ReferencePositions.h"
#include "db/References.h"
#include "support/RefsFixtures.h"

using namespace kov;
using namespace kov::testing;

namespace {

// Verse markers every 10 cells from a chapter's start; a cell 5 into a verse is its
// part "a".
class FakeStream : public StreamVerses {
 public:
  explicit FakeStream(const ReferencePositions& layout) : layout_(layout) {}
  // A verse's position is its chapter start plus ten for each verse before it, so MAT 2:3 is 390 +
  // 20.
  std::int32_t findVerse(std::int32_t chapterStart, int verse) override {
    return chapterStart + (verse - 1) * 10;
  }
  void verseAt(std::int32_t position, std::int16_t& verse, char& mark) override {
    // Works on a copy so the shared layout's selection is not moved. Position 415 falls 25 cells
    // into MAT 2, which gives verse 2 + 1 = 3 and, with an offset of 5 into it, mark a.
    ReferencePositions probe = layout_;
    probe.setPosition(position);
    const std::int32_t start = probe.chapterRecord(probe.chapterInBook()).position;
    verse = static_cast<std::int16_t>((position - start) / 10 + 1);
    mark = (position - start) % 10 >= 5 ? 'a' : ' ';
  }

 private:
  const ReferencePositions& layout_;
};

class FakeTranslations : public TranslationVerses {
 public:
  // Doubles the chapter start and adds the verse, so the result shows which chapter start the
  // caller passed in.
  std::int32_t goToVerse(int slot, std::int32_t chapterStart, int verse) override {
    lastSlot = slot;
    return chapterStart * 2 + verse;
  }
  // Gives the position modulo 7, so 1532 yields verse 6.
  std::int16_t verseAt(int slot, std::int32_t position) override {
    lastSlot = slot;
    return static_cast<std::int16_t>(position % 7);
  }
  int lastSlot = 0;
};

VerseRef ref(const char* code, int chapter, int verse) {
  VerseRef r;
  r.bookCode = code;
  r.chapter = static_cast<std::uint8_t>(chapter);
  r.verse = static_cast<std::int16_t>(verse);
  return r;
}

class ReferencesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    fillMini(db);
    fillMini(slot1);
    // Slot 3's text has its books in another order: numbers differ, codes do not.
    std::vector<BookSpec> other = {{"MAT", {25, 23}}, {"GEN", {5, 4, 3}}};
    // Chapters here start at 1000 and take ten cells per verse. GEN 2 therefore starts at 1000 +
    // 250 + 230 + 50 = 1530.
    ASSERT_TRUE(slot3.setTables(makeBooks(other), makeChapters(other, 1000)));
    refs.setCalculator(0, &db);
    refs.setCalculator(1, &slot1);
    refs.setCalculator(3, &slot3);
    refs.setStreamVerses(&stream);
    refs.setTranslationVerses(&translations);
  }
  ReferencePositions db, slot1, slot3;
  // stream keeps a reference to db, so db must be declared above it; members are constructed in
  // declaration order.
  FakeStream stream{db};
  FakeTranslations translations;
  References refs;
};

}  // namespace

TEST_F(ReferencesFixture, RefToPositionAndBack) {
  EXPECT_EQ(refs.refToPosition(0, ref("mat", 2, 3)), 390 + 20);
  const VerseRef back = refs.positionToRef(0, 415);
  EXPECT_EQ(back.bookCode, "MAT");
  EXPECT_EQ(back.bookAbbrev, "Mat");
  EXPECT_EQ(back.bookNr, 3);
  EXPECT_EQ(back.chapter, 2);
  EXPECT_EQ(back.verse, 3);
  EXPECT_EQ(back.verseMark, 'a');

  // Translations: the reader gets the chapter start of the slot's own calculator.
  EXPECT_EQ(refs.refToPosition(3, ref("GEN", 2, 4)), (1000 + 250 + 230 + 50) * 2 + 4);
  EXPECT_EQ(translations.lastSlot, 3);
  // 1532 lies in slot 3's GEN 2, which starts at 1530. bookNr 2 is GEN's number in that slot, not
  // in db.
  const VerseRef t = refs.positionToRef(3, 1532);
  EXPECT_EQ(t.bookCode, "GEN");
  EXPECT_EQ(t.bookNr, 2);
  EXPECT_EQ(t.chapter, 2);
  EXPECT_EQ(t.verse, 1532 % 7);
  EXPECT_EQ(t.verseMark, ' ');
  // positionToChapter fills in the book and chapter but sets the verse to -1.
  const VerseRef ch = refs.positionToChapter(3, 1532);
  EXPECT_EQ(ch.chapter, 2);
  EXPECT_EQ(ch.verse, -1);
}

TEST_F(ReferencesFixture, UnresolvableReferencesGiveNoPosition) {
  // ReferencePositions alone would select book 1 or the last record here. refToPosition instead
  // gives -1, as it also does for the unset slot 2 and for slot 11.
  EXPECT_EQ(refs.refToPosition(0, ref("XYZ", 1, 1)), -1);  // not Genesis 1
  EXPECT_EQ(refs.refToPosition(0, ref("GEN", 4, 1)), -1);  // not the table's last chapter
  EXPECT_EQ(refs.refToPosition(2, ref("GEN", 1, 1)), -1);  // empty slot
  EXPECT_EQ(refs.refToPosition(11, ref("GEN", 1, 1)), -1);
  EXPECT_TRUE(refs.positionToRef(2, 5).bookCode.empty());
  ReferencePositions empty;
  refs.setCalculator(4, &empty);
  // A slot whose tables are empty gives verse -1.
  EXPECT_EQ(refs.positionToRef(4, 5).verse, -1);
}

TEST_F(ReferencesFixture, FormatRef) {
  EXPECT_EQ(refs.formatRef(0, ref("MAT", 5, 3), true), "MAT name   5:  3");
  EXPECT_EQ(refs.formatRef(0, ref("gen", 12, 150), false), "Gen  12:150");
}

// An unknown code compares as the slot's book 1, so XYZ 1:1 equals GEN 1:1 in slot 0. In slot 3,
// MAT comes before GEN, so the same pair gives the opposite order.
TEST_F(ReferencesFixture, ComparisonsUseTheCalculatorsBookOrder) {
  struct Case {
    int n;
    VerseRef a, b;
    bool after, afterOrEqual, equal;
  };
  const Case cases[] = {
      {0, ref("MAT", 1, 1), ref("GEN", 3, 3), true, true, false},
      {3, ref("MAT", 1, 1), ref("GEN", 3, 3), false, false, false},  // MAT first in slot 3
      {0, ref("GEN", 2, 1), ref("GEN", 1, 9), true, true, false},
      {0, ref("GEN", 2, 5), ref("GEN", 2, 4), true, true, false},
      {0, ref("GEN", 2, 4), ref("gen", 2, 4), false, true, true},
      {0, ref("XYZ", 1, 1), ref("GEN", 1, 1), false, true, true},  // unknown book = book 1
      {0, ref("EXO", 1, 1), ref("XYZ", 3, 1), true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a.bookCode + " vs " + c.b.bookCode + " in slot " + std::to_string(c.n));
    EXPECT_EQ(refs.refAfter(c.n, c.a, c.b), c.after);
    EXPECT_EQ(refs.refAfterOrEqual(c.n, c.a, c.b), c.afterOrEqual);
    EXPECT_EQ(refs.refEqual(c.n, c.a, c.b), c.equal);
  }
  VerseRef marked = ref("GEN", 1, 1);
  marked.verseMark = 'b';
  // refEqual ignores verseMark.
  EXPECT_TRUE(refs.refEqual(0, marked, ref("GEN", 1, 1)));
  EXPECT_TRUE(refs.sameBook(0, ref("luk", 1, 1)));
  EXPECT_FALSE(refs.sameBook(0, ref("JHN", 1, 1)));
}

// Serials count verses through slot 1's table, with MAT 1:1 as 1. MAT 2:3 is 25 + 3 = 28 and MRK
// 1:1 is 25 + 23 + 1 = 49. GEN 1:1 is 7958, and GEN 2:1 adds GEN 1's 5 verses. EXO 1:2 is 7958 + 5
// + 4 + 3 + 1 = 7971.
TEST_F(ReferencesFixture, SerialVerseNumbers) {
  const std::pair<VerseRef, int> cases[] =
      {
          {ref("MAT", 1, 1), 1},    {ref("MAT", 2, 3), 28},   {ref("MRK", 1, 1), 49},
          {ref("GEN", 1, 1), 7958}, {ref("GEN", 2, 1), 7963}, {ref("EXO", 1, 2), 7971},
          {ref("GEN", 9, 4), 7961},  // chapter not in the table: counted from the start
      };
  for (const auto& [r, serial] : cases) EXPECT_EQ(refs.serialVerse(r), serial) << r.bookCode;

  // Serials go through slot 1. With a table that has no MAT, the result is 0.
  ReferencePositions noMatthew;
  std::vector<BookSpec> ot = {{"GEN", {5}}};
  ASSERT_TRUE(noMatthew.setTables(makeBooks(ot), makeChapters(ot)));
  refs.setCalculator(1, &noMatthew);
  EXPECT_EQ(refs.serialVerse(ref("GEN", 1, 1)), 0);
}

TEST(ReferencesTextForms, RefToTextAndExport) {
  // LUC becomes LUK in text and in export, while other codes pass through unchanged.
  EXPECT_EQ(refToText(ref("LUC", 5, 3)), "LUK 5:3");
  EXPECT_EQ(refToText(ref("LUK", 5, 3)), "LUK 5:3");
  EXPECT_EQ(refToText(ref("MAT", 5, 3)), "MAT 5:3");
  EXPECT_EQ(refToText(ref("PSA", 119, 176)), "PSA 119:176");
  VerseRef r = ref("LUC", 2, 1);
  r.bookAbbrev = "Lk";
  const VerseRef e = refForExport(r);
  EXPECT_EQ(e.bookCode, "LUK");
  EXPECT_EQ(e.bookAbbrev, "Lk");
  EXPECT_EQ(refForExport(ref("MAT", 1, 1)).bookCode, "MAT");
}

TEST(ReferencesTextForms, KeysToRef) {
  // An empty or non-numeric chapter or verse becomes 1, a longer code is cut to three letters, and
  // a letter after the verse number is dropped.
  const std::pair<VerseIndexKey, VerseRef> cases[] = {
      {{"MAT", "5", "3"}, ref("MAT", 5, 3)},
      {{"JHNx", "", ""}, ref("JHN", 1, 1)},
      {{"GEN", "12", "16a"}, ref("GEN", 12, 16)},
  };
  for (const auto& [keys, expected] : cases) EXPECT_EQ(keysToRef(keys), expected) << keys.book;
}

TEST(ReferencesTextForms, CompactAndDottedForms) {
  struct Case {
    const char* text;
    bool dotted;
    std::optional<VerseRef> expected;
  };
  // In the plain form, the code and chapter may be joined or spaced, a missing chapter or verse
  // becomes 1, and a verse letter is dropped. Short input such as ge gives MAT 1:1, while a
  // non-numeric chapter, chapter 300 or verse 99999 gives no result. The dotted form needs a dot
  // after the code. Without that dot it gives MAT 1:1, and an empty or non-numeric chapter or
  // verse gives no result.
  const Case cases[] = {
      {"MAT5:3", false, ref("MAT", 5, 3)},   {"mat 5:3", false, ref("MAT", 5, 3)},
      {"MAT", false, ref("MAT", 1, 1)},      {"MAT:5", false, ref("MAT", 1, 1)},
      {"JHN3:", false, ref("JHN", 3, 1)},    {"JHN3:16b", false, ref("JHN", 3, 16)},
      {"ge", false, ref("MAT", 1, 1)},       {"MATx:3", false, std::nullopt},
      {"MAT300:3", false, std::nullopt},     {"MAT5:99999", false, std::nullopt},
      {"JOH.3:16", true, ref("JOH", 3, 16)}, {"joh.3", true, ref("JOH", 1, 1)},
      {"JOH 3.16", true, ref("MAT", 1, 1)},  {"JOH.3:1x", true, std::nullopt},
      {"JOH.x:1", true, std::nullopt},       {"JOH.:1", true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto got = c.dotted ? refFromDottedText(c.text) : refFromText(c.text);
    // Presence is checked with ASSERT, so *c.expected is never read when no value is expected.
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (got) {
      EXPECT_EQ(*got, *c.expected);
    }
  }
}
