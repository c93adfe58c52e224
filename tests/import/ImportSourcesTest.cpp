// Converters of the database builder: small slices of each source given inline, and the full sources
// when they are present on this machine.
#include "kov-import/HebrewMorph.h"
#include "kov-import/LetterCode.h"
#include "kov-import/Oshb.h"
#include "kov-import/Strongs.h"
#include "kov-import/SuffixNumbers.h"
#include "kov-import/TextFabric.h"
#include "kov-import/Transliterate.h"
#include "support/RefsFixtures.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <array>
#include <cctype>
#include <iostream>

using namespace kov::import;

namespace {

// Covers slash-divided prefixes, sof pasuq and maqqef segs, a ketiv with its qere, a ketiv whose
// qere is empty, an accent variant, a ketiv written as two words with one qere, a KJV note and a
// pe paragraph mark, plus one Aramaic verse in a second chapter.
const char* kGen = R"(<?xml version="1.0" encoding="utf-8"?>
<osis xmlns="http://www.bibletechnologies.net/2003/OSIS/namespace"><osisText>
<div type="book" osisID="Gen"><chapter osisID="Gen.1">
<verse osisID="Gen.1.1">
<w lemma="b/7225" n="1.0" morph="HR/Ncfsa" id="01xeN">בְּ/רֵאשִׁ֖ית</w>
<w lemma="1254 a" morph="HVqp3ms" id="01Nvk">בָּרָ֣א</w>
<w lemma="430" n="1" morph="HNcmpa" id="01TyA">אֱלֹהִ֑ים</w>
<w lemma="853" morph="HTo" id="01vuQ">אֵ֥ת</w>
<w lemma="d/8064" n="0.0" morph="HTd/Ncmpa" id="01TSc">הַ/שָּׁמַ֖יִם</w>
<w lemma="c/853" morph="HC/To" id="01k5P">וְ/אֵ֥ת</w>
<w lemma="d/776" n="0" morph="HTd/Ncbsa" id="01nPh">הָ/אָֽרֶץ</w><seg type="x-sof-pasuq">׃</seg>
</verse>
<verse osisID="Gen.1.2">
<w lemma="5921 a" morph="HR" id="01qNN">עַל</w><seg type="x-maqqef">־</seg><w lemma="6440" morph="HNcbpc" id="01EVS">פְּנֵ֣י</w>
<w lemma="1254 a" morph="HVqp3ms" id="x1">ישבו</w><note type="variant"><catchWord>ישבו</catchWord><rdg type="x-qere"><w lemma="3427" morph="HVqrmpc" id="13xKf">יֹשְׁבֵ֣י</w></rdg></note>
<note>KJV:Gen.1.3</note>
<w lemma="8414" morph="HNcmsa" id="x2">מִנִּי</w><note type="variant"><catchWord>מִנִּי</catchWord><rdg type="x-qere"/></note>
<w lemma="7225" morph="HNcmsa" id="x3">אֵ֥ת</w><note type="variant"><catchWord>x</catchWord><rdg type="x-accent"><w lemma="1" morph="HNcmsa">אב</w></rdg></note>
<w lemma="2755" morph="HNcmsc" id="x4">חרי</w><w lemma="3123" morph="HNcfpa" id="x5">יונים</w><note type="variant"><catchWord>חרייונים</catchWord><rdg type="x-qere"><w lemma="1686" morph="HNcmpa" id="x6">דִּבְיוֹנִ֖ים</w></rdg></note>
<seg type="x-pe">פ</seg>
</verse>
</chapter>
<chapter osisID="Gen.2"><verse osisID="Gen.2.4"><w lemma="2005" morph="AVqp3ms" id="a1">הֵן</w></verse></chapter>
</div></osisText></osis>)";

// The byte placed between a prefix's parsing and the next part, as in the writer test.
const std::string dot = "\xB7";

}  // namespace

TEST(ImportOshb, ReadsWordsPrefixesMarksAndVariants) {
  HebrewBook book;
  SourceError err;
  ASSERT_TRUE(readOshbBook(QString::fromUtf8(kGen), QStringLiteral("Gen.xml"), book, err))
      << err.text().toStdString();
  EXPECT_EQ(book.code, QStringLiteral("GEN"));
  ASSERT_EQ(book.verses.size(), 3u);
  const auto& v1 = book.verses[0];
  // Word text is kept raw, with the prefix slash and the accents, and lemma and morph keep their
  // slashes too.
  ASSERT_EQ(v1.words.size(), 7u);
  EXPECT_EQ(v1.words[0].text, QString::fromUtf8("בְּ/רֵאשִׁ֖ית"));
  EXPECT_EQ(v1.words[0].lemma, QStringLiteral("b/7225"));
  EXPECT_EQ(v1.words[0].morph, QStringLiteral("HR/Ncfsa"));
  // A sof pasuq seg becomes the after text of the word before it, and a maqqef does the same
  // below.
  EXPECT_EQ(v1.words[6].after, QString::fromUtf8("׃"));
  const auto& v2 = book.verses[1];
  EXPECT_EQ(v2.words[0].after, QString::fromUtf8("־"));
  // Nine entries in verse 2: על, פני, the ketiv and its qere, the ketiv with an empty qere (which
  // adds no word), the accent-variant word, the two ketiv halves and their one qere. The accent
  // rdg's word is not added.
  ASSERT_EQ(v2.words.size(), 9u);
  EXPECT_EQ(v2.words[2].variant, Variant::Ketiv);
  EXPECT_EQ(v2.words[3].variant, Variant::Qere);
  EXPECT_EQ(v2.words[3].lemma, QStringLiteral("3427"));
  EXPECT_EQ(v2.words[4].variant, Variant::Ketiv) << "a ketiv whose qere is empty";
  EXPECT_EQ(v2.words[5].variant, Variant::None) << "an accent variant is no ketiv/qere";
  // one written word divided in two (2 Kings 6:25): both halves are the ketiv
  EXPECT_EQ(v2.words[6].variant, Variant::Ketiv);
  EXPECT_EQ(v2.words[7].variant, Variant::Ketiv);
  EXPECT_EQ(v2.words[8].variant, Variant::Qere);
  // The x-pe seg sets the verse's paragraph mark.
  EXPECT_EQ(v2.paragraph, QStringLiteral("P"));
  // The "KJV:" prefix of the note is removed.
  EXPECT_EQ(v2.kjvNote, QStringLiteral("Gen.1.3"));
  const auto t = countHebrew({book});
  EXPECT_EQ(t.verses, 3);
  EXPECT_EQ(t.chapters, 2);
  // The words total leaves out the two qere readings: verse 2 has 9 entries but counts 7, so 7 + 7
  // + 1 = 15.
  EXPECT_EQ(t.words, 7 + 7 + 1);
  EXPECT_EQ(t.qere, 2);
}

