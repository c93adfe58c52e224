/*
 * Drives PatternMatcher directly: a pattern is compiled into a numbered row, the text is put in
 * subject, and matchText reports whether it matches, filling matches with one item per pattern
 * word. Parameterised tables cover stars, the '#' letter wildcard, word bounds, markup and
 * entities, escapes and anchors, and the three MatchMode values. The other tests inspect the
 * CompiledCell that compile builds, the word and length limits, which row currentRow selects, and
 * the positions of the match items with and without widening. The last tests cover matchWord, the
 * switch bytes of translation words, and the text buffers the matcher reuses between calls.
 */
#include "search/PatternMatcher.h"
#include "search/SearchErrors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kov {
namespace {

// One row of a table: a pattern, a text, the expected result, and optionally case sensitivity and
// a mode. By default case is ignored and words match in any order.
struct MatchCase {
  const char* pattern;
  std::string text;
  bool expected;
  bool caseSens = false;
  MatchMode mode = MatchMode::AnyOrder;
};

// Lets gtest print the whole case when an EXPECT below fails.
std::ostream& operator<<(std::ostream& os, const MatchCase& c) {
  return os << "pattern [" << c.pattern << "] text [" << c.text << "] mode " << int(c.mode)
            << (c.caseSens ? " case" : "");
}

// A fresh matcher for each case, so no compiled row or buffer carries over from the case before.
// Passing false to matchText asks for no widening of the match items.
bool matches(const MatchCase& c) {
  PatternMatcher m;
  m.caseSens = c.caseSens;
  m.mode = c.mode;
  m.compile(3, c.pattern);
  m.subject = c.text;
  return m.matchText(false);
}

class PatternMatcherMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(PatternMatcherMatch, MatchesAsExpected) {
  EXPECT_EQ(matches(GetParam()), GetParam().expected) << GetParam();
}

// A star stands for letters inside one word: "lov" alone does not match "loved", and "*" needs at
// least one character. '-', '~' and 0xB7 stop a star, while ',' does not.
INSTANTIATE_TEST_SUITE_P(
    SearchStrStars, PatternMatcherMatch,
    ::testing::Values(MatchCase{"lov*", "he loved", true}, MatchCase{"lov", "he loved", false},
                      MatchCase{"*ove", "loved", false}, MatchCase{"*ove", "he loves love", true},
                      MatchCase{"*ove*", "loved", true}, MatchCase{"l*d", "loved", true},
                      MatchCase{"l*d", "lord", true}, MatchCase{"l*d", "love dear", false},
                      MatchCase{"l*d", "lo-rd", false}, MatchCase{"l*d", "lo~rd", false},
                      MatchCase{"l*d", "lo\xB7rd", false}, MatchCase{"l*d", "lords", false},
                      MatchCase{"l*d", "lo,rd", true},  // only separators stop a wildcard
                      MatchCase{"l**d", "lord", true}, MatchCase{"l*o*d", "lxoyd", true},
                      MatchCase{"*", "x", true}, MatchCase{"*", "", false},
                      // a star after a quoted blank is a wildcard of the next word
                      MatchCase{"\\\"in *ning\\\"", "in beginning", true},
                      MatchCase{"\\\"in *ning\\\"", "in the beginning", false}));

// '#' stands for exactly one letter, never for '-', '.' or a blank. A word without a star must
// meet a word boundary: '(' and '/' start a word, while "!" and "'s" only end one. The 0x14 bytes
// also act as bounds.
INSTANTIATE_TEST_SUITE_P(
    SearchStrLettersAndBounds, PatternMatcherMatch,
    ::testing::Values(MatchCase{"l#ve", "love", true}, MatchCase{"l#ve", "live", true},
                      MatchCase{"l#ve", "l-ve", false}, MatchCase{"l#ve", "l.ve", false},
                      MatchCase{"l#ve", "l ve", false}, MatchCase{"#ove", "love", true},
                      MatchCase{"ove", "love", false}, MatchCase{"ove", "(ove)", true},
                      MatchCase{"ove", "l!ove", false},  // '!' ends a word but starts none
                      MatchCase{"ove", "l/ove", true}, MatchCase{"love", "love!", true},
                      MatchCase{"love", "love's", true}, MatchCase{"love", "loved", false},
                      MatchCase{"love", "a\x14love\x14", true}, MatchCase{"GOD", "God", true},
                      MatchCase{"god", "GOD", true}, MatchCase{"GOD", "God", false, true},
                      MatchCase{"God", "God", true, true},
                      MatchCase{"\xE9", "\xC9", false},  // letters beyond ASCII keep their case
                      MatchCase{"lovely", "love", false}, MatchCase{"x", "", false}));

// <i> and <b> tags are hidden without splitting the word, so "un<i>holy" is one word. &nbsp;
// counts as a blank and &amp; drops out. A '<' with no closing '>' stays in the text, so "hol<y"
// does not match.
INSTANTIATE_TEST_SUITE_P(
    SearchStrMarkup, PatternMatcherMatch,
    ::testing::Values(MatchCase{"holy", "<i>holy</i>", true}, MatchCase{"holy", "ho<b>ly</b>", true},
                      MatchCase{"holy", "the <i>holy</i> one", true},
                      MatchCase{"holy", "un<i>holy</i>", false},
                      MatchCase{"holy", "un<s>holy</s>", true},  // "s" tags leave a boundary
                      MatchCase{"un", "un</s>holy", true},
                      // tags in the pattern see markup as text
                      MatchCase{"<i>holy</i>", "<i>holy</i>", true}, MatchCase{"<i>holy</i>", "holy", false},
                      MatchCase{"<i>holy*", "<i>holy</i>", true}, MatchCase{"i", "<i>x</i>", false},
                      MatchCase{"\\\"a b\\\"", "a&nbsp;b", true}, MatchCase{"ab", "a&amp;b", true},
                      MatchCase{"xe", "x&abcde", true},  // a fifth character ends the entity
                      MatchCase{"holy", "<i>holy", true}, MatchCase{"holy", "hol<y", false}));

// \= ties a word to the start or the end of the text, and \" quotes a phrase. \3 and \x still
// leave "love" matching "love".
INSTANTIATE_TEST_SUITE_P(
    SearchStrEscapesAndAnchors, PatternMatcherMatch,
    ::testing::Values(MatchCase{"\\=the beginning\\=", "the beginning", true},
                      MatchCase{"\\=the beginning\\=", "in the beginning", false},
                      MatchCase{"\\=the beginning\\=", "the beginning of", false},
                      MatchCase{"\\=love", "love me", true}, MatchCase{"\\=love", "my love", false},
                      MatchCase{"love\\=", "my love", true}, MatchCase{"love\\=", "love me", false},
                      MatchCase{"the\\=", "the the", true},  // a later occurrence may end the text
                      MatchCase{"*ove\\=", "love dove", true},
                      MatchCase{"\\\"the lord\\\"", "the lord", true},
                      MatchCase{"\\\"the lord\\\"", "lord the", false},
                      MatchCase{"\\\"the lord", "the lord", true},  // an unclosed quote runs on
                      MatchCase{"\\3love", "love", true}, MatchCase{"lo\\xve", "love", true},
                      MatchCase{"love\\", "love", true},  // a lone backslash escapes nothing
                      MatchCase{"\\", "x", false}, MatchCase{"", "love", false}));

// AnyOrder lets one text word serve a repeated pattern word, as in "lord lord" against "the lord".
// InOrder needs the words left to right and one text word for each. SingleWord fails a pattern of
// two words.
INSTANTIATE_TEST_SUITE_P(
    SearchStrModes, PatternMatcherMatch,
    ::testing::Values(MatchCase{"the lord", "lord of the", true, false, MatchMode::AnyOrder},
                      MatchCase{"the lord", "lord of the", false, false, MatchMode::InOrder},
                      MatchCase{"the lord", "the lord", true, false, MatchMode::InOrder},
                      MatchCase{"the lord", "lord the lord", true, false, MatchMode::InOrder},
                      MatchCase{"lord lord", "the lord", true, false, MatchMode::AnyOrder},
                      MatchCase{"lord lord", "the lord", false, false, MatchMode::InOrder},
                      MatchCase{"the lord", "the lord", false, false, MatchMode::SingleWord},
                      MatchCase{"lord", "the lord", true, false, MatchMode::SingleWord},
                      MatchCase{"the lord", "the king", false, false, MatchMode::AnyOrder}));

// "*lo*ve*" keeps only its inner star: the outer ones become leadStar and trailStar. That leaves
// "LO*VE", a length of 5 with 4 literal letters. The digit 7 written after the quoted phrase goes
// to that word, and a word without a digit keeps -1.
TEST(PatternMatcherCompile, ParsesWordsAndFlags) {
  PatternMatcher m;
  m.compile(0, "\\=the *lo*ve* \\\"a b\\\"\\7 x\\= <i>y");
  const CompiledCell& q = m.compiled(0);
  ASSERT_EQ(q.wordCount, 5);
  EXPECT_EQ(q.upperWords[0], "THE");
  EXPECT_EQ(q.lowerWords[0], "the");
  EXPECT_TRUE(q.wordOpts[0].anchorStart);
  EXPECT_FALSE(q.wordOpts[0].anchorEnd);
  EXPECT_EQ(q.upperWords[1], "LO*VE");
  EXPECT_TRUE(q.wordOpts[1].leadStar);
  EXPECT_TRUE(q.wordOpts[1].trailStar);
  EXPECT_EQ(q.wordLens[1], 5);
  EXPECT_EQ(q.literalCounts[1], 4);
  EXPECT_EQ(q.lowerWords[2], "a b");
  EXPECT_EQ(q.wordOpts[2].digit, 7);
  EXPECT_EQ(q.wordOpts[0].digit, -1);
  EXPECT_TRUE(q.wordOpts[3].anchorEnd);
  EXPECT_FALSE(q.wordOpts[3].anchorStart);
  EXPECT_EQ(q.lowerWords[4], "<i>y");
  EXPECT_TRUE(q.wordOpts[4].hasTags);
  EXPECT_EQ(q.literalCounts[4], 2);
}

TEST(PatternMatcherCompile, CaseOptionKeepsBothCopiesAsWritten) {
  PatternMatcher m;
  m.caseSens = true;
  m.compile(1, "GoD");
  EXPECT_EQ(m.compiled(1).upperWords[0], "GoD");
  EXPECT_EQ(m.compiled(1).lowerWords[0], "GoD");
  EXPECT_TRUE(m.compiled(1).wordOpts[0].caseSens);
}

// The first blank separates the words, and the second blank becomes the leading character of word
// 1.
TEST(PatternMatcherCompile, SecondBlankStartsTheNextWord) {
  PatternMatcher m;
  m.compile(0, "a  b");
  const CompiledCell& q = m.compiled(0);
  ASSERT_EQ(q.wordCount, 2);
  EXPECT_EQ(q.lowerWords[1], " b");
}

// A row takes at most 50 words, and a word at most 640 characters not counting its stars. Rows run
// from 0 to 19. When compile throws, the row is left empty, so the match that worked before it now
// fails.
TEST(PatternMatcherCompile, LimitsAreRangeErrorsAndLeaveTheRowEmpty) {
  auto words = [](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? " w" : "w");
    return s;
  };
  PatternMatcher m;
  EXPECT_NO_THROW(m.compile(2, words(50)));
  EXPECT_EQ(m.compiled(2).wordCount, 50);
  EXPECT_THROW(m.compile(2, words(51)), SearchRangeError);
  EXPECT_EQ(m.compiled(2).wordCount, 0);

