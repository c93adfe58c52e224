// The editing windows in the running program: the word action and the sublinear menu open the edit
// dialog, the change shows in the interlinear window, the log view and after a restart.
#include <gtest/gtest.h>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "core/Settings.h"
#include "db/EditLog.h"
#include "db/InterlinearText.h"
#include "support/EditFixtures.h"
#include "support/RefsFixtures.h"
#include "support/StartedProgram.h"
#include "support/TestFiles.h"
#include "ui/app/Commands.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Startup.h"
#include "ui/editing/ConcordantCheckWindow.h"
#include "ui/editing/CorrectionEditor.h"
#include "ui/editing/EditDialog.h"
#include "ui/editing/EditingWindows.h"
#include "ui/editing/LogView.h"
#include "ui/interlinear/InterlinearView.h"
#include "ui/interlinear/LineChooser.h"
#include "ui/interlinear/WordActions.h"
#include "ui/search/SearchResultsPanel.h"
#include "ui/search/SearchWindows.h"

namespace kov {
namespace {

using test::kEditGloss;

// Each test gets its own copy of the edit fixture, whose temporary folder also serves as the
// program folder, and config_ is an empty temporary folder for settings. So neither earlier runs
// nor the user's own settings reach the program, and a restart within a test sees only what that
// test saved.
class EditingWindowsTest : public ::testing::Test {
 protected:
  // The factory preset naming gloss.wl and books.ini must be in the folder before start() launches
  // the program.
  void SetUp() override {
    fx_ = test::buildInterlinear(test::editFixtureText());
    prg_ = fx_->dir.path() + QStringLiteral("/");
    test::writeSinglePresetFactory(prg_, {QStringLiteral("gloss.wl")});
    ASSERT_TRUE(QFile::copy(testing::sourceRoot() + QStringLiteral("/data/books.ini"), prg_ + "books.ini"));
    start();
  }
  // This is also called after shutdown() to test what persists, so startup_ is read again from the
  // new program rather than kept. Going to MAT 1:1 and rendering lays out the cells that
  // glossRect() measures, before any click.
  void start() {
    ASSERT_TRUE(test::startShown(program_, prg_, config_.path(), {1400, 900}));
    startup_ = program_->startup.get();
    main().goToPassage(verse("MAT", 1, 1), InterlinearView::Refresh::Rebuild, true, true);
    view().render();
  }
  static VerseRef verse(const char* book, int chapter, int v) { return testing::verseRef(book, chapter, v); }
  InterlinearView& view() { return *startup_->interlinear(); }
  MainWindow& main() { return *startup_->mainWindow(); }
  EditingWindows& editing() { return *startup_->editingWindows(); }
  InterlinearText& db() { return *startup_->database(); }
  std::int32_t word(int i) const { return fx_->words[std::size_t(i)]; }
  // The rectangle is in view coordinates, so its centre can be clicked directly. EXPECT_GE reports
  // a word that has no cell on the current page.
  QRect glossRect(int i) {
    CellFocus& f = view().focus();
    const int cell = f.cellAtPosition(word(i));
    EXPECT_GE(cell, 0);
    return f.frameRect(cell, kEditGloss, false);
  }