TEST(ImportOshb, VerseMapAndNotesGiveKjvNumbers) {
  HebrewBook book;
  SourceError err;
  ASSERT_TRUE(readOshbBook(QString::fromUtf8(kGen), QStringLiteral("Gen.xml"), book, err));
  // Gen 2:4 becomes KJV 2:3 whole, Gen 1:2's second part becomes the start of KJV 1:3, and Gen 1:1
  // is marked partial but has no note inside it.
  const QByteArray mapXml = R"(<verseMap><book osisID="Gen">
<verse wlc="Gen.2.4" kjv="Gen.2.3" type="full"/>
<verse wlc="Gen.1.2!b" kjv="Gen.1.3!a" type="partial"/>
<verse wlc="Gen.1.1!a" kjv="Gen.1.1!b" type="partial"/>
</book></verseMap>)";
  QByteArray copy = mapXml;
  QBuffer buf(&copy);
  buf.open(QIODevice::ReadOnly);
  VerseMap map;
  ASSERT_TRUE(readVerseMap(buf, QStringLiteral("VerseMap.xml"), map, err)) << err.text().toStdString();
  QStringList moves;
  applyVerseMap(book, &map, &moves);
  // Gen 1:2 ends with the start of KJV 1:3: split where the source's note stands, between the
  // qere and the next word; Gen 1:1 has no note inside to split it by and stays whole.
  ASSERT_EQ(book.verses.size(), 4u);
  const auto kjvOf = [&](std::size_t i) {
    return std::pair(book.verses[i].kjvChapter, book.verses[i].kjvVerse);
  };
  EXPECT_EQ(kjvOf(0), std::pair(1, 1));
  EXPECT_EQ(kjvOf(1), std::pair(1, 2));
  EXPECT_EQ(kjvOf(2), std::pair(1, 3));
  EXPECT_EQ(kjvOf(3), std::pair(2, 3));
  // The first part holds the 4 entries before the KJV note (על, פני, the ketiv and its qere), and
  // the second holds the 5 after it.
  EXPECT_EQ(book.verses[1].words.size(), 4u);
  EXPECT_EQ(book.verses[2].words.size(), 5u);
  EXPECT_EQ(book.verses[2].verse, 2) << "both parts keep the Hebrew number";
  // The pe mark ends the Hebrew verse, so it goes with the second part.
  EXPECT_EQ(book.verses[1].paragraph, QString());
  EXPECT_EQ(book.verses[2].paragraph, QStringLiteral("P"));
  EXPECT_EQ(
      moves,
      (QStringList{QStringLiteral("GEN 1:1: divided by the verse map, but no note says where; left whole"),
                   QStringLiteral("GEN 1:2: 5 words to KJV 1:3")}));
  // Called again on the already divided book without a map, the test expects the notes to set the
  // numbers, so the part before the note now reads KJV 1:3.
  applyVerseMap(book, nullptr);  // without a map the source's notes decide
  EXPECT_EQ(kjvOf(1), std::pair(1, 3));
}

TEST(ImportOshb, BadInputNamesFileAndLine) {
  HebrewBook book;
  SourceError err;
  // A chapter number that is not a number is reported on the line where it stands, 3, and the text
  // begins with "file:line:".
  EXPECT_FALSE(
      readOshbBook(QStringLiteral("<osis>\n<div type=\"book\" osisID=\"Gen\">\n<verse osisID=\"Gen.x.1\"/>"),
                   QStringLiteral("Gen.xml"), book, err));
  EXPECT_EQ(err.line, 3);
  EXPECT_TRUE(err.text().startsWith(QStringLiteral("Gen.xml:3:")));
  EXPECT_FALSE(
      readOshbBook(QStringLiteral("<osis><div type=\"book\" osisID=\"Gen\"><verse osisID=\"Gen.1.1\"><w>x"),
                   QStringLiteral("Gen.xml"), book, err));
  EXPECT_FALSE(err.message.isEmpty());
  // A w element outside any book fails. A missing folder fails with VerseMap.xml as the named
  // file.
  EXPECT_FALSE(readOshbBook(QStringLiteral("<osis><w>x</w></osis>"), QStringLiteral("a.xml"), book, err));
  std::vector<HebrewBook> all;
  EXPECT_FALSE(readOshb(QStringLiteral("/nonexistent/wlc"), all, err));
  EXPECT_TRUE(err.file.endsWith(QStringLiteral("VerseMap.xml")));
}

TEST(ImportLetterCode, HebrewRoundTripAndForms) {
  const QString word = QString::fromUtf8("הַ/שָּׁמַ֖יִם");
  // With all three flags every mark and the slash are kept, so decoding gives back the exact
  // input.
  auto full = hebrewToCode(word, {true, true, true});
  ASSERT_TRUE(full.ok());
  EXPECT_EQ(codeToHebrew(full.code), word);
  // The default keeps only the main letters and vowels, so accents and the slash are gone after
  // decoding.
  auto main = hebrewToCode(word);
  ASSERT_TRUE(main.ok());
  EXPECT_EQ(codeToHebrew(main.code), QString::fromUtf8("הַשָּׁמַיִם"));
  EXPECT_EQ(main.code.substr(0, 1), "e");
  EXPECT_EQ(main.code.back(), 'M');
  // Each code byte is an ASCII letter or above 127, so no digit or punctuation byte appears in the
  // code of a word.
  for (unsigned char b : main.code) EXPECT_TRUE(std::isalpha(b) || b > 127);
  auto bad = hebrewToCode(QStringLiteral("ab"));
  EXPECT_FALSE(bad.ok());
  // A Latin input fails, and the error names the first code point it cannot take.
  EXPECT_TRUE(bad.error.contains(QStringLiteral("U+0061")));
}