  EXPECT_NO_THROW(m.compile(2, std::string(640, 'a')));
  m.subject = std::string(640, 'a');
  EXPECT_TRUE(m.matchText(false));
  EXPECT_THROW(m.compile(2, std::string(641, 'a')), SearchRangeError);
  EXPECT_FALSE(m.matchText(false));
  // Stars do not count towards the length of a word.
  EXPECT_NO_THROW(m.compile(2, "*" + std::string(640, 'a') + "*"));

  EXPECT_THROW(m.compile(20, "a"), SearchRangeError);
  EXPECT_THROW(m.compile(-1, "a"), SearchRangeError);
}

// currentRow chooses which compiled row matchText tests: row 0 ("lord") fails on "the king", and
// row 5 ("king") matches.
TEST(PatternMatcherCompile, RowsAreIndependent) {
  PatternMatcher m;
  m.compile(0, "lord");
  m.compile(5, "king");
  m.subject = "the king";
  m.currentRow = 0;
  EXPECT_FALSE(m.matchText(false));
  m.currentRow = 5;
  EXPECT_TRUE(m.matchText(false));
}

// start and end give the 1-based, inclusive positions of the pattern's literal letters. extStart
// and extEnd give the span once extend widens it over the letters the stars cover. For example,
// "lov*" in "he loved" has start 4 and end 6 for "lov", and widening gives an end of 8, the "d".
struct SpanCase {
  const char* pattern;
  std::string text;
  bool extend;
  int start, end, extStart, extEnd;
};

