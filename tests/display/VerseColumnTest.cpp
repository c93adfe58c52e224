#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "db/ReferencePositions.h"
#include "db/References.h"
#include "display/RenderFixture.h"
#include "display/VerseColumn.h"
#include "display/VerseTextLayout.h"
#include "support/NoteFixtures.h"
#include "support/TranslationFixtures.h"
#include "texts/NoteReader.h"
#include "texts/TranslationReader.h"

namespace kov {
namespace {

// A translation of Matthew 1:1-5, the chapter notes "Study" and the verse-block notes "Block" with
// notes on verses 1, 3 and 5; columns on a 400 x 300 image.
struct Columns {
  test::RenderFixture fx;
  QTemporaryDir dir;
  QString prg;
  ReferencePositions calc;
  References refs;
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
          testing::wordsVerse("MAT", 1, v, {"Verse", std::to_string(v), "of", "Genesis", "one."}));
    testing::writeTranslation(prg + QStringLiteral("KJV.t/"), QStringLiteral("KJV"), verses);
    calc.setDir(prg + QStringLiteral("KJV.t/"));
    calc.setName(QStringLiteral("KJV"));
    EXPECT_EQ(calc.init(), 0);
    reader.setDir(prg + QStringLiteral("KJV.t/"));
    reader.setName(QStringLiteral("KJV"));
    reader.setPositionCalculator(&calc);
    EXPECT_TRUE(reader.init());
    refs.setCalculator(1, &calc);
    test::writeStudyNotes(prg);
    test::writeBlockNotes(prg + QStringLiteral("olb/"));
    image.fill(Qt::white);
    painter.begin(&image);
  }
  std::unique_ptr<VerseColumn> column(int n, ColumnKind kind, int left, int right) {
    auto c = std::make_unique<VerseColumn>(n, layout, *fx.r);
    c->kind = kind;
    c->name = kind == ColumnKind::Translation ? QStringLiteral("KJV") : QStringLiteral("Study");
    c->reader = &reader;
    c->notes = n == 1 ? &notes1 : &notes2;
    if (kind == ColumnKind::VerseBlockNotes) {
      c->name = QStringLiteral("Block");
      c->notes->setBlockCollection(prg + QStringLiteral("olb/"), c->name, 'V', 50, &refs);
    }
    c->prgDir = prg;
    c->canvas = &painter;
    c->areaLeft = left;
    c->textLeft = left + 20;
    c->textRight = c->areaRight = right;
    c->top = 0;
    c->bottom = 300;
    c->lineGap = 16;
    c->current.bookCode = "MAT";
    c->current.chapter = 1;
    c->current.verse = 1;
    return c;
  }
};

TEST(VerseColumns, SameTranslationTwiceShowsTheSameVerseOnEachRow) {
  Columns t;
  auto a = t.column(1, ColumnKind::Translation, 0, 190);
  auto b = t.column(2, ColumnKind::Translation, 200, 390);
  drawColumnsInRows({a.get(), b.get()}, RowWalk{6, 300});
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
  auto n = t.column(2, ColumnKind::ChapterNotes, 200, 390);  // a book without notes: one empty cell at the top
  n->current.bookCode = "MRK";
  EXPECT_TRUE(n->bookExists());
  drawColumnsInRows({a.get(), n.get()}, RowWalk{6, 300});
  EXPECT_EQ(a->cellCount(), 1);  // at least one after a walk
  EXPECT_TRUE(a->cells()[1].text.empty());
  ASSERT_EQ(n->cellCount(), 1);
  EXPECT_EQ(n->cells()[1].text, " ");
  EXPECT_EQ(n->cells()[1].top, 0);
}

