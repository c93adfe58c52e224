#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include "core/Settings.h"
#include "db/InterlinearText.h"
#include "db/RenderingEditor.h"
#include "db/WordList.h"
#include "support/ConcordanceRows.h"
#include "support/InterlinearFixtures.h"
#include "support/SearchFixtures.h"
#include "support/StartedProgram.h"
#include "ui/app/Commands.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Startup.h"
#include "ui/interlinear/InterlinearView.h"
#include "ui/interlinear/LineChooser.h"
#include "ui/interlinear/SubListPopup.h"
#include "ui/interlinear/WordActions.h"
#include "ui/layouts/StackPanel.h"
#include "ui/search/SearchDialog.h"
#include "ui/search/SearchResultsPanel.h"
#include "ui/search/SearchWindows.h"
#include "ui/study/ConcordanceModel.h"
#include "ui/study/ConcordantView.h"
#include "ui/study/StrongNoteWindow.h"
#include "ui/study/StudyWindows.h"
#include "ui/widgets/AssistantPanel.h"

namespace kov {
namespace {

constexpr int kMain = 0, kStrong = test::kSearchStrongRow, kLemma = test::kSearchLemmaRow,
              kGloss = test::kSearchGlossRow;
constexpr int kTheos = 8, kLogos = 9;  // words of GEN 1:3 in the fixture text

using test::concordanceRows;

QImage cursorImage(const QCursor& c) { return c.pixmap().toImage(); }

// The program started on the search fixture, its settings folder kept over restarts.
class WordActionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fx_ = test::buildInterlinear(test::searchFixtureText());
    prg_ = fx_->dir.path() + QStringLiteral("/");
    test::writeSearchFixtureFactory(prg_);
    start();
  }
  void start() {
    ASSERT_TRUE(test::startShown(program_, prg_, config_.path(), {1400, 900}));
    startup_ = program_->startup.get();
    ASSERT_NE(startup_->wordActions(), nullptr);
    // GEN 1:3 at the top: the words clicked are on the first row.
    VerseRef genesis;
    genesis.bookCode = "GEN";
    genesis.chapter = 1;
    genesis.verse = 3;
    main().goToPassage(genesis, InterlinearView::Refresh::Rebuild, true, true);
    ASSERT_TRUE(view().hasBook());
    view().render();  // the cells are laid out where the clicks go
  }
  InterlinearView& view() { return *startup_->interlinear(); }
  MainWindow& main() { return *startup_->mainWindow(); }
  WordActions& actions() { return *startup_->wordActions(); }
  SearchDialog& dialog() { return *startup_->searchWindows()->dialog(); }
  QAction& command(Command id) { return main().command(id); }

  // The point of a word's line in the window (the view's lines are the sublinears in order).
  QPoint wordPoint(int word, int line) {
    CellFocus& f = view().focus();
    const int cell = f.cellAtPosition(fx_->words[std::size_t(word)]);
    EXPECT_GE(cell, 0) << "word " << word << " is not drawn";
    return f.frameRect(cell, line, false).center();
  }
  // The mouse comes to rest at a point of the window.
  void hover(const QPoint& at) {
    QCursor::setPos(view().mapToGlobal(at));
    QMouseEvent move(QEvent::MouseMove, at, view().mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&view(), &move);
  }
  void clickWord(int word, int line) {
    QTest::mouseClick(&view(), Qt::LeftButton, Qt::NoModifier, wordPoint(word, line));
    ASSERT_EQ(view().selectedWord().sublinear, line);
  }
  // Chooses a line in the open chooser with a click on its row.
  void chooseLine(int slot) {
    LineChooser* c = actions().chooser();
    ASSERT_TRUE(c && c->isVisible());
    const int row = c->rowOf(slot);
    ASSERT_GE(row, 0);
    QTableWidget* t = c->table();
    QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier,
                      t->visualItemRect(t->item(row, 1)).center());
    EXPECT_FALSE(c->isVisible());
  }
  QStringList resultRows() {
    QStringList rows;
    SearchResultsPanel& p = *startup_->searchWindows()->panel();
    for (int i = 0; i < p.list()->count(); ++i) rows << p.list()->item(i)->text().trimmed();
    return rows;
  }
  QString cell(int column, int row) { return dialog().typedGrid()[std::size_t(column)][std::size_t(row)]; }

  std::unique_ptr<test::InterlinearFixture> fx_;
  QString prg_;
  QTemporaryDir config_;
  std::unique_ptr<test::StartedProgram> program_;
  Startup* startup_ = nullptr;
};

