/*
 * Builds small interlinear databases, a translation and Strong notes with the import writers, then
 * reads them back through the program's own readers to check what a user would see. Each
 * interlinear test turns parsed source books (an OSHB slice or hand-made Greek words) into an
 * IlText, writes it into a temporary folder with writeInterlinear, and opens it through Written.
 * Written lists the sublinear files in a fixed order, so a cellText line index equals a slot: 0
 * the form, then the listed files in order. Word positions found by walking the verse markers then
 * index those lines. Other tests check the Greek text's move to KJV numbering and how gloss
 * characters map to Latin-1.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/Settings.h"
#include "db/BookNames.h"
#include "db/InterlinearText.h"
#include "db/StreamWalker.h"
#include "kov-import/DefaultDatabase.h"
#include "kov-import/LetterCode.h"
#include "kov-import/Oshb.h"
#include "kov-import/TextFabric.h"
#include "support/RefsFixtures.h"
#include "texts/MemoNote.h"
#include "texts/TranslationReader.h"

namespace kov::import {
namespace {

// Genesis 1:1 with its prefixes, a verse with a ketiv and its qere, and an Aramaic word.
const char* kSlice = R"(<osis><osisText><div type="book" osisID="Gen"><chapter osisID="Gen.1">
<verse osisID="Gen.1.1"><w lemma="b/7225" morph="HR/Ncfsa">בְּ/רֵאשִׁ֖ית</w> <w lemma="1254 a" morph="HVqp3ms">בָּרָ֣א</w>
<w lemma="430" morph="HNcmpa">אֱלֹהִ֑ים</w> <w lemma="853" morph="HTo">אֵ֥ת</w>
<w lemma="d/8064" morph="HTd/Ncmpa">הַ/שָּׁמַ֖יִם</w> <w lemma="c/853" morph="HC/To">וְ/אֵ֥ת</w>
<w lemma="d/776" morph="HTd/Ncbsa">הָ/אָֽרֶץ</w><seg type="x-sof-pasuq">׃</seg></verse>
<verse osisID="Gen.1.2"><w lemma="776" morph="HNcbsa">אֶרֶץ</w><seg type="x-maqqef">־</seg>
<w lemma="3427" morph="HVqp3ms">ישבו</w><note type="variant"><catchWord>ישבו</catchWord><rdg type="x-qere"><w lemma="3427" morph="HVqrmpc">יֹשְׁבֵ֣י</w></rdg></note>
<w lemma="1254" morph="AVqp3ms">בְּרָא</w></verse>
</chapter></div></osisText></osis>)";

// Every entry gets the same definition and KJV usage. The definition names H430 and G2316 so that
// the note test can find that text again after a write and read.
StrongEntry entry(char lang, int n, const char* lemma, const char* gloss) {
  StrongEntry e;
  e.language = QLatin1Char(lang);
  e.number = n;
  e.lemma = QString::fromUtf8(lemma);
  e.shortGloss = QString::fromUtf8(gloss);
  e.definition = QStringLiteral("see H430 and G2316");
  e.kjvUsage = QStringLiteral("God");
  return e;
}

// Owns the temporary folder the writers fill and the InterlinearText read from it, so the database
// files exist for as long as the test holds the struct.
struct Written {
  QTemporaryDir dir;
  InterlinearText db;
  // Follows the open sequence: root folder and main name first, then the pending sublinear table
  // with slot 0 set to "<name>.WL0" and slots 1.. set to the listed files in order. readGs must
  // report valid before loadAll, and applyPending makes the pending table and options the applied
  // ones. An ASSERT here only leaves load, so the caller goes on after a failure is recorded.
  void load(const QString& name, const QStringList& subs) {
    db.setRootFolder(dir.path() + QStringLiteral("/interlinear/"));
    db.setMainName(name);
    SublinearTable& t = db.pendingTable();
    t.slot(0).fileName = name + QStringLiteral(".WL0");
    for (int i = 0; i < subs.size(); ++i) t.slot(i + 1).fileName = subs[i];
    // Counts the main file as well, e.g. five sublinear files give six slots.
    t.slotCount = std::uint8_t(subs.size() + 1);
    ASSERT_TRUE(db.readGs().valid);
    const LoadReport r = db.loadAll();
    ASSERT_TRUE(r.ok()) << r.mainErrors.join(';').toStdString();
    db.applyPending();
  }
  // The word positions of verse `v` of chapter 1.
  std::vector<std::int32_t> words(int v) {
    // Collects the word positions of verse v of the first chapter. The walk starts two cells after
    // the verse marker, because the marker's next cell is no word. It stops at the next verse
    // marker or at lastPosition and skips cells that are not words, such as variant marks. A verse
    // with no words, like 1:3 in the first test, gives an empty vector.
    std::vector<std::int32_t> out;
    const std::int32_t start = db.verseMarkerOf(db.calc().chapterRecord(0).position, v);
    for (std::int32_t p = start + 2; p <= db.lastPosition() && !cell::isVerse(db.cellAt(p)); ++p)
      if (cell::isWord(db.cellAt(p))) out.push_back(p);
    return out;
  }
};

TEST(ImportWriter, HebrewSliceReadsBackWordByWord) {
  HebrewBook gen;
  SourceError se;
  ASSERT_TRUE(readOshbBook(QString::fromUtf8(kSlice), QStringLiteral("Gen.xml"), gen, se))
      << se.text().toStdString();
  const std::vector<StrongEntry> dict = {
      entry('H', 7225, "רֵאשִׁית", "beginning"), entry('H', 1254, "בָּרָא", "create"),
      entry('H', 430, "אֱלֹהִים", "God"),        entry('H', 853, "אֵת", "[obj]"),
      entry('H', 8064, "שָׁמַיִם", "heaven"),     entry('H', 776, "אֶרֶץ", "earth"),
      entry('H', 3427, "יָשַׁב", "dwell")};
  BookNames names;
  // Only GEN is named, which is enough for the one book converted here.
  names.loadText("[BKS2]\nGEN=Genesis\n");
  ConversionReport report;
  IlText text = hebrewText({gen}, dict, names, report);
  TranslationBook kjvGen{QStringLiteral("GEN"), QStringLiteral("Genesis"), {}};
  // The KJV side numbers verses 1 to 3 while the Hebrew slice has only 1 and 2, so
  // addMissingVerses adds exactly one verse, which later reads back with no words.
  for (int v = 1; v <= 3; ++v) kjvGen.verses.push_back({QStringLiteral("GEN"), 1, v, "x", {}});
  EXPECT_EQ(addMissingVerses(text, {kjvGen}), 1);  // 1:3 has no Hebrew here

  Written w;
  IlStats stats;
  QString error;
  ASSERT_TRUE(writeInterlinear(text, w.dir.path() + QStringLiteral("/interlinear/WLC"), &stats, &error))
      << error.toStdString();
  w.load(QStringLiteral("WLC"), {"Gloss.wl", "strong.wl", "Transliteration.wl", "P_WHM.wl", "Lemma.wl"});
  EXPECT_EQ(stats.verses, 3);
  EXPECT_TRUE(w.db.pendingOptions().flag(LineOptions::Hebrew));
  EXPECT_EQ(w.db.known().parsing, 4);
  EXPECT_EQ(w.db.known().strong, 2);

  const auto v1 = w.words(1);
  // Seven cells, one per w element: a slash-divided prefix stays in its word's cell, and the sof
  // pasuq seg attaches to the last word instead of standing alone.
  ASSERT_EQ(v1.size(), 7u);
  // Word code 0 is the display's gap word: the first real word is form 1.
  EXPECT_EQ(w.db.cellAt(v1[0]), 1);
  // Entry 0 of the form list is empty, so a gap shown with code 0 displays no text.
  EXPECT_TRUE(w.db.list(0).entries[0].text.empty());
  struct Row {
    const char* form;
    const char* gloss;
    const char* strong;
    std::string parsing;
  };
  // The byte placed between a prefix's parsing and the main word's parsing, as in "Pp" + dot +
  // "ncfsa" for HR/Ncfsa.
  const std::string dot = "\xB7";
  const Row rows[] = {
      {"בְּרֵאשִׁית", "in beginning", "H7225", "Pp" + dot + "ncfsa"},
      {"בָּרָא", "create", "H1254", "vqp3ms"},
      {"אֱלֹהִים", "God", "H430", "ncmpa"},
      {"הָאָרֶץ׃", "the earth", "H776", "Pa" + dot + "ncbsa"},  // sof pasuq kept, meteg not
  };
  // Words 1, 2, 3 and 7 of the verse. The last one shows that the sof pasuq stays on the form.
  const std::size_t at[] = {0, 1, 2, 6};
  for (std::size_t i = 0; i < 4; ++i) {
    const std::int32_t p = v1[at[i]];
    EXPECT_EQ(codeToHebrew(w.db.cellText(0, p)), QString::fromUtf8(rows[i].form)) << i;
    EXPECT_EQ(w.db.cellText(1, p), rows[i].gloss) << i;
    EXPECT_EQ(w.db.cellText(2, p), rows[i].strong) << i;
    EXPECT_EQ(w.db.cellText(4, p), rows[i].parsing) << i;
  }
  // Hebrew transliteration is plain ASCII: its list needs no character table.
  EXPECT_EQ(w.db.cellText(3, v1[0]), "bereshit");
  // Slot 3 is the transliteration list. The Greek test expects the opposite for its own
  // transliteration.
  EXPECT_FALSE(w.db.appliedTable().slot(3).hasCharMap);
  EXPECT_EQ(codeToHebrew(w.db.cellText(5, v1[0])), QString::fromUtf8("רֵאשִׁית"));

  // Verse 2: the ketiv is variant 1, its qere variant 2; the Aramaic word is parsed with "%".
  const auto v2 = w.words(2);
  ASSERT_EQ(v2.size(), 4u);
  // Maqaf and sof pasuq end their words in bytes the search reads as a word's end.
  EXPECT_EQ(codeToHebrew(w.db.cellText(0, v2[0])), QString::fromUtf8("אֶרֶץ־"));
  // The last bytes of the stored code are checked directly: '-' after a maqaf and ':' after a sof
  // pasuq.
  EXPECT_EQ(w.db.cellText(0, v2[0]).back(), '-');
  EXPECT_EQ(w.db.cellText(0, v1[6]).back(), ':');
  // The maqaf does not join the word to the next one: the word keeps its own Strong number.
  EXPECT_EQ(w.db.cellText(2, v2[0]), "H776");  // still a word of its own
  // The cell just before the ketiv and the one before its qere hold two distinct marks, and
  // variants() lists exactly these two.
  EXPECT_EQ(w.db.cellAt(v2[1] - 1), 64401);
  EXPECT_EQ(w.db.cellAt(v2[2] - 1), 64402);
  // The Aramaic word's parsing begins with "%", as the converter writes for an "A" morph (see the
  // ImportMorph cases).
  EXPECT_EQ(w.db.cellText(4, v2[3]).substr(0, 1), "%");
  EXPECT_TRUE(w.words(3).empty());
  ASSERT_EQ(w.db.variants().size(), 2u);
}

// The display options of a factory preset as the program reads them.
LineOptions factoryOptions(const QString& preset) {
  // The temporary registry starts empty, so the preset comes from data/Default.ini/. The options
  // are returned by value, and the folder is removed when the function returns.
  QTemporaryDir registry;
  const QString data = kov::testing::sourceRoot() + QStringLiteral("/data/");
  Settings s({registry.path() + QStringLiteral("/KOV2/"), data + QStringLiteral("Default.ini/"), data,
              QStringLiteral(".ini")});
  EXPECT_TRUE(s.openPreset(preset, true));
  s.readPreset(false);
  return s.pendingPreset.lineOptions;
}

// "לְךָ" as "to you" (Gen 3:11), as "go!" (H3212, the same form elsewhere) and with the stray "cut"
// of Josh 9:7: the Strong line has nothing for "to you", and shows nothing there.
TEST(ImportWriter, WordsWithoutAValueShowEmptyCells) {
  // Uses EXPECT rather than ASSERT because the lambda must return a book.
  const auto book = [](const char* xml) {
    HebrewBook b;
    SourceError se;
    EXPECT_TRUE(readOshbBook(QString::fromUtf8(xml), QStringLiteral("x.xml"), b, se))
        << se.text().toStdString();
    return b;
  };
  const HebrewBook gen = book(R"(<osis><div type="book" osisID="Gen"><chapter osisID="Gen.3">
<verse osisID="Gen.3.11"><w lemma="l" morph="HR/Sp2ms">לְ/ךָ</w></verse>
<verse osisID="Gen.3.12"><w lemma="3212" morph="HVqv2ms">לְךָ</w></verse></chapter></div></osis>)");
  const HebrewBook jos = book(R"(<osis><div type="book" osisID="Josh"><chapter osisID="Josh.9">
<verse osisID="Josh.9.7"><w lemma="l/3772" morph="HR/Sp2ms">לְ/ךָ</w></verse></chapter></div></osis>)");
  // There is no entry for the "l" prefix, and 3772 belongs only to the stray number on Josh 9:7's
  // suffix word.
  const std::vector<StrongEntry> dict = {entry('H', 3212, "יָלַךְ", "go"), entry('H', 3772, "כָּרַת", "cut")};
  BookNames names;
  ConversionReport report;
  const IlText text = hebrewText({gen, jos}, dict, names, report);
  // Exactly one number is dropped: the 3772 on Josh 9:7.
  EXPECT_EQ(report.droppedNumbers.size(), 1);
  Written w;
  QString error;
  ASSERT_TRUE(writeInterlinear(text, w.dir.path() + QStringLiteral("/interlinear/WLC"), nullptr, &error));
  w.load(QStringLiteral("WLC"), {"Gloss.wl", "strong.wl"});
  // Walks the whole stream from position 1, skipping the cell after each verse marker as words()
  // does. The three word positions come out in text order.
  std::vector<std::int32_t> at;  // Gen 3:11, Gen 3:12, Josh 9:7
  for (std::int32_t p = 1; p <= w.db.lastPosition(); ++p) {
    if (cell::isVerse(w.db.cellAt(p)))
      ++p;
    else if (cell::isWord(w.db.cellAt(p)))
      at.push_back(p);
  }
  ASSERT_EQ(at.size(), 3u);
  // Gen 3:11 and Josh 9:7 share one form code. After its number is dropped, the Josh word reads
  // the same gloss as Gen 3:11.
  ASSERT_EQ(w.db.cellAt(at[0]), w.db.cellAt(at[2])) << "one form";
  EXPECT_EQ(w.db.cellText(1, at[2]), "to you");
  // Both factory presets must leave the Strong line empty at the two "to you" words and show H3212
  // only at the verb.
  for (const char* preset : {"Hebrew", "Greek"}) {
    w.db.appliedOptions() = factoryOptions(QString::fromLatin1(preset));
    EXPECT_EQ(w.db.cellText(2, at[0]), "") << preset;
    EXPECT_EQ(w.db.cellText(2, at[1]), "H3212") << preset;
    EXPECT_EQ(w.db.cellText(2, at[2]), "") << preset;
  }
  // What the option would show instead: another verse's number as this word's.
  w.db.appliedOptions().setFlag(LineOptions::ShowNonEntries, true);
  EXPECT_EQ(w.db.cellText(2, at[0]), "H3212");
}

TEST(ImportWriter, GreekWordsKeepPunctuationAndRenderings) {
  GreekBook jhn;
  jhn.code = QStringLiteral("JHN");
  GreekVerse v{1, 1, {}};
  const auto word = [](const char* text, const char* after, int strong, const char* morph, const char* gloss,
                       const char* lemma) {
    GreekWord g;
    g.text = QString::fromUtf8(text);
    g.after = QString::fromUtf8(after);
    g.strong = strong;
    g.morph = QString::fromLatin1(morph);
    g.gloss = QString::fromLatin1(gloss);
    g.lemma = QString::fromUtf8(lemma);
    return g;
  };
  // The last word has an empty gloss and ", " after it, which covers both punctuation and a
  // missing rendering.
  v.words = {word("Ἐν", " ", 1722, "PREP", "In", "ἐν"), word("ἀρχῇ", " ", 746, "N-DSF", "beginning", "ἀρχή"),
             word("ἦν", " ", 1510, "V-IAI-3S", "was", "εἰμί"),
             word("λόγος", ", ", 3056, "N-NSM", "", "λόγος")};
  jhn.verses = {v};
  BookNames names;
  ConversionReport report;
  IlText text = greekText({jhn}, {}, names, report);
  Written w;
  QString error;
  ASSERT_TRUE(writeInterlinear(text, w.dir.path() + QStringLiteral("/interlinear/N1904"), nullptr, &error));
  w.load(QStringLiteral("N1904"), {"Gloss.wl", "strong.wl", "Transliteration.wl", "Robinson.wl", "Lemma.wl"});
  const auto ws = w.words(1);
  ASSERT_EQ(ws.size(), 4u);
  EXPECT_EQ(codeToGreek(w.db.cellText(0, ws[1])), QString::fromUtf8("ἀρχῇ"));
  // The comma of ", " stays on the stored form. The space does not.
  EXPECT_EQ(codeToGreek(w.db.cellText(0, ws[3])), QString::fromUtf8("λόγος,"));
  EXPECT_EQ(w.db.cellText(2, ws[3]), "G3056");
  EXPECT_EQ(w.db.cellText(4, ws[2]), "V-IAI-3S");
  // A word without a gloss selects no rendering rather than an empty one, and its form's entry
  // is a ring of its own.
  EXPECT_EQ(w.db.selection(1)[std::size_t(ws[3])], 255);
  const std::uint16_t logos = w.db.cellAt(ws[3]);
  // The form's gloss entry points to itself, a ring of one. Entry 0 does the same.
  EXPECT_EQ(w.db.list(1).entries[logos].next, logos);
  EXPECT_EQ(w.db.list(1).entries[0].next, 0);
  EXPECT_EQ(codeToGreek(w.db.cellText(5, ws[2])), QString::fromUtf8("εἰμί"));
  // Every list carries the attribution its licences ask for.
  for (int s = 0; s < w.db.appliedTable().slotCount; ++s) {
    const QString& rights = w.db.appliedTable().slot(s).rights;
    EXPECT_TRUE(
        rights.contains(QStringLiteral("MACULA Greek")) && rights.contains(QStringLiteral("CC BY 4.0")) &&
        rights.contains(QStringLiteral("Eep Talstra Centre")) && rights.contains(QStringLiteral("MIT")))
        << s << ": " << rights.toStdString();
  }
  // Greek transliteration has long vowels: its list maps them through a character table.
  const SublinearSlot& tr = w.db.appliedTable().slot(3);
  ASSERT_TRUE(tr.hasCharMap) << tr.rawHeader;
  QString translit;
  // Decodes the stored bytes: a byte whose charMap entry has a target becomes that character, and
  // any other byte stands for itself.
  for (unsigned char b : w.db.cellText(3, ws[1]))
    translit += tr.charMap[b].target ? QChar(tr.charMap[b].target) : QChar(b);
  EXPECT_EQ(translit, QString::fromUtf8("archēi"));  // iota subscript written out
}

// A gloss's curly quotes are no question marks: they take their Latin-1 stand-in, and what has
// none is left out and reported with its place.
TEST(ImportWriter, GlossesKeepTypographicMarksInLatin1) {
  GreekBook mat;
  mat.code = QStringLiteral("MAT");
  const auto word = [](const char* gloss, const char* morph) {
    GreekWord g;
    g.text = QStringLiteral("x");
    g.gloss = QString::fromUtf8(gloss);
    g.morph = QString::fromUtf8(morph);
    return g;
  };
  mat.verses = {{22,
                 21,
                 {word("Caesar\xE2\x80\x99s", "N-GSM"),
                  word("\xE2\x80\x98things\xE2\x80\x99 \xE2\x80\x9Cof\xE2\x80\x9D", "T"),
                  word("God\xE2\x80\x94to\xE2\x80\xA6", "N"), word("snow\xE2\x98\x83man", "N\xE2\x80\x93X"),
                  word("caf\xC3\xA9", "A")}}};
  BookNames names;
  ConversionReport report;
  const IlText text = greekText({mat}, {}, names, report);
  const auto& ws = text.books[0].verses[0].words;
  ASSERT_EQ(ws.size(), 5u);
  const std::pair<std::string, std::string> expected[] = {{"Caesar's", "N-GSM"},
                                                          {"'things' \"of\"", "T"},
                                                          {"God--to...", "N"},
                                                          {"snowman", "N-X"},
                                                          {"caf\xE9", "A"}};
  for (std::size_t i = 0; i < ws.size(); ++i) {
    // renderings[0] is the gloss and renderings[3] the parsing. The fourth parsing's en dash
    // becomes "-" as well.
    EXPECT_EQ(ws[i].renderings[0], expected[i].first) << i;
    EXPECT_EQ(ws[i].renderings[3], expected[i].second) << i;
  }
  // The snowman is counted under leftOut, once, with the first place it occurs.
  EXPECT_EQ(report.textsMapped, 4);  // three glosses and a parsing code
  EXPECT_EQ(report.leftOut.lines(),
            QStringList{QString::fromUtf8("U+2603 \xE2\x98\x83 1x (first MAT 22:21)")});
}

// Where the KJV counts Greek words with another verse, they stand beside that verse: a whole verse
// joins its KJV verse (Rev 12:18 opens 13:1), a verse's first words join the verse before (Rev 2:28),
// and a listed move whose words the source lacks is reported and changes nothing.
TEST(ImportWriter, GreekVersesFollowTheKjvNumbering) {
  // The gloss equals the word, so every word is counted as a rendering.
  const auto verse = [](int c, int v, std::vector<const char*> words) {
    GreekVerse gv{c, v, {}};
    for (const char* w : words) {
      GreekWord g;
      g.text = QString::fromUtf8(w);
      g.gloss = g.text;
      gv.words.push_back(g);
    }
    return gv;
  };
  GreekBook rev;
  rev.code = QStringLiteral("REV");
  rev.verses = {verse(2, 27, {"καὶ", "ποιμανεῖ"}),
                verse(2, 28, {"ὡς", "κἀγὼ", "εἴληφα", "παρὰ", "τοῦ", "Πατρός", "μου", "καὶ", "δώσω"}),
                verse(12, 17, {"ὀργίσθη"}), verse(12, 18, {"καὶ", "ἐστάθη"}), verse(13, 1, {"Καὶ", "εἶδον"})};
  GreekBook act;
  act.code = QStringLiteral("ACT");
  // Only two words, so the move listed for ACT 19:40 cannot find its words.
  act.verses = {verse(19, 40, {"καὶ", "γὰρ"})};  // shorter than the move expects
  std::vector<GreekBook> books = {act, rev};
  QStringList moves;
  // The moves are reported in the order the books are given: ACT first, then REV.
  applyKjvNumbering(books, &moves);
  EXPECT_EQ(
      moves,
      (QStringList{QStringLiteral("ACT 19:40: the KJV numbers part of it otherwise, but its words are not "
                                  "the expected ones; left where it is"),
                   QStringLiteral("REV 2:28: 7 words to KJV 2:27"),
                   QStringLiteral("REV 12:18: 2 words (the whole verse) to KJV 13:1")}));
  BookNames names;
  ConversionReport report;
  IlText text = greekText(books, {}, names, report);
  EXPECT_EQ(report.joinedVerses, 2);
  // Returns one "chapter:verse count" string per verse of the book at that index.
  const auto glosses = [&](std::size_t book) {
    QStringList out;
    for (const IlVerse& v : text.books[book].verses) {
      QStringList ws;
      for (const IlWord& w : v.words) ws << QString::fromStdString(w.renderings[0]);
      out << QStringLiteral("%1:%2 %3").arg(v.chapter).arg(v.verse).arg(ws.size());
    }
    return out;
  };
  EXPECT_EQ(glosses(0), QStringList{QStringLiteral("19:40 2")});
  // Traced: 2:27 had 2 words and gains the first 7 of 2:28's 9, making 9, and 2:28 keeps 2.
  // 12:18's 2 words join 13:1's 2, making 4, and 12:18 disappears.
  EXPECT_EQ(glosses(1), (QStringList{QStringLiteral("2:27 9"), QStringLiteral("2:28 2"),
                                     QStringLiteral("12:17 1"), QStringLiteral("13:1 4")}));
  // The text's verses a translation does not number are named for the summary.
  TranslationBook kjvRev;
  kjvRev.code = QStringLiteral("REV");
  for (const auto& [c, v] : {std::pair(2, 27), std::pair(2, 28), std::pair(12, 17), std::pair(13, 1)})
    kjvRev.verses.push_back({QStringLiteral("REV"), c, v, {}, {}});
  // The KJV book numbers all four REV verses that remain and has no ACT book, so only ACT 19:40 is
  // named.
  EXPECT_EQ(versesNotIn(text, {kjvRev}), QStringList{QStringLiteral("ACT 19:40")});
}

TEST(ImportWriter, TranslationAndStrongNotesReadBack) {
  QTemporaryDir dir;
  const QString prg = dir.path() + QStringLiteral("/");
  BookNames names;
  names.loadText("[BKS2]\nGEN=Genesis\n");
  TranslationBook gen{
      QStringLiteral("GEN"),
      QStringLiteral("Genesis"),
      {{QStringLiteral("GEN"), 1, 1, "In the beginning God created the heaven and the earth.", {}},
       {QStringLiteral("GEN"), 1, 2, "And darkness \x19was\x19 upon the face of the deep.", {}}}};
  QString error;
  ASSERT_TRUE(writeTranslation(prg, QStringLiteral("KJV"), QStringLiteral("King James Version"), {gen}, names,
                               &error))
      << error.toStdString();
  // The position calculator must initialize with 0 before the reader is given it and goes to a
  // reference.
  ReferencePositions calc;
  calc.setDir(prg + QStringLiteral("KJV.t/"));
  calc.setName(QStringLiteral("KJV"));
  ASSERT_EQ(calc.init(), 0);
  TranslationReader t(1);
  t.setDir(prg + QStringLiteral("KJV.t/"));
  t.setName(QStringLiteral("KJV"));
  t.setPositionCalculator(&calc);
  ASSERT_TRUE(t.init()) << t.error().toStdString();
  t.curRef.bookCode = "GEN";
  t.curRef.chapter = 1;
  t.curRef.verse = 2;
  ASSERT_TRUE(t.gotoRef());
  // false here means a verse was read and the text has not ended.
  ASSERT_FALSE(t.readVerse());  // true would mean the end of the text
  EXPECT_EQ(t.verseText(), "And darkness \x19was\x19 upon the face of the deep.");

  // Writes one Hebrew and one Greek entry into a single collection. The memo below reads only the
  // 'H' side.
  ASSERT_TRUE(writeStrongNotes(prg, QStringLiteral("Strongs"),
                               {entry('H', 430, "אֱלֹהִים", "God"), entry('G', 2316, "θεός", "")}, &error));
  // Collects the memo's runs as lines: each run is added to the current line and each break starts
  // a new one. The list starts with one empty line so the first run has somewhere to go.
  struct Doc : MemoDocument {
    QStringList lines{QString()};
    void appendRun(const MemoRun& r) override { lines.back() += r.text; }
    void appendLineBreak() override { lines << QString(); }
    QStringList memoLines() const override { return lines; }
  } doc;
  MemoNote memo;
  memo.setStrongCollection(prg, QStringLiteral("Strongs"), 'H');
  memo.setEditor(&doc);
  ASSERT_TRUE(memo.showMemo(430));
  // The memo's first line is the lemma, and the definition appears somewhere after it.
  EXPECT_EQ(doc.lines[0], QString::fromUtf8("אֱלֹהִים"));
  EXPECT_TRUE(doc.lines.join('\n').contains(QStringLiteral("see H430 and G2316")));
}

}  // namespace
}  // namespace kov::import
