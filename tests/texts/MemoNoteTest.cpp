#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/TestFiles.h"
#include "texts/MemoNote.h"

using namespace kov;

namespace {

// Collects what the memo shows; gives back the lines it was given to save.
struct FakeDoc : MemoDocument {
  std::vector<MemoRun> runs;
  QString plain;
  QStringList toSave;
  void appendRun(const MemoRun& r) override {
    runs.push_back(r);
    plain += r.text;
  }
  void appendLineBreak() override { plain += '\n'; }
  QStringList memoLines() const override { return toSave; }
};

using kov::test::readFile;

}  // namespace

TEST(MemoNoteFiles, NamingOfStrongAndDictionaryCollections) {
  MemoNote m;
  m.setStrongCollection("/prg/", "Strong", 'G');
  EXPECT_EQ(m.markerFor(123), "0000123");
  EXPECT_EQ(m.fileFor(123), "/prg/Strong.s/G00/G00100.txt");
  EXPECT_EQ(m.fileFor(5624), "/prg/Strong.s/G03/G05600.txt");
  EXPECT_EQ(m.markerKey("0000123"), 123);
  EXPECT_EQ(m.markerKey("00123"), -1) << "a marker is exactly as long as the width";
  EXPECT_EQ(m.markerKey("000012x"), -1);

  m.setDictionaryCollection("/prg/olb/", "Dict", 'D');
  EXPECT_EQ(m.markerFor(3001), "03001");
  EXPECT_EQ(m.fileFor(3001), "/prg/olb/Dict03/D03000") << "no extension, no dot";
  EXPECT_EQ(m.markerKey("03001"), 3001);
}

TEST(MemoNoteMarkup, StrongReferencesBoldItalicAndGreen) {
  using R = MemoRun;
  struct Case {
    QString line;
    std::vector<MemoRun> runs;
  };
  const std::vector<Case> cases = {
      {"see G25 and H1.",
       {R{"see ", 0, 0, 0}, R{"G25", 1, 0, 0}, R{" and ", 0, 0, 0}, R{"H1", 1, 0, 0}, R{".", 0, 0, 0}}},
      {"GOD G", {R{"GOD G", 0, 0, 0}}},
      {"a \\@bold\\@ b", {R{"a ", 0, 0, 0}, R{"bold", 0, 1, 0}, R{" b", 0, 0, 0}}},
      {"x (\\it\\) y", {R{"x (", 0, 0, 0}, R{"it", 0, 0, 1}, R{") y", 0, 0, 0}}},
      {"\\\\green\\\\ G7", {R{"green", 1, 0, 0}, R{" ", 0, 0, 0}, R{"G7", 1, 0, 0}}},
      {"odd \\ and \\", {R{"odd \\ and \\", 0, 0, 0}}},
  };
  for (const Case& c : cases) EXPECT_EQ(memoLineToRuns(c.line), c.runs) << c.line.toStdString();

  // Bold opened on one line carries on to the next.
  MemoMarkupState st;
  memoLineToRuns("\\@start", st);
  EXPECT_TRUE(memoLineToRuns("more", st).front().bold);
}

