/*
 * Tests ReferencePositions, which loads a book table from a .bk text file and a chapter table of
 * 7-byte records from a .gdi file, then maps between book codes, chapter numbers and positions.
 * Files are loaded through setDir, setName and init. init returns how many of the two files failed
 * and can list an error for each one, while setTables installs tables directly. The selection
 * tests use the mini tables from RefsFixtures to check lookup by code, by book number, by chapter
 * and by position, including out-of-range input. They also check that the position search agrees
 * with a linear scan.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

#include "db/ReferencePositions.h"
#include "support/RefsFixtures.h"

using namespace kov;
using namespace kov::testing;

namespace {

// Writes the bytes exactly as given, so tests can supply CRLF or malformed data. ASSERT_TRUE in a
// void helper returns only from this helper, not from the calling test.
void writeRaw(const QString& path, const QByteArray& data) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data);
}

// A valid 2-book ".bk" text, CRLF line ends as written on the original platform.
const char* kTwoBooks =
    "*Sample text\r\n*VQere\r\n*VKetiv\r\nSample description\r\nSmp\r\nSMP\r\n2\r\nO\r\n"
    "Genesis\r\nGen\r\nGEN\r\n50\r\nO\r\nLuke\r\nLk\r\nLUC\r\n24\r\nN\r\n";

}  // namespace

// In kTwoBooks, the star lines form the header, and those starting with *V name the variants. Next
// comes a header record whose fourth line is the number of books. Each book then takes five lines:
// name, abbreviation, code, chapter count and a testament letter.
TEST(ReferencePositionsLoad, ReadsHeaderVariantsBooksAndChapters) {
  QTemporaryDir dir;
  writeRaw(dir.filePath("T.bk"), kTwoBooks);
  // Each record is given as book, chapter, verses and position. chapterRecord at index
  // chapterCount, one past the last record, reports kSentinelPosition.
  writeGdiFile(dir.filePath("T.gdi"), {{1, 1, 31, 0}, {1, 2, 25, 400}, {2, 1, 80, 900}});
  ReferencePositions c;
  c.setDir(dir.path() + "/");
  c.setName("T");
  std::vector<ReferencePositionsError> errors;
  EXPECT_EQ(c.init(&errors), 0);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(c.headerLines(), QStringList({"*Sample text", "*VQere", "*VKetiv"}));
  // The variant names come from the *V header lines with that prefix removed.
  EXPECT_EQ(c.variantNames(), QStringList({"Qere", "Ketiv"}));
  EXPECT_EQ(c.description(), "Sample description");
  ASSERT_EQ(c.bookCount(), 2);
  EXPECT_EQ(c.book(1), (BookRecord{"Genesis", "Gen", "GEN", 50, 'O'}));
  EXPECT_EQ(c.book(2).bookCode, "LUK");  // stored under the current code
  EXPECT_EQ(c.chapterCount(), 3);
  EXPECT_EQ(c.chapterRecord(3).position, ReferencePositions::kSentinelPosition);
}

// Files written by writeCalcFiles must load back into the same tables. The .bk is found after
// being renamed to upper case, so the name match ignores case. The directory here is set without a
// trailing slash, and init must still reach the files.
TEST(ReferencePositionsLoad, WritersRoundTripAndFilesAreFoundWithoutCase) {
  QTemporaryDir dir;
  const BookTable books = makeBooks(miniBible());
  writeCalcFiles(dir.path(), "mini", books, makeChapters(miniBible()));
  QFile::rename(dir.filePath("mini.bk"), dir.filePath("MINI.BK"));
  ReferencePositions c;
  c.setDir(dir.path());
  c.setName("mini");
  ASSERT_EQ(c.init(), 0);
  BookTable back;
  // Index 0 of book() returns the header record; real books are numbered from 1 to bookCount.
  back.header = c.book(0);
  for (int i = 1; i <= c.bookCount(); ++i) back.books.push_back(c.book(i));
  back.header.chapters = 0;
  EXPECT_EQ(back.books, books.books);
  EXPECT_EQ(back.header.bookName, books.header.bookName);
  std::vector<ChapterRecord> recs;
  for (int i = 0; i < c.chapterCount(); ++i) recs.push_back(c.chapterRecord(i));
  EXPECT_EQ(recs, makeChapters(miniBible()));
}

// Each missing file adds one to init's return and one NotFound error. The .gdi is reported before
// the .bk, and each text is the full path followed by " - not found!".
TEST(ReferencePositionsLoad, MissingFilesAreCountedAndNamed) {
  QTemporaryDir dir;
  ReferencePositions c;
  c.setDir(dir.path() + "/");
  c.setName("None");
  std::vector<ReferencePositionsError> errors;
  EXPECT_EQ(c.init(&errors), 2);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].kind, ReferencePositionsError::Kind::NotFound);
  EXPECT_EQ(errors[0].text, dir.path() + "/None.gdi - not found!");
  EXPECT_EQ(errors[1].text, dir.path() + "/None.bk - not found!");

  // One missing file does not stop the other from loading.
  writeRaw(dir.filePath("None.bk"), kTwoBooks);
  errors.clear();
  // Calling init again reloads the same object. With the .bk now present, only the .gdi fails.
  EXPECT_EQ(c.init(&errors), 1);
  EXPECT_EQ(c.bookCount(), 2);

  // An object with no name set returns 0 from init.
  ReferencePositions unnamed;
  EXPECT_EQ(unnamed.init(&errors), 0);
}

// Each malformed .bk gives exactly one Unreadable error whose text starts with the file path and
// names the faulty record or line. Books read before the fault stay loaded, as booksKept shows.
// The valid .gdi beside it still loads, and selection calls on the partial tables must complete.
TEST(ReferencePositionsLoad, HostileBkFilesGiveClearErrors) {
  struct Case {
    const char* what;
    QByteArray data;
    const char* message;  // part of the error text
    int booksKept;
  };
  // The header declares 71 books and 71 records follow. The file is complete, so the book-count
  // check is what must fail.
  QByteArray tooMany = "Desc\nD\nDSC\n71\nO\n";
  for (int i = 0; i < 71; ++i) tooMany += "Book\nBk\nBKX\n1\nO\n";
  const Case cases[] = {
      {"empty file", "", "header record", 0},
      {"truncated header", "Desc\nD\nDSC\n", "header record", 0},
      {"book count not a number", "Desc\nD\nDSC\nabc\nO\n", "line 4: number of books", 0},
      {"more than 70 books", tooMany, "71 books, at most 70", 0},
      {"truncated book", "Desc\nD\nDSC\n2\nO\nGenesis\nGen\nGEN\n50\nO\nExodus\nExo\n", "book record", 1},
      {"garbage chapters", "Desc\nD\nDSC\n1\nO\nGenesis\nGen\nGEN\n5x\nO\n", "line 9: number of chapters", 0},
      {"chapters over 255", "Desc\nD\nDSC\n1\nO\nGenesis\nGen\nGEN\n300\nO\n", "number of chapters", 0},
      {"empty line inside a book", "Desc\nD\nDSC\n1\nO\nGenesis\n\nGen\nGEN\n50\nO\n",
       "line 9: number of chapters", 0},
      {"empty line between books",
       "Desc\nD\nDSC\n2\nO\nGenesis\nGen\nGEN\n50\nO\n\nExodus\nExo\nEXO\n40\nO\n",
       "line 11: book 2 has no name", 1},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.what);
    QTemporaryDir dir;
    writeRaw(dir.filePath("T.bk"), tc.data);
    writeGdiFile(dir.filePath("T.gdi"), {{1, 1, 3, 0}});
    ReferencePositions c;
    c.setDir(dir.path() + "/");
    c.setName("T");
    std::vector<ReferencePositionsError> errors;
    EXPECT_EQ(c.init(&errors), 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].kind, ReferencePositionsError::Kind::Unreadable);
    EXPECT_TRUE(errors[0].text.startsWith(dir.path() + "/T.bk - ")) << errors[0].text.toStdString();
    EXPECT_TRUE(errors[0].text.contains(tc.message)) << errors[0].text.toStdString();
    EXPECT_EQ(c.bookCount(), tc.booksKept);
    EXPECT_EQ(c.chapterCount(), 1);  // the ".gdi" still loaded
    c.setBookCode("GEN");            // and selecting stays safe
    c.setPosition(5);
  }
}

// parseBk is called directly here. A blank line before the first star line and another after the
// star lines are both passed over.
TEST(ReferencePositionsLoad, BlankLinesBeforeHeaderAndExtraStarLinesAreTolerated) {
  BookTable t;
  QString error;
  ASSERT_TRUE(parseBk("\r\n*1\n*2\n*3\n*V4\n*V5\n*V6\n\nDesc\nD\nDSC\n0\nO\n", t, &error))
      << error.toStdString();
  EXPECT_EQ(t.headerLines.size(), 5);
  // Header lines stop at 5, variant names count on their own.
  EXPECT_EQ(t.variantNames, QStringList({"4", "5", "6"}));
  EXPECT_EQ(t.header.bookName, "Desc");
}

// Malformed .gdi data gives one Unreadable error and leaves no chapter records at all, whereas a
// faulty .bk keeps its earlier books. Selection on the empty chapter table must then report not
// found and an index of -1.
TEST(ReferencePositionsLoad, HostileGdiFilesGiveClearErrors) {
  // Builds the bytes of one record through formatGdi, so cases can cut records or join them.
  auto rec = [](int book, int chapter, int verses, std::int32_t pos) {
    return formatGdi({{std::uint8_t(book), std::uint8_t(chapter), std::uint8_t(verses), pos}});
  };
  QByteArray tooMany;
  // 1501 records, one over the 1500 limit that the error text names.
  for (int i = 0; i < 1501; ++i) tooMany += rec(1, 1, 1, i);
  struct Case {
    const char* what;
    QByteArray data;
    const char* message;
  };
  // The truncated case is one record plus 5 bytes of a second, 12 bytes in all, which is not a
  // multiple of 7. Positions must not go down from one record to the next: 100 then 50 fails at
  // the second record, which is reported as record 1.
  const Case cases[] = {
      {"truncated record", rec(1, 1, 3, 0) + rec(1, 2, 3, 30).left(5), "7-byte records"},
      {"more than 1500 records", tooMany, "1501 chapter records"},
      {"book number 0", rec(0, 1, 3, 0), "book number 0"},
      {"book number 200", rec(200, 1, 3, 0), "book number 200"},
      {"negative position", rec(1, 1, 3, -5), "position -5"},
      {"descending positions", rec(1, 1, 3, 100) + rec(1, 2, 3, 50), "record 1"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.what);
    QTemporaryDir dir;
    writeRaw(dir.filePath("T.gdi"), tc.data);
    writeRaw(dir.filePath("T.bk"), kTwoBooks);
    ReferencePositions c;
    c.setDir(dir.path() + "/");
    c.setName("T");
    std::vector<ReferencePositionsError> errors;
    EXPECT_EQ(c.init(&errors), 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].kind, ReferencePositionsError::Kind::Unreadable);
    EXPECT_TRUE(errors[0].text.contains(tc.message)) << errors[0].text.toStdString();
    EXPECT_EQ(c.chapterCount(), 0);
    c.setPosition(10);
    EXPECT_FALSE(c.found());
    c.setChapter(1);
    EXPECT_EQ(c.chapterInBook(), -1);
  }
}

// A default object reports MAT as its book code while its book number is 0 and its tables are
// empty.
TEST(ReferencePositionsSelect, NewCalculatorState) {
  ReferencePositions c;
  EXPECT_EQ(c.dir(), "");
  EXPECT_EQ(c.name(), "");
  EXPECT_EQ(c.bookCode(), "MAT");
  EXPECT_EQ(c.bookNumber(), 0);
  EXPECT_EQ(c.chapter(), 0);
  EXPECT_EQ(c.verseCount(), 0);
  EXPECT_EQ(c.position(), 0);
  EXPECT_EQ(c.errorCode, 0);
  EXPECT_EQ(c.chapterCount(), 0);
  EXPECT_TRUE(c.variantNames().isEmpty());
}

// setBookCode matches without regard to case and also accepts LUC for the LUK book. inNewTestament
// reflects the books scanned up to the match, so EXO leaves it false. A failed lookup scans every
// book and leaves book 1 selected while found is false.
TEST(ReferencePositionsSelect, BookByCodeSetsFoundAndNtFlag) {
  ReferencePositions c;
  fillMini(c);
  c.setBookCode("mat");
  EXPECT_TRUE(c.found());
  EXPECT_TRUE(c.inNewTestament());
  EXPECT_EQ(c.bookNumber(), 3);
  EXPECT_EQ(c.bookCode(), "MAT");
  EXPECT_EQ(c.bookAbbrev(), "Mat");
  EXPECT_EQ(c.bookName(), "MAT name");

  c.setBookCode("EXO");
  EXPECT_TRUE(c.found());
  EXPECT_FALSE(c.inNewTestament());  // the scan stopped before MAT
  c.setBookCode("LUK");
  EXPECT_TRUE(c.inNewTestament());

  c.setBookCode("LUC");  // older spelling of Luke's code
  EXPECT_TRUE(c.found());
  EXPECT_EQ(c.bookNumber(), 5);

  c.setBookCode("XYZ");
  EXPECT_FALSE(c.found());
  EXPECT_EQ(c.bookNumber(), 1);
  EXPECT_EQ(c.bookName(), "GEN name");
  EXPECT_TRUE(c.inNewTestament());  // the whole table was scanned
}

// Numbers outside 1 to bookCount (5 here) clear found and are stored as given, but the data of the
// previously selected book stays.
TEST(ReferencePositionsSelect, BookByNumber) {
  ReferencePositions c;
  fillMini(c);
  c.setBookNumber(2);
  EXPECT_TRUE(c.found());
  EXPECT_EQ(c.bookCode(), "EXO");
  for (int bad : {0, 6, 70, 71, -1}) {
    c.setBookNumber(bad);
    EXPECT_FALSE(c.found()) << bad;
    EXPECT_EQ(c.bookNumber(), bad);
    EXPECT_EQ(c.bookCode(), "EXO");  // nothing selected
  }
}

// verseCount is the running total of verses from the first record through the selected one, while
// verseChapter is that chapter's own count. For GEN 2 these are 5 + 4 = 9 and 4.
TEST(ReferencePositionsSelect, ChapterSelection) {
  ReferencePositions c;
  fillMini(c);
  c.setBookCode("GEN");
  c.setChapter(2);
  EXPECT_EQ(c.chapterInBook(), 1);
  EXPECT_EQ(c.position(), 50);
  EXPECT_EQ(c.verseChapter(), 4);
  EXPECT_EQ(c.verseCount(), 9);  // 5 + 4

  c.setChapter(9);  // GEN has no chapter 9: values of the last record
  EXPECT_EQ(c.chapterInBook(), -1);
  EXPECT_EQ(c.position(), 680);
  EXPECT_EQ(c.verseChapter(), 8);

  // setChapterInBook takes a 0-based index into the whole chapter table and switches the book to
  // match. Index 5 is MAT's second chapter, after GEN's three, EXO's one and MAT's first.
  c.setChapterInBook(5);
  EXPECT_EQ(c.bookCode(), "MAT");
  EXPECT_EQ(c.chapter(), 2);
  EXPECT_EQ(c.position(), 390);
  EXPECT_EQ(c.verseCount(), 5 + 4 + 3 + 2 + 25 + 23);
  c.setChapterInBook(8);  // past the last record
  EXPECT_EQ(c.chapterInBook(), -1);
  EXPECT_EQ(c.bookCode(), "MAT");
}

// setPosition selects the last record whose start is at or below the position, so 390 is MAT 2 and
// 389 is still MAT 1. A position before the first start gives index 0, and one beyond every start
// gives the last index.
TEST(ReferencePositionsSelect, PositionAtChapterStartAndOneLess) {
  ReferencePositions c;
  fillMini(c);
  c.setPosition(390);  // MAT 2 starts here
  EXPECT_EQ(c.bookCode(), "MAT");
  EXPECT_EQ(c.chapter(), 2);
  EXPECT_EQ(c.chapterInBook(), 5);
  EXPECT_TRUE(c.found());
  c.setPosition(389);
  EXPECT_EQ(c.chapter(), 1);
  EXPECT_EQ(c.verseChapter(), 25);
  c.setPosition(-7);  // before the first record
  EXPECT_EQ(c.chapterInBook(), 0);
  c.setPosition(99999999);  // past the sentinel: still the last chapter
  EXPECT_EQ(c.bookCode(), "LUK");
  EXPECT_EQ(c.chapterInBook(), 7);
}

// The position search must agree with a plain scan for every table size, in particular
// when the last record's index is a power of two.
TEST(ReferencePositionsSelect, PositionSearchMatchesLinearScanForAllSizes) {
  // Record i starts at i*10, so the expected index is pos/10 clamped to 0 to n-1, with negative
  // positions giving 0. Sizes whose last index is a power of two include 2, 3, 5, 9, 17 and 33.
  for (int n = 1; n <= 40; ++n) {
    std::vector<ChapterRecord> recs;
    for (int i = 0; i < n; ++i) recs.push_back({1, std::uint8_t(i + 1), 1, i * 10});
    ReferencePositions c;
    BookTable t;
    t.books.push_back({"Book", "Bk", "BKX", std::uint8_t(n), 'O'});
    ASSERT_TRUE(c.setTables(t, recs));
    for (int pos = -1; pos <= n * 10 + 1; ++pos) {
      c.setPosition(pos);
      const int expected = std::clamp(pos < 0 ? 0 : pos / 10, 0, n - 1);
      ASSERT_EQ(c.chapterInBook(), expected) << "records " << n << " position " << pos;
    }
  }
}

// The step is half the smallest power of two at or above the last index. With 10 records the last
// index is 9, which 16 covers, so the step is 8. With 6 records the last index is 5, which 8
// covers, so the step is 4. With 2 records the last index is 1, so the step is 0.
TEST(ReferencePositionsSelect, FirstStepIsHalfThePowerOfTwoCoveringTheLastIndex) {
  const std::pair<int, int> cases[] = {{1, 0}, {2, 0}, {3, 1}, {5, 2}, {6, 4}, {9, 4}, {10, 8}};
  for (auto [records, step] : cases) {
    ReferencePositions c;
    std::vector<ChapterRecord> recs;
    for (int i = 0; i < records; ++i) recs.push_back({1, 1, 1, i});
    ASSERT_TRUE(c.setTables({}, recs));
    EXPECT_EQ(c.firstStep(), step) << records;
  }
}

// setTables refuses 71 books, 1501 chapter records, and a record for book 99 against an empty book
// table. After each refusal the tables loaded by fillMini stay in place.
TEST(ReferencePositionsSelect, SetTablesRejectsTablesOutsideTheLimits) {
  ReferencePositions c;
  fillMini(c);
  BookTable many;
  many.books.resize(71);
  QString error;
  EXPECT_FALSE(c.setTables(many, {}, &error));
  EXPECT_TRUE(error.contains("71 books"));
  std::vector<ChapterRecord> recs(1501, ChapterRecord{1, 1, 1, 0});
  EXPECT_FALSE(c.setTables({}, recs, &error));
  EXPECT_FALSE(c.setTables({}, {{99, 1, 1, 0}}, &error));
  EXPECT_EQ(c.bookCount(), 5);  // unchanged
  EXPECT_EQ(c.chapterCount(), 8);
}
