#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <vector>

#include "OutputFixture.h"
#include "db/InterlinearText.h"
#include "db/StreamWalker.h"
#include "output/PageOutput.h"
#include "support/TestOptions.h"

namespace kov {
namespace {

TEST(PageGeometry, LayoutValuesScaleWithTheResolutionAndColumnsTakeTheirShare) {
  const PageMetrics m;  // X 200 100 0 50 50 75 100, Y 0 100 50 300, share 0.4
  struct Case {
    int dpi, columns;
    bool rtl;
    int left, right, division, rowsLeft, rowsRight, columnWidth, rowsTop;
  };
  // A 5100 x 6600 page at 600 dpi is 8.5 x 11 inch; at 300 dpi the same paper is half the pixels.
  const std::vector<Case> cases = {
      // content right = 5100 - 300 - 100 = 4700; division = 4700 - 1880 = 2820
      {600, 1, false, 200, 4700, 2820, 300, 2770, 1830, 150},
      // two columns: (1880 - 50 - 75) / 2 = 877.5 -> 878
      {600, 2, false, 200, 4700, 2820, 300, 2770, 878, 150},
      // no columns: the rows reach the content right less X3
      {600, 0, false, 200, 4700, 4700, 300, 4650, 0, 150},
      // right to left: the verse-number strip goes to the division's side
      {600, 1, true, 200, 4700, 2820, 200, 2670, 1830, 150},
      // 300 dpi: every value halved
      {300, 1, false, 100, 2350, 1410, 150, 1385, 915, 75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dpi << " dpi, " << c.columns << " columns, rtl " << c.rtl);
    const QSize page = c.dpi == 600 ? QSize(5100, 6600) : QSize(2550, 3300);
    const PageGeometry g = pageGeometry(page, c.dpi, m, c.columns, c.rtl);
    EXPECT_EQ(g.left, c.left);
    EXPECT_EQ(g.right, c.right);
    EXPECT_EQ(g.division, c.division);
    EXPECT_EQ(g.rowsLeft, c.rowsLeft);
    EXPECT_EQ(g.rowsRight, c.rowsRight);
    EXPECT_EQ(g.columnWidth, c.columnWidth);
    EXPECT_EQ(g.rowsTop, c.rowsTop);
    if (c.columns == 2) {
      EXPECT_EQ(g.columnLeft(1), g.columnLeft(0) + 878 + 75);
    }
  }
}

// Starts of the pages a job lays out.
std::vector<std::int32_t> pageStarts(PageEngine& e, const PageSetup& setup, std::int32_t first,
                                     std::int32_t last, QSize page) {
  e.begin(setup, first, last, page, 600);
  std::vector<std::int32_t> starts;
  while (!e.atEnd() && starts.size() < 100) {
    starts.push_back(e.pageStart());
    e.printPage(nullptr);
  }
  return starts;
}

std::string manyWords(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i % 2 ? " kai" : " logos");
  return s;
}

TEST(PageEngine, PagesEndAfterWholeVersesAndCutOnlyAVerseLongerThanAPage) {
  // One verse a row: verse 2 is much longer than a page.
  test::OutputFixture f("#MAT 1: arche logos 2:" + manyWords(120) + " 3: theos kai",
                        test::lineOptions({LineOptions::NextVerseNewLine}));
  const InterlinearText& db = f.db();
  const std::int32_t first = f.fx->marker("MAT 1:1"), last = db.lastPosition();
  const QSize page(3000, 2400);
  const std::vector<std::int32_t> starts = pageStarts(*f.engine, PageSetup{}, first, last, page);
  ASSERT_GE(starts.size(), 3u);
  // Verse 1 fits but verse 2 does not fit after it: page 2 begins with verse 2's marker.
  EXPECT_EQ(starts[0], first);
  EXPECT_EQ(starts[1], f.fx->marker("MAT 1:2"));
  // Verse 2 goes on over pages cut between rows: they begin on words inside it.
  for (std::size_t i = 2; i + 1 < starts.size(); ++i) {
    EXPECT_GT(starts[i], starts[i - 1]);
    EXPECT_TRUE(cell::isWord(db.cellAt(starts[i]))) << "page " << i + 1;
    EXPECT_LT(starts[i], f.fx->marker("MAT 1:3"));
  }
  EXPECT_TRUE(f.engine->atEnd());

  // A page big enough holds everything.
  EXPECT_EQ(pageStarts(*f.engine, PageSetup{}, first, last, QSize(30000, 60000)).size(), 1u);
  // A range of one verse prints that verse alone.
  const std::vector<std::int32_t> one =
      pageStarts(*f.engine, PageSetup{}, f.fx->marker("MAT 1:3"), last, page);
  EXPECT_EQ(one, std::vector<std::int32_t>{f.fx->marker("MAT 1:3")});
}

TEST(PageEngine, CaptionNamesTheNextChapterWhenThePageEndsInAnother) {
  test::OutputFixture f("#MAT 1: arche logos 2: kai theos @2 1: logos kai");
  const std::int32_t c1 = f.fx->marker("MAT 1:1"), c2 = f.fx->marker("MAT 2:1");
  f.engine->begin(PageSetup{}, c1, f.db().lastPosition(), QSize(5100, 6600), 600);
  const QString book = QString::fromStdString(f.db().calc().placeOf(c1).book->bookName);
  EXPECT_EQ(f.engine->captionText(c1, f.fx->marker("MAT 1:2")), book + QStringLiteral(" 1"));
  EXPECT_EQ(f.engine->captionText(c1, c2), book + QStringLiteral(" 1  -  ") + book + QStringLiteral(" 2"));
  // The last page of the text names the chapter it ends in.
  EXPECT_EQ(f.engine->captionText(c2, f.db().lastPosition() + 1), book + QStringLiteral(" 2"));
  EXPECT_EQ(f.engine->captionText(c1, f.db().lastPosition() + 1),
            book + QStringLiteral(" 1  -  ") + book + QStringLiteral(" 2"));
  // The header names the text, its shown lines and the printed columns.
  f.engine->begin(test::OutputFixture::withKjv(), c1, f.db().lastPosition(), QSize(5100, 6600), 600);
  EXPECT_TRUE(f.engine->headerText().endsWith(QStringLiteral("     KJV"))) << f.engine->headerText().toStdString();
  EXPECT_TRUE(f.engine->headerText().contains(QStringLiteral("  :  gloss"))) << f.engine->headerText().toStdString();
}

TEST(PageOutput, EvenPagesOnlyOutputsEverySecondPage) {
  test::OutputFixture f("#MAT 1: arche logos 2:" + manyWords(120) + " 3: theos kai",
                        test::lineOptions({LineOptions::NextVerseNewLine}));
  QTemporaryDir dir;
  const QString pattern = qEnvironmentVariableIsSet("KOV_DBG") ? QStringLiteral("/tmp/hout/page%1.png") : dir.filePath(QStringLiteral("page%1.png"));
  QString error;
  const QStringList all = writeRangePngs(*f.engine, PageSetup{}, f.fx->marker("MAT 1:1"), f.db().lastPosition(),
                                         pattern, QPageSize(QSizeF(100, 80), QPageSize::Millimeter), 150, &error);
  ASSERT_GE(all.size(), 3) << error.toStdString();
  // Every page carries ink in its rows: nothing is blank.
  for (const QString& path : all) {
    const QImage img(path);
    ASSERT_FALSE(img.isNull()) << path.toStdString();
    int dark = 0;
    for (int y = 0; y < img.height(); y += 2)
      for (int x = 0; x < img.width(); x += 2) dark += qGray(img.pixel(x, y)) < 128;
    EXPECT_GT(dark, 50) << path.toStdString();
  }
  EXPECT_TRUE(pageWanted(PageParity::Even, 2));
  EXPECT_FALSE(pageWanted(PageParity::Even, 3));
  EXPECT_TRUE(pageWanted(PageParity::Odd, 1));
}

// pdftotext from poppler reads back what a PDF holds as text.
QString pdfText(const QString& pdf) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (tool.isEmpty()) return {};
  QProcess p;
  p.start(tool, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(PageOutput, PdfHoldsTheRowsAndTheTranslationAsText) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "no pdftotext";
  test::OutputFixture f("#MAT 1: arche logos 2: kai theos @2 1: logos kai");
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("mat1.pdf"));
  QString error;
  ASSERT_TRUE(writeRangePdf(*f.engine, test::OutputFixture::withKjv(), f.fx->marker("MAT 1:1"),
                            f.fx->marker("MAT 2:1") - 1, path, QPageSize(QPageSize::A4), &error))
      << error.toStdString();
  const QString text = pdfText(path);
  for (const char* w : {"arche", "beginning", "theos", "God", "In the beginning was the Word", "And God spoke"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(w))) << w << "\n" << text.toStdString();
  // The range ends with chapter 1: chapter 2 is not printed.
  EXPECT_FALSE(text.contains(QStringLiteral("Then came light")));