// Each item of the word menus: chosen, then a click on theos does what the user asked for, and the
// cursor over such a line shows the action.
TEST_F(WordActionsTest, EachWordMenuItemActsOnAClickedWord) {
  struct Case {
    Command item;
    int line;           // the line clicked
    int chooseSlot;     // the line chosen in the chooser, -1 when none opens
    int cursor;         // the cursor number over such a line
    const char* title;  // the chooser's
    std::function<void()> check;
  };
  const Case cases[] = {
      {Command::WordStrongNotes, kMain, -1, 2, "",
       [&] {
         StrongNoteWindow& w = *startup_->studyWindows()->strongNotes();
         EXPECT_TRUE(w.isVisible());
         EXPECT_EQ(w.input(), QStringLiteral("G2316"));
       }},
      {Command::WordConcordantView, kMain, kStrong, 1, "CView",
       [&] {
         EXPECT_EQ(concordanceRows(*startup_->studyWindows()->view()),
                   (QStringList{QStringLiteral("4|G2316|theos"), QStringLiteral("2||theou")}));
         EXPECT_TRUE(main().panel(MainWindow::Panel::ConcordantView)->isVisible());
       }},
      {Command::WordSearch, kMain, kStrong, 6, "Search",
       [&] {
         EXPECT_TRUE(dialog().isVisible());
         EXPECT_EQ(cell(0, kStrong), QStringLiteral("G2316"));
         EXPECT_EQ(cell(0, kLemma), QString());  // a new query: the earlier one is gone
         EXPECT_EQ(cell(1, kLemma), QString());
         dialog().findChild<QPushButton*>(QStringLiteral("Bn_Next"))->click();
         EXPECT_EQ(resultRows(),
                   (QStringList{"GEN 1:1", "GEN 1:2", "GEN 1:3", "GEN 1:4", "GEN 1:5", "EXO 1:1"}));
       }},
      {Command::SublinearSearch, kLemma, kLemma, 6, "Sublinear# Search",
       [&] {
         EXPECT_EQ(cell(0, kLemma), QStringLiteral("theos"));
         EXPECT_EQ(cell(0, kStrong), QString());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(command(c.item).objectName().toStdString());
    // A query left over from before, which Search replaces.
    dialog().setCell(0, kLemma, QStringLiteral("arche"));
    dialog().setCell(1, kLemma, QStringLiteral("ho"));
    ASSERT_TRUE(command(c.item).isEnabled());
    command(c.item).trigger();
    EXPECT_TRUE(command(c.item).isChecked());
    hover(wordPoint(kTheos, c.line));
    EXPECT_EQ(cursorImage(view().cursor()), cursorImage(actionCursor(c.cursor)));
    clickWord(kTheos, c.line);
    if (c.chooseSlot >= 0) {
      // The chooser lists the word's lines, the clicked one current.
      LineChooser* chooser = actions().chooser();
      ASSERT_TRUE(chooser && chooser->isVisible());
      EXPECT_EQ(chooser->current()->slot, c.line);
      EXPECT_EQ(chooser->windowTitle(), QString::fromLatin1(c.title));
      EXPECT_EQ(chooser->lines()[std::size_t(chooser->rowOf(kStrong))].text, QStringLiteral("G2316"));
      chooseLine(c.chooseSlot);
    }
    c.check();
  }
}

// Search + gathers a query click by click: the chosen line's text goes into the next free column,
// and the search finds the verses with both words.
TEST_F(WordActionsTest, SearchPlusAddsTheChosenLineAsTheNextColumn) {
  dialog().setLogicMode(0);  // no order
  command(Command::SublinearSearch).trigger();
  clickWord(kTheos, kLemma);
  chooseLine(kLemma);
  command(Command::SublinearSearchPlus).trigger();
  clickWord(kLogos, kGloss);
  // Enter takes the clicked line.
  QTest::keyClick(actions().chooser(), Qt::Key_Return);
  EXPECT_EQ(cell(0, kLemma), QStringLiteral("theos"));
  EXPECT_EQ(cell(1, kGloss), QStringLiteral("word"));
  EXPECT_EQ(cell(1, kLemma), QString());
  dialog().findChild<QPushButton*>(QStringLiteral("Bn_Next"))->click();
  EXPECT_EQ(resultRows(), (QStringList{"GEN 1:3", "GEN 1:5"}))
      << program_->messages.join(QLatin1Char('\n')).toStdString();

  // A full query is said so and stays as it was.
  for (int c = 2; c < SearchDialog::kQueryColumns; ++c) dialog().setCell(c, kMain, QStringLiteral("x"));
  clickWord(kTheos, kStrong);
  chooseLine(kStrong);
  EXPECT_TRUE(program_->messages.last().contains(QStringLiteral("no free column")))
      << program_->messages.last().toStdString();
  EXPECT_EQ(cell(0, kStrong), QString());
}

// With the chooser open, an item of the word menu acts on the line marked there and closes it;
// the keyboard reaches the same: "/", Enter on the word, Enter on the marked line.
TEST_F(WordActionsTest, TheOpenChooserTakesTheMenusActionAndTheKeyboard) {
  command(Command::WordSearch).trigger();
  clickWord(kTheos, kMain);
  ASSERT_TRUE(actions().chooser()->isVisible());
  command(Command::WordConcordantView).trigger();
  EXPECT_FALSE(actions().chooser()->isVisible());
  EXPECT_EQ(concordanceRows(*startup_->studyWindows()->view()),
            (QStringList{QStringLiteral("4|G2316|theos")}));
  EXPECT_FALSE(dialog().isVisible());  // the Search chosen first did not run

  command(Command::WordSearch).trigger();
  hover(wordPoint(kTheos, kMain));
  QTest::keyClick(&view(), Qt::Key_Slash);
  QTest::keyClick(&view(), Qt::Key_Return);
  ASSERT_TRUE(actions().chooser()->isVisible());
  QTest::keyClick(actions().chooser()->table(), Qt::Key_Return);
  EXPECT_EQ(cell(0, kMain), QStringLiteral("theos"));
}

// Over a word line the Assistant says what a left and a right click do there.
TEST_F(WordActionsTest, TheAssistantNamesTheActionOfTheLineUnderTheMouse) {
  command(Command::WordConcordantView).trigger();
  command(Command::SublinearSearchPlus).trigger();
  AssistantPanel& help = *main().assistant();
  help.show();
  for (const auto& [line, click, rightClick] : {std::tuple{kMain, "CView", "Interlinear PopupMenu"},
                                                std::tuple{kGloss, "Search+", "SubTxt PopupMenu"}}) {
    hover(wordPoint(kLogos, line));
    help.poll();
    const AssistantPanel::Rows& rows = help.rows();
    EXPECT_EQ(AssistantPanel::gestureText(rows[0].first), QStringLiteral("L Click"));
    EXPECT_EQ(AssistantPanel::actionText(rows[0].second), QString::fromLatin1(click));
    EXPECT_EQ(AssistantPanel::actionText(rows[1].second), QString::fromLatin1(rightClick));
  }
}

// The chosen items come back after a restart from their stored mode numbers; a number no item
// has gives the line's first action.
TEST_F(WordActionsTest, TheStoredModeNumbersChooseTheItemsAtTheNextStart) {
  struct Case {
    int gndMode, intMode;
    Command original, sublinear;
  };
  const Case cases[] = {
      {2, 4, Command::WordSearch, Command::SublinearSearchPlus},
      {6, 2, Command::WordSearchPlus, Command::SublinearSearch},
      {3, 1, Command::WordList, Command::SublinearEdit},
      {5, 9, Command::WordStrongNotes, Command::SublinearEdit},
  };
  // The first through the menus, as a user chooses them.
  command(Command::WordSearch).trigger();
  command(Command::SublinearSearchPlus).trigger();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gndMode * 10 + c.intMode);
    Settings& s = *startup_->settings();
    if (&c != &cases[0]) {
      s.gndMode = c.gndMode;
      s.intMode = c.intMode;
    }
    startup_->shutdown();
    start();
    EXPECT_TRUE(command(c.original).isChecked());
    EXPECT_TRUE(command(c.sublinear).isChecked());
    EXPECT_EQ(cursorImage(actions().cursor(WordActions::LineKind::Original)),
              cursorImage(
                  actionCursor(WordActions::itemForMode(WordActions::LineKind::Original, c.gndMode).cursor)));
  }
}

