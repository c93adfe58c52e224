/*
 * Tests the script helpers from ScriptTransform: applyScriptOptions turns stored text into its
 * display form, undoScriptOptions turns display text back, and flipWord reverses a string. Where
 * both a std::string and a QString overload exist, each case runs through both so the two stay in
 * step. The ScriptOptions constants are positional triples. The expectations show that the first
 * field picks the Hebrew rules, the second turns on transliteration, and the third turns on
 * final-letter marking. The std::string results are cut to 255 characters, but the QString
 * overload is not.
 */
#include "db/ScriptTransform.h"

#include <gtest/gtest.h>

namespace kov {
namespace {

constexpr ScriptOptions kGreek{false, false, false};
constexpr ScriptOptions kGreekFinal{false, false, true};
constexpr ScriptOptions kGreekTranslit{false, true, false};
// With transliteration and final marking both on, a closing s stays a plain "s" rather than
// becoming V.
constexpr ScriptOptions kGreekBoth{false, true, true};
constexpr ScriptOptions kHebrew{true, false, false};
constexpr ScriptOptions kHebrewFinal{true, false, true};
constexpr ScriptOptions kHebrewTranslit{true, true, false};

struct ApplyCase {
  const char* text;
  ScriptOptions options;
  const char* expected;
};

// Final marking looks past a closing tag: "logos<b>" becomes "logoV<b>". A lone "s" is left
// unchanged, and options for the other script leave the text as it is.
TEST(TextUtilScript, ApplyGivesTheSameInBothForms) {
  const ApplyCase cases[] = {
      {"logos", kGreekFinal, "logoV"},
      {"logos<b>", kGreekFinal, "logoV<b>"},
      {"<b>logos</b>", kGreekFinal, "<b>logoV</b>"},
      {"s", kGreekFinal, "s"},
      {"logon", kGreekFinal, "logon"},
      {"logos", kGreek, "logos"},
      {"logos", kHebrewFinal, "logos"},
      {"logos", kGreekTranslit, "logos"},
      {"qeos", kGreekTranslit, "theos"},
      {"yuch", kGreekTranslit, "psuchE"},
      {"<b>qw</b>", kGreekTranslit, "<b>thO</b>"},
      {"logos", kGreekBoth, "logos"},
      {"xesed", kHebrewTranslit, "chesed"},
      {"dabar", kHebrewTranslit, "dabar"},
      {"ywk", kHebrewTranslit, "tzshk"},
      {"melK", kHebrewTranslit, "melk"},
      {"KMNPY", kHebrewTranslit, "kmnphtz"},
      {"melk", kHebrew, "melk"},
      {"", kGreekFinal, ""},
  };
  for (const ApplyCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(applyScriptOptions(std::string(c.text), c.options), c.expected);
    EXPECT_EQ(applyScriptOptions(QString::fromLatin1(c.text), c.options), QString::fromLatin1(c.expected));
  }
}

// undoScriptOptions is taken only as std::string. Only a V at the very end becomes s again:
// "VlogoV" gives "Vlogos".
TEST(TextUtilScript, UndoRestoresStoredForm) {
  const ApplyCase cases[] = {
      {"psuchE", kGreekTranslit, "yuch"},
      {"theos", kGreekTranslit, "qeos"},
      {"chesed", kHebrewTranslit, "xesed"},
      {"tzshk", kHebrewTranslit, "ywk"},
      {"logoV", kGreekFinal, "logos"},
      {"VlogoV", kGreekFinal, "Vlogos"},
      {"logoV<b>", kGreekFinal, "logoV<b>"},  // tags are not skipped on the way back
      {"logoV", kGreek, "logoV"},
      {"logoV", kHebrewFinal, "logoV"},
      {"psuchE", kHebrewTranslit, "psuxE"},  // Hebrew has no "ps" group and no "E"
      {"", kGreekTranslit, ""},
  };
  for (const ApplyCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(undoScriptOptions(c.text, c.options), c.expected);
  }
}

// Apply then undo must give back each stored form exactly. The traced exception after the loop
// shows that case is lost once a final letter is transliterated.
TEST(TextUtilScript, RoundTripsExceptHebrewFinals) {
  const ApplyCase cases[] = {
      {"qeos", kGreekTranslit, nullptr},   {"yuch", kGreekTranslit, nullptr},
      {"cariV", kGreekTranslit, nullptr},  {"logos", kGreekFinal, nullptr},
      {"xesed", kHebrewTranslit, nullptr}, {"hwpy", kHebrewTranslit, nullptr},
  };
  for (const ApplyCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(undoScriptOptions(applyScriptOptions(std::string(c.text), c.options), c.options), c.text);
  }
  // Final forms are not made back: the transliterated "k" of a final kaf stays "k".
  EXPECT_EQ(undoScriptOptions(applyScriptOptions(std::string("melK"), kHebrewTranslit), kHebrewTranslit),
            "melk");
}

// 200 "q" transliterate to 400 characters, two per "th". The std::string form cuts this to 255,
// while the QString form keeps all 400. Undo cuts to 255 as well.
TEST(TextUtilScript, ShortFormsAreCutAt255) {
  const std::string longWord(200, 'q');
  EXPECT_EQ(applyScriptOptions(longWord, kGreekTranslit).size(), 255u);
  EXPECT_EQ(applyScriptOptions(QString::fromStdString(longWord), kGreekTranslit).size(), 400);
  EXPECT_EQ(undoScriptOptions(std::string(300, 'a'), kGreekTranslit).size(), 255u);
}

// Tag brackets, blanks and digits are reversed along with letters ("ab 3" gives "3 ba"). Text that
// starts with a digit, as "12ab", comes back unchanged.
TEST(TextUtilScript, FlipWord) {
  const std::pair<const char*, const char*> cases[] = {
      {"abc", "cba"}, {"12ab", "12ab"}, {"", ""}, {"a", "a"}, {"<b>ab", "ba>b<"}, {"ab 3", "3 ba"},
  };
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(in);
    EXPECT_EQ(flipWord(std::string(in)), out);
    EXPECT_EQ(flipWord(QString::fromLatin1(in)), QString::fromLatin1(out));
  }
  // A character outside the basic plane stays one character.
  const QString wide = QString::fromUcs4(U"\U0001D400x");
  // fromUcs4 stores this character as a surrogate pair, so a reversal by code units would split
  // it.
  EXPECT_EQ(flipWord(wide), QString::fromUcs4(U"x\U0001D400"));
}

}  // namespace
}  // namespace kov