// The editor's runs of a stored note, and the lines they are saved as: a note saved unchanged keeps
// its bytes, and every style the editor offers reads back as it was typed.
TEST(MemoNoteMarkup, EditedRunsRoundTripThroughTheStoredLines) {
  const QChar b(kNoteBold), i(kNoteItalic), sup(kNoteSuperscript);
  // Stored lines as the dictionaries write them come back byte for byte.
  const std::vector<QStringList> stored = {
      {"\\@\u05D0\u05DC\\@  Yah [yah]", "God, H430 (\\the one\\) and G25", "\\\\kept as typed\\\\"},
      {"\\@bold over", "two lines\\@ and out"},
      {"", "a line between empty ones", ""},
  };
  for (const QStringList& lines : stored) EXPECT_EQ(runsToMemoLines(memoLinesToRuns(lines)), lines) << lines.join('|').toStdString();

  // The editor's styles, with where the plain markup cannot say them.
  const auto run = [](const char* text, bool bold, bool italic, bool superscript) {
    return NoteRun{QString::fromUtf8(text), bold, italic, superscript};
  };
  struct Case {
    std::vector<NoteRun> runs;
    QStringList lines;
  };
  const std::vector<Case> cases = {
      {{run("a ", 0, 0, 0), run("bold", 1, 0, 0), run(" b", 0, 0, 0)}, {"a \\@bold\\@ b"}},
      {{run("x (", 0, 0, 0), run("it", 0, 1, 0), run(") y", 0, 0, 0)}, {"x (\\it\\) y"}},
      {{run("x ", 0, 0, 0), run("it", 0, 1, 0), run(" y", 0, 0, 0)}, {QString("x ") + i + "it" + i + " y"}},
      {{run("m", 0, 0, 0), run("2", 0, 0, 1)}, {QString("m") + sup + "2"}},
      // A backslash typed before bold would read as a green switch: the line takes the codes.
      {{run("a\\", 0, 0, 0), run("b", 1, 0, 0)}, {QString("a\\") + b + "b"}},
      {{run("one\ntwo\n", 1, 0, 0), run("three", 0, 0, 0)}, {"\\@one", "two", "\\@three"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(runsToMemoLines(c.runs), c.lines) << c.lines.join('|').toStdString();
    EXPECT_EQ(memoLinesToRuns(c.lines), c.runs) << c.lines.join('|').toStdString();
  }

  // The notes display reads the codes too.
  EXPECT_EQ(memoLineToRuns(QString("m") + sup + "2" + sup),
            (std::vector<MemoRun>{{"m", false, false, false, false}, {"2", false, false, false, true}}));
}

TEST(MemoNoteStore, ShowAndSaveKeepOtherNotes) {
  QTemporaryDir tmp;
  MemoNote m;
  FakeDoc doc;
  m.setEditor(&doc);
  m.setStrongCollection(tmp.path(), "Strong", 'H');
  EXPECT_FALSE(m.showMemo(123));
  EXPECT_FALSE(m.fileExisted());
  EXPECT_TRUE(QFileInfo(tmp.path() + "/Strong.s/H00").isDir()) << "7-digit folders are made";

  doc.toSave = {"first note", "H124 related"};
  ASSERT_TRUE(m.saveMemo(123)) << m.error().toStdString();
  doc.toSave = {"one two five"};
  ASSERT_TRUE(m.saveMemo(125));
  doc.toSave = {"one", "0000124"};
  ASSERT_TRUE(m.saveMemo(121));
  doc.toSave = {"replaced"};
  ASSERT_TRUE(m.saveMemo(123));
  EXPECT_EQ(readFile(tmp.path() + "/Strong.s/H00/H00100.txt"),
            "0000121\r\none\r\n 0000124\r\n0000123\r\nreplaced\r\n0000125\r\none two five\r\n");

  ASSERT_TRUE(m.showMemo(125));
  EXPECT_EQ(doc.plain, "one two five\n");
  doc.plain.clear();
  EXPECT_FALSE(m.showMemo(124));
  EXPECT_EQ(doc.plain, "");
  EXPECT_FALSE(m.isOpen());
}

TEST(MemoNoteStore, FailedSaveLeavesTheFile) {
  QTemporaryDir tmp;
  MemoNote m;
  FakeDoc doc;
  m.setEditor(&doc);
  m.setDictionaryCollection(tmp.path(), "Dict", 'D');
  doc.toSave = {"kept"};
  ASSERT_TRUE(m.saveMemo(10));
  // Taking the file's place with a folder makes the next save fail.
  const QString file = m.fileFor(10);
  ASSERT_TRUE(QFile::rename(file, file + ".bak"));
  QDir().mkpath(file);
  doc.toSave = {"lost?"};
  EXPECT_FALSE(m.saveMemo(10));
  EXPECT_FALSE(m.error().isEmpty());
  EXPECT_EQ(readFile(file + ".bak"), "00010\r\nkept\r\n");
}
