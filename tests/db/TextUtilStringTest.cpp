/*
 * Checks the small text helpers from TextUtils: search-text cleanup, version strings, tag
 * handling, name and path helpers, and number parsing. Next to the ordinary inputs, the tests pin
 * the edge cases of empty, all-blank, unmatched-bracket and overflowing text.
 */
#include "db/TextUtils.h"

#include <gtest/gtest.h>

#include <climits>

namespace kov {
namespace {

// Runs of blanks and commas collapse to one blank, a doubled asterisk collapses to one, and the
// ends are trimmed. When tags are removed, an unclosed "<" drops everything after it. The result
// is cut to 255 characters.
TEST(TextUtilSearch, CleanSearchText) {
  struct Case {
    const char* in;
    bool removeTags;
    const char* out;
  };
  const Case cases[] = {
      {"  a,,b  **c", false, "a b *c"},
      {"a <b>x</b>  c", true, "a x c"},
      {"a <b>x</b>  c", false, "a <b>x</b> c"},
      {"a<b", true, "a"},
      {"a  ", false, "a"},
      {"   ", false, ""},
      {"", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(cleanSearchText(c.in, c.removeTags), c.out);
  }
  EXPECT_EQ(cleanSearchText(std::string(300, 'a'), false).size(), 255u);
}

TEST(TextUtilVersion, VersionText) {
  EXPECT_EQ(versionText(1, 2, 0, 0), "1.2");
  EXPECT_EQ(versionText(1, 2, 3, 0), "1.2.3");
  EXPECT_EQ(versionText(1, 2, -1, 0), "1.2");
  EXPECT_EQ(versionText(1, 2, 3, 4), "1.2.3.4");
  EXPECT_EQ(versionText(1, 2, 0, 7), "1.2.0.7");
}

TEST(TextUtilString, Tags) {
  EXPECT_EQ(removeTags("a<b>c</b>d"), "acd");
  EXPECT_EQ(removeTags("a>b"), "ab");
  EXPECT_EQ(removeTags("a<b"), "a");
  EXPECT_EQ(dropBlanksAfterTags(QStringLiteral(" \t<b> \tx</b>\ty z")), QStringLiteral("<b>x</b>y z"));
  EXPECT_EQ(markItalic("a<b>c"), "a<i>b</i>c");
  EXPECT_EQ(markItalic(std::string(200, '>')).size(), 255u);
}

TEST(TextUtilString, NamesAndPaths) {
  EXPECT_EQ(trimBlanks("  a b "), "a b");
  // Unlike a plain trim, an all-blank input keeps one blank.
  EXPECT_EQ(trimBlanks("   "), " ");
  EXPECT_EQ(trimBlanks(""), "");
  EXPECT_EQ(addDefaultExtension("list", "txt"), "list.txt");
  EXPECT_EQ(addDefaultExtension("list.csv", "txt"), "list.csv");
  EXPECT_EQ(nameBeforeDot("TL_KJV.wl"), "TL_KJV");
  // A name with no dot gives an empty result, not the whole name.
  EXPECT_EQ(nameBeforeDot("readme"), "");
  EXPECT_EQ(withTrailingSlash(std::string()), "");
  EXPECT_EQ(withTrailingSlash(std::string("/data")), "/data/");
  EXPECT_EQ(withTrailingSlash(std::string("/data/")), "/data/");
  EXPECT_EQ(innerText("[ab]"), "ab");
  EXPECT_EQ(innerText("ab"), "");
  // Both single and doubled ampersands are removed, so the blanks around "&&" are left side by
  // side.
  EXPECT_EQ(removeAmpersands("&File && x"), "File  x");

  const auto entry = bracketName("Bible [KJV.t]");
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->before, "Bible ");
  EXPECT_EQ(entry->name, "KJV");
  EXPECT_FALSE(bracketName("KJV.t").has_value());
  EXPECT_FALSE(bracketName("a.b[c").has_value());
}

TEST(TextUtilString, Numbers) {
  EXPECT_EQ(leadingNumber("12abc"), 12);
  // leadingNumber falls back to 1 when no digit leads, and it saturates at INT_MAX.
  EXPECT_EQ(leadingNumber("abc"), 1);
  EXPECT_EQ(leadingNumber(""), 1);
  EXPECT_EQ(leadingNumber("99999999999"), INT_MAX);

  // Leading blanks and a sign are taken. A minus followed by letters still gives the positive
  // value, and overflowing text keeps only its first nine digits instead of saturating.
  const std::pair<const char*, int> cases[] = {
      {" -12", -12},
      {"+7", 7},
      {"12ab", 12},
      {"-12ab", 12},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {"12 ", 12},
      {"-2147483648", INT_MIN},
      {"99999999999", 999999999},
  };
  for (const auto& [text, value] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(textToNumber(text), value);
  }
}

}  // namespace
}  // namespace kov
