#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

#include "OutputFixture.h"
#include "db/InterlinearText.h"
#include "db/RenderingEditor.h"
#include "output/SublinearExport.h"
#include "support/TestFiles.h"

namespace kov {
namespace {

// Two chapters of MAT (book 2: the fixture's first book holds the gap word, which has no entry).
constexpr const char* kText = "#MAT 1: logos kai 2: theos arche logos @2 1: kai";

struct Exported {
  test::OutputFixture f{kText};
  RenderingEditor editor{f.db()};
  QTemporaryDir dir;
  QString path;  // the gloss line's export
  Exported() {
    QStringList written;
    QString error;
    EXPECT_TRUE(exportSublinears(f.db(), {1}, 0, f.db().lastPosition(), dir.path(), &written, &error))
        << error.toStdString();
    path = written.value(0);
  }
  QByteArray file(const QString& p) const { return test::readFile(p); }
  ImportResult import(const QByteArray& content, const QString& name = {}, const ImportOptions& o = {}) {
    const QString p = name.isEmpty() ? path : dir.filePath(name);
    test::writeFile(p, content);
    return importSublinearTsv(f.db(), editor, p, o);
  }
};

TEST(SublinearExport, OneLinePerWordNumberedWithinItsVerse) {
  Exported e;
  EXPECT_EQ(QFileInfo(e.path).fileName(), QStringLiteral("gloss.wl.exp"));
  // Book 1 is the fixture's gap-word book; MAT is book 2.
  EXPECT_EQ(e.file(e.path).split('\n').mid(1).join('\n'),
            "2\t1\t1\t1\tlogos\tword\n"
            "2\t1\t1\t2\tkai\tand\n"
            "2\t1\t2\t1\ttheos\tGod\n"
            "2\t1\t2\t2\tarche\tbeginning\n"
            "2\t1\t2\t3\tlogos\tword\n"
            "2\t2\t1\t1\tkai\tand\n");
  // A range starting inside a verse keeps the verse's numbering.
  const QByteArray part = sublinearTsv(e.f.db(), 1, e.f.fx->marker("MAT 1:2") + 3, e.f.fx->marker("MAT 2:1") - 1);
  EXPECT_EQ(part, "2\t1\t2\t2\tarche\tbeginning\n2\t1\t2\t3\tlogos\tword\n");
}

TEST(SublinearImport, UnchangedFileChangesNothingAndAnEditedLineIsAppliedAndLogged) {
  Exported e;
  const QByteArray original = e.file(e.path);
  const QByteArray selectionBefore = e.file(e.f.fx->folder + QStringLiteral("gloss.wlx"));
  ImportResult r = e.import(original);
  EXPECT_FALSE(r.fileRefused) << r.error.toStdString();
  EXPECT_EQ(r.applied, 0);
  EXPECT_EQ(r.rejected(), 0);
  EXPECT_EQ(r.unchanged, 6);
  EXPECT_EQ(r.empty, 1);  // the gap word has no entry
  EXPECT_EQ(e.file(e.f.fx->folder + QStringLiteral("gloss.wlx")), selectionBefore);
  EXPECT_FALSE(QFile::exists(e.editor.logPath(1)));

  // One entry edited in a spreadsheet (which also ends lines with CR LF and differs in case).
  QByteArray edited = original;
  edited.replace("2\t1\t2\t1\ttheos\tGod\n", "2\t1\t2\t1\tTHEOS\tthe God\r\n");
  r = e.import(edited);
  EXPECT_EQ(r.applied, 1);
  EXPECT_EQ(r.rejected(), 0);
  const std::int32_t theos = e.f.fx->marker("MAT 1:2") + 2;
  EXPECT_EQ(e.f.db().cellText(1, theos), "the God");
  EXPECT_TRUE(e.file(e.editor.logPath(1)).contains("the God"));
  // The change is on disk: a database opened again shows it.
  InterlinearText reread;
  ASSERT_TRUE(e.f.fx->load(reread).ok());
  EXPECT_EQ(reread.cellText(1, theos), "the God");
  // The report says what was applied.
  EXPECT_TRUE(r.report().contains("7 lines read: 1 applied, 5 unchanged, 1 without entry, 0 rejected"));
}

TEST(SublinearImport, EachDamagedOrForeignLineIsReportedAndChangesNothing) {
  Exported e;
  struct Case {
    const char* line;
    ImportNote::Kind kind;
  };
  const std::vector<Case> cases = {
      {"2\t1\t1\t1\tlogos", ImportNote::Kind::Truncated},                   // cut short
      {"2\t1\tx\t1\tlogos\tspeech", ImportNote::Kind::BadNumber},           // not a number
      {"2\t1\t1\t1\tlogos\tspeech\textra", ImportNote::Kind::BadNumber},    // a field too many
      {"2\t1\t1\t1\tlogos\tsp\xE9" "ech", ImportNote::Kind::Encoding},      // Latin-1, not UTF-8
      {"2\t1\t9\t1\tlogos\tspeech", ImportNote::Kind::OutsideText},         // no verse 9
      {"2\t3\t1\t1\tlogos\tspeech", ImportNote::Kind::OutsideText},         // no chapter 3
      {"2\t1\t1\t3\tlogos\tspeech", ImportNote::Kind::OutsideText},         // verse 1 has two words
      {"7\t1\t1\t1\tlogos\tspeech", ImportNote::Kind::OutsideText},         // no book 7
      {"2\t1\t1\t1\tlogoi\tspeech", ImportNote::Kind::WordDiffers},         // unknown word form
      {"2\t1\t1\t1\tlogos\t\xE2\x82\xAC", ImportNote::Kind::TooLong},       // a euro sign: not 8-bit
  };
  QByteArray content;
  for (const Case& c : cases) content += QByteArray(c.line) + '\n';
  const QByteArray selectionBefore = e.file(e.f.fx->folder + QStringLiteral("gloss.wlx"));
  const QByteArray listBefore = e.file(e.f.fx->folder + QStringLiteral("gloss.wl"));
  const ImportResult r = e.import(content);
  ASSERT_EQ(r.notes.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(r.notes[i].kind, cases[i].kind) << cases[i].line;
    EXPECT_EQ(r.notes[i].lineNumber, int(i) + 1);
  }
  EXPECT_EQ(r.applied, 0);
  EXPECT_EQ(e.f.db().cellText(1, e.f.fx->marker("MAT 1:1") + 2), "word");
  EXPECT_EQ(e.file(e.f.fx->folder + QStringLiteral("gloss.wlx")), selectionBefore);
  EXPECT_EQ(e.file(e.f.fx->folder + QStringLiteral("gloss.wl")), listBefore);
  EXPECT_TRUE(r.report().contains("\tword differs\tlogoi  logos\n")) << r.report().toStdString();
  EXPECT_TRUE(r.report().endsWith("10 lines read: 0 applied, 0 unchanged, 0 without entry, 10 rejected\n"));

  // A file of another sublinear (its name is another's) is refused whole.
  const ImportResult other = e.import("2\t1\t1\t1\tlogos\tspeech\n", QStringLiteral("strong.wl.exp"));
  EXPECT_TRUE(other.fileRefused);
  EXPECT_EQ(e.f.db().cellText(1, e.f.fx->marker("MAT 1:1") + 2), "word");
}

TEST(SublinearImport, BookOffsetAndEmptyEntries) {
  Exported e;
  ImportOptions o;
  o.bookOffset = 1;  // a file from a database whose books are numbered one lower
  ImportResult r = e.import("1\t1\t1\t1\tlogos\tspeech\n1\t1\t2\t2\tarche\t\n", {}, o);
  EXPECT_EQ(r.applied, 1);
  EXPECT_EQ(r.empty, 1);
  EXPECT_EQ(e.f.db().cellText(1, e.f.fx->marker("MAT 1:1") + 2), "speech");
  o.reportEmpty = true;
  r = e.import("1\t1\t2\t2\tarche\t\n", {}, o);
  ASSERT_EQ(r.notes.size(), 1u);
  EXPECT_EQ(r.notes[0].kind, ImportNote::Kind::Empty);
  EXPECT_EQ(r.rejected(), 0);
}

}  // namespace
}  // namespace kov