TEST(PatternMatcherItems, PositionsAndExtension) {
  const SpanCase cases[] = {
      {"lov*", "he loved", false, 4, 6, 4, 6},
      {"lov*", "he loved", true, 4, 6, 4, 8},
      {"*ove*", "he loved it", true, 5, 7, 4, 8},
      {"*ove", "(glove)", true, 4, 6, 2, 6},
      {"lov*", "<i>loved</i> x", true, 4, 6, 4, 8},  // positions count the markup
      {"*ove*", "<i>lo</i>ved", true, 5, 11, 4, 12},
      {"lo*", "lov<s>ed", true, 1, 2, 1, 3},  // a boundary tag ends the widening
      {"love", "my love!", true, 4, 7, 4, 7},
  };
  for (const SpanCase& c : cases) {
    PatternMatcher m;
    m.compile(0, c.pattern);
    m.subject = c.text;
    SCOPED_TRACE(std::string(c.pattern) + " in " + c.text);
    ASSERT_TRUE(m.matchText(c.extend));
    ASSERT_EQ(m.matches.count, 1);
    const MatchItem& it = m.matches.items[0];
    EXPECT_EQ(it.start, c.start);
    EXPECT_EQ(it.end, c.end);
    EXPECT_EQ(it.extStart, c.extStart);
    EXPECT_EQ(it.extEnd, c.extEnd);
  }
}