TEST(ImportLetterCode, GreekRoundTripKeepsEveryMark) {
  // Includes breathings, iota subscripts, a diaeresis, an apostrophe, and lemma forms with homonym
  // marks and a bracketed movable nu, all of which must round-trip.
  const QStringList words = {
      QString::fromUtf8("Ἀβραάμ"), QString::fromUtf8("λόγος"), QString::fromUtf8("ᾠδῇ"),
      QString::fromUtf8("Ἡρῴδης"), QString::fromUtf8("δι’"), QString::fromUtf8("Ἰησοῦ"),
      QString::fromUtf8("προϊστάμενος"), QString::fromUtf8("ὃς"),
      // lemmas: homonym marks and a movable nu
      QString::fromUtf8("δοῦλος (II)"), QString::fromUtf8("ἄπειμι (I)"), QString::fromUtf8("ἔξεστι(ν)")};
  for (const auto& w : words) {
    const auto c = greekToCode(w);
    ASSERT_TRUE(c.ok()) << c.error.toStdString();
    EXPECT_EQ(codeToGreek(c.code), w) << w.toStdString();
  }
  EXPECT_EQ(greekToCode(QString::fromUtf8("λόγος")).code, "lo\xC1gos");
  EXPECT_EQ(greekToCode(QString::fromUtf8("ψυχή")).code, "yuch\xC1");
  const auto c = greekToCode(QString::fromUtf8("Ἀβραάμ"));
  std::array<bool, 256> used{};
  // markUsed records which bytes the code uses. The Greek table's header then holds one source and
  // one target character per used byte, so count, source length and target length agree.
  CharTable::markUsed(used, c.code);
  const auto h = CharTable::greek().header(used);
  EXPECT_EQ(h.count, h.source.size());
  EXPECT_EQ(h.source.size(), h.target.size());
  // every used byte maps back through the table's own strings
  QString through;
  // Maps each byte to the target at its index in source. Normalizing to NFC is needed before
  // comparing with the word.
  for (unsigned char b : c.code) through += h.target[h.source.indexOf(QChar(b))];
  EXPECT_EQ(through.normalized(QString::NormalizationForm_C), QString::fromUtf8("Ἀβραάμ"));
}

TEST(ImportMorph, ConvertsToDecoderCodes) {
  // Each case gives an OSHB morph code, the expected decoder code and whether detail is lost.
  // Slash-separated parts convert one by one and are joined by dot, except a suffix, which
  // attaches as "X" plus person, gender and number, e.g. HNcmpc/Sp3ms gives ncmpcX3ms.
  struct Case {
    const char* oshb;
    std::string code;
    bool lossy;
  } cases[] = {
      {"HR/Ncfsa", "Pp" + dot + "ncfsa", false},
      {"HVqp3ms", "vqp3ms", false},
      {"HNcmpa", "ncmpa", false},
      {"HTo", "Po", false},
      {"HTd/Ncmpa", "Pa" + dot + "ncmpa", false},
      {"HC/Vqw3ms", "Pc" + dot + "vqw3ms", false},
      {"HNcmpc/Sp3ms", "ncmpcX3ms", false},
      {"HR/Sp3ms", "PpX3ms", false},
      {"HC/Vqq2ms", "Pc" + dot + "vqp2ms{2}", false},
      {"HVqj3ms", "vqi3ms{1}J", false},
      {"HVqh1cs/Sp3ms", "vqi1cs{1}CtX3ms", false},
      {"HVprfsa", "vpPfsa", false},
      {"HNcmsa/Sd", "ncmsaXd", false},
      {"HRd/Vprmsa", "Pp" + dot + "Pa" + dot + "vpPmsa", false},
      {"AVqp3ms", "%vNp3ms", false},
      {"AR/Ncmsd", "%Pp" + dot + "%ncmsd", false},
      {"HNp", "np", false},
      {"HNpm", "np", true},
      {"HTm", "Pi", true},
      {"HPdxms", "pi3ms", true},
      {"HPp3ms", "pi3ms", false},
      {"HNcbsa", "ncbsa", false},
      {"HNcmsc/Sp1cs", "ncmscX1cs", false},
      {"HNcxsc/Sp1cs", "ncxscX1cs", false},  // an unknown gender keeps the suffix in place
      {"HAcmsa", "ucmsa", false},
      {"HAgmsa", "ngmsa", true},
      {"HVuw3ms", "vtw3ms", true},
  };
  for (const auto& c : cases) {
    const auto r = convertHebrewMorph(QString::fromLatin1(c.oshb));
    EXPECT_TRUE(r.error.isEmpty()) << c.oshb << ": " << r.error.toStdString();
    EXPECT_EQ(r.code, c.code) << c.oshb;
    EXPECT_EQ(r.lossy, c.lossy) << c.oshb;
  }
  // Each of these is rejected with an error: an empty code, a code of one letter, an unknown part
  // of speech, an unknown stem, and an unknown particle or suffix type.
  for (const char* bad : {"", "X", "HZ", "HV?p3ms", "HTz", "HSz"})
    EXPECT_FALSE(convertHebrewMorph(QString::fromLatin1(bad)).error.isEmpty()) << bad;
}

TEST(ImportTranslit, HebrewAndGreek) {
  // The Hebrew words keep their accents and prefix slashes as the source gives them. The expected
  // transliteration ignores both and keeps an apostrophe between a prefix and a vowel-initial
  // word, as in "ve'et".
  const std::pair<const char*, const char*> hebrew[] = {
      {"בְּ/רֵאשִׁ֖ית", "bereshit"},    {"בָּרָ֣א", "bara"},   {"אֱלֹהִ֑ים", "elohim"},   {"אֵ֥ת", "et"},
      {"הַ/שָּׁמַ֖יִם", "hashshamayim"}, {"וְ/אֵ֥ת", "ve'et"}, {"הָ/אָֽרֶץ", "ha'arets"}, {"ר֣וּחַ", "ruakh"},
      {"תּוֹרָה", "torah"},
  };
  for (const auto& [h, t] : hebrew)
    EXPECT_EQ(transliterateHebrew(QString::fromUtf8(h)), QString::fromUtf8(t)) << t;
  // Greek long vowels come out with macrons, rough breathing as "h" (also after rho), and an iota
  // subscript written as "i".
  const std::pair<const char*, const char*> greek[] = {
      {"λόγος", "logos"},     {"ἡμέρα", "hēmera"}, {"υἱός", "huios"}, {"Χριστοῦ", "Christou"},
      {"ἄγγελος", "angelos"}, {"ῥῆμα", "rhēma"},   {"ᾠδῇ", "ōidēi"},  {"Ἡρῴδης", "Hērōidēs"},
      {"αὐτός", "autos"},     {"ψυχή", "psychē"},
  };
  for (const auto& [g, t] : greek)
    EXPECT_EQ(transliterateGreek(QString::fromUtf8(g)), QString::fromUtf8(t)) << t;
}

