#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "db/ReferencePositions.h"
#include "display/RenderFixture.h"
#include "display/VerseColumn.h"
#include "display/VerseTextLayout.h"
#include "support/NoteFixtures.h"
#include "support/TranslationFixtures.h"
#include "texts/NoteReader.h"
#include "texts/TranslationReader.h"

namespace kov {
namespace {

// A translation of Genesis 1:1-5 and one chapter-notes collection, columns on a 400 x 300 image.
struct Columns {
  test::RenderFixture fx;
  QTemporaryDir dir;
  QString prg;
  ReferencePositions calc;
  TranslationReader reader{1};
  NoteReader notes1{1}, notes2{2};
  VerseTextLayout layout{*fx.r};
  QImage image{400, 300, QImage::Format_RGB32};
  QPainter painter;
  Columns() {
    prg = dir.path() + QStringLiteral("/");
    std::vector<TranslationWriterVerse> verses;
    for (int v = 1; v <= 5; ++v)
      verses.push_back(
          testing::wordsVerse("GEN", 1, v, {"Verse", std::to_string(v), "of", "Genesis", "one."}));
    testing::writeTranslation(prg + QStringLiteral("KJV.t/"), QStringLiteral("KJV"), verses);
    calc.setDir(prg + QStringLiteral("KJV.t/"));
    calc.setName(QStringLiteral("KJV"));
    EXPECT_EQ(calc.init(), 0);
    reader.setDir(prg + QStringLiteral("KJV.t/"));
    reader.setName(QStringLiteral("KJV"));
    reader.setPositionCalculator(&calc);
    EXPECT_TRUE(reader.init());
    image.fill(Qt::white);
    painter.begin(&image);
  }
  std::unique_ptr<VerseColumn> column(int n, ColumnKind kind, int left, int right) {
    auto c = std::make_unique<VerseColumn>(n, layout, *fx.r);
    c->kind = kind;
    c->name = kind == ColumnKind::Translation ? QStringLiteral("KJV") : QStringLiteral("Study");
    c->reader = &reader;
    c->notes = n == 1 ? &notes1 : &notes2;
    c->prgDir = prg;
    c->canvas = &painter;
    c->areaLeft = left;
    c->textLeft = left + 20;
    c->textRight = c->areaRight = right;
    c->top = 0;
    c->bottom = 300;
    c->lineGap = 16;
    c->current.bookCode = "GEN";
    c->current.chapter = 1;
    c->current.verse = 1;
    return c;
  }
};

TEST(VerseColumns, SameTranslationTwiceShowsTheSameVerseOnEachRow) {
  Columns t;
  auto a = t.column(1, ColumnKind::Translation, 0, 190);
  auto b = t.column(2, ColumnKind::Translation, 200, 390);
  drawColumnsInRows({a.get(), b.get()}, 6, 300);
  ASSERT_EQ(a->cellCount(), 5);
  ASSERT_EQ(b->cellCount(), 5);
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(a->cells()[std::size_t(n)].text, b->cells()[std::size_t(n)].text) << n;
    EXPECT_EQ(a->cells()[std::size_t(n)].top, b->cells()[std::size_t(n)].top) << n;
    EXPECT_EQ(a->cells()[std::size_t(n)].ref.verse, n);
  }
  EXPECT_EQ(a->cells()[2].text, "Verse 2 of Genesis one.");
  EXPECT_TRUE(a->endOfText);

  // A click between two rows, within half the row gap, selects the nearer verse above.
  const ColumnVerseItem& first = a->cells()[1];
  EXPECT_EQ(a->verseAt(first.left + 5, first.bottom + 2, 6, 0), 1);
  EXPECT_EQ(a->verseAt(first.left - 30, first.top + 2, 6, 0), -1);
  EXPECT_EQ(a->verseAt(first.left - 30, first.top + 2, 6, 40), 1);
  // KOV_TRN_SAMPLE=file.png keeps the picture to look at.
  if (qEnvironmentVariableIsSet("KOV_TRN_SAMPLE")) t.image.save(qEnvironmentVariable("KOV_TRN_SAMPLE"));
}

TEST(VerseColumns, MissingBookAndEmptyNoteColumn) {
  Columns t;
  auto a = t.column(1, ColumnKind::Translation, 0, 190);
  a->current.bookCode = "REV";
  EXPECT_FALSE(a->bookExists());
  auto n = t.column(2, ColumnKind::ChapterNotes, 200, 390);  // no "Study.N" folder: one empty cell at the top
  EXPECT_TRUE(n->bookExists());
  drawColumnsInRows({a.get(), n.get()}, 6, 300);
  EXPECT_EQ(a->cellCount(), 1);  // at least one after a walk
  EXPECT_TRUE(a->cells()[1].text.empty());
  ASSERT_EQ(n->cellCount(), 1);
  EXPECT_EQ(n->cells()[1].text, " ");
  EXPECT_EQ(n->cells()[1].top, 0);
}

// Notes whose file changed since the program wrote it are not shown as notes: the column names the
// file and says what differs, where the notes would stand.
TEST(VerseColumns, ANoteFileChangedSinceItWasWrittenIsNamedInItsColumn) {
  Columns t;
  ASSERT_EQ(test::saveChapterNote(t.prg + QStringLiteral("Study.N/"), test::verseRef("GEN", 1, 1),
                                  QStringLiteral("In the beginning")),
            QString());
  const QString file = t.prg + QStringLiteral("Study.N/GEN/00001.vs");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  QByteArray bytes = f.readAll();
  bytes.replace("beginning", "Beginning");
  f.seek(0);
  f.write(bytes);
  f.close();

  auto n = t.column(2, ColumnKind::ChapterNotes, 200, 390);
  drawColumnsInRows({n.get()}, 6, 300);
  ASSERT_EQ(n->cellCount(), 1);
  const QString shown = QString::fromLatin1(n->cells()[1].text.c_str());
  EXPECT_TRUE(shown.startsWith(file + QStringLiteral(" - changed since it was written: CRC differs")))
      << shown.toStdString();
}

}  // namespace
}  // namespace kov