// Shift + click twice on one line with "Interlinear edit": with Ctrl the words between lose their
// renderings (each change logged, the selection saved), without Ctrl they take the first back; a
// second click on another line only forgets the start.
TEST_F(WordActionsTest, ShiftClicksMarkTheWordsBetweenAsNotEditedAndBack) {
  command(Command::SublinearEdit).trigger();
  InterlinearText& db = *startup_->database();
  const auto shiftClick = [&](int word, int line, Qt::KeyboardModifiers more) {
    QTest::mouseClick(&view(), Qt::LeftButton, Qt::ShiftModifier | more, wordPoint(word, line));
  };
  const std::size_t theos = std::size_t(fx_->words[kTheos]), logos = std::size_t(fx_->words[kLogos]);
  const auto bytes = [&] {
    return std::vector<int>{db.selection(kGloss)[theos], db.selection(kGloss)[logos]};
  };
  // What the selection file on disk holds.
  const auto savedBytes = [&] {
    RenderingSelection saved;
    EXPECT_EQ(loadSelection(db.appliedFolder(), db.appliedTable().slot(kGloss), saved).missing, 0);
    return saved.size() > logos ? std::vector<int>{saved[theos], saved[logos]} : std::vector<int>{};
  };
  const QString log = RenderingEditor(db).logPath(kGloss);
  // theos has no gloss yet, logos shows its first.
  ASSERT_EQ(bytes(), (std::vector<int>{255, 0}));

  shiftClick(kTheos, kGloss, Qt::ControlModifier);
  EXPECT_TRUE(main().statusBar()->currentMessage().contains(QStringLiteral("make gray")));
  shiftClick(kLogos, kGloss, Qt::ControlModifier);
  EXPECT_EQ(bytes(), (std::vector<int>{255, 255}));
  EXPECT_EQ(savedBytes(), (std::vector<int>{255, 255}));
  QFile lines(log);
  ASSERT_TRUE(lines.open(QIODevice::ReadOnly));
  const QList<QByteArray> logged = lines.readAll().split('\n');
  lines.close();
  ASSERT_GE(logged.size(), 2);
  EXPECT_TRUE(logged[logged.size() - 2].contains("=\tword\t")) << logged[logged.size() - 2].toStdString();

  // Another line: nothing changes, and the next click starts afresh.
  shiftClick(kTheos, kGloss, {});
  shiftClick(kLogos, kStrong, {});
  EXPECT_EQ(bytes(), (std::vector<int>{255, 255}));
  shiftClick(kTheos, kGloss, {});
  shiftClick(kLogos, kGloss, {});
  EXPECT_EQ(bytes(), (std::vector<int>{0, 0}));
  EXPECT_EQ(savedBytes(), (std::vector<int>{0, 0}));
}