  std::unique_ptr<test::InterlinearFixture> fx_;
  QString prg_;
  QTemporaryDir config_;
  std::unique_ptr<test::StartedProgram> program_;
  Startup* startup_ = nullptr;
};

TEST_F(EditingWindowsTest, AGlossEditedFromTheWordShowsInTheViewTheLogAndAfterARestart) {
  QAction& edit = main().command(Command::SublinearEdit);
  EXPECT_TRUE(edit.isEnabled());
  // The sublinear menu's item is the same command.
  EXPECT_EQ(edit.objectName(), QStringLiteral("int_Edit"));
  EXPECT_EQ(edit.text(), QStringLiteral("Interlinear &Edit"));
  // The command is triggered first, and the click on word 0's gloss that follows is what opens the
  // dialog.
  edit.trigger();
  QTest::mouseClick(&view(), Qt::LeftButton, Qt::NoModifier, glossRect(0).center());
  EditDialog& d = *editing().editDialog();
  ASSERT_TRUE(d.isVisible());
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Add/Edit   gloss.wl"));
  EXPECT_EQ(d.rowTexts(), (QStringList{"word", "speech", ""}));
  QTest::keyClicks(d.entry(), QStringLiteral("Word"));
  // Return commits like OK. "Word" differs from "word" only in case and is added as a new
  // rendering, which the log later records as AE.
  QTest::keyClick(d.entry(), Qt::Key_Return);
  EXPECT_FALSE(d.isVisible()) << program_->messages.join('\n').toStdString();
  // The word's lines as the window offers them now.
  main().command(Command::SublinearSearch).trigger();
  QTest::mouseClick(&view(), Qt::LeftButton, Qt::NoModifier, glossRect(0).center());
  LineChooser* chooser = startup_->wordActions()->chooser();
  ASSERT_TRUE(chooser && chooser->isVisible());
  EXPECT_EQ(chooser->lines()[std::size_t(chooser->rowOf(kEditGloss))].text, QStringLiteral("Word"));
  chooser->hide();

  // Extra > Log View lists the change; a click on its row goes to the word.
  main().goToPassage(verse("MAT", 1, 2), InterlinearView::Refresh::Rebuild, true, true);
  QAction& logCommand = main().command(Command::LogView);
  ASSERT_TRUE(logCommand.isEnabled());
  logCommand.trigger();
  LogView& log = *editing().logView();
  ASSERT_TRUE(log.isVisible());
  EXPECT_EQ(log.lines()->currentText(), QStringLiteral("gloss.wl"));
  QTableWidget& t = *log.table();
  // Columns follow the field order of splitEditLogLine: 3 is the passage, 4 the type, 5 the old
  // text and 6 the new one.
  ASSERT_EQ(t.rowCount(), 1);
  EXPECT_EQ(t.item(0, 4)->text(), QStringLiteral("AE"));
  EXPECT_EQ(t.item(0, 5)->text(), QStringLiteral("word"));
  EXPECT_EQ(t.item(0, 6)->text(), QStringLiteral("Word"));
  EXPECT_TRUE(t.item(0, 3)->text().contains(QStringLiteral("1:1"))) << t.item(0, 3)->text().toStdString();
  QTest::mouseClick(t.viewport(), Qt::LeftButton, Qt::NoModifier, t.visualItemRect(t.item(0, 4)).center());
  EXPECT_EQ(view().focus().selectCell, view().focus().cellAtPosition(word(0)));
  // Without this check, an off-page word would pass the equality above with both sides -1.
  EXPECT_GE(view().focus().selectCell, 0);

  // The edit and its count are there at the next start.
  startup_->shutdown();
  start();
  EXPECT_EQ(db().cellText(kEditGloss, word(0)), "Word");
  EXPECT_EQ(db().appliedTable().slot(kEditGloss).editCnt, 1);
}

// Window > Concordant check: typing finds the word form, a click lists its verses in the results.
TEST_F(EditingWindowsTest, TheConcordantCheckListsTheVersesOfAFoundWordForm) {
  QAction& command = main().command(Command::ConcordantCheck);
  ASSERT_TRUE(command.isEnabled());
  command.trigger();
  ConcordantCheckWindow& w = *editing().concordantCheck();
  ASSERT_TRUE(w.isVisible());
  QTest::keyClicks(w.input(), QStringLiteral("speech"));
  // Events are processed while polling, so the worker's queued hits arrive; the wait gives up
  // after 20 seconds.
  QElapsedTimer t;
  t.start();
  while (w.searching() && t.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  ASSERT_EQ(w.results()->count(), 1);
  QListWidget& list = *w.results();
  QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, list.visualItemRect(list.item(0)).center());
  SearchResultsPanel& results = *startup_->searchWindows()->panel();
  QStringList verses;
  for (int i = 0; i < results.list()->count(); ++i) verses << results.list()->item(i)->text().trimmed();
  // Each verse with the number of its hits.
  EXPECT_EQ(verses, (QStringList{"MAT 1:1 *2", "MAT 1:2 *2"})) << program_->messages.join('\n').toStdString();
  w.close();
  // Closing the window also unchecks its menu command.
  EXPECT_FALSE(command.isChecked());
}

TEST_F(EditingWindowsTest, CorrectionListRowsGoToTheirVerses) {
  const QString list = prg_ + QStringLiteral("corrections.txt");
  // Book by number and by code, a row without chapter, a chapter that is no number.
  ASSERT_TRUE(test::writeFile(list, "1\t1\t2\tfirst\n" "MAT\t1\t1\tsecond\n" "MAT\t\t\tnote\n" "MAT\tx\t1\n"));
  editing().openCorrectionEditor();
  CorrectionEditor& c = *editing().correctionEditor();
  ASSERT_TRUE(c.readFile(list));
  ASSERT_EQ(c.table()->rowCount(), 4);
  EXPECT_EQ(c.table()->item(0, 3)->text(), QStringLiteral("first"));
  const auto shown = [&] { return view().startPosition(); };
  // Going 0, then 1, then back to 0 shows that each choice moves the view, not only the first.
  c.chooseRow(0);
  EXPECT_EQ(c.rowLabel()->text(), QStringLiteral("1"));
  const std::int32_t second = shown();
  c.chooseRow(1);
  const std::int32_t first = shown();
  EXPECT_NE(first, second);
  EXPECT_EQ(first, fx_->marker("MAT 1:1"));
  c.chooseRow(0);
  EXPECT_EQ(shown(), second);
  EXPECT_EQ(second, fx_->marker("MAT 1:2"));
  const int told = int(program_->messages.size());
  // The row label is one-based: choosing row 2 shows "3".
  c.chooseRow(2);  // only the label
  EXPECT_EQ(c.rowLabel()->text(), QStringLiteral("3"));
  EXPECT_EQ(shown(), second);
  // A chapter that is not a number gives exactly one message and leaves the view where it was.
  c.chooseRow(3);
  ASSERT_EQ(int(program_->messages.size()), told + 1);
  EXPECT_EQ(shown(), second);
}

// Date and time are split at the space, and the other fields at tabs. The last field keeps any
// further tabs ("new\ttext"), a line without tabs goes whole into the date, and an empty line
// gives seven empty fields.
TEST(EditLogLine, SplitsIntoItsSevenFields) {
  const struct {
    std::string line;
    EditLogItem item;
  } cases[] = {
      {"13-12-2026 15:20:01\t000042\tMAT   1:  2\tAE\tword\tWord",
       {"13-12-2026", "15:20:01", "000042", "MAT   1:  2", "AE", "word", "Word"}},
      {"13-12-2026 15:20:01\t000042\tMAT 1:2\tSE\t\tnew\ttext", {"13-12-2026", "15:20:01", "000042", "MAT 1:2", "SE", "", "new\ttext"}},
      {"garbage", {"garbage", "", "", "", "", "", ""}},
      {"", {}},
  };
  for (const auto& c : cases) {
    const EditLogItem got = splitEditLogLine(c.line);
    EXPECT_EQ((std::vector<std::string>{got.date, got.time, got.position, got.passage, got.type, got.oldText,
                                        got.newText}),
              (std::vector<std::string>{c.item.date, c.item.time, c.item.position, c.item.passage, c.item.type,
                                        c.item.oldText, c.item.newText}))
        << c.line;
  }
}

}  // namespace
}  // namespace kov