TEST(PatternMatcherItems, OneItemPerWordAndNoneAfterAFailedRow) {
  PatternMatcher m;
  m.mode = MatchMode::InOrder;
  m.compile(0, "in beginning");
  m.subject = "in the beginning";
  ASSERT_TRUE(m.matchText(false));
  ASSERT_EQ(m.matches.count, 2);
  // In "in the beginning", "in" starts at 1 and "beginning" at 8. sepAfter is set only for the
  // first word, because a blank follows it, while "beginning" ends the text.
  EXPECT_EQ(m.matches.items[0].wordIndex, 0);
  EXPECT_EQ(m.matches.items[0].start, 1);
  EXPECT_TRUE(m.matches.items[0].sepAfter);
  EXPECT_EQ(m.matches.items[1].wordIndex, 1);
  EXPECT_EQ(m.matches.items[1].start, 8);
  EXPECT_FALSE(m.matches.items[1].sepAfter);

  m.subject = "in the end";
  EXPECT_FALSE(m.matchText(false));
  // A failed row leaves no items behind, not just a count of zero.
  EXPECT_EQ(m.matches.count, 0);
  EXPECT_TRUE(m.matches.items.empty());
}

TEST(PatternMatcherItems, MatchWordHonoursStartWindow) {
  PatternMatcher m;
  m.compile(0, "lord");
  const std::string text = "lord of lord";
  // 9 is where the second "lord" begins, and the match is found there. With 8, the blank before
  // it, nothing matches. Word index 1 does not exist in a one-word pattern.
  EXPECT_TRUE(m.matchWord(text, 0, 2, 9, false));
  EXPECT_EQ(m.matches.items.back().start, 9);
  EXPECT_FALSE(m.matchWord(text, 0, 2, 8, false));
  EXPECT_FALSE(m.matchWord(text, 1, 1, 12, false));  // no such word
}

TEST(PatternMatcherItems, TranslationWordsLoseTheirSwitchBytes) {
  PatternMatcher m;
  m.compile(0, "love");
  std::string scratch;
  // The 0x02 and 0x19 bytes split the letters, so the raw translation text does not match "love"
  // until they are dropped.
  EXPECT_FALSE(m.matchText("\x02lo\x19ve\x19", false));
  EXPECT_TRUE(m.matchText(dropSwitchBytes("\x02lo\x19ve\x19", scratch), false));
  const std::string plain = "love";
  EXPECT_EQ(dropSwitchBytes(plain, scratch).data(), plain.data());  // untouched, not copied
}

TEST(PatternMatcherItems, AlternatingMarkupAndPlainTextsReuseBuffers) {
  // The visible-text buffers are shared between calls; a plain text after a marked-up one
  // must not see the old characters.
  PatternMatcher m;
  m.compile(0, "holy");
  m.subject = "<i>the holy one of</i>";
  EXPECT_TRUE(m.matchText(false));
  m.subject = "ho";
  EXPECT_FALSE(m.matchText(false));
  // Marked-up text again after the short plain one: its visible "ho" must not be joined to letters
  // left from the first subject.
  m.subject = "<b>ho</b>";
  EXPECT_FALSE(m.matchText(false));
}

}  // namespace
}  // namespace kov
