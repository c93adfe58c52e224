/*
 * Checks the Strong's-number helpers on plain text. strongLabel puts H or G before a number.
 * stepStrongNumber moves the first number found by a delta and rewrites the text to the new label.
 * nextStrongNumber reads numbers one at a time from a 1-based cursor until it returns -1.
 */
#include "db/StrongNumber.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace kov {
namespace {

TEST(StrongNumber, Label) {
  EXPECT_EQ(strongLabel(430, true), "H430");
  EXPECT_EQ(strongLabel(3056, false), "G3056");
}

// For each case, the result is the stepped number, clamped to 0..9999, and the whole text becomes
// its label without leading zeros. When no number can be read, the result is 0 and the text is
// left unchanged.
TEST(StrongNumber, Step) {
  struct Case {
    const char* text;
    int delta;
    int result;
    const char* after;
  };
  const Case cases[] = {
      {"G3056", 1, 3057, "G3057"},
      {"G9999", 1, 9999, "G9999"},
      {"H1", -5, 0, "H0"},
      {"see G12.", 1, 13, "G13"},
      {"H0042", 1, 43, "H43"},
      {"G3056 H25", -1, 3055, "G3055"},
      {"g12", 1, 0, "g12"},    // a lower-case letter is no prefix
      {"G", 1, 0, "G"},        // no digits
      {"12", 1, 0, "12"},      // no letter
      {"GH12", 1, 0, "GH12"},  // the rest is not a number
      {"Genesis", 1, 0, "Genesis"},
      {"G99999999999", 1, 0, "G99999999999"},  // does not fit 32 bits
      {"", 1, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    EXPECT_EQ(stepStrongNumber(text, c.delta), c.result);
    EXPECT_EQ(text, c.after);
  }
}

// Reads from cursor 1 until -1 is returned. The 100-call guard turns a walk that never ends into a
// test failure instead of an endless loop.
std::vector<std::pair<int, char>> readAll(const std::string& text) {
  std::vector<std::pair<int, char>> out;
  int cursor = 1;
  char letter = '?';
  for (int guard = 0; guard < 100; ++guard) {
    const int n = nextStrongNumber(text, cursor, letter);
    if (n < 0) return out;
    out.emplace_back(n, letter);
  }
  ADD_FAILURE() << "no end reported";
  return out;
}

TEST(StrongNumber, NextReadsEveryNumber) {
  using V = std::vector<std::pair<int, char>>;
  EXPECT_EQ(readAll("G3056/H1254 x"), (V{{3056, 'G'}, {1254, 'H'}}));
  // In reading, a lower-case h counts as H, and a bare number is given G; line breaks, blanks and
  // '/' separate the numbers.
  EXPECT_EQ(readAll("\r\nh12 abc 7/"), (V{{12, 'H'}, {7, 'G'}}));
  EXPECT_EQ(readAll("xH12y"), (V{{12, 'H'}}));
  // A number too large for 32 bits is skipped, and the walk goes on to the next one.
  EXPECT_EQ(readAll("G99999999999 G5"), (V{{5, 'G'}}));
  EXPECT_EQ(readAll(""), V{});
  EXPECT_EQ(readAll(" / "), V{});
}

TEST(StrongNumber, NextCursorPastEndGivesMinusOne) {
  const std::string text = "G1 G2";
  int cursor = 1;
  char letter = '?';
  EXPECT_EQ(nextStrongNumber(text, cursor, letter), 1);
  EXPECT_EQ(cursor, 3);  // on the blank after the token
  cursor = 6;
  // Cursor 6 is past the end of the five-character text, so the result is -1.
  EXPECT_EQ(nextStrongNumber(text, cursor, letter), -1);
  cursor = 0;  // before the start reads from the start
  EXPECT_EQ(nextStrongNumber(text, cursor, letter), 1);
}

}  // namespace
}  // namespace kov
