/*
 * Tests the print dialog, its preview and PDF output, and the export/import window, each against a
 * freshly started program. SetUp writes the search fixture, its factory files and a small KJV
 * translation into a temporary folder, then starts the program on it. Each test opens a window
 * through a MainWindow command, reaches it through the OutputWindows accessors, and sets ranges
 * with RangePanel refs. It then checks button states, log text, files written beside the program
 * and the document OutputWindows holds. Gtest makes a new fixture for each test, so every test has
 * its own folder and program.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

#include "db/InterlinearText.h"
#include "search/ProgramTexts.h"
#include "search/SearchEngine.h"
#include "search/SearchQuery.h"
#include "support/InterlinearFixtures.h"
#include "support/NoteFixtures.h"
#include "support/SearchFixtures.h"
#include "support/StartedProgram.h"
#include "support/TestFiles.h"
#include "support/TranslationFixtures.h"
#include "ui/app/MainWindow.h"
#include "ui/output/ExportImportWindow.h"
#include "ui/output/OutputWindows.h"
#include "ui/output/PrintDialog.h"
#include "ui/widgets/RangePanel.h"

namespace kov {
namespace {

// The program started on the search fixture (GEN 1:1-5, EXO 1:1) with the KJV beside it.
class OutputWindowsTest : public ::testing::Test {
 protected:
  // The interlinear text, the factory files and the translation are all written before
  // StartedProgram is made, so the program finds them when it starts.
  void SetUp() override {
    fx_ = test::buildInterlinear(test::searchFixtureText());
    prg_ = fx_->dir.path() + QStringLiteral("/");
    test::writeSearchFixtureFactory(prg_);
    // The KJV has GEN 1:1, 1:2 and EXO 1:1 but no GEN 1:3, so the search-results export shows a
    // reference with no translation text.
    testing::writeTranslation(prg_ + QStringLiteral("KJV.t/"), QStringLiteral("KJV"),
                              {testing::wordsVerse("GEN", 1, 1, {"In", "the", "beginning", "God"}),
                               testing::wordsVerse("GEN", 1, 2, {"God", "the", "end", "beginning"}),
                               testing::wordsVerse("EXO", 1, 1, {"Now", "these"})});
    // A fatal assertion here stops gtest from running the test body, so the tests can use out_
    // without a null check.
    program_ = std::make_unique<test::StartedProgram>(prg_);
    ASSERT_TRUE(program_->started);
    out_ = program_->startup->outputWindows();
    ASSERT_NE(out_, nullptr);
  }
  MainWindow& main() { return *program_->window(); }
  InterlinearText& db() { return program_->startup->texts()->interlinear(); }
  static VerseRef ref(const char* book, int chapter, int verse) {
    return test::verseRef(book, chapter, verse);
  }

  std::unique_ptr<test::InterlinearFixture> fx_;
  QString prg_;
  std::unique_ptr<test::StartedProgram> program_;
  OutputWindows* out_ = nullptr;
};

// Start at GEN 1:4 with Finish at GEN 1:2 is a reversed range, and it disables the Print, Preview
// and PdfFile buttons together.
TEST_F(OutputWindowsTest, PrintOpensTheDialogOnTheShownVerseAndAReversedRangeCannotPrint) {
  ASSERT_TRUE(main().command(Command::Print).isEnabled());
  main().command(Command::Print).trigger();
  PrintDialog* d = out_->printDialog();
  ASSERT_TRUE(d->isVisible());
  EXPECT_TRUE(d->windowTitle().startsWith(QStringLiteral("Print")));
  EXPECT_TRUE(d->button(PrintDialog::Action::Print)->isEnabled());
  EXPECT_TRUE(d->button(PrintDialog::Action::Preview)->isEnabled());
  d->range()->setRef(RangePanel::Start, ref("GEN", 1, 4));
  d->range()->setRef(RangePanel::Finish, ref("GEN", 1, 2));
  EXPECT_FALSE(d->button(PrintDialog::Action::Print)->isEnabled());
  EXPECT_FALSE(d->button(PrintDialog::Action::Preview)->isEnabled());
  EXPECT_FALSE(d->button(PrintDialog::Action::PdfFile)->isEnabled());
  // A verse the text does not have is no range either.
  d->range()->setRef(RangePanel::Finish, ref("GEN", 1, 9));
  EXPECT_FALSE(d->button(PrintDialog::Action::Print)->isEnabled());
}

TEST_F(OutputWindowsTest, PreviewShowsThePagesOfTheRange) {
  main().command(Command::Print).trigger();
  PrintDialog* d = out_->printDialog();
  d->range()->setRef(RangePanel::Start, ref("GEN", 1, 1));
  d->range()->setRef(RangePanel::Finish, ref("EXO", 1, 1));
  QString title;
  int pages = -1;
  // The preview is modal: it is looked at and closed from the event loop it runs.
  QTimer::singleShot(0, [&] {
    QWidget* preview = QApplication::activeModalWidget();
    if (!preview) return;
    title = preview->windowTitle();
    if (auto* w = preview->findChild<QPrintPreviewWidget*>()) pages = w->pageCount();
    preview->close();
  });
  d->button(PrintDialog::Action::Preview)->click();
  EXPECT_EQ(title, QStringLiteral("Print Preview"));
  EXPECT_GE(pages, 1);
}

TEST_F(OutputWindowsTest, PdfOfTheRangeHoldsItsVersesAsText) {
  // The test is skipped where pdftotext is not found on the PATH, because the PDF's text can only
  // be checked through it.
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (tool.isEmpty()) GTEST_SKIP() << "no pdftotext";
  // The interlinear window shows one translation column: the pages do too.
  program_->startup->interlinear()->setColumns(1);
  main().command(Command::Print).trigger();
  PrintDialog* d = out_->printDialog();
  d->range()->setRef(RangePanel::Start, ref("GEN", 1, 1));
  d->range()->setRef(RangePanel::Finish, ref("GEN", 1, 2));
  const QString path = prg_ + QStringLiteral("range.pdf");
  QString error;
  ASSERT_TRUE(out_->printPdf(path, &error)) << error.toStdString();
  QProcess p;
  // The "-" argument sends the extracted text to standard output, which is read back below as
  // UTF-8.
  p.start(tool, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
  ASSERT_TRUE(p.waitForFinished(60000));
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  // The main text in its Greek letters, a sublinear, the translation beside the rows.
  for (const char* w : {"αρχηε", "G746", "In the beginning God", "God the end beginning"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(w))) << w << "\n" << text.toStdString();
  // Verse 3 is outside the range.
  EXPECT_FALSE(text.contains(QStringLiteral("G3056")));

  // The batch: one file a chapter and the index beside their folder.
  ASSERT_TRUE(out_->printChapterPdfs(prg_ + QStringLiteral("book"), &error)) << error.toStdString();
  EXPECT_TRUE(QFile::exists(prg_ + QStringLiteral("book/pdf/gen1.pdf")));
  EXPECT_TRUE(QFile::exists(prg_ + QStringLiteral("book/pdf/exo1.pdf")));
  EXPECT_TRUE(
      test::readFile(prg_ + QStringLiteral("book/chapters.txt")).contains("<a href=\"pdf/exo1.pdf\">1</a>"));

  // "Cancel" during the batch stops it before the next chapter, and says so.
  QTimer::singleShot(0, d, [d] { d->findChild<QPushButton*>(QStringLiteral("BtnCancel"))->click(); });
  ASSERT_TRUE(out_->printChapterPdfs(prg_ + QStringLiteral("stopped"), &error));
  EXPECT_FALSE(QFile::exists(prg_ + QStringLiteral("stopped/pdf/exo1.pdf")));
  EXPECT_FALSE(QFile::exists(prg_ + QStringLiteral("stopped/chapters.txt")));
  EXPECT_TRUE(program_->messages.contains(QStringLiteral("Printing aborted")));
}

TEST_F(OutputWindowsTest, ExportedSublinearEditedAndImportedBackIsAppliedAndReported) {
  ASSERT_TRUE(main().command(Command::ExportInterlinearText).isEnabled());
  main().command(Command::ExportInterlinearText).trigger();
  ExportImportWindow* w = out_->exportImport();
  ASSERT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Export/Import"));
  w->range()->setRef(RangePanel::Start, ref("GEN", 1, 1));
  w->range()->setRef(RangePanel::Finish, ref("GEN", 1, 5));
  // Exporting needs at least one checked sublinear, so the button stays disabled until a list item
  // is checked.
  EXPECT_FALSE(w->exportTextButton()->isEnabled());  // no sublinear checked yet
  auto* list = w->findChild<QListWidget*>(QStringLiteral("LBInterlinear"));
  ASSERT_NE(list, nullptr);
  const int strong = 1;  // slot 1 of the preset: strong.wl
  // List rows start at 0 and preset slots at 1, so slot 1 is row 0.
  list->item(strong - 1)->setCheckState(Qt::Checked);
  ASSERT_TRUE(w->exportTextButton()->isEnabled());
  w->exportTextButton()->click();
  EXPECT_TRUE(w->logText().endsWith(QStringLiteral("Ready."))) << w->logText().toStdString();
  const QString exp = QDir(out_->exportFolder()).filePath(QStringLiteral("strong.wl.exp"));
  const QByteArray exported = test::readFile(exp);
  // The exported file starts with the line for the first word, whose strong.wl cell is G1722.
  ASSERT_TRUE(exported.startsWith("1\t1\t1\t1\ten\tG1722\n")) << exported.toStdString();

  // Unchanged: nothing applied, nothing refused.
  w->showTab(ExportImportWindow::ImportInterlinear);
  // Importing the file unchanged applies no line and rejects no line.
  w->selectImportFile(QStringLiteral("strong.wl.exp"));
  ASSERT_TRUE(w->importButton()->isEnabled());
  w->importButton()->click();
  EXPECT_TRUE(w->logText().contains(QStringLiteral(" 0 applied"))) << w->logText().toStdString();
  EXPECT_TRUE(w->logText().contains(QStringLiteral(" 0 rejected")));

  // One line edited, one damaged: the first is applied and logged, the second refused.
  QByteArray edited = exported;
  // One edit changes the first line's value to G1723, which is applied. The other adds a line
  // whose fourth field is 9, which the log and the report refuse as "not in the text".
  edited.replace("1\t1\t1\t1\ten\tG1722\n", "1\t1\t1\t1\ten\tG1723\n1\t1\t1\t9\ten\tG1\n");
  ASSERT_TRUE(test::writeFile(exp, edited));
  w->importButton()->click();
  EXPECT_TRUE(w->logText().contains(QStringLiteral(" 1 applied"))) << w->logText().toStdString();
  EXPECT_TRUE(w->logText().contains(QStringLiteral("1 1 1 9  not in the text")));
  // The applied edit reaches the database: the first word's cell in slot 1 now reads G1723.
  EXPECT_EQ(db().cellText(strong, fx_->words[0]), "G1723");
  // Each import also writes a correction report, named after the imported file, into the export
  // folder.
  const QByteArray report =
      test::readFile(QDir(out_->exportFolder()).filePath(QStringLiteral("correction_strong.wl.exp.txt")));
  EXPECT_TRUE(report.contains("\tnot in the text\t")) << report.toStdString();
  EXPECT_TRUE(report.contains("1 applied"));
}

TEST_F(OutputWindowsTest, TranslationRangeAndEverySearchResultAsHtml) {
  main().command(Command::ExportTranslationOrNotes).trigger();
  ExportImportWindow* w = out_->exportImport();
  ASSERT_TRUE(w->isVisible());
  w->translationRange()->setRef(RangePanel::Start, ref("GEN", 1, 1));
  w->translationRange()->setRef(RangePanel::Finish, ref("EXO", 1, 1));
  // "HTML Text" of the tab shown.
  const QList<QRadioButton*> radios = w->findChildren<QRadioButton*>();
  // Each tab has its own "HTML Text" radio, so only the one visible in the shown tab is checked.
  // The same list is reused when the results tab is shown later.
  for (QRadioButton* r : radios)
    if (r->text() == QStringLiteral("HTML Text") && r->isVisibleTo(w)) r->setChecked(true);
  w->exportRangeButton()->click();
  // Each chapter opens with a chapter span, and each verse is its number, its text and <br>. GEN 1
  // and EXO 1 each get one paragraph.
  EXPECT_EQ(out_->document(),
            "<p><span class=\"chapter\">1</span></p><p>1 In the beginning God<br>\n"
            "2 God the end beginning<br>\n</p>\n"
            "<p><span class=\"chapter\">1</span></p><p>1 Now these<br>\n</p>\n");
  EXPECT_TRUE(w->logText().contains(QStringLiteral("1 In the beginning God<br>")));
  const QString saved = prg_ + QStringLiteral("noname.htm");
  ASSERT_TRUE(out_->saveDocument(saved));
  EXPECT_EQ(test::readFile(saved), out_->document());

  // A search for "theos" finds GEN 1:1, 1:2, 1:3 and EXO 1:1: every one is exported, the first too.
  SearchEngine& engine = *program_->startup->search();
  std::vector<std::vector<QString>> typed(1, std::vector<QString>(4));
  typed[0][0] = QStringLiteral("theos");
  buildInterlinearQuery(*engine.query, typed, querySetupOf(db().appliedTable()), false);
  engine.wordListStage();
  engine.selectAll();
  engine.verseStage(true);
  main().command(Command::ExportSearchResults).trigger();
  for (QRadioButton* r : radios)
    if (r->text() == QStringLiteral("HTML Text") && r->isVisibleTo(w)) r->setChecked(true);
  w->exportResultsButton()->click();
  const QByteArray html = out_->document();
  // Each hit appears exactly once, including the first. GEN 1:3 has no KJV verse, so its reference
  // is followed only by <br>.
  EXPECT_EQ(html.count("<br>In the beginning God<br>"), 1) << html.toStdString();
  EXPECT_EQ(html.count(" 1:2 <br>God the end beginning<br>"), 1);
  EXPECT_EQ(html.count(" 1:3 <br>"), 1);  // the KJV has no verse 3: the reference stands alone
  EXPECT_EQ(html.count(" 1:1 <br>Now these<br>"), 1);
}

}  // namespace
}  // namespace kov
