/*
 * Checks BookNames, which turns book codes, display names, note names and typed abbreviations into
 * three-letter book codes and parses typed references. The first two tests load the shipped
 * data/books.ini found through sourceRoot(). The third feeds inline INI text through loadText,
 * then a temporary folder through load, so it depends only on the data it sets up.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "db/BookNames.h"
#include "support/RefsFixtures.h"

using namespace kov;
using namespace kov::testing;

TEST(BookNames, ShippedBooksIniCoversAllBooks) {
  const QString root = sourceRoot();
  // sourceRoot() yields an empty string when the data folder cannot be found; asserting here stops
  // the test before load runs on a bad path.
  ASSERT_FALSE(root.isEmpty()) << "data/books.ini not found; set KOV_SOURCE_DIR";
  BookNames br;
  ASSERT_TRUE(br.load(root + "/data"));
  // Sixty-six codes, one per book; SCOPED_TRACE below names the code in any failure.
  const char* codes[] = {"GEN", "EXO", "LEV", "NUM", "DEU", "JOS", "JDG", "RUT", "1SA", "2SA", "1KI",
                         "2KI", "1CH", "2CH", "EZR", "NEH", "EST", "JOB", "PSA", "PRO", "ECC", "SNG",
                         "ISA", "JER", "LAM", "EZK", "DAN", "HOS", "JOL", "AMO", "OBA", "JON", "MIC",
                         "NAM", "HAB", "ZEP", "HAG", "ZEC", "MAL", "MAT", "MRK", "LUK", "JHN", "ACT",
                         "ROM", "1CO", "2CO", "GAL", "EPH", "PHP", "COL", "1TH", "2TH", "1TI", "2TI",
                         "TIT", "PHM", "HEB", "JAS", "1PE", "2PE", "1JN", "2JN", "3JN", "JUD", "REV"};
  for (const char* code : codes) {
    SCOPED_TRACE(code);
    EXPECT_FALSE(br.displayNameOf(code).isEmpty());
    EXPECT_FALSE(br.noteNameOf(code).isEmpty());
    EXPECT_EQ(br.bookCodeOf(code), code);                              // the code itself
    // Lower-casing the display name checks that name lookup ignores case, not just that the exact
    // spelling matches.
    EXPECT_EQ(br.bookCodeOf(br.displayNameOf(code).toLower()), code);  // the full name
  }
}

TEST(BookNames, TypedReferencesWithShippedNames) {
  BookNames br;
  ASSERT_TRUE(br.load(sourceRoot() + "/data"));
  struct Case {
    const char* typed;
    const char* code;
    int chapter, verse;
  };
  // Spacing, dots and case are tolerated, and a missing chapter or verse reads as 0, as in "Psalm
  // 23" and "Rev". Forms such as "Luc" and "Cant" depend on the abbreviations in the shipped file.
  const Case cases[] = {
      {"1 Sam 3:4", "1SA", 3, 4},
      {"1Sam 3:4", "1SA", 3, 4},
      {"1sam3:4", "1SA", 3, 4},
      {"1  SAM 3:4", "1SA", 3, 4},
      {"1 Samuel 3:4", "1SA", 3, 4},
      {"Gen 1:1", "GEN", 1, 1},
      {"gen.1.1", "GEN", 1, 1},
      {"Gen. 1:1", "GEN", 1, 1},
      {"mt 5:3", "MAT", 5, 3},
      {"Matt 5:3", "MAT", 5, 3},
      {"Mk 1:1", "MRK", 1, 1},
      {"Luc 2:1", "LUK", 2, 1},
      {"Jn 3:16", "JHN", 3, 16},
      {"John 3:16", "JHN", 3, 16},
      {"1 John 1:9", "1JN", 1, 9},
      {"Psalm 23", "PSA", 23, 0},
      {"Song of Songs 2:1", "SNG", 2, 1},
      {"Cant 2:1", "SNG", 2, 1},
      {"Rev", "REV", 0, 0},
      {"  rev 22:21  ", "REV", 22, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const auto got = br.readTyped(c.typed);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, (BookNames::TypedRef{c.code, c.chapter, c.verse}));
  }
  // An unknown book name, an empty string and a reference without a book all give no value.
  EXPECT_FALSE(br.readTyped("Hezekiah 1:1"));
  EXPECT_FALSE(br.readTyped(""));
  EXPECT_FALSE(br.readTyped("3:16"));
}

TEST(BookNames, LookupOrderAndMissingFile) {
  BookNames br;
  // BKS1 supplies note names and BKS2 display names; BKA and BKN map names to codes. Job appears
  // in both BKA and BKN with different targets, so the result shows which section wins.
  br.loadText(
      "[BKS1]\nGEN=Genesis (notes)\n[BKS2]\nGEN=Genesis\n"
      "[BKA]\nJob=JOB\n[BKN]\nJob=XXX\nGenesis=gen\n");
  EXPECT_EQ(br.bookCodeOf("JOB"), "JOB");  // abbreviations first
  // BKN maps Genesis to lower-case gen, yet the lookup returns GEN, so the key match ignores case
  // and the returned code comes back upper-cased.
  EXPECT_EQ(br.bookCodeOf("GENESIS"), "GEN");
  EXPECT_EQ(br.bookCodeOf("Exodus"), "");
  EXPECT_EQ(br.noteNameOf("gen"), "Genesis (notes)");
  EXPECT_EQ(br.displayNameOf("GEN"), "Genesis");
  EXPECT_EQ(br.displayNameOf("EXO"), "");

  QTemporaryDir dir;
  QString error;
  // An empty folder has no books.ini, so load fails and reports why.
  EXPECT_FALSE(br.load(dir.path(), &error));
  EXPECT_FALSE(error.isEmpty());
  // The failed load also drops the names loaded from text earlier, so no old mapping survives it.
  EXPECT_EQ(br.bookCodeOf("Job"), "");
  // Writing the file as BOOKS.INI checks that load finds it whatever the case of its name.
  QFile f(dir.filePath("BOOKS.INI"));  // found whatever its case
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("[BKA]\nGn=GEN\n");
  f.close();
  EXPECT_TRUE(br.load(dir.path()));
  EXPECT_EQ(br.bookCodeOf("gn"), "GEN");
}
