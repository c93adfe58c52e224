/*
 * Checks the per-verse link table of a translation pair. It covers finding the word around a
 * 1-based text position and handing out the lowest free tag per verse across ranges and word
 * links. It also covers merging same-tag neighbours and keeping other verses intact when one verse
 * changes. Last come saving to and loading from a chunked file, whose damage must be reported and
 * leave the set empty. Each test calls init(n) first, so verse indexes run from 0 to n - 1, and
 * index n is refused.
 */
#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include "db/ChunkHeader.h"
#include "support/TestFiles.h"
#include "texts/TranslationLinks.h"

using namespace kov;
using kov::test::readFile;
using kov::test::writeFile;

namespace {

// Copies the range view of one verse into a vector so that whole lists can be compared with
// EXPECT_EQ.
std::vector<LinkRange> rangesOf(const TranslationLinks& l, int verse) {
  const auto r = l.ranges(verse);
  return {r.begin(), r.end()};
}

// Positions into this text are 1-based: "In" spans 1–2, the blank is at 3, "God" spans 18–20,
// "created" 22–28, and "earth" 49–53 with the full stop at 54.
constexpr std::string_view kText = "In the beginning God created the heaven and the earth.";

}  // namespace

// A LinkRange reads as tag, start, length, and wordAround leaves the tag at 0. Positions 0 and 999
// fall outside the 1-based text and give no word.
TEST(TranslationLinksTest, WordAroundSkipsMarkupAndStopsAtNonLetters) {
  struct Case {
    std::string_view text;
    int pos;
    std::optional<LinkRange> want;
  };
  // In the markup case, position 9 lands on "o". The result starts at "L" (8) and its length 8
  // runs through "d" at 15, so the closing tag's characters are counted and the apostrophe ends
  // the word.
  const Case cases[] = {
      {kText, 18, LinkRange{0, 18, 3}},             // "God" from its first letter
      {kText, 20, LinkRange{0, 18, 3}},             // ... and its last
      {kText, 50, LinkRange{0, 49, 5}},             // "earth", the full stop left out
      {kText, 17, std::nullopt},                    // a blank
      {"the <b>Lo</b>rd's", 9, LinkRange{0, 8, 8}},  // markup inside a word does not end it
      {"a <i>", 4, std::nullopt},                   // inside a tag
      {"Ma\xEFs", 1, LinkRange{0, 1, 4}},           // Latin-1 letters belong to the word
      {kText, 0, std::nullopt},
      {kText, 999, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(wordAround(c.text, c.pos), c.want) << c.text << " @" << c.pos;
}

// Tags 1 and 2 are taken by ranges and 4 by a word link, so the lowest free tag is 3. Once 3 goes
// to a word, the next is 5. Filling 5 through kMaxTag on word 2 leaves no tag, and newTag then
// answers kNoTag.
TEST(TranslationLinksTest, NewTagTakesTheLowestFreeAcrossBothLists) {
  TranslationLinks l;
  l.init(3);
  EXPECT_EQ(l.newTag(1), 1);
  ASSERT_TRUE(l.addRange(1, {1, 1, 2}, kText));
  ASSERT_TRUE(l.addRange(1, {2, 4, 3}, kText));
  ASSERT_TRUE(l.linkWord(1, 0, 4));
  EXPECT_EQ(l.newTag(1), 3);
  ASSERT_TRUE(l.linkWord(1, 1, 3));
  EXPECT_EQ(l.newTag(1), 5);
  EXPECT_EQ(l.newTag(0), 1);  // other verses are their own
  for (int16_t t = 5; t <= TranslationLinks::kMaxTag; ++t) ASSERT_TRUE(l.linkWord(1, 2, t));
  EXPECT_EQ(l.newTag(1), TranslationLinks::kNoTag);
  EXPECT_FALSE(l.linkWord(1, 2, 1000));
  EXPECT_FALSE(l.linkWord(3, 0, 1));  // no such verse
}

// linkText takes the word around the position and joins it to an earlier range of the same tag
// when only a blank lies between. "In" {1,1,2} plus "the" at 4 gives {1,1,6}, and "beginning"
// grows it to length 16. Ranges keep the order they were added, so "God" follows "created" though
// it comes first in the text.
TEST(TranslationLinksTest, NeighboursOfOneTagAcrossABlankMerge) {
  TranslationLinks l;
  l.init(1);
  ASSERT_TRUE(l.linkText(0, kText, 1, 1));   // "In"
  ASSERT_TRUE(l.linkText(0, kText, 5, 1));   // "the"
  ASSERT_TRUE(l.linkText(0, kText, 5, 1));   // the same again adds nothing
  EXPECT_EQ(rangesOf(l, 0), (std::vector<LinkRange>{{1, 1, 6}}));
  ASSERT_TRUE(l.linkText(0, kText, 8, 1));   // "beginning"
  ASSERT_TRUE(l.linkText(0, kText, 22, 2));  // "created" under another tag
  ASSERT_TRUE(l.linkText(0, kText, 18, 3));  // "God" after it: not its neighbour in the list
  EXPECT_EQ(rangesOf(l, 0), (std::vector<LinkRange>{{1, 1, 16}, {2, 22, 7}, {3, 18, 3}}));
  // Position 17 is the blank before "God". In the next line, start 50 with length 10 would end at
  // 59, past the 54 characters of kText.
  EXPECT_FALSE(l.linkText(0, kText, 17, 4));  // a blank is no word
  EXPECT_FALSE(l.addRange(0, {4, 50, 10}, kText));  // beyond the text
}

// Verses 9 to 12 each get one range and a word link, and verse 10 gets a second of each. Changes
// to verse 10 must leave the ranges and links of verses 9, 11 and 12 as they were.
TEST(TranslationLinksTest, AddingAndRemovingMovesOnlyLaterVerses) {
  TranslationLinks l;
  l.init(13);
  for (int v : {9, 10, 11, 12}) {
    ASSERT_TRUE(l.addRange(v, {1, 1, 2}, kText));
    ASSERT_TRUE(l.linkWord(v, int16_t(v), 1));
  }
  ASSERT_TRUE(l.addRange(10, {2, 4, 3}, kText));
  ASSERT_TRUE(l.linkWord(10, 7, 2));
  EXPECT_EQ(rangesOf(l, 9), (std::vector<LinkRange>{{1, 1, 2}}));
  EXPECT_EQ(rangesOf(l, 10), (std::vector<LinkRange>{{1, 1, 2}, {2, 4, 3}}));
  EXPECT_EQ(rangesOf(l, 11), (std::vector<LinkRange>{{1, 1, 2}}));
  EXPECT_EQ(l.tagOfWord(11, 11), 1);
  EXPECT_EQ(l.tagOfWord(10, 7), 2);
  EXPECT_EQ(l.rangeAt(10, 5), (LinkRange{2, 4, 3}));
  // Position 3 is the blank between "In" (1–2) and "the" (4–6), so no range holds it.
  EXPECT_EQ(l.rangeAt(10, 3), std::nullopt);

  // removeTag drops both the range and the word link of tag 1, in verse 10 only. clearVerse
  // afterwards drops the remaining range but keeps the word links.
  l.removeTag(10, 1);
  EXPECT_EQ(rangesOf(l, 10), (std::vector<LinkRange>{{2, 4, 3}}));
  EXPECT_EQ(l.tagOfWord(10, 10), TranslationLinks::kNoTag);
  EXPECT_EQ(l.tagOfWord(12, 12), 1);
  l.clearVerse(10);
  EXPECT_TRUE(l.ranges(10).empty());
  EXPECT_EQ(l.wordsOfTag(10, 2), std::vector<int16_t>{7});  // word links stay
  EXPECT_EQ(rangesOf(l, 12), (std::vector<LinkRange>{{1, 1, 2}}));
}

// Saving and loading must give an equal set with identical bytes. The chunk counts follow the
// contents: 6 start entries for 5 verses, one range for "God", and two word links.
TEST(TranslationLinksTest, SavedSetReadsBackEqualWithItsCarriedRecords) {
  QTemporaryDir dir;
  TranslationLinks l;
  l.init(5);
  ASSERT_TRUE(l.linkText(0, kText, 18, 1));
  ASSERT_TRUE(l.linkWord(0, 3, 1));
  ASSERT_TRUE(l.linkWord(4, 0, 2));
  const QString path = dir.filePath(linkFileName(QStringLiteral("KJV"), QStringLiteral("WLC")));
  EXPECT_TRUE(path.endsWith(QStringLiteral("/KJV_WLC.tlk")));
  QString error;
  ASSERT_TRUE(l.save(path, &error)) << error.toStdString();
  TranslationLinks back;
  ASSERT_TRUE(back.load(path, 5, &error)) << error.toStdString();
  EXPECT_TRUE(back == l);
  EXPECT_EQ(back.toBytes(1.0), l.toBytes(1.0));

  // The layout other tools read: header announcing seven chunks, the tables at fixed tags.
  const QByteArray bytes = readFile(path);
  ChunkWalker w(bytes);
  const auto head = w.readHeader();
  ASSERT_TRUE(head);
  EXPECT_EQ(head->tag, -5000);
  EXPECT_EQ(head->size, 7);
  std::vector<std::pair<int, int>> chunks;
  for (Chunk c; w.next(c);) chunks.emplace_back(c.header.tag, c.header.count);
  EXPECT_EQ(chunks, (std::vector<std::pair<int, int>>{
                        {1000, 1}, {1010, 0}, {1100, 0}, {5100, 6}, {5110, 1}, {5200, 6}, {5210, 2}}));

  // A missing file is an empty set, not an error.
  TranslationLinks none;
  // A missing file loads as an empty set that still has the requested verse count.
  EXPECT_TRUE(none.load(dir.filePath(QStringLiteral("none.tlk")), 5, &error));
  EXPECT_TRUE(none.isEmpty());
  EXPECT_EQ(none.verseCount(), 5);
}

// Every damaged byte string must fail both fromBytes and load with a message and leave the set
// empty. load must also keep the verse count it was given and begin its message with the path.
TEST(TranslationLinksTest, DamagedFilesAreReportedAndLeaveTheSetEmpty) {
  TranslationLinks l;
  l.init(3);
  ASSERT_TRUE(l.linkWord(1, 2, 1));
  ASSERT_TRUE(l.addRange(2, {1, 1, 2}, kText));
  const QByteArray good = l.toBytes(0);
  auto patched = [&](qsizetype at, QByteArray with) {
    QByteArray b = good;
    b.replace(at, with.size(), with);
    return b;
  };
  // Offsets: file header 12, info 12+40, reserved 12, xml 12, range starts 12 + 4*4.
  const qsizetype rangeStarts = 12 + 52 + 12 + 12;
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"empty", QByteArray()},
      {"wrong header tag", patched(0, QByteArray("\x01\x00", 2))},
      {"cut short", good.left(good.size() - 3)},
      {"start table falls", patched(rangeStarts + 12 + 8, QByteArray("\x05\x00\x00\x00", 4))},
      {"start table past its entries", patched(rangeStarts + 12 + 12, QByteArray("\x09\x00\x00\x00", 4))},
      {"negative count", patched(rangeStarts + 4, QByteArray("\xFF\xFF\xFF\xFF", 4))},
      {"fewer chunks than announced", patched(8, QByteArray("\x09\x00", 2))},
  };
  QTemporaryDir dir;
  for (const auto& c : cases) {
    TranslationLinks r;
    QString error;
    EXPECT_FALSE(r.fromBytes(c.bytes, &error)) << c.what;
    EXPECT_FALSE(error.isEmpty()) << c.what;
    EXPECT_TRUE(r.isEmpty()) << c.what;
    const QString path = dir.filePath(QStringLiteral("bad.tlk"));
    ASSERT_TRUE(writeFile(path, c.bytes));
    error.clear();
    EXPECT_FALSE(r.load(path, 3, &error)) << c.what;
    EXPECT_TRUE(error.startsWith(path)) << c.what;
    EXPECT_EQ(r.verseCount(), 3) << c.what;
  }
  TranslationLinks other;
  QString error;
  const QString path = dir.filePath(QStringLiteral("other.tlk"));
  ASSERT_TRUE(writeFile(path, good));
  // The bytes were made for 3 verses, so asking for 4 fails and the message names the count found.
  EXPECT_FALSE(other.load(path, 4, &error));  // made for another verse count
  EXPECT_TRUE(error.contains(QStringLiteral("3 verses")));
}
