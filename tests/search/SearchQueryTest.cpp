#include "db/InterlinearText.h"
#include "search/PatternMatcher.h"
#include "search/SearchErrors.h"
#include "search/SearchQuery.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace kov {
namespace {

TEST(QueryNormalize, CellsAndLines) {
  const std::pair<std::string, std::string> cells[] = {
      {"  lov**e,,the   lord ", "lov*e the lord"},
      {"a,b", "a b"},
      {"***", "*"},
      {"   ", ""},
      {"a <i>b</i>", "a <i>b</i>"},
  };
  for (const auto& [in, out] : cells) {
    EXPECT_EQ(normalizeQueryText(in, false), out) << in;
    EXPECT_EQ(normalizeQueryText(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
  }
  EXPECT_EQ(normalizeQueryText("a <i>b</i> c", true), "a b c");
  EXPECT_EQ(normalizeQueryText("a <b c", true), "a");  // an unclosed tag drops the rest

  EXPECT_NO_THROW(normalizeQueryText(std::string(255, 'a'), false));
  EXPECT_THROW(normalizeQueryText(std::string(256, 'a'), false), SearchRangeError);
  EXPECT_THROW(normalizeQueryText(QString(256, u'a')), SearchRangeError);
}

TEST(SearchQuerySplitLine, ColumnsAndGroups) {
  using Cols = std::vector<std::string>;
  EXPECT_EQ(splitQueryLine("in (the beginning) God"), (Cols{"in", "the beginning", "God"}));
  EXPECT_EQ(splitQueryLine("( the beginning )"), (Cols{"the beginning"}));
  EXPECT_EQ(splitQueryLine("(the beginning"), (Cols{"the beginning"}));
  EXPECT_EQ(splitQueryLine("a () b"), (Cols{"a", "b"}));
  EXPECT_EQ(splitQueryLine("lov* (l#rd God)"), (Cols{"lov*", "l#rd God"}));
  EXPECT_TRUE(splitQueryLine("").empty());
  EXPECT_EQ(splitQueryLine("a b c d e f g h i j").size(), 10u);
  EXPECT_THROW(splitQueryLine("a b c d e f g h i j k"), SearchRangeError);
}

TEST(QuerySkipPunct, PunctuationInTheLineSwitchesItOff) {
  EXPECT_EQ(skipPunctFor(QStringLiteral("the lord")), 1);
  EXPECT_EQ(skipPunctFor(QStringLiteral("in (the beginning)")), 0);
  for (const char16_t c : std::u16string(u"!\"'(),-.:;<>?[]`\u00B4")) {
    EXPECT_EQ(skipPunctFor(QStringLiteral("lord") + QChar(c)), 0) << char(c);
  }
  EXPECT_EQ(skipPunctFor(QStringLiteral("lo*d l#rd")), 1);
}

TEST(SearchQueryTranslation, FillsTheRecord) {
  SearchQuery q;
  q.caseSens = 1;
  q.logicMode = SearchLogic::Phrase;
  buildTranslationQuery(q, QStringLiteral("  in (the beginning),God"), 4);
  EXPECT_EQ(q.interlinear, 0);
  EXPECT_EQ(q.translationSlot, 4);
  EXPECT_EQ(q.keySource, 4);
  EXPECT_EQ(q.allRenderings, 1);
  EXPECT_EQ(q.skipPunct, 0);
  EXPECT_EQ(q.caseSens, 1);  // options stay as the dialog set them
  EXPECT_EQ(q.logicMode, SearchLogic::Phrase);
  EXPECT_EQ(q.queryLine, QStringLiteral("  in (the beginning),God"));
  ASSERT_EQ(q.columnCount, 3);
  EXPECT_EQ(q.cells[0][0].text, "in");
  EXPECT_EQ(q.cells[1][0].text, "the beginning");
  EXPECT_EQ(q.cells[2][0].text, "God");
  EXPECT_EQ(q.rowsUsed[0], 1);
  EXPECT_EQ(q.rowsUsed[1], 0);

  buildTranslationQuery(q, QStringLiteral("a,b"), 1);
  ASSERT_EQ(q.columnCount, 2);
  EXPECT_EQ(q.cells[0][0].text, "a");
  EXPECT_EQ(q.cells[1][0].text, "b");
  EXPECT_TRUE(q.cells[2][0].text.empty());  // the earlier query's cells are gone
  EXPECT_EQ(q.skipPunct, 0);                // judged on the line as typed

  buildTranslationQuery(q, QStringLiteral("<i>holy</i> one"), 1);
  ASSERT_EQ(q.columnCount, 2);
  EXPECT_EQ(q.cells[0][0].text, "holy");
  EXPECT_EQ(q.cells[0][0].hasTags, 0);
}

TEST(SearchQueryTranslation, LimitsAreRangeErrors) {
  SearchQuery q;
  EXPECT_THROW(buildTranslationQuery(q, QStringLiteral("a b c d e f g h i j k"), 1), SearchRangeError);
  EXPECT_THROW(buildTranslationQuery(q, QString(256, u'a'), 1), SearchRangeError);
  EXPECT_NO_THROW(buildTranslationQuery(q, QString(255, u'a'), 1));
}

// Brackets group a translation line's words and \" quotes keep a blank inside a pattern word;
// one that does not pair up would silently search another question.
TEST(SearchQueryBalance, UnpairedBracketsAndQuotesAreNamedWithTheirPosition) {
  struct Case {
    const char* typed;
    bool brackets;
    const char* error;  // empty: the text pairs up
  };
  const Case cases[] = {
      {"in (the beginning) God", true, ""},
      {"(in the", true, "\"(\" at position 1 is not closed"},
      {"in (the", true, "\"(\" at position 4 is not closed"},
      {"in the)", true, "\")\" at position 7 closes no \"(\""},
      {"(a) b)", true, "\")\" at position 6 closes no \"(\""},
      {"((a b))", true, "\"(\" at position 2 opens a group inside the group opened at position 1"},
      {"\\\"in *ning\\\"", true, ""},
      {"a \\\"in the", true, "the quote \\\" at position 3 is not closed"},
      {"a \\\\\"b", true, ""},    // an escaped backslash, then a plain quote mark
      {"<i (x> lord", true, ""},  // markup is dropped from the line, brackets and all
      {"love \\(", true, "\"(\" at position 7 is not closed"},  // the line's split sees it
      {"(the heaven", false, ""},  // a cell's brackets are letters of its entries
      {"\\\"the heaven", false, "the quote \\\" at position 1 is not closed"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(queryBalanceError(QString::fromLatin1(c.typed), c.brackets), QString::fromLatin1(c.error))
        << c.typed;
  }
}

TEST(SearchQueryBalance, BuildersRefuseTheQueryAndSayWhere) {
  for (const char* line : {"(in the", "in (the", "in the)"}) {
    SearchQuery q;
    EXPECT_THROW(buildTranslationQuery(q, QString::fromLatin1(line), 1), SearchQueryError) << line;
    EXPECT_EQ(q.columnCount, 0) << line;
  }
  SearchQuery q;
  try {
    buildTranslationQuery(q, QStringLiteral("in the)"), 1);
    ADD_FAILURE() << "no error";
  } catch (const SearchQueryError& e) {
    EXPECT_STREQ(e.what(), "query line \"in the)\": \")\" at position 7 closes no \"(\"");
  }
  SublinearTable table;
  table.slotCount = 2;
  table.slot(1).fileName = QStringLiteral("gloss.wl");
  const std::vector<std::vector<QString>> typed = {{QStringLiteral("w"), QString()},
                                                   {QString(), QStringLiteral("\\\"the")}};
  try {
    buildInterlinearQuery(q, typed, querySetupOf(table), false);
    ADD_FAILURE() << "no error";
  } catch (const SearchQueryError& e) {
    EXPECT_STREQ(e.what(), "column 2, gloss \"\\\"the\": the quote \\\" at position 1 is not closed");
  }
}

// A small character table: bytes 'a', 'b' and ',' are shown as alpha, beta and the Greek
// ano teleia.
StoredCharMap greekMap() {
  StoredCharMap map{};
  map[static_cast<unsigned char>('a')].target = 0x03B1;
  map[static_cast<unsigned char>('b')].target = 0x03B2;
  map[static_cast<unsigned char>(',')].target = 0x0387;
  return map;
}

TEST(SearchQueryCells, CharacterTableAndReversal) {
  const StoredCharMap map = greekMap();
  const QueryLineSetup plain;
  const QueryLineSetup greek{&map, false, {}};
  const QueryLineSetup rtl{nullptr, true, {}};

  EXPECT_EQ(queryTextTo8Bit(QString::fromUtf16(u"\u03B1\u03B2x*"), &map), "abx*");
  // A typed character the table cannot hold matches nothing rather than something else.
  EXPECT_EQ(queryTextTo8Bit(QString::fromUtf16(u"\u05D0"), &map), "\x7F");
  EXPECT_EQ(queryTextTo8Bit(QString::fromUtf16(u"\u03B1"), nullptr), "\x7F");
  EXPECT_EQ(queryTextTo8Bit(QString::fromLatin1("\xE9"), nullptr), "\xE9");
  // Greek typed with its accents finds the decomposed text: omicron with tonos or with oxia is
  // omicron and the acute's byte; a final sigma is a sigma.
  StoredCharMap decomposed = map;
  decomposed[static_cast<unsigned char>('o')].target = 0x03BF;
  decomposed[static_cast<unsigned char>('s')].target = 0x03C3;
  decomposed[0x81].target = 0x0301;
  for (const char16_t* typed : {u"\u03CC\u03C2", u"\u1F79\u03C2", u"\u03BF\u0301\u03C3"})
    EXPECT_EQ(queryTextTo8Bit(QString::fromUtf16(typed), &decomposed), "o\x81s");
  // Without the mark's byte the letter still cannot match something else.
  EXPECT_EQ(queryTextTo8Bit(QString::fromUtf16(u"\u03CC"), &map), std::string("\x7F\x7F"));

  // A table character that lands on a comma byte stays a letter: normalising comes first.
  EXPECT_EQ(prepareInterlinearCell(QString::fromUtf16(u"\u03B1\u0387\u03B2, a"), greek, false), "a,b a");

  EXPECT_EQ(prepareInterlinearCell(QStringLiteral(" lov*,, x"), rtl, true), "x *vol");
  EXPECT_EQ(prepareInterlinearCell(QStringLiteral("lov*"), rtl, false), "lov*");
  EXPECT_EQ(prepareInterlinearCell(QStringLiteral("lov*"), plain, true), "lov*");
  EXPECT_EQ(prepareInterlinearCell(QStringLiteral("430 a"), rtl, true), "430 a");
  EXPECT_THROW(prepareInterlinearCell(QString(256, u'a'), plain, false), SearchRangeError);
}

// Character tables laid out as the builder's letter code: Greek letters as Latin letters with the
// accents and breathings (decomposed) above 0xC0; Hebrew letters and points (in the source's
// order: dagesh before the vowel), maqaf and sof pasuq as "-" and ":".
StoredCharMap letterCodeMap(bool hebrew) {
  StoredCharMap map{};
  if (hebrew) {
    for (char16_t i = 0; i < 27; ++i) map[std::size_t(0x40 + i)].target = char16_t(0x05D0 + i);
    for (char16_t c = 0x05B0; c <= 0x05C7; ++c) map[std::size_t(0xC0 + (c - 0x05B0))].target = c;
    map[std::size_t('-')].target = 0x05BE;
    map[std::size_t(':')].target = 0x05C3;
    return map;
  }
  const char* latin = "abgdezhqiklmnxoprstufcyw";
  const char16_t lower[] = u"αβγδεζηθικλμνξοπρστυφχψω";
  const char16_t upper[] = u"ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ";
  for (int i = 0; latin[i]; ++i) {
    map[std::size_t(latin[i])].target = lower[i];
    map[std::size_t(latin[i] - 'a' + 'A')].target = upper[i];
  }
  const char16_t marks[] = {0x0300, 0x0301, 0x0308, 0x0313, 0x0314, 0x0342, 0x0345};
  for (std::size_t i = 0; i < std::size(marks); ++i) map[0xC0 + i].target = marks[i];
  return map;
}

struct MarkCase {
  const char16_t* typed;
  const char16_t* stored;  // as the list holds it (decomposed, in the source's order)
  bool found;
};

// A word typed without marks finds it whatever marks it carries; typed with marks it must carry
// the same ones, in whatever order the marks of a letter are typed.
TEST(SearchQueryMarks, BareWordsIgnoreMarksAndMarkedWordsMatchThemInAnyOrder) {
  const MarkCase greek[] = {
      {u"λογος", u"λόγος", true},
      {u"λογοσ", u"λόγος", true},
      {u"ΛΟΓΟΣ", u"λόγος", true},
      {u"Θεος", u"Θεὸς", true},
      {u"θεος", u"Θεὸς", true},
      {u"λόγος", u"λόγος", true},
      {u"λὸγος", u"λόγος", false},
      {u"ο", u"ὅ", true},
      {u"ὁ", u"ὅ", false},
      {u"ὅ", u"ὅ", true},
      {u"ὅ", u"ὁ", false},
      {u"λογ", u"λόγος", false},
      {u"λογ*", u"λόγος", true},
      {u"λ#γος", u"λόγος", true},
      {u"λογος", u"λόγου", false},
      {u"*γος", u"λόγος", true},
      {u"λογος", u"ὁ λόγος,", true},
      {u"ἀρχῇ", u"ἀρχῇ", true},
      {u"αρχη", u"ἀρχῇ", true},
      {u"ἀρχη", u"ἀρχῇ", false},
      {u"λόγος λογος", u"λόγος", true},
  };
  const MarkCase hebrew[] = {
      // פְּנֵי stored dagesh first; typed vowel first (canonical), as stored, or bare
      {u"\u05E4\u05B0\u05BC\u05E0\u05B5\u05D9", u"\u05E4\u05BC\u05B0\u05E0\u05B5\u05D9", true},
      {u"\u05E4\u05BC\u05B0\u05E0\u05B5\u05D9", u"\u05E4\u05BC\u05B0\u05E0\u05B5\u05D9", true},
      {u"\u05E4\u05E0\u05D9", u"\u05E4\u05BC\u05B0\u05E0\u05B5\u05D9", true},
      {u"\u05E4\u05B0\u05E0\u05B5\u05D9", u"\u05E4\u05BC\u05B0\u05E0\u05B5\u05D9", false},  // no dagesh
      {u"\u05E4\u05BC\u05E0\u05B5\u05D9", u"\u05E4\u05BC\u05B0\u05E0\u05B5\u05D9", false},  // no sheva
      // שָּׁ: shin dot, dagesh and qamats in any order
      {u"\u05E9\u05B8\u05BC\u05C1", u"\u05E9\u05C1\u05BC\u05B8", true},
      {u"\u05E9\u05BC\u05C1\u05B8", u"\u05E9\u05C1\u05BC\u05B8", true},
      {u"\u05E9\u05B8\u05C2\u05BC", u"\u05E9\u05C1\u05BC\u05B8", false},  // sin dot
      // a word before maqaf or sof pasuq, typed without it, bare or pointed
      {u"\u05E2\u05DC", u"\u05E2\u05B7\u05DC-", true},
      {u"\u05D4\u05B7\u05DE\u05B8\u05BC\u05D9\u05B4\u05DD",
       u"\u05D4\u05B7\u05DE\u05BC\u05B8\u05D9\u05B4\u05DD:", true},
  };
  for (const bool isHebrew : {false, true}) {
    const StoredCharMap map = letterCodeMap(isHebrew);
    const QueryLineSetup row{&map, false, {}};
    PatternMatcher m;
    m.marks = markTableOf(&map);
    for (const MarkCase& c :
         isHebrew ? std::span<const MarkCase>(hebrew) : std::span<const MarkCase>(greek)) {
      m.compile(0, prepareInterlinearCell(QString::fromUtf16(c.typed), row, false));
      const QString stored = QString::fromUtf16(c.stored);
      const std::string text =
          queryTextTo8Bit(isHebrew ? stored : stored.normalized(QString::NormalizationForm_D), &map);
      EXPECT_EQ(m.matchText(text, false), c.found)
          << QString::fromUtf16(c.typed).toStdString() << " in " << stored.toStdString();
    }
  }
  // A table without marks (a gloss line) reads every byte literally.
  EXPECT_FALSE(markTableOf(nullptr).any);
}

TEST(SearchQueryCells, SetupFromTheAppliedTable) {
  SublinearTable table;
  table.slotCount = 3;
  table.slot(1).rtl = true;
  table.slot(2).hasCharMap = true;
  table.slot(2).charMap = greekMap();
  const std::vector<QueryLineSetup> rows = querySetupOf(table);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].charMap, nullptr);
  EXPECT_TRUE(rows[1].rightToLeft);
  EXPECT_EQ(rows[2].charMap, &table.slot(2).charMap);
  EXPECT_FALSE(rows[2].rightToLeft);
}

TEST(SearchQueryInterlinear, FillsCellsKeyRowsAndRowMarks) {
  const StoredCharMap map = greekMap();
  const std::vector<QueryLineSetup> rows = {{}, {nullptr, true, {}}, {&map, false, {}}};
  // typed[column][row]
  const std::vector<std::vector<QString>> typed = {
      {QString(), QStringLiteral("ab*"), QString()},
      {QStringLiteral("<i>x"), QString(), QString::fromUtf16(u"\u03B1\u03B2")},
      {QString(), QStringLiteral("  "), QString()},  // empty: ends the query
      {QStringLiteral("never read")},
  };
  SearchQuery q;
  q.allRenderings = 1;
  buildInterlinearQuery(q, typed, rows, true);
  EXPECT_EQ(q.interlinear, 1);
  EXPECT_EQ(q.translationSlot, 0);
  EXPECT_EQ(q.allRenderings, 1);
  ASSERT_EQ(q.columnCount, 2);
  EXPECT_EQ(q.keyRows[0], 1);
  EXPECT_EQ(q.keyRows[1], 0);
  EXPECT_EQ(q.cells[0][1].text, "*ba");  // right-to-left row, typed in visual order
  EXPECT_EQ(q.cells[1][0].text, "<i>x");
  EXPECT_EQ(q.cells[1][0].hasTags, 1);
  EXPECT_EQ(q.cells[0][1].hasTags, 0);
  EXPECT_EQ(q.cells[1][2].text, "ab");
  EXPECT_EQ(q.rowsUsed[0], 1);
  EXPECT_EQ(q.rowsUsed[1], 1);
  EXPECT_EQ(q.rowsUsed[2], 1);
  EXPECT_EQ(q.rowsUsed[3], 0);
  EXPECT_TRUE(q.cells[2][0].text.empty());
}

TEST(SearchQueryInterlinear, LimitsAreRangeErrors) {
  SearchQuery q;
  std::vector<std::vector<QString>> columns(11, std::vector<QString>{QStringLiteral("w")});
  EXPECT_THROW(buildInterlinearQuery(q, columns, {}, false), SearchRangeError);
  columns.pop_back();
  EXPECT_NO_THROW(buildInterlinearQuery(q, columns, {}, false));
  EXPECT_EQ(q.columnCount, 10);

  const std::vector<std::vector<QString>> tallColumn = {std::vector<QString>(21, QStringLiteral("w"))};
  EXPECT_THROW(buildInterlinearQuery(q, tallColumn, {}, false), SearchRangeError);
  const std::vector<std::vector<QString>> longCell = {{QString(256, u'w')}};
  EXPECT_THROW(buildInterlinearQuery(q, longCell, {}, false), SearchRangeError);
}

// The whole road of a cell: typed text, query record, compiled row, match against an entry.
TEST(SearchQueryInterlinear, CompiledCellsMatchStoredEntries) {
  const StoredCharMap map = greekMap();
  const std::vector<QueryLineSetup> rows = {{&map, false, {}}, {nullptr, true, {}}};
  const std::vector<std::vector<QString>> typed = {{QString::fromUtf16(u"\u03B1*"), QStringLiteral("dro*")}};
  SearchQuery q;
  buildInterlinearQuery(q, typed, rows, true);
  PatternMatcher m;
  m.caseSens = q.caseSens != 0;
  for (int r = 0; r < 2; ++r) m.compile(r, q.cells[0][static_cast<std::size_t>(r)].text);
  const std::pair<int, std::string> entries[] = {{0, "abba"}, {1, "hord"}};
  for (const auto& [row, text] : entries) {
    m.currentRow = row;
    m.subject = text;
    EXPECT_TRUE(m.matchText(false)) << row << " " << text;
  }
  m.currentRow = 1;
  m.subject = "drox";  // as typed: the stored word runs the other way
  EXPECT_FALSE(m.matchText(false));
}

TEST(QueryRecord, DefaultsAndClear) {
  SearchQuery q;
  EXPECT_EQ(q.interlinear, 1);
  EXPECT_EQ(q.skipPunct, 1);
  EXPECT_EQ(q.combination, SearchCombine::Normal);
  q.cells[3][7].text = "x";
  q.cells[3][7].flag = 1;
  q.keyRows[3] = 7;
  q.rowsUsed[7] = 1;
  q.columnCount = 4;
  q.caseSens = 1;
  q.clearCells();
  EXPECT_TRUE(q.cells[3][7].text.empty());
  EXPECT_EQ(q.cells[3][7].flag, 0);
  EXPECT_EQ(q.keyRows[3], 0);
  EXPECT_EQ(q.rowsUsed[7], 0);
  EXPECT_EQ(q.columnCount, 0);
  EXPECT_EQ(q.caseSens, 1);
}

}  // namespace
}  // namespace kov