TEST(ImportTextFabric, ParsesRangesEscapesAndImplicitNodes) {
  // Header lines up to the blank line; then "A" is node 1, the empty line node 2, "5\t..." node 5
  // with an escaped tab, "7-8" a range, and "I" the node after the range, 9.
  const QByteArray tf = "@node\n@valueType=str\n\nA\n\n5\tE\\tx\n7-8\tG\nI\n";
  Feature f;
  SourceError err;
  ASSERT_TRUE(parseTfFeature(tf, QStringLiteral("f.tf"), f, err)) << err.text().toStdString();
  EXPECT_EQ(f.meta.value(QStringLiteral("valueType")), QStringLiteral("str"));
  EXPECT_EQ(f.value(1), QStringLiteral("A"));
  EXPECT_EQ(f.value(2), QString());
  EXPECT_EQ(f.value(5), QStringLiteral("E\tx"));
  EXPECT_EQ(f.value(7), QStringLiteral("G"));
  EXPECT_EQ(f.value(8), QStringLiteral("G"));
  EXPECT_EQ(f.value(9), QStringLiteral("I"));
  EXPECT_EQ(f.line(9), 8);
  // An edge feature is refused, as are a reversed range (reported on its line, 3) and a range too
  // large to expand.
  EXPECT_FALSE(parseTfFeature("@edge\n\n1\n", QStringLiteral("e.tf"), f, err));
  EXPECT_FALSE(parseTfFeature("@node\n\n3-1\tx\n", QStringLiteral("b.tf"), f, err));
  EXPECT_EQ(err.line, 3);
  EXPECT_FALSE(parseTfFeature("@node\n\n1-999999999\tx\n", QStringLiteral("b.tf"), f, err));
}

TEST(ImportTextFabric, ReadsXzCompressedFeaturesAndReportsDamagedOnes) {
  QTemporaryDir dir;
  const QString plain = dir.filePath(QStringLiteral("gloss.tf"));
  {
    QFile f(plain);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("@node\n\nword\n3\tthird\n");
  }
  QProcess xz;
  // Uses the external xz tool, which replaces the plain file with gloss.tf.xz. The test is skipped
  // where xz cannot start.
  xz.start(QStringLiteral("xz"), {QStringLiteral("-z"), QStringLiteral("--"), plain});
  if (!xz.waitForStarted()) GTEST_SKIP() << "xz is not installed";
  ASSERT_TRUE(xz.waitForFinished(-1));
  ASSERT_EQ(xz.exitCode(), 0);
  ASSERT_FALSE(QFile::exists(plain));  // only gloss.tf.xz is left
  Feature f;
  SourceError err;
  // Asked for the plain name, readTfFeature finds and reads the .xz file instead.
  ASSERT_TRUE(readTfFeature(plain, f, err)) << err.text().toStdString();
  EXPECT_EQ(f.value(1), QStringLiteral("word"));
  EXPECT_EQ(f.value(3), QStringLiteral("third"));

  const QString damaged = dir.filePath(QStringLiteral("lemma.tf"));
  {
    QFile d(damaged + QStringLiteral(".xz"));
    ASSERT_TRUE(d.open(QIODevice::WriteOnly));
    // A short file that is no valid archive. The error must name the .xz file and carry a message.
    d.write(
        "\xFD"
        "7zXZ, then nothing an archive holds");
  }
  EXPECT_FALSE(readTfFeature(damaged, f, err));
  EXPECT_TRUE(err.file.endsWith(QStringLiteral("lemma.tf.xz"))) << err.text().toStdString();
  EXPECT_FALSE(err.message.isEmpty());
  // With neither the plain nor the compressed file present, the error names the plain one.
  EXPECT_FALSE(readTfFeature(dir.filePath(QStringLiteral("none.tf")), f, err));
  EXPECT_TRUE(err.file.endsWith(QStringLiteral("none.tf")));
}

TEST(ImportTextFabric, AssemblesN1904WordsAndRepairsQuirks) {
  // Each feature gets a minimal "@node" header. Parse errors are ignored because the bodies are
  // fixed.
  auto feat = [](const char* body) {
    Feature f;
    SourceError e;
    parseTfFeature(QByteArray("@node\n\n") + body, QStringLiteral("x.tf"), f, e);
    return f;
  };
  QHash<QString, Feature> fs;
  // Nodes 1 to 4 are words and node 5 a book. Word 4 is in MRK 16:99, so a second book is started,
  // and word 4 has an empty gloss.
  fs.insert(QStringLiteral("otype"), feat("1-4\tw\n5\tbook\n"));
  fs.insert(QStringLiteral("book"), feat("MAT\nMAT\nMAT\nMRK\nMAT\n"));
  fs.insert(QStringLiteral("chapter"), feat("1\n1\n1\n16\n"));
  fs.insert(QStringLiteral("verse"), feat("1\n1\n2\n99\n"));
  fs.insert(QStringLiteral("text"), feat("Βίβλος\n—κα\nἨρῴδης\n[[Πάντα\n"));
  fs.insert(QStringLiteral("after"), feat(" \nὶ \n, \n \n"));
  fs.insert(QStringLiteral("unicode"), feat("Βίβλος\n—καὶ\nἨρῴδης,\n[[Πάντα\n"));
  fs.insert(QStringLiteral("lemma"), feat("βίβλος\nκαί\nἩρῴδης\nπᾶς\n"));
  fs.insert(QStringLiteral("strong"), feat("976\n2532\n2264\n3956\n"));
  fs.insert(QStringLiteral("morph"), feat("N-NSF\nCONJ\nN-NSM\nA-APN\n"));
  fs.insert(QStringLiteral("gloss"), feat("[The] book\nand\nHerod\n\n"));
  std::vector<GreekBook> books;
  GreekRepairs rep;
  SourceError err;
  ASSERT_TRUE(assembleN1904(fs, books, rep, err)) << err.text().toStdString();
  ASSERT_EQ(books.size(), 2u);
  ASSERT_EQ(books[0].verses.size(), 2u);
  // Word 2's text has its leading dash taken off into before, and its final letter, which the text
  // feature leaves in after, is restored from the unicode feature.
  const auto& w2 = books[0].verses[0].words[1];
  EXPECT_EQ(w2.before, QString::fromUtf8("—"));
  EXPECT_EQ(w2.text, QString::fromUtf8("καὶ"));
  EXPECT_EQ(books[0].verses[1].words[0].text, QString::fromUtf8("Ἡρῴδης"));
  EXPECT_EQ(books[0].verses[1].words[0].after, QStringLiteral(", "));
  EXPECT_EQ(books[1].verses[0].verse, 99);
  // The "[[" of word 4 moves into before. One dash split, one bracket and one eta breathing repair
  // are counted.
  EXPECT_EQ(books[1].verses[0].words[0].before, QStringLiteral("[["));
  EXPECT_EQ(rep.dashSplits, 1);
  EXPECT_EQ(rep.brackets, 1);
  EXPECT_EQ(rep.etaBreathing, 1);
  EXPECT_EQ(countGreek(books).withoutGloss, 1);
  fs.remove(QStringLiteral("gloss"));
  // Without the gloss feature assembly fails, and the error names that feature's file.
  EXPECT_FALSE(assembleN1904(fs, books, rep, err));
  EXPECT_TRUE(err.file.startsWith(QStringLiteral("gloss")));
}

