/*
 * Exercises the translation reader on files the fixtures write into a temporary folder. It covers
 * moving to a reference, reading verses in order, the rules that join words into text, seeking
 * verse starts and stepping by verses. It also covers the word table, file lookup, damaged files,
 * and the path from References through a slot's position calculator. Each test sets the folder,
 * the name and, where needed, the calculator before init. readVerse returns false when it has read
 * a verse and true at the closing marker.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <set>

#include "core/Manifest.h"
#include "db/ReferencePositions.h"
#include "db/References.h"
#include "support/TranslationFixtures.h"
#include "texts/TranslationReader.h"

using namespace kov;
using namespace kov::testing;

namespace {

// Stands in for search results: a record position counts as a hit only in the configured slot, 2
// by default, which is the slot Loaded opens.
struct FakeHits : TranslationHits {
  std::set<std::int32_t> positions;
  int slot = 2;
  bool isHit(int s, std::int32_t p) const override { return s == slot && positions.count(p) > 0; }
};

// A translation written into a temporary folder and opened in slot 2.
struct Loaded {
  QTemporaryDir tmp;
  ReferencePositions calc;
  TranslationReader gp{2};

  // Writes the verses under the given name and opens them at once. The default constructor leaves
  // both steps to the test, which then calls open itself.
  explicit Loaded(const std::vector<TranslationWriterVerse>& verses, const QString& name = "TST") {
    writeTranslation(tmp.path(), name, verses);
    open(name);
  }
  Loaded() = default;
  // The calculator gets the folder with a trailing slash and the reader gets it without. The
  // calculator is initialised and handed over before gp.init so that the reader can turn
  // references into positions.
  bool open(const QString& name) {
    calc.setDir(tmp.path() + "/");
    calc.setName(name);
    calc.init();
    gp.setDir(tmp.path());
    gp.setName(name);
    gp.setPositionCalculator(&calc);
    return gp.init();
  }
  // Starts from an empty VerseRef so that no field of an earlier call carries over. Returns
  // whether gotoRef found the reference.
  bool go(const std::string& book, int chapter, int verse) {
    gp.curRef = VerseRef{};
    gp.curRef.bookCode = book;
    gp.curRef.chapter = static_cast<std::uint8_t>(chapter);
    gp.curRef.verse = static_cast<std::int16_t>(verse);
    return gp.gotoRef();
  }
  // Reads exactly one verse, failing the test if the text had already ended.
  std::string readOne() {
    EXPECT_FALSE(gp.readVerse());
    return gp.verseText();
  }
};

}  // namespace

// Every verse must come back in writing order with its reference in prevRef. After the last verse,
// nextVerse is 0, and one more readVerse hits the closing marker and gives empty text.
TEST(TranslationReaderRead, ThousandVersesRoundTripInOrder) {
  const auto sample = sampleTranslation(1000);
  Loaded t(versesOf(sample));
  ASSERT_TRUE(t.go("GEN", 1, 1));
  for (const TextVerse& v : sample) {
    ASSERT_FALSE(t.gp.readVerse());
    ASSERT_EQ(t.gp.verseText(), v.text);
    ASSERT_EQ(t.gp.verseTextLen(), v.text.size());
    ASSERT_EQ(t.gp.prevRef.bookCode, v.verse.book);
    ASSERT_EQ(t.gp.prevRef.chapter, v.verse.chapter);
    ASSERT_EQ(t.gp.prevRef.verse, v.verse.verse);
  }
  EXPECT_EQ(t.gp.nextVerse(), 0);
  EXPECT_TRUE(t.gp.readVerse()) << "the closing marker ends the text";
  EXPECT_EQ(t.gp.verseTextLen(), 0);
  EXPECT_EQ(t.gp.badCodes(), 0);
  EXPECT_GE(maxStreamPos(), t.gp.lastRecord());
}

TEST(TranslationReaderRead, GotoRefFindsVersesAndRejectsMissingBook) {
  // The sample has 20 verses to a chapter and 200 in GEN, so EXO 3:7 is index 200 + 2*20 + 6 =
  // 246.
  const auto sample = sampleTranslation(450);  // GEN, EXO, part of LEV
  Loaded t(versesOf(sample));
  ASSERT_TRUE(t.go("EXO", 3, 7));
  EXPECT_TRUE(t.gp.verseExist());
  EXPECT_EQ(t.readOne(), sample[200 + 2 * 20 + 6].text);
  EXPECT_EQ(t.gp.nextVerse(), 8);

  EXPECT_FALSE(t.go("REV", 1, 1));
  EXPECT_FALSE(t.gp.verseExist());
  // The reader follows a chapter change and reports the new chapter in curRef.
  ASSERT_TRUE(t.go("GEN", 1, 20));
  t.readOne();
  EXPECT_EQ(t.gp.curRef.chapter, 2);
  EXPECT_EQ(t.gp.curRef.verse, 1);
  // The verse mark sits in the flags word; stepVerses reports it.
  ASSERT_TRUE(t.go("GEN", 1, 7));
  // From the marker of GEN 1:7, one step back lands on 1:6, which carries the mark 'a'. One more
  // step finds no mark, which is reported as a blank.
  const VerseStep back = t.gp.stepVerses(t.gp.position(), -1, false);
  EXPECT_EQ(back.verse, 6);
  EXPECT_EQ(back.mark, 'a');
  EXPECT_EQ(t.gp.stepVerses(back.position, -1, false).mark, ' ');
}

// Each case builds a two-verse text. A hit position is the marker found by gotoRef, plus 2 to pass
// the marker and the flags word, plus the word index. A hit word is wrapped in @ and set apart by
// blanks, even a comma that would otherwise cling to the word before it.
TEST(TranslationReaderRead, SpacingRuleAndHitMarks) {
  struct Case {
    std::vector<std::string> words;
    std::vector<int> hits;  // word indexes marked as hits
    std::string expected;
  };
  const std::vector<Case> cases = {
      {{"Hello", ",", "world", "."}, {}, "Hello, world."}, {{"(", "see", ")"}, {}, "(see)"},
      {{"Hello", ",", "world"}, {1}, "Hello @,@ world"},   {{"Hello", ",", "world"}, {0}, "@Hello@, world"},
      {{"say", "\"", "yes", "\""}, {}, "say\"yes\""},      {{"a ", "-", " b"}, {}, "a - b"},
      {{"open", "[", "next"}, {1}, "open @[@ next"},
  };
  for (const Case& c : cases) {
    Loaded t({wordsVerse("GEN", 1, 1, c.words), wordsVerse("GEN", 1, 2, {"x"})});
    FakeHits hits;
    ASSERT_TRUE(t.go("GEN", 1, 1));
    for (int h : c.hits) hits.positions.insert(t.gp.position() + 2 + h);
    t.gp.setHits(&hits);
    EXPECT_EQ(t.readOne(), c.expected);
    EXPECT_EQ(t.gp.hitCount(), static_cast<int>(c.hits.size()));
  }
}

// Splitting and reading back reproduce each text, except that the double and trailing blanks of "a
// b " collapse to "a b".
TEST(TranslationReaderRead, SplitTextReadsBackTheSameText) {
  for (const std::string text :
       {"a 'quote' here", "x )( y", "end -", "- start", "He said: \"Go!\" (now)", "a  b "}) {
    Loaded t({wordsVerse("GEN", 1, 1, splitVerseText(text))});
    ASSERT_TRUE(t.go("GEN", 1, 1));
    EXPECT_EQ(t.readOne(), text == "a  b " ? "a b" : text) << text;
  }
}

// The code stream is patched after building. A layout code goes in before "the", and the value n +
// 3, past the n entries of wi1, goes in before "beginning". The bad code reads as an empty word,
// hence the double blank, and is counted once. The empty verse 2 reads as "error empty string".
TEST(TranslationReaderRead, EmptyVerseLayoutAndInvalidCodes) {
  auto data = buildTranslation({wordsVerse("GEN", 1, 1, {"in", "the", "beginning"}),
                                wordsVerse("GEN", 1, 2, {}), wordsVerse("GEN", 1, 3, {"z"})},
                               BookTable{});
  ASSERT_TRUE(data);
  // Verse 1: a layout code before "the", a code naming no word after it.
  const int n = static_cast<int>(data->wi1.size());
  data->gd.insert(data->gd.begin() + 4, 64010);
  data->gd.insert(data->gd.begin() + 6, static_cast<std::uint16_t>(n + 3));
  Loaded t;
  ASSERT_TRUE(writeTranslationDataFiles(t.tmp.path(), "TST", *data));
  ASSERT_TRUE(t.open("TST"));
  ASSERT_TRUE(t.go("GEN", 1, 1));
  EXPECT_EQ(t.readOne(), "in the  beginning") << "the bad code reads as an empty word";
  EXPECT_EQ(t.gp.badCodes(), 1);
  EXPECT_EQ(t.readOne(), "error empty string");
  EXPECT_EQ(t.readOne(), "z");
}

// findVerseStart walks back 50 records of the 200-word verse to its marker, but from 150 records
// in it reports -1. From the first verse's flags word at 2, it finds that verse's marker at 1.
TEST(TranslationReaderSeek, FindVerseStartWithinAHundredRecords) {
  std::vector<std::string> many(200, "w");
  Loaded t({wordsVerse("GEN", 1, 1, {"a"}), wordsVerse("GEN", 1, 2, many), wordsVerse("GEN", 1, 3, {"b"})});
  ASSERT_TRUE(t.go("GEN", 1, 2));
  const std::int32_t marker = t.gp.position();
  t.gp.setPosition(marker + 50);
  t.gp.findVerseStart();
  EXPECT_EQ(t.gp.nextVerse(), 2);
  EXPECT_EQ(t.gp.position(), marker);
  t.gp.setPosition(marker + 150);
  t.gp.findVerseStart();
  EXPECT_EQ(t.gp.nextVerse(), -1);
  t.gp.setPosition(2);  // the first verse's flags word
  t.gp.findVerseStart();
  EXPECT_EQ(t.gp.nextVerse(), 1);
  EXPECT_EQ(t.gp.position(), 1);
}

// Each verse here has four records, so verse v's marker sits at 1 + (v - 1) * 4, which puts verse
// 2 at 5 and verse 5 at 17. Going back, steps stop at the first marker. Going forward past the
// end, they stop at lastRecord - 1 with verse 0, or at lastRecord itself when the last argument is
// true. A step of 0 reports verse -1.
TEST(TranslationReaderSeek, StepVersesForwardBackwardAndAtTheEnd) {
  std::vector<TranslationWriterVerse> verses;
  for (int v = 1; v <= 8; ++v) verses.push_back(wordsVerse("GEN", 1, v, {"w", std::to_string(v)}));
  Loaded t(verses);
  auto markerOf = [&](int v) { return 1 + (v - 1) * 4; };  // marker, flags, two words
  auto r = t.gp.stepVerses(markerOf(2), 3, false);
  EXPECT_EQ(r.position, markerOf(5));
  EXPECT_EQ(r.verse, 5);
  r = t.gp.stepVerses(markerOf(5), -3, false);
  EXPECT_EQ(r.position, markerOf(2));
  EXPECT_EQ(r.verse, 2);
  r = t.gp.stepVerses(markerOf(2), -5, false);
  EXPECT_EQ(r.position, markerOf(1)) << "backwards stops at the start of the stream";

  const std::int32_t last = t.gp.lastRecord();
  r = t.gp.stepVerses(markerOf(7), 5, false);
  EXPECT_EQ(r.position, last - 1) << "the last marker before LastRecord";
  EXPECT_EQ(r.verse, 0);
  r = t.gp.stepVerses(markerOf(7), 5, true);
  EXPECT_EQ(r.position, last);
  r = t.gp.stepVerses(markerOf(3), 0, false);
  EXPECT_EQ(r.verse, -1);
}

// 250 words plus five more give 255 entries after the empty word at index 0, so wordCount is 256
// and getWord(256) is empty. Offsets are 1-based and cumulative: "w0" starts at 1 and is two
// characters long, so "w1" starts at 3. Of the last five words, ",", " ;" and "-" count as
// punctuation.
TEST(TranslationTable, WordsCheckpointsAndPunctuation) {
  std::vector<std::string> words;
  for (int i = 0; i < 250; ++i) words.push_back("w" + std::to_string(i));
  words.insert(words.end(), {",", " ;", "ab", "-", "x!"});
  Loaded t({wordsVerse("GEN", 1, 1, words)});
  EXPECT_EQ(t.gp.wordCount(), 256);
  EXPECT_EQ(t.gp.getWord(0), "");
  EXPECT_EQ(t.gp.getWord(1), "w0");
  EXPECT_EQ(t.gp.getWord(250), "w249");
  EXPECT_EQ(t.gp.getWord(252), " ;");
  EXPECT_EQ(t.gp.getWord(256), "");
  EXPECT_EQ(t.gp.wordOffset(1), 1);
  EXPECT_EQ(t.gp.wordOffset(2), 3);
  EXPECT_EQ(t.gp.punctWords(), (std::vector<int>{251, 252, 254}));
  EXPECT_EQ(t.gp.punctLast(), 2);
}

// After .WI1 and .GD are renamed to lower case, init still finds them, and the trace lines carry
// slot 3. With the code stream gone, init fails and sets an error. With .wgp also gone, a default
// reader fails to init, reads nothing and reports no verse.
TEST(TranslationReaderFiles, NamesWithoutCaseMissingFilesAndTraceLog) {
  Loaded t({wordsVerse("GEN", 1, 1, {"a"})});
  for (const char* ext : {".WI1", ".GD"})
    ASSERT_TRUE(QFile::rename(t.tmp.path() + "/TST" + ext, t.tmp.path() + "/tst" + QString(ext).toLower()));
  TranslationReader gp(3);
  QStringList trace;
  gp.setTraceLog([&](const QString& s) { trace << s; });
  gp.setDir(t.tmp.path());
  gp.setName("TST");
  ASSERT_TRUE(gp.init());
  gp.toggleOpen();
  EXPECT_EQ(trace, (QStringList{"open 3", "close 3"}));

  ASSERT_TRUE(QFile::remove(t.tmp.path() + "/tst.gd"));
  EXPECT_FALSE(gp.init()) << "no code stream";
  EXPECT_FALSE(gp.error().isEmpty());
  ASSERT_TRUE(QFile::remove(t.tmp.path() + "/TST.wgp"));
  TranslationReader none;
  none.setDir(t.tmp.path());
  none.setName("TST");
  EXPECT_FALSE(none.init());
  EXPECT_FALSE(none.readVerse());
  EXPECT_FALSE(none.verseExist());
}

// Each damage is applied to a fresh copy: a file cut short, emptied, or followed by filler bytes.
// With the manifest removed, the reader must still init, stop reading within 1000 verses, and step
// and seek from positions as far out as 100000 without fault.
TEST(TranslationReaderFiles, DamagedFilesReadWithoutFault) {
  const auto sample = sampleTranslation(60);
  struct Damage {
    const char* ext;
    int keep;  // bytes kept (-1: all) before the tail is appended
    QByteArray tail;
  };
  const std::vector<Damage> damages = {
      {".WI2", 4, {}},
      {".wgp", 10, {}},
      {".GD", 101, {}},
      {".GD", 7, {}},
      {".GD", 0, {}},
      {".WI1", -1, QByteArray(70000, '\xFF')},
      {".WI2", 0, QByteArray("\xFF\xFF\xFF\x7F\x00\x00\x00\x80", 8)},
      {".GD", 40, QByteArray(600, '\xFE')},
  };
  for (const Damage& d : damages) {
    Loaded t(versesOf(sample));
    QFile::remove(t.tmp.path() + "/" + Manifest::kFileName);  // the reader's own checks, without it
    QFile f(t.tmp.path() + "/TST" + d.ext);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    if (d.keep >= 0) bytes.truncate(d.keep);
    bytes += d.tail;
    f.resize(0);
    f.seek(0);
    f.write(bytes);
    f.close();
    TranslationReader gp;
    gp.setDir(t.tmp.path());
    gp.setName("TST");
    gp.setPositionCalculator(&t.calc);
    ASSERT_TRUE(gp.init()) << d.ext;
    gp.curRef.bookCode = "GEN";
    gp.curRef.chapter = 1;
    gp.curRef.verse = 1;
    gp.gotoRef();
    int reads = 0;
    while (!gp.readVerse() && gp.verseExist() && reads < 1000) ++reads;
    EXPECT_LT(reads, 1000) << d.ext;
    for (std::int32_t p : {0, 5, 50, 100000}) {
      gp.stepVerses(p, 3, false);
      gp.stepVerses(p, -3, true);
      gp.setPosition(p);
      gp.findVerseStart();
    }
  }
}

// EXO 4:9 resolves through slot 2's calculator to a position whose verse is sample index 200 +
// 3*20 + 8 = 268. A position 3 records inside that verse maps back to the same reference with no
// mark. A chapter missing from the text, or slot 3 with no calculator, gives -1.
TEST(TranslationReferences, TranslationSlotPositionsEndToEnd) {
  const auto sample = sampleTranslation(450);
  Loaded t(versesOf(sample));
  TranslationSlotVerses verses;
  verses.setReader(2, &t.gp);
  References refs;
  refs.setCalculator(2, &t.calc);
  refs.setTranslationVerses(&verses);

  VerseRef exo;
  exo.bookCode = "EXO";
  exo.chapter = 4;
  exo.verse = 9;
  const std::int32_t pos = refs.refToPosition(2, exo);
  ASSERT_GT(pos, 0);
  t.gp.setPosition(pos);
  EXPECT_FALSE(t.gp.readVerse());
  EXPECT_EQ(t.gp.verseText(), sample[200 + 3 * 20 + 8].text);

  const VerseRef back = refs.positionToRef(2, pos + 3);
  EXPECT_EQ(back.bookCode, "EXO");
  EXPECT_EQ(back.chapter, 4);
  EXPECT_EQ(back.verse, 9);
  EXPECT_EQ(back.verseMark, ' ');
  const VerseRef chapter = refs.positionToChapter(2, pos);
  EXPECT_EQ(chapter.bookCode, "EXO");
  EXPECT_EQ(chapter.chapter, 4);
  EXPECT_EQ(chapter.verse, -1);

  exo.chapter = 40;
  EXPECT_EQ(refs.refToPosition(2, exo), -1) << "chapter not in the translation";
  EXPECT_EQ(refs.refToPosition(3, exo), -1) << "empty slot";
}

// buildTranslation refuses verse number 600, a word of 256 characters, GEN coming back after EXO
// (the message says "twice"), and 1023 words in one verse. A 200-word verse passes elsewhere in
// this file.
TEST(TranslationWriter, RefusesWhatTheFormatCannotHold) {
  QString error;
  EXPECT_FALSE(buildTranslation({wordsVerse("GEN", 1, 600, {"a"})}, {}, &error));
  EXPECT_FALSE(buildTranslation({wordsVerse("GEN", 1, 1, {std::string(256, 'x')})}, {}, &error));
  EXPECT_FALSE(buildTranslation(
      {wordsVerse("GEN", 1, 1, {"a"}), wordsVerse("EXO", 1, 1, {"a"}), wordsVerse("GEN", 2, 1, {"a"})}, {},
      &error));
  EXPECT_TRUE(error.contains("twice"));
  EXPECT_FALSE(buildTranslation({wordsVerse("GEN", 1, 1, std::vector<std::string>(1023, "a"))}, {}, &error));
}