// Window > "All cell view": a pinned view of the lines of the word clicked last, each with its place
// among the word's renderings; a click on a row runs that line's action and the view stays.
TEST_F(WordActionsTest, TheAllCellViewFollowsTheClickedWordAndRunsTheLineAction) {
  command(Command::SublinearSearch).trigger();
  command(Command::AllCellView).trigger();
  LineChooser* view = actions().allCells();
  ASSERT_TRUE(view && view->isVisible());
  EXPECT_EQ(view->windowTitle(), QStringLiteral("All Cell View"));
  clickWord(kLogos, kMain);
  const int gloss = view->rowOf(kGloss);
  ASSERT_GE(gloss, 0);
  QTableWidget* t = view->table();
  EXPECT_EQ(t->item(gloss, 1)->text(), QStringLiteral("word"));
  ASSERT_EQ(t->columnCount(), 3);
  EXPECT_EQ(t->item(gloss, 2)->text(), QStringLiteral("1/2"));  // logos: "word" of two glosses
  QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier,
                    t->visualItemRect(t->item(gloss, 1)).center());
  EXPECT_EQ(cell(0, kGloss), QStringLiteral("word"));  // the line's action: Search fills the query
  EXPECT_TRUE(view->isVisible());

  // The mouse on the counter lists the line's renderings by use; a click takes one.
  emit t->cellEntered(gloss, 2);
  SubListPopup* sub = actions().subList();
  ASSERT_TRUE(sub && sub->isVisible());
  EXPECT_EQ(sub->windowTitle(), QStringLiteral("SubList of gloss.wl"));
  QTableWidget* rows = sub->table();
  ASSERT_EQ(rows->rowCount(), 2);
  EXPECT_EQ(rows->item(0, 0)->text() + '|' + rows->item(0, 1)->text(), QStringLiteral("word|2"));
  EXPECT_EQ(rows->item(1, 0)->text() + '|' + rows->item(1, 1)->text(), QStringLiteral("speech|1"));
  // KOV_ALLCELLS_SAMPLE=stem keeps pictures of both windows to look at.
  if (qEnvironmentVariableIsSet("KOV_ALLCELLS_SAMPLE")) {
    view->grab().save(qEnvironmentVariable("KOV_ALLCELLS_SAMPLE") + QStringLiteral("-view.png"));
    sub->grab().save(qEnvironmentVariable("KOV_ALLCELLS_SAMPLE") + QStringLiteral("-sublist.png"));
  }
  QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier,
                    rows->visualItemRect(rows->item(1, 0)).center());
  EXPECT_FALSE(sub->isVisible());
  EXPECT_EQ(cell(0, kGloss), QStringLiteral("speech"));
  // Closed by itself, the menu item follows.
  view->close();
  EXPECT_FALSE(command(Command::AllCellView).isChecked());
}

}  // namespace
}  // namespace kov