TEST(ImportStrongs, ReadsEntriesAndBuildsGlosses) {
  // Five entries: one with a Greek reference and a derivation link, one whose short gloss comes
  // from highlighted words, one from its first list item, one with empty attributes, and a proper
  // name with its own part-of-speech.
  QByteArray heb = R"(<osis><osisText><div type="glossary">
<div type="entry" n="7225"><w lemma="רֵאשִׁית" POS="ray-sheeth'" xlit="rêʼshîyth" ID="H7225">ראשית</w>
<foreign><w gloss="G:536" /></foreign>
<list><item>1) first,  beginning,  best,  chief</item><item>1a) beginning</item></list>
<note type="exegesis">from the same as <w lemma="רֹאשׁ" POS="roshe" src="7218" xlit="rôʼsh"/>;</note>
<note type="explanation"><hi>the first</hi>, <hi>in place</hi></note>
<note type="translation">beginning, chief(-est).</note></div>
<div type="entry" n="834"><w lemma="אֲשֶׁר" xlit="ʼăsher" POS="ash-er'">אשר</w>
<list><item>1) (relative part.)</item></list><note type="explanation"><hi>who</hi>, <hi>which</hi></note></div>
<div type="entry" n="1254"><w lemma="בָּרָא" xlit="bârâʼ" POS="baw-raw'">ברא</w>
<list><item>1) to create,  shape</item></list></div>
<div type="entry" n="8064"><w lemma="שָׁמַיִם" xlit="" POS="">x</w><list><item>1) heaven,  heavens</item></list></div>
<div type="entry" n="3478"><w lemma="יִשְׂרָאֵל" morph="n-pr-m" POS="yis-raw-ale'" xlit="Yisrâʼêl">ישראל</w>
<list><item>Israel = "God prevails"</item>
<item>1) the second name for Jacob given to him by God after his wrestling with the angel at Peniel</item></list></div>
</div></osisText></osis>)";
  QBuffer hb(&heb);
  hb.open(QIODevice::ReadOnly);
  std::vector<StrongEntry> he;
  SourceError err;
  ASSERT_TRUE(readStrongsHebrew(hb, QStringLiteral("h.xml"), he, err)) << err.text().toStdString();
  ASSERT_EQ(he.size(), 5u);
  EXPECT_EQ(he[0].key(), QStringLiteral("H7225"));
  EXPECT_EQ(he[0].pronunciation, QStringLiteral("ray-sheeth'"));
  // References come from the foreign gloss ("G:536" becomes "G536") and from the exegesis source
  // number with an H added.
  EXPECT_EQ(he[0].references, (QStringList{QStringLiteral("G536"), QStringLiteral("H7218")}));
  EXPECT_EQ(he[0].kjvUsage, QStringLiteral("beginning, chief(-est)."));
  EXPECT_TRUE(he[0].derivation.contains(QStringLiteral("H7218")));
  // Highlighted words give "who". Without them, the first item loses its "1)" and "to", giving
  // "create". The name line "Israel = ..." gives "Israel".
  EXPECT_EQ(he[1].shortGloss, QStringLiteral("who"));
  EXPECT_EQ(he[2].shortGloss, QStringLiteral("create"));
  EXPECT_EQ(he[4].partOfSpeech, QStringLiteral("n-pr-m"));
  EXPECT_EQ(he[4].shortGloss, QStringLiteral("Israel"));

  QHash<int, QString> glosses;
  for (const auto& e : he) glosses.insert(e.number, e.shortGloss);
  // With only a number set, these entries take their reviewed gloss by number, as davar does
  // below. 3027 is added by hand for the suffix case.
  for (int n : {430, 853, 776}) {
    HebrewGlossSources fixed;
    fixed.number = n;
    glosses.insert(n, hebrewShortGloss(fixed));
  }
  glosses.insert(3027, QStringLiteral("hand"));
  // Prefixes and suffixes add words around the entry's gloss: b gives "in", d "the", c "and", and
  // a 3ms suffix "his", e.g. b/3027 with HR/Ncfsc/Sp3ms gives "in his hand".
  const std::tuple<const char*, const char*, const char*> gen[] = {
      {"b/7225", "HR/Ncfsa", "in beginning"},
      {"1254 a", "HVqp3ms", "create"},
      {"430", "HNcmpa", "God"},
      {"853", "HTo", "[obj]"},
      {"d/8064", "HTd/Ncmpa", "the heaven"},
      {"c/853", "HC/To", "and [obj]"},
      {"d/776", "HTd/Ncbsa", "the earth"},
      {"b/3027", "HR/Ncfsc/Sp3ms", "in his hand"},
  };
  for (const auto& [lemma, morph, gloss] : gen)
    EXPECT_EQ(hebrewWordGloss(QString::fromLatin1(lemma), QString::fromLatin1(morph), glosses),
              QString::fromLatin1(gloss));
  // Only the main number is kept, without its prefixes, letter suffix or "+".
  EXPECT_EQ(hebrewStrongText(QStringLiteral("c/d/776")), QStringLiteral("H776"));
  EXPECT_EQ(hebrewStrongText(QStringLiteral("1254 a")), QStringLiteral("H1254"));
  EXPECT_EQ(hebrewStrongText(QStringLiteral("1177+")), QStringLiteral("H1177"));

  QByteArray gr = R"(<strongsdictionary><entries><entry strongs="03056">
<strongs>3056</strongs> <greek BETA="LO/GOS" unicode="λόγος" translit="lógos"/> <pronunciation strongs="log'-os"/>
<strongs_derivation>from <strongsref language="GREEK" strongs="3004"/>;</strongs_derivation><strongs_def> something said</strongs_def><kjv_def>--account, word.</kjv_def>
</entry></entries></strongsdictionary>)";
  QBuffer gb(&gr);
  gb.open(QIODevice::ReadOnly);
  std::vector<StrongEntry> ge;
  ASSERT_TRUE(readStrongsGreek(gb, QStringLiteral("g.xml"), ge, err)) << err.text().toStdString();
  ASSERT_EQ(ge.size(), 1u);
  EXPECT_EQ(ge[0].key(), QStringLiteral("G3056"));
  EXPECT_EQ(ge[0].lemma, QString::fromUtf8("λόγος"));
  // The leading "--" and the final period of kjv_def are removed.
  EXPECT_EQ(ge[0].kjvUsage, QStringLiteral("account, word"));
  EXPECT_EQ(ge[0].derivation, QStringLiteral("from G3004;"));
  EXPECT_EQ(ge[0].references, QStringList{QStringLiteral("G3004")});

  QByteArray broken = "<entries><entry strongs=\"1\">\n<greek unicode=\"a\"></entries>";
  QBuffer bb(&broken);
  bb.open(QIODevice::ReadOnly);
  EXPECT_FALSE(readStrongsGreek(bb, QStringLiteral("g.xml"), ge, err));
  EXPECT_EQ(err.line, 2);
}