// Notes on verses 1, 3 and 5: each stands beside its verse next to a translation, and a column of
// notes alone steps from one noted verse to the next, for both kinds of collection.
TEST(VerseColumns, NotesStandBesideTheirVersesAndStepFromNoteToNote) {
  struct Case {
    const char* name;
    ColumnKind kind;
    bool withTranslation;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"chapter notes beside", ColumnKind::ChapterNotes, true, {test::kStudyNoteOne, "Note three", "Note five"}},
      {"chapter notes alone", ColumnKind::ChapterNotes, false, {test::kStudyNoteOne, "Note three", "Note five"}},
      {"verse blocks beside", ColumnKind::VerseBlockNotes, true, {"Block one", "Block three", "Block five"}},
      {"verse blocks alone", ColumnKind::VerseBlockNotes, false, {"Block one", "Block three", "Block five"}},
  };
  for (const Case& k : cases) {
    Columns t;
    auto a = t.column(1, ColumnKind::Translation, 0, 190);
    auto n = t.column(2, k.kind, 200, 390);
    std::vector<VerseColumn*> drawn;
    if (k.withTranslation) drawn.push_back(a.get());
    drawn.push_back(n.get());
    RowWalk walk{6, 300};
    walk.notesBesideTranslations = true;
    const RowWalkResult shown = drawColumnsInRows(drawn, walk);
    ASSERT_EQ(n->cellCount(), 3) << k.name;
    for (int i = 1; i <= 3; ++i) {
      const ColumnVerseItem& note = n->cells()[std::size_t(i)];
      EXPECT_EQ(note.text, k.texts[std::size_t(i - 1)]) << k.name;
      EXPECT_EQ(note.ref.verse, 2 * i - 1) << k.name;
      // On the row of its verse.
      // On its verse's row, or just below the note above when that one runs longer.
      const int below = i > 1 ? n->cells()[std::size_t(i - 1)].bottom + 6 : 0;
      if (k.withTranslation) {
        EXPECT_EQ(note.top, std::max(a->cells()[std::size_t(2 * i - 1)].top, below)) << k.name;
      }
    }
    if (k.withTranslation) {
      EXPECT_EQ(shown.lastRowVerse.verse, 5) << k.name;
    }
  }
}

// The height of the ink in a rectangle of an image; 0 when it is blank.
int inkHeight(const QImage& image, const QRect& r) {
  int top = -1, bottom = -1;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (image.pixelColor(x, y) != QColor(Qt::white)) {
        if (top < 0) top = y;
        bottom = y;
      }
  return top < 0 ? 0 : bottom - top + 1;
}

// Verse numbers stand in the left margin, smaller than the verse-number font.
TEST(VerseColumns, VerseNumbersAreSmallerThanTheirFont) {
  Columns t;
  auto a = t.column(1, ColumnKind::Translation, 0, 190);
  drawColumnsInRows({a.get()}, RowWalk{6, 300});
  const ColumnVerseItem& first = a->cells()[1];
  const int drawn = inkHeight(t.image, QRect(0, first.top, first.left, first.bottom - first.top));
  QImage full(60, 60, QImage::Format_RGB32);
  full.fill(Qt::white);
  {
    QPainter p(&full);
    p.setFont(t.fx.r->font(0, a->verseNumberSlot, 0));
    p.drawText(10, 40, QStringLiteral("1"));
  }
  ASSERT_GT(drawn, 0) << "no verse number drawn";
  EXPECT_LT(drawn, inkHeight(full, full.rect()));
}

// Notes whose file changed since the program wrote it are not shown as notes: the column names the
// file and says what differs, where the notes would stand.
TEST(VerseColumns, ANoteFileChangedSinceItWasWrittenIsNamedInItsColumn) {
  Columns t;
  // The fixture's notes of Matthew 1 are replaced by one the program saves.
  ASSERT_TRUE(QFile::remove(t.prg + QStringLiteral("Study.N/MAT/00001.vs")));
  ASSERT_EQ(test::saveChapterNote(t.prg + QStringLiteral("Study.N/"), test::verseRef("MAT", 1, 1),
                                  QStringLiteral("In the beginning")),
            QString());
  const QString file = t.prg + QStringLiteral("Study.N/MAT/00001.vs");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  QByteArray bytes = f.readAll();
  bytes.replace("beginning", "Beginning");
  f.seek(0);
  f.write(bytes);
  f.close();

  auto n = t.column(2, ColumnKind::ChapterNotes, 200, 390);
  drawColumnsInRows({n.get()}, RowWalk{6, 300});
  ASSERT_EQ(n->cellCount(), 1);
  const QString shown = QString::fromLatin1(n->cells()[1].text.c_str());
  EXPECT_TRUE(shown.startsWith(file + QStringLiteral(" - changed since it was written: CRC differs")))
      << shown.toStdString();
}

}  // namespace
}  // namespace kov