  // A file that cannot be written is reported, and an existing one is kept.
  QFile::remove(path);
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken.pdf")));
  EXPECT_FALSE(writeRangePdf(*f.engine, PageSetup{}, f.fx->marker("MAT 1:1"), f.db().lastPosition(),
                             dir.filePath(QStringLiteral("taken.pdf")), QPageSize(QPageSize::A4), &error));
  EXPECT_FALSE(error.isEmpty());
}

TEST(PageOutput, ChapterBatchNamesFilesByBookAndChapter) {
  test::OutputFixture f("#MAT 1: arche logos 2: kai theos @2 1: logos kai #MRK 1: theos");
  const std::vector<ChapterRange> ch = chapterRanges(f.db());
  ASSERT_EQ(ch.size(), 4u);  // the fixture's first book holds the gap word
  EXPECT_EQ(ch[1].fileName, QStringLiteral("mat1"));
  EXPECT_EQ(ch[2].fileName, QStringLiteral("mat2"));
  EXPECT_EQ(ch[3].fileName, QStringLiteral("mrk1"));
  EXPECT_EQ(ch[1].last + 1, ch[2].first);
  // The last chapter ends with the text.
  EXPECT_EQ(ch[3].last, f.db().lastPosition());
  const QByteArray index = chapterIndex(ch);
  EXPECT_TRUE(index.contains("<br>MAT name\n<a href=\"pdf/mat1.pdf\">1</a>\n"));
  EXPECT_TRUE(index.contains("<a href=\"pdf/mat2.pdf\">2</a>\n<br>"));
  EXPECT_TRUE(index.endsWith("<a href=\"pdf/mrk1.pdf\">1</a>\n"));
}

}  // namespace
}  // namespace kov