// A verb takes its stem's sense where the entry gives one, a participle its noun sense, and a
// participle's suffix is a possessive (Psalm 23:1 "my shepherd", Isaiah 66:13, Genesis 1:2).
TEST(ImportStrongs, VerbGlossesFollowTheStem) {
  // Definition outlines where stem names in brackets mark each stem's senses, including a later
  // homograph section (2a Piel) after the first.
  const QString nacham = QStringLiteral(
      "1) to be sorry,  console oneself,  repent,  regret,  comfort\n1a) (Niphal)\n1a1) to be sorry,  be "
      "moved "
      "to pity\n1b) (Piel) to comfort,  console\n1c) (Pual) to be comforted,  be consoled\n2) to sigh\n"
      "2a) (Piel) to groan aloud");
  const QString raah = QStringLiteral(
      "1) to pasture,  tend,  graze, feed\n1a) (Qal)\n1a1) to tend,  pasture\n1a1a) to shepherd\n"
      "1a1d) shepherd,  herdsman (subst)\n1b) (Hiphil) shepherd,  shepherdess");
  const QString rachaph = QStringLiteral("1) (Qal) to grow soft,  relax\n2) (Piel) to hover");
  const QString hikkah = QStringLiteral("1) to strike\n1a) (Hiphil) to smite,  strike,  slay");
  const QString shaqah =
      QStringLiteral("1) to drink\n1a) (Piel) to lead to a watering-place and cause to rest there");
  QHash<int, QString> glosses = {{5162, QStringLiteral("be sorry")},  {7462, QStringLiteral("pasture")},
                                 {7363, QStringLiteral("grow soft")}, {5221, QStringLiteral("strike")},
                                 {5095, QStringLiteral("lead")},      {6680, QStringLiteral("command")}};
  QHash<int, VerbGlosses> verbs;
  verbs.insert(5162, verbGlossesOf(nacham, glosses[5162]));
  verbs.insert(7462, verbGlossesOf(raah, glosses[7462]));
  verbs.insert(7363, verbGlossesOf(rachaph, glosses[7363]));
  verbs.insert(5221, verbGlossesOf(hikkah, glosses[5221]));
  verbs.insert(5095, verbGlossesOf(shaqah, glosses[5095]));
  // The Piel sense comes from 1b, the first Piel listed, not from 2a's "groan aloud".
  EXPECT_EQ(verbs[5162].byStem.value(u'p'), QStringLiteral("comfort"));  // not the later homograph's
  EXPECT_TRUE(verbs[5221].empty()) << "the Hiphil's senses start with the entry's own gloss";
  EXPECT_TRUE(verbs[5095].empty()) << "a definition is no gloss";
  // The stem letter is the morph's third character (p Piel, N Niphal, P Pual, q Qal, h Hiphil,
  // etc.). A suffix on a finite verb is an object ("you", "me"), but on a participle a possessive
  // ("my").
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"5162", "HVpi1cs/Sp2mp", "comfort you"},  // Isaiah 66:13
      {"5162", "HVNp3ms", "be sorry"},           // Niphal: its first sub-sense
      {"5162", "HVPp3ms", "be comforted"},
      {"7462 b", "HVqrmsc/Sp1cs", "my shepherd"},  // Psalm 23:1
      {"7462 b", "HVqp3ms", "pasture"},            // Qal: the entry's gloss
      {"7363", "HVprfsa", "hover"},                // Genesis 1:2
      {"5221", "HVhw3ms", "strike"},
      {"5095", "HVpi3ms/Sp1cs", "lead me"},
      {"6680", "HVpp3ms", "command"},   // reviewed: the Piel's first sense is "lay charge"
      {"5162", "AVpi1cs", "be sorry"},  // Aramaic stems are not read
  };
  for (const auto& [lemma, morph, gloss] : cases)
    EXPECT_EQ(hebrewWordGloss(QString::fromLatin1(lemma), QString::fromLatin1(morph), glosses, &verbs),
              QString::fromLatin1(gloss))
        << lemma << " " << morph;
}

