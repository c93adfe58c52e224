/*
 * Tests NoteReader on note files written straight into a temporary folder. Chapter collections
 * keep one file per chapter, in which five-digit verse markers are each followed by that verse's
 * note lines. Verse-block collections are addressed by serial verse numbers taken from References.
 * The ChapterNotes fixture points one reader at a "My.N" folder; each read sets the reference,
 * sets the open flag and calls readNote, in that order, while a save sets only the reference. The
 * last test converts stored style codes to runs and back without any file.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "db/ReferencePositions.h"
#include "db/References.h"
#include "support/RefsFixtures.h"
#include "texts/NoteReader.h"
#include "texts/NoteText.h"

using namespace kov;
using namespace kov::testing;

namespace {

// Chapter is narrowed to uint8 and verse to int16, so values outside those ranges wrap instead of
// failing.
VerseRef ref(const std::string& book, int chapter, int verse) {
  VerseRef r;
  r.bookCode = book;
  r.chapter = static_cast<std::uint8_t>(chapter);
  r.verse = static_cast<std::int16_t>(verse);
  return r;
}

// Parent folders are made first so fixtures can write into book folders the reader has not
// created; a failed open fails the test and skips the write.
void writeBytes(const QString& path, const QByteArray& data) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data);
}

// A missing file gives an empty array, so byte comparisons fail instead of the test stopping.
QByteArray readBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct ChapterNotes {
  QTemporaryDir tmp;
  QString dir = tmp.path() + "/My.N/";
  NoteReader notes;
  ChapterNotes() { notes.setChapterCollection(dir); }
  // One reader serves every call, so reads in the same chapter continue from the state the
  // previous read left.
  QString read(const std::string& book, int chapter, int verse) {
    notes.setRef(ref(book, chapter, verse));
    notes.setOpen(true);
    notes.readNote();
    return notes.noteText();
  }
  bool save(const std::string& book, int chapter, int verse, const QString& text) {
    notes.setRef(ref(book, chapter, verse));
    return notes.saveNote(text);
  }
};

}  // namespace

// A note for verse 3 goes between markers 1 and 5 rather than at the end, and saving verse 3 again
// replaces its lines instead of adding a second marker.
TEST(NoteReaderChapter, SaveKeepsMarkerOrderAndReplacesOnce) {
  ChapterNotes n;
  const QString file = n.dir + "GEN/00002.vs";
  writeBytes(file, "00001\r\none\r\n00005\r\nfive a\r\nfive b\r\n");
  ASSERT_TRUE(n.save("GEN", 2, 3, "three")) << n.notes.error().toStdString();
  EXPECT_EQ(readBytes(file), "00001\r\none\r\n00003\r\nthree\r\n00005\r\nfive a\r\nfive b\r\n");

  ASSERT_TRUE(n.save("GEN", 2, 3, "new\r\nthree"));
  ASSERT_TRUE(n.save("GEN", 2, 5, "5"));
  ASSERT_TRUE(n.save("GEN", 2, 9, "nine"));
  EXPECT_EQ(readBytes(file), "00001\r\none\r\n00003\r\nnew\r\nthree\r\n00005\r\n5\r\n00009\r\nnine\r\n");
  const QStringList log = QString::fromUtf8(readBytes(n.dir + "log.txt")).split("\r\n", Qt::SkipEmptyParts);
  // One log line per note line over the four saves that follow the first check: 1 + 2 + 1 + 1 = 5.
  EXPECT_EQ(log.size(), 5);  // the two-line note spans two
  // The save leaves no temporary file next to the chapter file.
  EXPECT_FALSE(QFileInfo::exists(n.dir + "GEN/00002.tmp"));
}

// The book code LUK is stored under the folder LUC, while the log keeps LUK in its tab-separated
// book, chapter, verse, time and text fields.
TEST(NoteReaderChapter, FirstSaveMakesFolderFileAndOneLogLineLukeUnderLuc) {
  ChapterNotes n;
  ASSERT_TRUE(n.save("LUK", 5, 12, "a note"));
  EXPECT_EQ(readBytes(n.dir + "LUC/00005.vs"), "00012\r\na note\r\n");
  EXPECT_FALSE(QFileInfo::exists(n.dir + "LUK"));
  const QString log = QString::fromUtf8(readBytes(n.dir + "log.txt"));
  EXPECT_TRUE(QRegularExpression("^LUK\t5\t12\t\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\ta note\r\n$")
                  .match(log)
                  .hasMatch())
      << log.toStdString();
  EXPECT_EQ(n.read("LUK", 5, 12), "a note");
}

// Lines before the first marker are skipped, and "00a12 …" and "12345 text too" are not markers,
// so they join the note above them with CR. Steps go up in verse order because a read continues
// forward in the file.
TEST(NoteReaderChapter, ReadingWalksForwardOnce) {
  ChapterNotes n;
  writeBytes(n.dir + "MAT/00001.vs",
             "intro line\r\n00002\r\ntwo\r\n00a12 not a marker\r\n00004\r\n00007\r\nseven\r\n"
             "12345 text too\r\n");
  struct Step {
    int verse;
    bool found;
    const char* text;
  };
  const Step steps[] = {{1, false, ""},  {2, true, "two\r00a12 not a marker"}, {3, false, ""},
                        {4, true, "\r"}, {7, true, "seven\r12345 text too"},   {8, false, ""}};
  for (const Step& s : steps) {
    EXPECT_EQ(n.read("MAT", 1, s.verse), s.text) << s.verse;
    EXPECT_EQ(n.notes.found(), s.found) << s.verse;
    if (s.verse == 3) {
      EXPECT_EQ(n.notes.currentVerse(), 4) << "the next noted verse";
      // For verse 3 the reader stops at the next noted verse, 4, and difVs holds 4 − 3 = 1.
      EXPECT_EQ(n.notes.difVs, 1);
    }
  }
  // Another chapter closes the file; one without a file gives nothing but a book folder.
  EXPECT_EQ(n.read("MAT", 2, 1), "");
  EXPECT_FALSE(n.notes.open());
  EXPECT_EQ(n.read("REV", 1, 1), "");
  EXPECT_TRUE(QFileInfo(n.dir + "REV").isDir());
}

// Byte 0xE9 is not valid UTF-8, so the line is read as Latin-1, giving é. A new note is written as
// UTF-8 with its 0x02 codes kept.
TEST(NoteReaderChapter, EncodingUtf8WithLatin1Fallback) {
  ChapterNotes n;
  writeBytes(n.dir + "JHN/00001.vs", "00001\r\ncaf\xE9\r\n");
  EXPECT_EQ(n.read("JHN", 1, 1), QString::fromUtf8("café"));
  const QString greek = QString::fromUtf8(
      "λόγος \x02"
      "bold\x02");
  ASSERT_TRUE(n.save("JHN", 1, 2, greek));
  EXPECT_TRUE(readBytes(n.dir + "JHN/00001.vs").contains(greek.toUtf8()));
  EXPECT_EQ(n.read("JHN", 1, 2), greek);
  EXPECT_EQ(n.read("JHN", 1, 1), QString::fromUtf8("café")) << "the old Latin-1 note is kept";
}

// A folder with the chapter file's name makes the save fail and is left in place.
TEST(NoteReaderChapter, FailedSaveReportsAndLosesNothing) {
  ChapterNotes n;
  // The chapter file's name is taken by a folder: nothing can be written there.
  QDir().mkpath(n.dir + "GEN/00003.vs");
  EXPECT_FALSE(n.save("GEN", 3, 1, "x"));
  EXPECT_FALSE(n.notes.error().isEmpty());
  EXPECT_TRUE(QFileInfo(n.dir + "GEN/00003.vs").isDir());

  // A log that cannot be written: the note is kept, the caller is told.
  QDir().mkpath(n.dir + "log.txt");
  // When only the log cannot be written, the note is still stored and the error says so.
  EXPECT_FALSE(n.save("GEN", 4, 1, "kept"));
  EXPECT_TRUE(n.notes.error().contains("saved"));
  EXPECT_EQ(n.read("GEN", 4, 1), "kept");

  // Note lines that would read as markers do not split the note.
  QDir(n.dir + "log.txt").removeRecursively();
  // A note line that starts with five digits is stored behind a space, so it does not read as a
  // marker for verse 2.
  ASSERT_TRUE(n.save("GEN", 5, 1, "see\r\n00002 next"));
  EXPECT_EQ(n.read("GEN", 5, 1), "see\r 00002 next");
  n.read("GEN", 5, 2);
  EXPECT_FALSE(n.notes.found());
}

// Block notes use folder name + (serial div 3000) * 3 and file letter + serial rounded down to the
// block size. For example, MAT 2:3 is serial 28, which gives Sn00/V00000.
TEST(NoteReaderBlock, SerialFoldersFilesAndEscapes) {
  // Slot 1's calculator gives the serial numbers: MAT 25+23 verses, then MRK, LUK.
  ReferencePositions calc;
  fillMini(calc);
  References refs;
  refs.setCalculator(1, &calc);
  EXPECT_EQ(refs.serialVerse(ref("MAT", 1, 1)), 1);
  EXPECT_EQ(refs.serialVerse(ref("GEN", 1, 1)), 7958);

  QTemporaryDir tmp;
  const QString notesDir = tmp.path() + "/olb/";
  NoteReader n;
  n.setBlockCollection(notesDir, "Sn", 'V', 50, &refs);
  n.setRef(ref("MAT", 2, 3));  // serial 28
  EXPECT_EQ(n.notePath(), notesDir + "Sn00/V00000");
  n.setRef(ref("GEN", 1, 1));  // serial 7958: (7958 div 3000) * 3 = 6
  EXPECT_EQ(n.notePath(), notesDir + "Sn06/V07950");

  // "\#Title" and "\\b\\" become text between 0x02 codes, "{it}" becomes text between 0x19 codes,
  // and lines are joined with CR.
  writeBytes(notesDir + "Sn06/V07950", "07958\r\n\\#Title\r\nplain {it} \\\\b\\\\ end\r\n07960\r\nother\r\n");
  n.setOpen(true);
  ASSERT_TRUE(n.readNote());
  EXPECT_EQ(n.noteText(), QString("\x02Title\x02\rplain \x19it\x19 \x02"
                                  "b\x02 end"));
  EXPECT_FALSE(n.saveNote("x")) << "verse-block notes are read only";

  // With only one file, the block size is 50. Once V00025 follows V00000, the block size is read
  // as 25.
  const NoteCollectionInfo info = probeNoteCollection(notesDir + "Sn06");
  EXPECT_EQ(info.kind, 'V');
  EXPECT_EQ(info.blockSize, 50);
  writeBytes(notesDir + "Sn00/V00000", "");
  writeBytes(notesDir + "Sn00/V00025", "");
  EXPECT_EQ(probeNoteCollection(notesDir + "Sn00").blockSize, 25);
}

// 0x02 switches bold, 0x19 italic and 0x14 superscript, and each code toggles the style set by the
// runs before it. CRLF becomes a newline inside a run.
TEST(NoteReaderText, StoredCodesToRunsAndBack) {
  const QString stored = QString(
      "a\x02"
      "b\x19"
      "c\x02\x14"
      "d\r\ne\x14\x19");
  const std::vector<NoteRun> runs = noteTextToRuns(stored);
  const std::vector<NoteRun> expected = {
      {"a", false, false, false},
      {"b", true, false, false},
      {"c", true, true, false},
      {"d\ne", false, true, true},
  };
  EXPECT_EQ(runs, expected);
  // The trailing 0x14 and 0x19, which have no text after them, are not written back.
  EXPECT_EQ(runsToNoteText(runs), QString("a\x02"
                                          "b\x19"
                                          "c\x02\x14"
                                          "d\r\ne"));
  std::vector<NoteRun> edited = runs;
  edited.push_back({"u", false, false, false, true});
  // Before the plain, underlined "u", italic and superscript are closed with 0x19 and then 0x14.
  EXPECT_EQ(runsToNoteText(edited), QString("a\x02"
                                            "b\x19"
                                            "c\x02\x14"
                                            "d\r\ne\x19\x14"
                                            "u"))
      << "underline is not stored";
  EXPECT_EQ(noteTextToRuns("x\ry").front().text, "x\ny") << "ReadNote joins lines with CR";
}
