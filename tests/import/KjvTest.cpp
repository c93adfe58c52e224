#include <gtest/gtest.h>

#include "kov-import/Kjv.h"
#include "kov-import/KjvLinks.h"

namespace kov::import {
namespace {

TEST(ImportKjv, OsisVerseText) {
  struct Case {
    const char* osis;
    std::string text;
  };
  const Case cases[] = {
      {R"(In the <w lemma="strong:H7225">beginning</w> <w lemma="strong:H0430">God</w>.)",
       "In the beginning God."},
      {R"(darkness <transChange type="added">was</transChange> upon)", "darkness \x19was\x19 upon"},
      {R"(<transChange type="added">Our </transChange>friends)", "\x19Our\x19 friends"},
      {R"(<title canonical="true" type="psalm">A <w>Psalm</w> of David.</title> <lg sID="g"/><divineName><w>LORD</w></divineName>, how)",
       "A Psalm of David. LORD, how"},
      {R"(word<note type="study">a note <w>inside</w></note> after  it.  <div eID="x"/>)", "word after it."},
      // typographic marks become their Latin-1 stand-ins; a character without one is left out
      {"caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D sin\xE2\x80\x94; \xE2\x98\x83 x", "caf\xE9 \"q\" sin--; x"},
      {"", ""},
      // a divine name nested in added words keeps its capitals; its possessive "s" stays small
      {R"(meet <transChange type="added">the <seg type="x-nested"><divineName>Lord</divineName></seg></transChange> <w>yonder</w>.)",
       "meet \x19the LORD\x19 yonder."},
      {R"(the <divineName><w>LORD</w>)" "\xE2\x80\x99" R"(s</divineName> house, by his name <divineName>Jah</divineName>)",
       "the LORD's house, by his name JAH"},
  };
  for (const Case& c : cases) EXPECT_EQ(osisVerseText(QString::fromUtf8(c.osis)), c.text) << c.osis;
}

// Markup the module gets wrong never ends a verse early; each repair is counted so the build
// summary can name the verse.
TEST(ImportKjv, DamagedMarkupKeepsTheWholeVerse) {
  struct Case {
    const char* osis;
    std::string text;
    int textMarkers;
    int noteMarkers;
    int unbalanced;
  };
  const Case cases[] = {
      // Exodus 6:3: another markup's divine-name marker closed by an OSIS end tag
      {R"(by my <w>name</w> \nd <w lemma="strong:H3068">JEHOVAH</w></divineName> was I not <w>known</w> to them.)",
       "by my name JEHOVAH was I not known to them.", 1, 0, 0},
      // 1 Samuel 3:8: the same at the start, a well-formed divine name later
      {R"(And the \nd <w>LORD</w></divineName> <w>called</w> <transChange type="added">am</transChange> I; that the <divineName><w>LORD</w></divineName> had called.)",
       "And the LORD called \x19" "am\x19 I; that the LORD had called.", 1, 0, 0},
      // a note opening a divine name the other way, then text after the note
      {R"(the <w>LORD</w>:<note placement="foot">or, the <divineName>LORD\+nd* my banner</note> and after)",
       "the LORD: and after", 0, 1, 0},
      // end tags without a start, an element left open, a tag cut off
      {R"(a </divineName>b <transChange type="added">c</q> d</transChange> e)", "a b \x19" "c d\x19 e", 0, 0, 2},
      {R"(<q who="Jesus">a <divineName>lord)", "a LORD", 0, 0, 1},
      {R"(a <transChange type="added">b</transChange> c <w lemma="x")", "a \x19" "b\x19 c", 0, 0, 1},
  };
  for (const Case& c : cases) {
    OsisRepairs r;
    EXPECT_EQ(osisVerseText(QString::fromUtf8(c.osis), &r), c.text) << c.osis;
    EXPECT_EQ(r.textMarkers, c.textMarkers) << c.osis;
    EXPECT_EQ(r.noteMarkers, c.noteMarkers) << c.osis;
    EXPECT_EQ(r.unbalanced, c.unbalanced) << c.osis;
    EXPECT_EQ(r.textRepaired(), c.textMarkers + c.unbalanced > 0) << c.osis;
  }
}

// Psalm 119's letter headings: the name as printed, the Hebrew letter left out of the 8-bit text
// (and recorded), never a "?".
TEST(ImportKjv, LetterHeadingWithoutTheHebrewLetter) {
  LeftOutCharacters leftOut;
  const QString osis = QString::fromUtf8(
      R"(<div type="x-milestone" subType="x-preverse" sID="pv1"/><title><foreign>)" "\xD7\x91"
      R"( BETH.</foreign></title> <lg sID="g"/>Wherewithal shall)");
  EXPECT_EQ(osisVerseText(osis, nullptr, &leftOut, QStringLiteral("PSA 119:9")), "BETH. Wherewithal shall");
  EXPECT_EQ(leftOut.total(), 1);
  EXPECT_EQ(leftOut.lines(), QStringList{QString::fromUtf8("U+05D1 \xD7\x91 1x (first PSA 119:9)")});
}

TEST(ImportKjv, WholeModule) {
  std::vector<TranslationBook> books;
  SourceError err;
  if (!readSwordModule(QStringLiteral("engKJV2006eb"), books, &err)) GTEST_SKIP() << err.text().toStdString();
  ASSERT_EQ(books.size(), 66u);
  std::size_t verses = 0;
  for (const auto& b : books) verses += b.verses.size();
  EXPECT_EQ(verses, 31102u);
  EXPECT_EQ(books[0].code, QStringLiteral("GEN"));
  EXPECT_EQ(books[0].verses[0].text, "In the beginning God created the heaven and the earth.");
  EXPECT_EQ(books[41].code, QStringLiteral("LUK"));
  const auto& ps3 = books[18].verses;
  const auto it = std::find_if(ps3.begin(), ps3.end(),
                               [](const TranslationVerse& v) { return v.chapter == 3 && v.verse == 1; });
  ASSERT_NE(it, ps3.end());
  EXPECT_EQ(it->text.rfind("A Psalm of David, when he fled from Absalom his son. LORD, how", 0), 0u)
      << it->text;
}

// The module as installed: the verses its damaged markup used to cut short are whole, and the
// report names each one.
TEST(ImportKjv, WholeModuleRepairs) {
  std::vector<TranslationBook> books;
  SourceError err;
  TranslationReport report;
  if (!readSwordModule(QStringLiteral("engKJV2006eb"), books, &err, &report))
    GTEST_SKIP() << err.text().toStdString();
  const auto text = [&](const char* book, int chapter, int verse) {
    for (const auto& b : books)
      if (b.code == QLatin1String(book))
        for (const auto& v : b.verses)
          if (v.chapter == chapter && v.verse == verse) return v.text;
    return std::string("(missing)");
  };
  EXPECT_EQ(text("EXO", 6, 3).substr(text("EXO", 6, 3).size() - 43), "by my name JEHOVAH was I not known to them.");
  EXPECT_EQ(text("1SA", 3, 8),
            "And the LORD called Samuel again the third time. And he arose and went to Eli, and said, Here "
            "\x19" "am\x19 I; for thou didst call me. And Eli perceived that the LORD had called the child.");
  EXPECT_NE(text("NUM", 23, 15).find("the LORD\x19 yonder"), std::string::npos) << text("NUM", 23, 15);
  EXPECT_NE(text("1SA", 16, 7).find("for \x19the LORD seeth\x19 not"), std::string::npos) << text("1SA", 16, 7);
  EXPECT_EQ(text("PSA", 119, 1).rfind("ALEPH. Blessed", 0), 0u) << text("PSA", 119, 1);
  EXPECT_EQ(text("PSA", 119, 9).rfind("BETH. Wherewithal", 0), 0u) << text("PSA", 119, 9);
  EXPECT_EQ(text("PSA", 119, 10).rfind("With my whole heart", 0), 0u) << text("PSA", 119, 10);
  EXPECT_EQ(report.repairedVerses.size(), 27);
  EXPECT_TRUE(report.repairedVerses.contains(QStringLiteral("NAM 1:3"))) << report.repairedVerses.join(' ').toStdString();
  EXPECT_EQ(report.leftOut.total(), 22);  // the Hebrew letters of Psalm 119
  for (const auto& b : books)
    for (const auto& v : b.verses)
      EXPECT_EQ(v.text.find('\\'), std::string::npos) << b.code.toStdString() << " " << v.chapter << ":" << v.verse;
}

// The words a Strong number tags, as ranges of the finished verse text (blanks trimmed first,
// italic switches and blanks kept outside), and the links they make in the verse's original words.
TEST(ImportKjv, StrongTaggedWordsLinkToTheOriginalWordsInOrder) {
  std::vector<StrongSpan> spans;
  const std::string text = osisVerseText(
      QStringLiteral(R"( <w lemma="strong:H07225">In the beginning</w> <w lemma="strong:H0430">God</w> )"
                     R"(<transChange type="added"><w lemma="strong:H0853 strong:H1254">created</w></transChange> )"
                     R"(<w lemma="strong:H0430">God</w> <note><w lemma="strong:H9999">no</w></note>)"),
      nullptr, nullptr, {}, &spans);
  ASSERT_EQ(text, "In the beginning God \x19" "created\x19 God");
  ASSERT_EQ(spans.size(), 4u);
  EXPECT_EQ(text.substr(std::size_t(spans[0].start - 1), std::size_t(spans[0].length)), "In the beginning");
  EXPECT_EQ(spans[0].numbers, QStringList{QStringLiteral("H7225")});
  EXPECT_EQ(text.substr(std::size_t(spans[2].start - 1), std::size_t(spans[2].length)), "created");
  EXPECT_EQ(spans[2].numbers, (QStringList{QStringLiteral("H853"), QStringLiteral("H1254")}));

  TranslationBook kjv{QStringLiteral("GEN"), QStringLiteral("Genesis"), {}};
  kjv.verses.push_back({QStringLiteral("GEN"), 1, 1, text, spans});
  kjv.verses.push_back({QStringLiteral("GEN"), 1, 2, "God", {{1, 3, {QStringLiteral("H430")}}}});
  IlText heb;
  IlBook gen;
  gen.code = "GEN";
  IlVerse v1{1, 1, {}};
  // in the beginning, God (after a ketiv marker), God, created
  for (auto [strong, variant] : {std::pair{"H9003/H7225", 0}, {"H430", 1}, {"H430", 0}, {"H1254", 0}})
    v1.words.push_back({"x", {"gloss", strong}, variant});
  gen.verses.push_back(v1);
  heb.books.push_back(gen);
  KjvLinkReport report;
  const TranslationLinks links = kjvLinks({kjv}, heb, report);
  // Verse marker and flags come first: the words sit at 2, (marker 3) 4, 5, 6.
  auto wordOf = [&](int verse, int charPos) {
    const auto r = links.rangeAt(verse, charPos);
    return r ? links.wordsOfTag(verse, r->tag) : std::vector<int16_t>{};
  };
  EXPECT_EQ(wordOf(0, 5), std::vector<int16_t>{2});   // "the" of "In the beginning"
  EXPECT_EQ(wordOf(0, 18), std::vector<int16_t>{4});  // the first God
  EXPECT_EQ(wordOf(0, 33), std::vector<int16_t>{5});  // the second God, the next word of the number
  EXPECT_EQ(report.tags, 6);
  EXPECT_EQ(report.links, 4);
  EXPECT_EQ(report.notInVerse, 1);  // H853 has no word here
  EXPECT_EQ(report.noVerse, 1);     // 1:2 has no Hebrew words
  EXPECT_EQ(report.examples, (QStringList{QStringLiteral("GEN 1:1 H853"), QStringLiteral("GEN 1:2 H430")}));
}

}  // namespace
}  // namespace kov::import