TEST(ImportStrongs, ShortGlossIsANameOrAFewWords) {
  struct Case {
    // An empty string means the first item is the first sense.
    const char* firstItem;  // empty: the first sense is the first item
    const char* firstSense;
    const char* highlight;
    const char* partOfSpeech;
    const char* gloss;
  } cases[] = {
      // names: the name line of the outline, its first spelling; else the highlighted name
      {"Cush = \"black\"", "1) a Benjamite mentioned only in the title of Ps 7:1", "Cush", "n-pr-m n-pr-loc",
       "Cush"},
      {"Joshua or Jehoshua = \"Jehovah is salvation\"", "1) son of Nun", "Jehoshua", "n-pr-m", "Joshua"},
      {"n pr loc Gilead = \"rocky region\"", "1) a mountainous region", "Gilead", "n-pr-loc n-pr-m",
       "Gilead"},
      {"Ahohite = \"brother of rest\"", "1) one of the clan of Ahoah", "an Achochite", "a", "Ahohite"},
      {"", "1) city in northern Israel near Bethmaachah", "Abel", "n-pr-loc", "Abel"},
      {"", "1) they, these, the same, who", "they", "n-pr-loc", "they"},  // a slip in the dictionary
      // short first terms stay as they were, without "to" and the article
      {"", "1) to create,  shape", "", "v", "create"},
      {"", "1) a lying down, couch", "", "n-m", "lying down"},
      {"", "1) to be or become light, shine", "", "v", "become light"},
      // definitions: shortened, a later term, or the highlighted words
      {"", "1) father of an individual", "father", "n-m", "father"},
      {"", "1) to pass over or by or through, alienate, bring", "", "v", "pass over"},
      {"", "1) cubit-a measure of distance (the forearm), roughly 18 in", "a mother", "n-f", "cubit"},
      {"", "1) a kind of locust, locust swarm (coll)", "", "n-m", "locust"},
      {"", "1) fast-flying bird of prey (kite?), bird of prey", "", "n-f", "bird of prey"},
      {"", "1) (Piel) to watch stealthily or with envious hostility, watch with enmity", "", "v",
       "watch with enmity"},
      {"", "1) (Pual) cups shaped like almond blossoms (participle)", "to be", "v",
       "cups shaped like almond blossoms"},  // nothing shorter says more than "be"
  };
  for (const Case& c : cases) {
    HebrewGlossSources src;
    src.firstSense = QString::fromUtf8(c.firstSense);
    // firstItem is a C string, so *c.firstItem tests for an empty one.
    src.firstItem = *c.firstItem ? QString::fromUtf8(c.firstItem) : src.firstSense;
    src.firstHighlight = QString::fromUtf8(c.highlight);
    src.partOfSpeech = QString::fromLatin1(c.partOfSpeech);
    EXPECT_EQ(hebrewShortGloss(src), QString::fromUtf8(c.gloss)) << c.firstSense;
  }
  // An entry that merges homographs and puts the rare one first: the first sense the KJV renders.
  struct SenseCase {
    QStringList senses;
    const char* kjvUsage;
    const char* gloss;
  } senseCases[] = {
      {{"1) excitement,  anguish", "2) city,  town (a place of waking,  guarded)"},
       "Ai (from margin), city, court (from margin), town.",
       "city"},
      {{"1) treachery,  deceit", "2) (CLBL) garment, clothing (used indiscriminately)"},
       "apparel, cloth(-es, ing), garment, lap, rag, raiment, robe, [idiom] very (treacherously).",
       "garment"},
      {{"1) a going round,  continuance", "2) still,  yet, again, besides"},
       "again, [idiom] all life long, at all, besides, but, else, further(-more), (be) still, yet.",
       "still"},
      // the first sense rendered, or none rendered at all: the first sense
      {{"1) eye", "2) spring,  fountain"}, "affliction, eye, fountain, well.", "eye"},
      {{"1) wearing out", "2) nothing"}, "corruption.", "wearing out"},
  };
  for (const SenseCase& c : senseCases) {
    HebrewGlossSources src;
    src.senses = c.senses;
    src.firstSense = src.firstItem = c.senses.first();
    src.kjvUsage = QString::fromUtf8(c.kjvUsage);
    src.partOfSpeech = QStringLiteral("n-m");
    EXPECT_EQ(hebrewShortGloss(src), QString::fromUtf8(c.gloss)) << c.kjvUsage;
  }
  // A reviewed gloss wins over the entry: "speech, word, speaking, thing"; "melody, psalm".
  HebrewGlossSources davar;
  davar.number = 1697;
  davar.firstSense = davar.firstItem = QStringLiteral("1) speech,  word,  speaking,  thing");
  EXPECT_EQ(hebrewShortGloss(davar), QStringLiteral("word"));
  // A name the dictionary spells nowhere in English: its transliteration.
  HebrewGlossSources unnamed;
  // No English spelling of the name in the text, so the transliteration of the lemma is used.
  unnamed.firstSense = unnamed.firstItem = QStringLiteral("1) a place in the south of Judah near the border");
  unnamed.partOfSpeech = QStringLiteral("n-pr-loc");
  unnamed.lemma = QString::fromUtf8("כּוּשׁ");
  EXPECT_EQ(hebrewShortGloss(unnamed), QStringLiteral("Kush"));
  // Number 3069 has a reviewed gloss that wins even over the name rule.
  unnamed.number = 3069;  // the name read as "God" after "Lord"
  EXPECT_EQ(hebrewShortGloss(unnamed), QStringLiteral("GOD"));
}

// ---- the full sources, when present ----

namespace {

QString sourcesDir() {
  // KOV_SOURCES overrides the default cache folder under home.
  const QString env = qEnvironmentVariable("KOV_SOURCES");
  return env.isEmpty() ? QDir::homePath() + QStringLiteral("/.cache/kov/sources") : env;
}

// The repository's copy (xz-compressed) unless KOV_N1904 names another.
QString n1904Dir() {
  // "/tf/0.4.1" is appended to either the repository folder or KOV_N1904.
  const QString env = qEnvironmentVariable("KOV_N1904");
  const QString base =
      env.isEmpty() ? kov::testing::sourceRoot() + QStringLiteral("/third_party/n1904") : env;
  return base + QStringLiteral("/tf/0.4.1");
}

}  // namespace

TEST(ImportFullSources, HebrewOldTestament) {
  const QString wlc = sourcesDir() + QStringLiteral("/morphhb-2.0.2/wlc");
  // Skipped, not failed, when the source is absent.
  if (!QFile::exists(wlc + QStringLiteral("/Gen.xml")))
    GTEST_SKIP() << "morphhb not found in " << wlc.toStdString() << " (run scripts/fetch-sources.sh)";
  std::vector<HebrewBook> books;
  SourceError err;
  ASSERT_TRUE(readOshb(wlc, books, err)) << err.text().toStdString();
  const auto t = countHebrew(books);
  EXPECT_EQ(t.books, 39);
  // Five verses split in two by the KJV each add one verse.
  EXPECT_EQ(t.verses, 23213 + 5);  // five verses the KJV divides come in two parts
  EXPECT_EQ(t.words, 305507);
  // Every morph must convert without error, and every word's full letter code must round-trip.
  int lossy = 0, morphemes = 0, badCode = 0;
  for (const auto& b : books)
    for (const auto& v : b.verses)
      for (const auto& w : v.words) {
        const auto m = convertHebrewMorph(w.morph);
        EXPECT_TRUE(m.error.isEmpty())
            << b.code.toStdString() << " " << v.chapter << ":" << v.verse << " " << m.error.toStdString();
        lossy += m.lossy;
        ++morphemes;
        const auto c = hebrewToCode(w.text, {true, true, true});
        if (!c.ok() || codeToHebrew(c.code) != w.text) ++badCode;
      }
  EXPECT_EQ(badCode, 0);
  // Integer form of "fewer than 4% lossy": lossy * 100 < morphemes * 4, e.g. 300000 morphemes
  // allow at most 11999 lossy ones.
  EXPECT_LT(lossy * 100, morphemes * 4) << lossy << " of " << morphemes;
  // Every number the source puts on a pronoun suffix has its row in the table.
  int kept = 0, dropped = 0;
  for (const auto& b : books)
    for (const auto& v : b.verses)
      for (const auto& w : v.words) {
        // Only words with a number on a pronoun suffix are counted. Each must be marked reviewed,
        // and the totals of dropped and kept must match.
        const SuffixNumberCheck c = checkSuffixNumbers(w.lemma, w.morph);
        if (!c.number) continue;
        EXPECT_TRUE(c.reviewed) << b.code.toStdString() << " " << v.chapter << ":" << v.verse << " H"
                                << c.number;
        (c.dropped ? dropped : kept)++;
      }
  EXPECT_EQ(dropped, 11);
  EXPECT_EQ(kept, 67);
  // Psalm titles join verse 1, Malachi 3:19 is the KJV's 4:1
  auto kjvOf = [&](int book, int c, int v) {
    for (const auto& verse : books[static_cast<size_t>(book)].verses)
      if (verse.chapter == c && verse.verse == v) return std::pair(verse.kjvChapter, verse.kjvVerse);
    return std::pair(0, 0);
  };
  EXPECT_EQ(kjvOf(18, 3, 1), std::pair(3, 1));
  EXPECT_EQ(kjvOf(18, 3, 2), std::pair(3, 1));
  EXPECT_EQ(kjvOf(18, 51, 2), std::pair(51, 1));
  EXPECT_EQ(kjvOf(18, 44, 2), std::pair(44, 1)) << "the map wins over a wrong note";
  EXPECT_EQ(kjvOf(38, 3, 19), std::pair(4, 1));
  EXPECT_EQ(kjvOf(28, 4, 1), std::pair(3, 1));
  // Verses the map divides go in parts to their KJV verses: how many words each KJV verse gets.
  const auto wordsUnder = [&](int book, int c, int v) {
    std::size_t n = 0;
    for (const auto& verse : books[static_cast<size_t>(book)].verses)
      if (verse.kjvChapter == c && verse.kjvVerse == v) n += verse.words.size();
    return n;
  };
  EXPECT_EQ(wordsUnder(18, 13, 6), 5u);    // Ps 13:6 from the end of Hebrew 13:6
  EXPECT_EQ(wordsUnder(22, 64, 1), 7u);    // Isa 64:1 from the end of Hebrew 63:19
  EXPECT_EQ(wordsUnder(10, 18, 33), 19u);  // 1 Ki 18:33 ends with the start of Hebrew 18:34
  EXPECT_EQ(wordsUnder(10, 18, 34), 6u);
  // Ketivs the source divides into two words are ketivs whole: no half joins the qere reading.
  const auto variantOf = [&](int book, int c, int v, const char* text) {
    for (const auto& verse : books[static_cast<size_t>(book)].verses)
      if (verse.chapter == c && verse.verse == v)
        for (const auto& w : verse.words)
          if (w.text == QString::fromUtf8(text)) return w.variant;
    return Variant::Qere;
  };
  EXPECT_EQ(variantOf(11, 6, 25, "חרי"), Variant::Ketiv);
  EXPECT_EQ(variantOf(11, 6, 25, "יונים"), Variant::Ketiv);
  EXPECT_EQ(variantOf(23, 29, 23, "הו"), Variant::Ketiv);
  EXPECT_EQ(variantOf(23, 29, 23, "ידע"), Variant::Ketiv);
  // Printed in gtest's own column style as information. It does not affect the result.
  std::cout << "[          ] lossy parsings: " << lossy << " of " << morphemes << "\n";
}

TEST(ImportFullSources, GreekNewTestament) {
  const QString dir = n1904Dir();
  // Either the plain or the xz-compressed form of otype counts as present.
  if (!QFile::exists(dir + QStringLiteral("/otype.tf")) &&
      !QFile::exists(dir + QStringLiteral("/otype.tf.xz")))
    GTEST_SKIP() << "N1904 not found in " << dir.toStdString() << " (set KOV_N1904)";
  std::vector<GreekBook> books;
  GreekRepairs rep;
  SourceError err;
  QStringList moves;
  ASSERT_TRUE(readN1904(dir, books, rep, err, &moves)) << err.text().toStdString();
  const auto t = countGreek(books);
  EXPECT_EQ(t.books, 27);
  EXPECT_EQ(t.words, 137779);
  EXPECT_EQ(t.verses, 7943 + 5);  // five verses the KJV divides come in two parts
  // Every move to the KJV's numbering finds its words.
  EXPECT_EQ(moves.size(), 8);
  EXPECT_TRUE(moves.filter(QStringLiteral("left where it is")).isEmpty()) << moves.join(u'\n').toStdString();
  EXPECT_EQ(t.withoutGloss, 157);
  EXPECT_EQ(rep.dashSplits, 16);
  EXPECT_GE(rep.etaBreathing, 100);
  int bad = 0;
  for (const auto& b : books)
    for (const auto& v : b.verses)
      for (const auto& w : v.words)
        for (const QString& text : {w.text, w.lemma}) {  // lemmas with their "(I)"/"(II)" marks
          const auto c = greekToCode(text);
          if (!c.ok() || codeToGreek(c.code) != text) {
            // Only the first four failures are reported, but bad counts all of them.
            if (++bad < 5) ADD_FAILURE() << text.toStdString() << " " << c.error.toStdString();
          }
        }
  EXPECT_EQ(bad, 0);
  std::cout << "[          ] repairs: dash " << rep.dashSplits << ", brackets " << rep.brackets << ", eta "
            << rep.etaBreathing << "\n";
}

TEST(ImportFullSources, StrongsDictionaries) {
  const QString base = sourcesDir() + QStringLiteral("/strongs-1.0.2");
  const QString heb = base + QStringLiteral("/hebrew/StrongHebrewG.xml");
  const QString gr = base + QStringLiteral("/greek/StrongsGreekDictionaryXML_1.4/strongsgreek.xml");
  if (!QFile::exists(heb) || !QFile::exists(gr))
    GTEST_SKIP() << "strongs not found in " << base.toStdString() << " (run scripts/fetch-sources.sh)";
  std::vector<StrongEntry> he, ge;
  SourceError err;
  ASSERT_TRUE(readStrongsFile(heb, true, he, err)) << err.text().toStdString();
  ASSERT_TRUE(readStrongsFile(gr, false, ge, err)) << err.text().toStdString();
  // The full sizes of both dictionaries as read.
  EXPECT_EQ(he.size(), 8674u);
  EXPECT_EQ(ge.size(), 5624u);
  int noGloss = 0, long_ = 0;
  QHash<int, QString> gloss;
  for (const auto& e : he) {
    noGloss += e.shortGloss.isEmpty();
    // Three spaces or more means four words or more.
    long_ += e.shortGloss.count(u' ') >= 3;
    gloss.insert(e.number, e.shortGloss);
  }
  EXPECT_LT(noGloss, 50);
  EXPECT_LT(long_, 20) << "glosses of four words or more";
  EXPECT_EQ(gloss.value(3478), QStringLiteral("Israel"));
  EXPECT_EQ(gloss.value(3568), QStringLiteral("Cush"));
  EXPECT_EQ(gloss.value(3091), QStringLiteral("Joshua"));
  EXPECT_EQ(gloss.value(1), QStringLiteral("father"));
  // Wrong homographs once glossed thousands of words: "excitement", "treachery", "going round".
  EXPECT_EQ(gloss.value(5892), QStringLiteral("city"));
  EXPECT_EQ(gloss.value(899), QStringLiteral("garment"));
  EXPECT_EQ(gloss.value(5750), QStringLiteral("still"));
}
