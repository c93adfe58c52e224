#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

#include <stdexcept>

#include "core/IniFile.h"
#include "core/Manifest.h"
#include "core/Settings.h"
#include "db/InterlinearText.h"
#include "db/References.h"
#include "db/RenderingEditor.h"
#include "display/TextRenderer.h"
#include "display/VerseTextLayout.h"
#include "search/ProgramTexts.h"
#include "search/SearchEngine.h"
#include "support/ColumnSetsFixtures.h"
#include "support/ConcordanceRows.h"
#include "support/InterlinearFixtures.h"
#include "support/ProgramTextsFixtures.h"
#include "support/SearchFixtures.h"
#include "support/StartedProgram.h"
#include "support/TestFiles.h"
#include "support/TranslationFixtures.h"
#include "texts/MemoNote.h"
#include "texts/Translations.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Startup.h"
#include "ui/interlinear/InterlinearView.h"
#include "ui/layouts/StackPanel.h"
#include "ui/search/MatchDialog.h"
#include "ui/search/QueryAssistant.h"
#include "ui/search/SearchDialog.h"
#include "ui/search/SearchResultsPanel.h"
#include "ui/search/SearchWindows.h"
#include "ui/study/BookChart.h"
#include "ui/study/ConcordantView.h"
#include "ui/study/FindReplaceDialog.h"
#include "ui/study/StrongNoteWindow.h"
#include "ui/study/StudyWindows.h"

namespace kov {
namespace {

// Grid rows of the fixture (test::searchFixtureText, whose comment lists its words).
constexpr int kMain = 0, kStrong = test::kSearchStrongRow, kLemma = test::kSearchLemmaRow;

void writeFactory(const QString& prg) { test::writeSearchFixtureFactory(prg); }

// The program started on the fixture text and a translation "KJV" of the same verses.
class SearchWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fx_ = test::buildInterlinear(test::searchFixtureText());
    prg_ = fx_->dir.path() + QStringLiteral("/");
    writeFactory(prg_);
    test::writeSearchFixtureTranslation(prg_);
    program_ = std::make_unique<test::StartedProgram>(prg_);
    ASSERT_TRUE(program_->started);
    startup_ = program_->startup.get();
    windows_ = startup_->searchWindows();
    ASSERT_NE(windows_, nullptr);
    startup_->interlinear()->resize(800, 400);
  }
  SearchEngine& engine() { return *startup_->search(); }
  SearchDialog& dialog() { return *windows_->dialog(); }
  MatchDialog& match() { return *windows_->matchDialog(); }
  SearchResultsPanel& panel() { return *windows_->panel(); }
  std::int32_t word(int i) const { return fx_->words[std::size_t(i)]; }
  template <class T>
  T* child(QWidget* parent, const char* name) {
    T* w = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  void click(QWidget* parent, const char* name) { child<QAbstractButton>(parent, name)->click(); }

  // Opens the dialog with Ctrl+F's command and types one pattern per column into a grid row.
  void typeInterlinear(int row, const QStringList& columns) {
    startup_->mainWindow()->action(QStringLiteral("act_IntSearch"))->trigger();
    for (int c = 0; c < 10; ++c)
      for (int r = 0; r < 4; ++r) dialog().setCell(c, r, QString());
    for (int c = 0; c < columns.size(); ++c) dialog().setCell(c, row, columns[c]);
  }
  std::vector<std::int32_t> hits() {
    std::vector<std::int32_t> out;
    for (std::int32_t p = 0; p <= startup_->database()->lastPosition(); ++p)
      if (engine().isHit(p)) out.push_back(p);
    return out;
  }
  QStringList listRows() {
    QStringList rows;
    for (int i = 0; i < panel().list()->count(); ++i) rows << panel().list()->item(i)->text();
    return rows;
  }
  static int differingPixels(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
      for (int x = 0; x < std::min(a.width(), b.width()); ++x) n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return n;
  }

  std::unique_ptr<test::InterlinearFixture> fx_;
  QString prg_;
  std::unique_ptr<test::StartedProgram> program_;
  Startup* startup_ = nullptr;
  SearchWindows* windows_ = nullptr;
};

TEST_F(SearchWindowsTest, CtrlFAndF3OpenTheQueryWindow) {
  MainWindow* w = startup_->mainWindow();
  ASSERT_TRUE(test::showActive(w));
  QTest::keyClick(w, Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(dialog().isVisible());
  dialog().hide();
  ASSERT_TRUE(test::showActive(w));
  QTest::keyClick(w, Qt::Key_F3);
  EXPECT_TRUE(dialog().isVisible());
}

TEST_F(SearchWindowsTest, StrongNumberGoesStraightToTheResultsMarkedInThePanelAndTheWindow) {
  InterlinearView& view = *startup_->interlinear();
  const QImage before = view.render().copy();
  typeInterlinear(kStrong, {QStringLiteral("G2316")});
  EXPECT_TRUE(dialog().isVisible());
  EXPECT_TRUE(dialog().interlinearTab());
  click(&dialog(), "Bn_Next");

  EXPECT_FALSE(dialog().isVisible());
  EXPECT_FALSE(match().isVisible());
  EXPECT_TRUE(startup_->mainWindow()->panel(MainWindow::Panel::SearchResults)->isVisible());
  EXPECT_EQ(hits(), (std::vector<std::int32_t>{word(3), word(4), word(8), word(13), word(16), word(19)}));
  EXPECT_EQ(listRows(),
            (QStringList{"GEN 1:1 ", "GEN 1:2 ", "GEN 1:3 ", "GEN 1:4 ", "GEN 1:5 ", "EXO 1:1 "}));
  EXPECT_EQ(panel().currentRow(), 0);
  // Both matches (theos and theou) ran: every item was selected.
  EXPECT_EQ(match().matchGrid(0)->rowCount(), 2);
  // The window's page now carries the marks, and Clear takes them away with the panel.
  EXPECT_GT(differingPixels(before, view.render()), 0);
  click(&panel(), "Bn_Clear");
  EXPECT_FALSE(startup_->mainWindow()->panel(MainWindow::Panel::SearchResults)->isVisible());
  EXPECT_FALSE(engine().resultsShown);
  EXPECT_EQ(differingPixels(before, view.render()), 0);

  click(&dialog(), "Bn_Next");
  // A click in a verse's margin goes there.
  panel().resize(800, 400);
  panel().area()->render();
  int y = 0;
  while (y < panel().area()->height() && panel().area()->rowAt(y) != 1) ++y;
  ASSERT_LT(y, panel().area()->height());
  QTest::mouseClick(panel().area(), Qt::LeftButton, {}, QPoint(3, y));
  EXPECT_EQ(view.currentRef().verse, 2);
  EXPECT_EQ(panel().currentRow(), 1);
}

// A search the user stops is no answer. Esc on its progress (shown at once here, and pressed at the
// search's first step) leaves no half list in the panel, the match dialog or the window's marks;
// results shown before stay, and the next search runs as ever.
TEST_F(SearchWindowsTest, AStoppedSearchShowsNoHalfAnswerAndTheWindowsGoOn) {
  windows_->setProgressDelay(0);
  QStatusBar* status = startup_->mainWindow()->statusBar();
  int pressed = 0;
  const auto escapeAtFirstStep = [&pressed] {
    QTimer::singleShot(0, [&pressed] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* progress = qobject_cast<QProgressDialog*>(w); progress && progress->isVisible()) {
          QTest::keyClick(progress, Qt::Key_Escape);
          ++pressed;
        }
    });
  };
  StackPanel* dock = startup_->mainWindow()->panel(MainWindow::Panel::SearchResults);

  // Stopped in its word-list stage, with nothing shown before.
  typeInterlinear(kStrong, {QStringLiteral("G2316")});
  escapeAtFirstStep();
  click(&dialog(), "Bn_Next");
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(status->currentMessage(), QStringLiteral("The search was cancelled."));
  EXPECT_EQ(panel().list()->count(), 0);
  EXPECT_FALSE(panel().hasResults());
  EXPECT_TRUE(hits().empty());
  EXPECT_EQ(match().tabs()->count(), 0);
  EXPECT_TRUE(dialog().isVisible());  // to change the query or run it again

  click(&dialog(), "Bn_Next");
  const QStringList shown{"GEN 1:1 ", "GEN 1:2 ", "GEN 1:3 ", "GEN 1:4 ", "GEN 1:5 ", "EXO 1:1 "};
  EXPECT_EQ(listRows(), shown);
  const std::vector<std::int32_t> marked = hits();
  EXPECT_EQ(marked.size(), 6u);

  // Stopped in its verse stage (the match dialog's Search): the results before stay as they were.
  typeInterlinear(kStrong, {QStringLiteral("G746")});
  click(&dialog(), "Bn_AdvSearch");
  ASSERT_EQ(match().tabs()->count(), 1);
  escapeAtFirstStep();
  click(&match(), "Bn_SrchText");
  EXPECT_EQ(pressed, 2);
  EXPECT_EQ(status->currentMessage(),
            QStringLiteral("The search was cancelled; the results shown are those of the search before."));
  EXPECT_TRUE(dock->isVisible());
  EXPECT_EQ(listRows(), shown);
  EXPECT_EQ(hits(), marked);
  EXPECT_EQ(match().tabs()->count(), 1);  // its words are still there to search again

  click(&match(), "Bn_SrchText");
  EXPECT_EQ(listRows(), (QStringList{"GEN 1:1 ", "GEN 1:2 ", "GEN 1:3 ", "GEN 1:4 ", "EXO 1:1 "}));
  EXPECT_EQ(hits(), (std::vector<std::int32_t>{word(1), word(6), word(7), word(10), word(18)}));
}

// A reference is never cut: the list and the verses' margin are as wide as the longest reference
// in the font they draw it with, whatever the zoom; an empty result closes like any other.
TEST_F(SearchWindowsTest, ReferencesFitTheListAndTheMarginAndAnEmptyResultCloses) {
  typeInterlinear(kStrong, {QStringLiteral("G2316")});
  click(&dialog(), "Bn_Next");
  ASSERT_EQ(panel().list()->count(), 6);
  for (const double zoom : {1.0, 3.0}) {
    SCOPED_TRACE(zoom);
    panel().setZoom(zoom);
    panel().area()->render();
    const QFontMetrics list(panel().list()->font());
    const QFontMetrics margin(panel().area()->marginFont());
    for (const QString& row : listRows()) {
      EXPECT_LE(list.horizontalAdvance(row), panel().list()->viewport()->width()) << row.toStdString();
      EXPECT_LT(margin.horizontalAdvance(row), panel().area()->marginWidth()) << row.toStdString();
    }
  }
  typeInterlinear(kStrong, {QStringLiteral("G9999")});
  click(&dialog(), "Bn_Next");
  StackPanel* dock = startup_->mainWindow()->panel(MainWindow::Panel::SearchResults);
  ASSERT_TRUE(dock->isVisible());
  QToolButton* clear = child<QToolButton>(&panel(), "Bn_Clear");
  EXPECT_TRUE(clear->isEnabled());
  clear->click();
  EXPECT_FALSE(dock->isVisible());
}

TEST_F(SearchWindowsTest, AdvancedSearchStopsAtTheMatchesAndSearchesOnlyTheChosenRows) {
  typeInterlinear(kStrong, {QStringLiteral("G*")});
  click(&dialog(), "Bn_AdvSearch");
  ASSERT_TRUE(match().isVisible());
  EXPECT_EQ(engine().resultCount, 0);
  QTableWidget* grid = match().matchGrid(0);
  // logos has two Strong renderings: one item each.
  ASSERT_EQ(grid->rowCount(), 9);
  EXPECT_EQ(grid->selectionModel()->selectedRows().size(), 9);
  EXPECT_EQ(match().tabs()->tabText(0), QStringLiteral("[9] G*"));
  // Selecting the tab counted each entry's occurrences.
  int theou = -1;
  for (int r = 0; r < grid->rowCount(); ++r)
    if (grid->item(r, 0)->text() == QLatin1String("theou")) theou = r;
  ASSERT_GE(theou, 0);
  EXPECT_EQ(grid->item(theou, 1)->text(), QStringLiteral("G2316"));
  EXPECT_EQ(grid->item(theou, 2)->text().trimmed(), QStringLiteral("2"));

  grid->clearSelection();
  grid->selectRow(theou);
  click(&match(), "Bn_SrchText");
  EXPECT_EQ(hits(), (std::vector<std::int32_t>{word(13), word(16)}));
  EXPECT_EQ(listRows(), (QStringList{"GEN 1:4 ", "GEN 1:5 "}));

  // No row chosen: nothing runs and the results are emptied.
  grid->clearSelection();
  click(&match(), "Bn_SrchText");
  EXPECT_TRUE(hits().empty());
}

// A column that no word matches is not left out: the results empty and the status line says
// which column it was. (A column the user chose nothing of in the match window is another case,
// above.) A line whose brackets do not pair up is refused with the place named.
TEST_F(SearchWindowsTest, AColumnNoWordMatchesEmptiesTheResultsAndIsNamed) {
  QStatusBar* status = startup_->mainWindow()->statusBar();
  typeInterlinear(kStrong, {QStringLiteral("G2316")});
  click(&dialog(), "Bn_Next");
  ASSERT_FALSE(hits().empty());
  typeInterlinear(kStrong, {QStringLiteral("G2316"), QStringLiteral("G9999")});
  click(&dialog(), "Bn_Next");
  EXPECT_TRUE(hits().empty());
  EXPECT_EQ(listRows(), QStringList{QString()});  // the panel's row for no hits
  EXPECT_TRUE(
      status->currentMessage().startsWith(QStringLiteral("No word matches column 2 (strong=G9999): 0 ")))
      << status->currentMessage().toStdString();

  startup_->mainWindow()->action(QStringLiteral("act_TrnSearch"))->trigger();
  dialog().setQueryLine(QStringLiteral("zzzz the"));
  click(&dialog(), "Bn_Next");
  EXPECT_EQ(engine().resultCount, 0);
  EXPECT_TRUE(status->currentMessage().startsWith(QStringLiteral("No word matches column 1 (zzzz): 0 ")))
      << status->currentMessage().toStdString();

  const qsizetype messages = program_->messages.size();
  startup_->mainWindow()->action(QStringLiteral("act_TrnSearch"))->trigger();
  dialog().setQueryLine(QStringLiteral("in the)"));
  click(&dialog(), "Bn_Next");
  ASSERT_EQ(program_->messages.size(), messages + 1);
  EXPECT_EQ(program_->messages.last(),
            QStringLiteral("query line \"in the)\": \")\" at position 7 closes no \"(\""));
  EXPECT_TRUE(dialog().isVisible());  // the query stays for the user to mend
}

TEST_F(SearchWindowsTest, RangeLimitsTheSearchWhenAllBooksIsOff) {
  typeInterlinear(kLemma, {QStringLiteral("theos")});
  click(&dialog(), "Bn_AdvSearch");
  VerseRef exodus;
  exodus.bookCode = "EXO";
  exodus.chapter = 1;
  exodus.verse = 1;
  match().range()->setActive(RangePanel::Start);
  match().range()->setRangeRef(exodus);
  EXPECT_EQ(match().range()->active(), RangePanel::Finish);
  match().range()->setRangeRef(exodus);
  EXPECT_TRUE(match().rangeValid());
  child<QCheckBox>(&match(), "CB_allBooks1")->setChecked(false);
  click(&match(), "Bn_SrchText");
  EXPECT_EQ(hits(), std::vector<std::int32_t>{word(19)});
  // The settings keep the range for the next start.
  EXPECT_EQ(startup_->settings()->searchRangeStart.bookCode, "EXO");
}

TEST_F(SearchWindowsTest, SecondSearchCombinesByXorAndByAndNot) {
  typeInterlinear(kStrong, {QStringLiteral("G2316")});
  click(&dialog(), "Bn_Next");
  ASSERT_EQ(hits().size(), 6u);

  // XOR with the main-text word theos: the positions found twice drop out, theou stays.
  typeInterlinear(kMain, {QStringLiteral("theos")});
  click(&dialog(), "Bn_AdvSearch");
  child<QComboBox>(&match(), "CB_SRMode")->setCurrentIndex(int(SearchCombine::Difference));
  click(&match(), "Bn_SrchText");
  EXPECT_EQ(hits(), (std::vector<std::int32_t>{word(13), word(16)}));

  // The combination chosen stays for the next search until it is set back.
  child<QComboBox>(&match(), "CB_SRMode")->setCurrentIndex(int(SearchCombine::Normal));
  typeInterlinear(kStrong, {QStringLiteral("G2316")});
  click(&dialog(), "Bn_Next");
  ASSERT_EQ(hits().size(), 6u);
  typeInterlinear(kMain, {QStringLiteral("theou")});
  click(&dialog(), "Bn_AdvSearch");
  child<QComboBox>(&match(), "CB_SRMode")->setCurrentIndex(int(SearchCombine::Subtract));
  click(&match(), "Bn_SrchText");
  EXPECT_EQ(hits(), (std::vector<std::int32_t>{word(3), word(4), word(8), word(19)}));
  EXPECT_EQ(listRows(), (QStringList{"GEN 1:1 ", "GEN 1:2 ", "GEN 1:3 ", "EXO 1:1 "}));

  // "<<" brings back the list before the subtraction, ">>" the subtraction again.
  QAction* back = startup_->mainWindow()->action(QStringLiteral("tb_SR_Back"));
  ASSERT_TRUE(back->isEnabled());
  back->trigger();
  EXPECT_EQ(hits().size(), 6u);
  EXPECT_EQ(listRows().size(), 6);
  startup_->mainWindow()->action(QStringLiteral("tb_SR_Forward"))->trigger();
  EXPECT_EQ(hits().size(), 4u);
}

TEST_F(SearchWindowsTest, TranslationPhraseIsMarkedInTheVerseAndKeptInTheHistory) {
  startup_->mainWindow()->action(QStringLiteral("act_TrnSearch"))->trigger();
  ASSERT_FALSE(dialog().interlinearTab());
  EXPECT_FALSE(child<QPushButton>(&dialog(), "Bn_CView")->isVisible());
  child<QComboBox>(&dialog(), "CB_SrchLogicMode")->setCurrentIndex(int(SearchLogic::Phrase));
  dialog().setQueryLine(QStringLiteral("the beginning"));
  click(&dialog(), "Bn_Next");
  // "the" directly before "beginning": verse 2 has both words apart, verse 3 twice over.
  EXPECT_EQ(listRows(), (QStringList{"GEN 1:1 ", "GEN 1:3 "}));
  TranslationReader& kjv = startup_->translations()->reader(1);
  kjv.setPosition(engine().results[0].markerPosition);
  kjv.readVerse();
  EXPECT_NE(kjv.verseText().find("@beginning@"), std::string::npos) << kjv.verseText();
  EXPECT_EQ(startup_->settings()->searchHistory, QStringList{"trnKJV@the beginning"});
  EXPECT_TRUE(child<QToolButton>(&panel(), "Bn_CV")->isHidden());
  EXPECT_EQ(startup_->settings()->srchLogicMode, int(SearchLogic::Phrase));
  EXPECT_EQ(panel().listText().section(QLatin1Char('\n'), 0, 0),
            QStringLiteral("Search Results 2 verses - %1 found [KJV]").arg(engine().hitCount));
}

TEST_F(SearchWindowsTest, ResultsPanelColumnsStayWithinNoneAndTen) {
  typeInterlinear(kStrong, {QStringLiteral("G746")});
  click(&dialog(), "Bn_Next");
  QToolButton* add = child<QToolButton>(&panel(), "Bn_AddColumn");
  QToolButton* remove = child<QToolButton>(&panel(), "Bn_RemoveColumn");
  EXPECT_FALSE(remove->isEnabled());
  // Each column shows what the results column set gives it: here the one translation.
  for (int i = 0; i < 10; ++i) add->click();
  EXPECT_EQ(panel().area()->columnSlots, std::vector<int>(10, 1));
  int captions = 0;
  for (const QLabel* l : panel().findChildren<QLabel*>())
    captions += l->text() == QLatin1String("KJV") ? 1 : 0;
  EXPECT_EQ(captions, 10);
  EXPECT_FALSE(add->isEnabled());
  remove->click();
  EXPECT_EQ(panel().area()->columnSlots.size(), 9u);
  EXPECT_TRUE(add->isEnabled());
  // Moving through the list shows the verse chosen.
  panel().list()->setCurrentRow(2);
  EXPECT_EQ(panel().area()->firstRow(), 2);
  // The panel's title bar counts the hit shown first.
  const QList<QLabel*> title = startup_->mainWindow()
                                   ->panel(MainWindow::Panel::SearchResults)
                                   ->titleBarWidget()
                                   ->findChildren<QLabel*>();
  ASSERT_FALSE(title.isEmpty());
  EXPECT_EQ(title.last()->text(), QStringLiteral("3"));
}

TEST_F(SearchWindowsTest, KeysAloneMoveThroughTheHitsAndGoToTheVerse) {
  MainWindow* w = startup_->mainWindow();
  InterlinearView& view = *startup_->interlinear();
  typeInterlinear(kStrong, {QStringLiteral("G2316")});
  click(&dialog(), "Bn_Next");
  ASSERT_TRUE(test::showActive(w));
  // The panel takes all the room of its place, so that several verses show.
  QTest::mouseClick(
      w->panel(MainWindow::Panel::SearchResults)->findChild<QToolButton*>(QStringLiteral("maximize")),
      Qt::LeftButton);
  SearchResultsArea* area = panel().area();
  ASSERT_GT(area->height(), 200);
  const auto shown = [area] { return area->grab().toImage(); };
  panel().showRow(1);
  const QImage fromSecond = shown();
  panel().showRow(0);
  const QImage fromFirst = shown();
  ASSERT_NE(fromFirst, fromSecond);
  const auto hitCounter = [w] {
    return w->panel(MainWindow::Panel::SearchResults)
        ->titleBarWidget()
        ->findChildren<QLabel*>()
        .last()
        ->text();
  };

  // A click on the words (not the margin) gives the panel the keys and goes nowhere.
  QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(area->width() / 2, 5));
  EXPECT_TRUE(panel().hasFocus());
  EXPECT_EQ(view.currentRef().verse, 1);
  const auto press = [](Qt::Key key) {
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), key);
  };
  press(Qt::Key_Down);
  EXPECT_EQ(shown(), fromSecond);
  EXPECT_EQ(panel().list()->currentRow(), 1);
  EXPECT_EQ(hitCounter(), QStringLiteral("2"));
  press(Qt::Key_Down);
  press(Qt::Key_Up);
  EXPECT_EQ(shown(), fromSecond);
  press(Qt::Key_Return);
  EXPECT_EQ(view.currentRef().verse, 2);

  // A double click on a verse's words goes to that verse.
  int y = 0;
  while (y < area->height() && area->rowAt(y) != 2) ++y;
  ASSERT_LT(y, area->height());
  QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(area->width() / 2, y + 2));
  QTest::mouseDClick(area, Qt::LeftButton, {}, QPoint(area->width() / 2, y + 2));
  EXPECT_EQ(view.currentRef().verse, 3);
  EXPECT_EQ(panel().list()->currentRow(), 2);
  EXPECT_EQ(hitCounter(), QStringLiteral("3"));
  // So does a double click on a row of the list.
  QListWidget* list = panel().list();
  const QPoint fourth = list->visualItemRect(list->item(3)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, fourth);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, fourth);
  EXPECT_EQ(view.currentRef().verse, 4);
}

// The header turns white while results are filled in; a failure on the way must not leave it so.
TEST_F(SearchWindowsTest, AFailureWhileShowingResultsLeavesTheHeaderIdle) {
  typeInterlinear(kStrong, {QStringLiteral("G2316")});
  click(&dialog(), "Bn_Next");
  QWidget* header = child<QToolButton>(&panel(), "Bn_Clear")->parentWidget();
  const auto background = [header] {
    const QImage shown = header->grab().toImage();
    return shown.pixelColor(shown.width() - 1, shown.height() / 2);
  };
  const QColor idle = background();
  ASSERT_NE(idle, QColor(Qt::white));
  // Results of a translation slot the program does not have: naming their source fails.
  engine().lastSlot = Translations::kSlots + 1;
  EXPECT_THROW(emit match().resultsReady(), std::out_of_range);
  EXPECT_EQ(background(), idle);
}

TEST_F(SearchWindowsTest, AFullMatchListSaysSoAndKeepsItsFirstEntries) {
  engine().itemLimit = 2;
  typeInterlinear(kStrong, {QStringLiteral("G*")});
  click(&dialog(), "Bn_AdvSearch");
  EXPECT_EQ(match().matchGrid(0)->rowCount(), 2);
  ASSERT_FALSE(program_->messages.isEmpty());
  EXPECT_EQ(program_->messages.last(), QStringLiteral("Search word list has reached the limit of 2 items."));

  startup_->mainWindow()->action(QStringLiteral("act_TrnSearch"))->trigger();
  dialog().setQueryLine(QStringLiteral("*e*"));
  click(&dialog(), "Bn_AdvSearch");
  EXPECT_EQ(program_->messages.last(), QStringLiteral("Words found >2 search is not completed"));
  EXPECT_EQ(match().tabs()->tabText(0), QStringLiteral("[2] *e* [2/2]"));
}

TEST_F(SearchWindowsTest, AssistantComposesTheCellOfARowThatHasAWizard) {
  QFile wizard(fx_->folder + QStringLiteral("strong.wzd"));
  ASSERT_TRUE(wizard.open(QIODevice::WriteOnly));
  wizard.write("[wizard]\n1=Group\n[Group]\nNames=\n[Names]\n1=Words\n[Words]\nGod=G2316\nword=G3056\n");
  wizard.close();
  typeInterlinear(kStrong, {});
  dialog().show();
  QPushButton* assist = child<QPushButton>(&dialog(), "BBassist");
  dialog().grid()->setCurrentCell(kLemma, 1);
  EXPECT_FALSE(assist->isVisible());
  dialog().grid()->setCurrentCell(kStrong, 1);
  ASSERT_TRUE(assist->isVisible());
  assist->click();
  QueryAssistant& a = *windows_->assistant();
  ASSERT_TRUE(a.isVisible());
  a.findChild<QListWidget*>(QStringLiteral("List0"))->setCurrentRow(0);
  a.findChild<QListWidget*>(QStringLiteral("List1"))->setCurrentRow(1);
  a.findChild<QAbstractButton*>(QStringLiteral("BnOK"))->click();
  EXPECT_EQ(dialog().typedGrid()[0][kStrong], QStringLiteral("G3056 "));
  click(&dialog(), "Bn_Next");
  EXPECT_EQ(hits(), (std::vector<std::int32_t>{word(9), word(12), word(14), word(17)}));

  // A pattern the search would refuse says so in the assistant and is not handed on.
  assist->click();
  QLineEdit* line = a.findChild<QLineEdit*>(QStringLiteral("PatternLine"));
  QLabel* message = a.findChild<QLabel*>(QStringLiteral("AssistMessage"));
  line->setText(QStringLiteral("\\\"G3056"));
  EXPECT_EQ(message->text(), QStringLiteral("the quote \\\" at position 1 is not closed"));
  EXPECT_FALSE(message->isHidden());
  a.findChild<QAbstractButton*>(QStringLiteral("BnOK"))->click();
  EXPECT_TRUE(a.isVisible());
  EXPECT_EQ(dialog().typedGrid()[0][kStrong], QStringLiteral("G3056 "));
  line->setText(QStringLiteral("\\\"G3056\\\""));
  EXPECT_TRUE(message->isHidden());
}

// The shared fixture: Luke with two variant readings shown by the preset.
TEST(SearchWindowsVariants, PhraseOverShownVariantsWarnsAndCancelKeepsTheResults) {
  test::InterlinearSpec desc;
  desc.text = "#LUC 1: logos {v1} kai {v2} theos {e} 2: logos kai 3: kai";
  desc.variants = {{QStringLiteral("K"), QStringLiteral("ketiv"), {}},
                   {QStringLiteral("Q"), QStringLiteral("qere"), {}}};
  desc.sublinears.push_back(
      test::sublinear(QStringLiteral("gloss.wl"), {{"logos", {"word"}}, {"kai", {"and"}}}));
  auto fx = test::buildInterlinear(desc);
  const QString prg = fx->dir.path() + QStringLiteral("/");
  test::writeFactory(prg);
  test::StartedProgram program(prg);
  ASSERT_TRUE(program.started);
  SearchWindows& w = *program.startup->searchWindows();
  SearchEngine& engine = *program.startup->search();
  program.messages.clear();
  const QStringList& asked = program.messages;
  bool& answer = program.prompts.answer;
  program.window()->action(QStringLiteral("act_IntSearch"))->trigger();
  w.dialog()->setCell(0, 0, QStringLiteral("kai"));
  w.dialog()->findChild<QPushButton*>(QStringLiteral("Bn_Next"))->click();
  const std::int32_t before = engine.hitCount;
  ASSERT_GT(before, 0);

  w.dialog()->setLogicMode(int(SearchLogic::Phrase));
  w.dialog()->setCell(0, 0, QStringLiteral("logos"));
  w.dialog()->setCell(1, 0, QStringLiteral("kai"));
  w.dialog()->findChild<QPushButton*>(QStringLiteral("Bn_Next"))->click();
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(
      asked[0].startsWith(QStringLiteral("Warning: you are using both variants with phrase searching.\r")));
  EXPECT_EQ(engine.hitCount, before);
  // OK runs it.
  answer = true;
  w.dialog()->findChild<QPushButton*>(QStringLiteral("Bn_Next"))->click();
  EXPECT_NE(engine.hitCount, before);
}

// What the search windows are made with, opened on the search fixture without the program.
struct SearchParts {
  std::unique_ptr<test::InterlinearFixture> fx = test::buildInterlinear(test::searchFixtureText());
  std::unique_ptr<ProgramTexts> texts = test::openFixtureFolder(*fx);
  Settings settings{texts->settingsPaths()};
  SearchEngine engine;
  TextRenderer render;
  VerseTextLayout layout{render};
  test::ColumnSetsFixture columns{layout, render, &texts->translations(), &texts->references()};

  SearchParts() { texts->attachSearch(engine); }
  SearchWindows::Context context() { return {settings, *texts, engine, render, layout, *columns.sets}; }
  SearchResultsArea::Sources sources(References& refs) {
    return {texts->interlinear(), render, layout, refs, &texts->translations(), engine, columns.sets.get()};
  }
  // One pattern in grid row `row`, run with every match.
  void search(int row, const QString& pattern) {
    std::vector<std::vector<QString>> typed(1, std::vector<QString>(4));
    typed[0][std::size_t(row)] = pattern;
    buildInterlinearQuery(*engine.query, typed, querySetupOf(texts->interlinear().appliedTable()), false);
    engine.wordListStage();
    engine.selectAll();
    engine.verseStage(true);
  }
};

TEST(SearchWindowsLifetime, GoingFirstLeavesThePanelInTheDockWorking) {
  SearchParts parts;
  auto main = std::make_unique<MainWindow>();
  auto windows = std::make_unique<SearchWindows>(parts.context(), *main);
  StackPanel* dock = main->panel(MainWindow::Panel::SearchResults);
  const QPointer<SearchResultsPanel> panel = windows->panel();
  ASSERT_EQ(dock->widget(), panel.data());
  windows.reset();
  ASSERT_FALSE(panel.isNull());
  EXPECT_EQ(dock->widget(), panel.data());
  // What the panel and the query window would have asked of the search windows is not asked.
  panel->findChild<QToolButton*>(QStringLiteral("Bn_AddColumn"))->click();
  EXPECT_EQ(panel->area()->columnSlots, std::vector<int>{0});
  SearchDialog* query = main->findChild<SearchDialog*>();
  ASSERT_NE(query, nullptr);
  query->showTab(true);
  query->grid()->setCurrentCell(kStrong, 1);
  EXPECT_FALSE(query->findChild<QPushButton*>(QStringLiteral("BBassist"))->isVisibleTo(query));
  main.reset();
  EXPECT_TRUE(panel.isNull());
}

TEST(SearchWindowsLifetime, AfterTheMainWindowTheWindowsAreGoneAndNothingIsTouched) {
  SearchParts parts;
  auto main = std::make_unique<MainWindow>();
  auto windows = std::make_unique<SearchWindows>(parts.context(), *main);
  const QPointer<SearchResultsPanel> panel = windows->panel();
  main.reset();
  EXPECT_TRUE(panel.isNull());
  EXPECT_EQ(windows->panel(), nullptr);
  EXPECT_EQ(windows->dialog(), nullptr);
  EXPECT_EQ(windows->matchDialog(), nullptr);
  EXPECT_EQ(windows->assistant(), nullptr);
  const QStringList history = parts.settings.searchHistory;
  windows->storeSettings();
  EXPECT_EQ(parts.settings.searchHistory, history);
  windows.reset();
}

// Verse lookups that fail on demand, as a damaged verse table would.
class FailingVerses : public StreamVerses {
 public:
  explicit FailingVerses(StreamVerses& real) : real_(real) {}
  bool failing = false;
  std::int32_t findVerse(std::int32_t chapterStart, int verse) override {
    check();
    return real_.findVerse(chapterStart, verse);
  }
  void verseAt(std::int32_t position, std::int16_t& verse, char& mark) override {
    check();
    real_.verseAt(position, verse, mark);
  }

 private:
  void check() const {
    if (failing) throw std::runtime_error("verse table damaged");
  }
  StreamVerses& real_;
};

TEST(SearchResultsPanelAlone, AFailedFillKeepsTheVersesShownAndTheListMovingThem) {
  SearchParts parts;
  FailingVerses verses(parts.texts->interlinear());
  References refs;
  refs.setCalculator(0, &parts.texts->interlinear().calc());
  refs.setStreamVerses(&verses);
  SearchResultsPanel panel(parts.sources(refs));
  panel.resize(800, 300);
  panel.show();
  const auto shown = [&panel] { return panel.area()->grab().toImage(); };
  const auto listRows = [&panel] {
    QStringList rows;
    for (int i = 0; i < panel.list()->count(); ++i) rows << panel.list()->item(i)->text();
    return rows;
  };
  parts.search(kStrong, QStringLiteral("G2316"));
  panel.fill(0, QStringLiteral("TST"));
  ASSERT_EQ(panel.list()->count(), 6);
  const QImage fromFirst = shown();
  panel.list()->setCurrentRow(2);
  const QImage fromThird = shown();
  ASSERT_NE(fromThird, fromFirst);
  panel.list()->setCurrentRow(0);

  verses.failing = true;
  EXPECT_THROW(panel.fill(0, QStringLiteral("TST")), std::runtime_error);
  verses.failing = false;
  EXPECT_EQ(listRows(),
            (QStringList{"GEN 1:1 ", "GEN 1:2 ", "GEN 1:3 ", "GEN 1:4 ", "GEN 1:5 ", "EXO 1:1 "}));
  panel.list()->setCurrentRow(2);
  EXPECT_EQ(shown(), fromThird);
  panel.findChild<QScrollBar*>(QStringLiteral("ResultsScroll"))->setValue(0);
  EXPECT_EQ(shown(), fromFirst);
  EXPECT_EQ(panel.list()->currentRow(), 0);

  // The next search fills it again.
  parts.search(kStrong, QStringLiteral("G746"));
  panel.fill(0, QStringLiteral("TST"));
  EXPECT_EQ(listRows(), (QStringList{"GEN 1:1 ", "GEN 1:2 ", "GEN 1:3 ", "GEN 1:4 ", "EXO 1:1 "}));
  EXPECT_EQ(panel.list()->currentRow(), 0);
  panel.list()->setCurrentRow(4);
  EXPECT_NE(shown(), fromFirst);
  EXPECT_EQ(panel.area()->rowAt(0), 4);
}

TEST(SearchResultsPanelAlone, TabComesToTheHitListBeforeTheHeadersCommands) {
  SearchParts parts;
  QWidget host;
  auto* before = new QLineEdit(&host);
  auto* panel = new SearchResultsPanel(parts.sources(parts.texts->references()), &host);
  auto* column = new QVBoxLayout(&host);
  column->addWidget(before);
  column->addWidget(panel);
  ASSERT_TRUE(test::showActive(&host));
  before->setFocus();
  QTest::keyClick(before, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), panel->list());
  QTest::keyClick(panel->list(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), panel->findChild<QToolButton*>(QStringLiteral("Bn_AddColumn")));
}

QStringList shownRows(const ConcordantView& view) { return test::concordanceRows(view); }

// "C.View" counts the query's words by their Strong number and form; "SR" sends a row back as
// search results, a header click groups by its column, and "CV" counts the results shown.
TEST_F(SearchWindowsTest, TheConcordantViewCountsTheQueryAndTheResultsAndSendsRowsBack) {
  typeInterlinear(kStrong, {QStringLiteral("G3056")});
  click(&dialog(), "Bn_CView");
  ConcordantView& view = *startup_->studyWindows()->view();
  EXPECT_TRUE(program_->window()->panel(MainWindow::Panel::ConcordantView)->isVisible());
  EXPECT_EQ(shownRows(view), (QStringList{QStringLiteral("3|G3056|logos"), QStringLiteral("1||logou")}));
  EXPECT_EQ(child<QLabel>(&view, "LbHits")->text(), QStringLiteral("4"));
  EXPECT_EQ(child<QLabel>(&view, "LbItems")->text(), QStringLiteral("2"));
  EXPECT_EQ(child<QLabel>(&view, "LbGroups")->text(), QStringLiteral("1"));
  EXPECT_EQ(view.model().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("strong"));

  view.grid()->selectRow(1);
  click(&view, "BnSR");
  EXPECT_EQ(engine().hitCount, 1);
  EXPECT_TRUE(engine().isHit(word(14)));
  EXPECT_TRUE(panel().isVisible());

  view.grid()->horizontalHeader()->sectionClicked(2);
  EXPECT_EQ(shownRows(view),
            (QStringList{QStringLiteral("3|G3056|logos"), QString(), QStringLiteral("1|G3056|logou")}));
  EXPECT_EQ(child<QLabel>(&view, "LbGroups")->text(), QStringLiteral("2"));

  // The match dialog's "C.View" counts the words of its lists.
  click(&dialog(), "Bn_AdvSearch");
  click(&match(), "bbCview1");
  EXPECT_EQ(shownRows(view),
            (QStringList{QStringLiteral("3|G3056|logos"), QString(), QStringLiteral("1|G3056|logou")}));

  typeInterlinear(kStrong, {QStringLiteral("G2316")});
  click(&dialog(), "Bn_Next");
  ASSERT_EQ(engine().hitCount, 6);
  click(&panel(), "Bn_CV");
  EXPECT_EQ(shownRows(view),
            (QStringList{QStringLiteral("4|G2316|theos"), QString(), QStringLiteral("2|G2316|theou")}));
  EXPECT_EQ(child<QLabel>(&view, "LbHits")->text(), QStringLiteral("6"));

  // The Strong stepper: "+" from G3055 collects G3056; text without a number changes nothing.
  view.setStrongNumber(QStringLiteral("G3055"));
  click(&view, "BnStrongUp");
  EXPECT_EQ(view.strongNumber(), QStringLiteral("G3056"));
  EXPECT_EQ(shownRows(view),
            (QStringList{QStringLiteral("3|G3056|logos"), QString(), QStringLiteral("1|G3056|logou")}));
  view.setStrongNumber(QStringLiteral("logos"));
  click(&view, "BnStrongUp");
  EXPECT_EQ(view.strongNumber(), QStringLiteral("logos"));
  EXPECT_EQ(child<QLabel>(&view, "LbHits")->text(), QStringLiteral("4"));

  // The pop-up's "&Search" searches the cell's text in its line.
  emit view.cellSearchRequested(2, 2);
  EXPECT_EQ(engine().hitCount, 1);
  EXPECT_TRUE(engine().isHit(word(14)));

  // The table as HTML, escaped, with its figures.
  QTemporaryDir out;
  const QString html = out.filePath(QStringLiteral("CV.html"));
  ASSERT_TRUE(view.exportHtml(html));
  QFile f(html);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString doc = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(doc.contains(QStringLiteral("<th>strong</th>")));
  EXPECT_TRUE(doc.contains(QStringLiteral("4 hits, 2 items, 2 groups")));
  EXPECT_TRUE(doc.contains(QStringLiteral(">logou</td>")));

  // "Scan" steps up on each tick of its timer and stops at the highest number of the Strong line
  // (G3588, "ho": two words).
  view.setStrongNumber(QStringLiteral("G3586"));
  auto* scan = child<QToolButton>(&view, "BnScan");
  scan->click();
  auto* timer = child<QTimer>(&view, "ScanTimer");
  ASSERT_TRUE(timer->isActive());
  QMetaObject::invokeMethod(timer, "timeout");
  EXPECT_EQ(view.strongNumber(), QStringLiteral("G3587"));
  EXPECT_EQ(child<QLabel>(&view, "LbHits")->text(), QStringLiteral(" - "));
  QMetaObject::invokeMethod(timer, "timeout");
  EXPECT_EQ(view.strongNumber(), QStringLiteral("G3588"));
  EXPECT_EQ(child<QLabel>(&view, "LbHits")->text(), QStringLiteral("2"));
  QMetaObject::invokeMethod(timer, "timeout");
  EXPECT_EQ(view.strongNumber(), QStringLiteral("G3588"));
  EXPECT_FALSE(scan->isChecked());
  EXPECT_FALSE(timer->isActive());
}

// "Check1-2" counts the rows whose first two lines differ (red when any do), the zoom enlarges the
// lines' fonts, and the view keeps its columns by line name with its options in the preset values.
TEST_F(SearchWindowsTest, TheConcordantViewChecksZoomsAndKeepsItsColumnsByName) {
  typeInterlinear(kStrong, {QStringLiteral("G3056")});
  click(&dialog(), "Bn_CView");
  ConcordantView& view = *startup_->studyWindows()->view();
  ASSERT_EQ(shownRows(view), (QStringList{QStringLiteral("3|G3056|logos"), QStringLiteral("1||logou")}));
  QLabel* count = child<QLabel>(&view, "LbCheckCount");
  EXPECT_FALSE(count->isVisibleTo(&view));
  child<QCheckBox>(&view, "CBCheck12")->setChecked(true);
  // Both rows: the Strong number is never the word; the blanked cell counts as its number.
  EXPECT_EQ(count->text(), QStringLiteral("2"));
  EXPECT_TRUE(count->isVisibleTo(&view));
  EXPECT_TRUE(count->styleSheet().contains(QStringLiteral("red")));

  const ConcordanceModel& m = view.model();
  const auto size = [&m] {
    return QFontInfo(m.data(m.index(0, 2), Qt::FontRole).value<QFont>()).pixelSize();
  };
  const int before = size();
  QAction* zoomIn = nullptr;
  for (QAction* a : view.findChildren<QAction*>())
    if (a->text().startsWith(QStringLiteral("Zoom In"))) zoomIn = a;
  ASSERT_NE(zoomIn, nullptr);
  zoomIn->trigger();
  EXPECT_GT(size(), before);
  EXPECT_EQ(view.options().zoom, 2);

  startup_->studyWindows()->storeSettings();
  const ConcViewOptions& kept = startup_->settings()->concView;
  EXPECT_TRUE(kept.columnList[1].startsWith(QStringLiteral("strong"), Qt::CaseInsensitive))
      << kept.columnList[1].toStdString();
  EXPECT_EQ(kept.zoom, 2);
  EXPECT_GT(kept.columnWidth[1], 0);
}

// The Strong's note window shows the dictionary's notes of numbers typed, stepped or found for a
// word; its "CV" opens the concordant view.
TEST_F(SearchWindowsTest, StrongNotesForNumbersAndWords) {
  MemoNote memo;
  memo.setStrongCollection(prg_, QStringLiteral("Strongs"), 'G');
  QDir().mkpath(memo.folderFor(3056));
  QFile note(memo.fileFor(3056));
  ASSERT_TRUE(note.open(QIODevice::WriteOnly));
  note.write("0003056\nword, speech\n0003057\nsomething else\n");
  note.close();
  StudyWindows& study = *startup_->studyWindows();
  StrongNoteWindow& w = *study.strongNotes();

  // The query window's match lists stay what the match dialog shows.
  typeInterlinear(kLemma, {QStringLiteral("theos")});
  click(&dialog(), "Bn_AdvSearch");
  const std::int32_t matched = engine().matchLists.list(0)->itemCount;
  study.showStrongNotes(QStringLiteral("G3056"));
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(engine().matchLists.list(0)->itemCount, matched);
  // Where the number occurs, by book; a bar's click shows that book's occurrences as results.
  EXPECT_EQ(w.chart()->counts(), (std::vector<int>{0, 4, 0}));
  const QRect chart = w.chart()->rect();
  QTest::mouseClick(w.chart(), Qt::LeftButton, {},
                    QPoint(chart.left() + chart.width() / 4, chart.center().y()));
  EXPECT_EQ(engine().hitCount, 4);
  EXPECT_TRUE(panel().isVisible());
  EXPECT_EQ(w.notesText(), QStringLiteral("_____Strongs_____\n\nword, speech\n"));
  click(&w, "BnUp");
  EXPECT_EQ(w.input(), QStringLiteral("G3057"));
  EXPECT_TRUE(w.notesText().contains(QStringLiteral("something else")));
  w.showFor(QStringLiteral("G3056 g3057"));
  EXPECT_EQ(w.notesText().count(QStringLiteral("_____Strongs_____")), 2);

  // A word of the text lists the numbers that render it; a word the text lacks turns the input teal.
  w.showFor(QStringLiteral("LOGOS"));
  EXPECT_EQ(w.renderings(), (QStringList{QStringLiteral("G3056"), QStringLiteral("G3057")}));
  EXPECT_TRUE(w.notesText().contains(QStringLiteral("word, speech")));
  w.showFor(QStringLiteral("nosuchword"));
  EXPECT_EQ(child<QLineEdit>(&w, "Edit2")->palette().color(QPalette::Text), QColor(StrongNoteWindow::kTeal));

  ConcordantView& view = *study.view();
  w.showFor(QStringLiteral("G3056"));
  click(&w, "BnCV");
  EXPECT_EQ(shownRows(view), (QStringList{QStringLiteral("3|G3056|logos"), QStringLiteral("1||logou")}));
}

// A note of an editable collection is edited with its styles and saved into its file, its folder's
// manifest kept; a save that fails keeps the typed text and the file; leaving with a change asks; the
// "Strongs" dictionary offers no edit.
TEST_F(SearchWindowsTest, StrongNoteEditingSavesStylesAndLosesNothing) {
  const auto noteFile = [this](const char* source, const QByteArray& bytes) {
    MemoNote memo;
    memo.setStrongCollection(prg_, QString::fromLatin1(source), 'G');
    QDir().mkpath(memo.folderFor(3056));
    QFile f(memo.fileFor(3056));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return memo.fileFor(3056);
  };
  const QString mine = noteFile("Mine", "0003056\r\n\\@logos\\@ my note\r\n0003057\r\nnext\r\n");
  noteFile("Strongs", "0003056\r\nword, speech\r\n");
  StudyWindows& study = *startup_->studyWindows();
  StrongNoteWindow& w = *study.strongNotes();
  study.showStrongNotes(QStringLiteral("G3056"));
  auto* notes = child<QTextBrowser>(&w, "Richedit1");
  auto* editor = child<QTextEdit>(&w, "Richedit2");
  auto* popup = child<QMenu>(&w, "PopupMenu1");
  const auto rightClick = [&](const QString& text) {
    const QTextCursor at = notes->document()->find(text);
    EXPECT_FALSE(at.isNull()) << text.toStdString();
    const QPoint p = notes->cursorRect(at).center();
    QContextMenuEvent e(QContextMenuEvent::Mouse, p, notes->viewport()->mapToGlobal(p));
    QApplication::sendEvent(notes->viewport(), &e);
  };
  const auto trigger = [&](const char* name) { w.findChild<QAction*>(QString::fromLatin1(name))->trigger(); };

  rightClick(QStringLiteral("word, speech"));
  EXPECT_FALSE(popup->isVisible()) << "the dictionary itself is read only";
  while (QWidget* other = QApplication::activePopupWidget()) other->close();
  rightClick(QStringLiteral("my note"));
  ASSERT_TRUE(popup->isVisible());
  EXPECT_EQ(popup->actions().front()->text(), QStringLiteral("Edit Mine"));
  popup->close();
  popup->actions().front()->trigger();
  ASSERT_TRUE(w.isEditing());
  EXPECT_TRUE(editor->isVisible());
  EXPECT_FALSE(notes->isVisible());
  EXPECT_FALSE(child<QLineEdit>(&w, "Edit2")->isVisible());
  EXPECT_EQ(editor->toPlainText(), QStringLiteral("logos my note"));

  QTextCursor c(editor->document());
  c.movePosition(QTextCursor::End);
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  c.insertText(QStringLiteral(" and "), QTextCharFormat());
  c.insertText(QStringLiteral("speech"), bold);
  trigger("mnSave");
  const QByteArray saved = "0003056\r\n\\@logos\\@ my note and \\@speech\r\n\r\n0003057\r\nnext\r\n";
  EXPECT_EQ(test::readFile(mine), saved);
  EXPECT_TRUE(QFileInfo::exists(QFileInfo(mine).dir().filePath(Manifest::kFileName)));
  MemoNote reader;
  reader.setStrongCollection(prg_, QStringLiteral("Mine"), 'G');
  QStringList lines;
  EXPECT_TRUE(reader.readMemo(3056, lines)) << reader.error().toStdString();
  EXPECT_EQ(lines, (QStringList{QStringLiteral("\\@logos\\@ my note and \\@speech"), QString()}));

  // Someone else changed the file: the save is refused and said so, the text stays in the editor.
  {
    QFile f(mine);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("0003058\r\nother\r\n");
  }
  const QByteArray theirs = test::readFile(mine);
  c.movePosition(QTextCursor::End);
  c.insertText(QStringLiteral(" more"), QTextCharFormat());
  trigger("mnSave");
  EXPECT_TRUE(program_->messages.last().contains(QStringLiteral("could not be saved")))
      << program_->messages.last().toStdString();
  EXPECT_TRUE(w.isEditing());
  EXPECT_TRUE(editor->toPlainText().endsWith(QStringLiteral("speech more")));
  EXPECT_EQ(test::readFile(mine), theirs);

  // Put back, the file takes the change when "End edit" is answered Yes.
  {
    QFile f(mine);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(saved);
  }
  program_->prompts.answer = true;
  trigger("mnEndEdit");
  EXPECT_TRUE(program_->messages.last().startsWith(QStringLiteral("Save the changes")));
  EXPECT_FALSE(w.isEditing());
  EXPECT_TRUE(notes->isVisible());
  EXPECT_TRUE(w.notesText().contains(QStringLiteral("logos my note and speech more")));
  EXPECT_TRUE(test::readFile(mine).contains("\\@speech\\@ more\r\n"));

  // Answered No, the change is dropped on purpose and the file stays.
  const QByteArray kept = test::readFile(mine);
  rightClick(QStringLiteral("my note"));
  popup->close();
  popup->actions().front()->trigger();
  editor->textCursor().insertText(QStringLiteral("typed "));
  program_->prompts.answer = false;
  const qsizetype asked = program_->messages.size();
  trigger("mnEndEdit");
  EXPECT_EQ(program_->messages.size(), asked + 1);
  EXPECT_FALSE(w.isEditing());
  EXPECT_EQ(test::readFile(mine), kept);
}

// Find and replace in the gloss column changes every occurrence of the row's combination: the
// preview changes nothing, the write reaches the interlinear text, the edit log and the table.
TEST_F(SearchWindowsTest, FindAndReplaceInTheConcordantViewWritesEveryOccurrence) {
  constexpr int kGloss = test::kSearchGlossRow;
  StudyWindows& study = *startup_->studyWindows();
  ConcordantView& view = *study.view();
  typeInterlinear(kStrong, {QStringLiteral("G3056")});
  study.setColumns({kStrong, kGloss, kMain});
  click(&dialog(), "Bn_CView");
  ASSERT_EQ(shownRows(view), (QStringList{QStringLiteral("1|G3056|speech|logos"), QStringLiteral("2||word|"),
                                          QStringLiteral("1|||logou")}));
  FindReplaceDialog& d = *study.findReplace();
  child<QLineEdit>(&d, "EdFind")->setText(QStringLiteral("word"));
  child<QLineEdit>(&d, "EdReplace")->setText(QStringLiteral("Word"));

  view.grid()->setCurrentIndex(view.model().index(1, 3));  // the main text cannot be replaced
  EXPECT_FALSE(study.runFindReplace(int(FindReplaceDialog::Operation::FindReplace)));
  EXPECT_EQ(program_->messages.last(), QStringLiteral("No column selected"));

  view.grid()->setCurrentIndex(view.model().index(1, 2));
  click(&d, "BnPreviewFR");
  EXPECT_EQ(view.model().data(view.model().index(1, 2), Qt::DisplayRole).toString(), QStringLiteral("Word"));
  EXPECT_EQ(startup_->database()->cellText(kGloss, word(9)), "word");

  click(&d, "BnFindReplace");
  InterlinearText& db = *startup_->database();
  EXPECT_EQ(db.cellText(kGloss, word(9)), "Word");
  EXPECT_EQ(db.cellText(kGloss, word(17)), "Word");
  EXPECT_EQ(db.cellText(kGloss, word(12)), "speech");
  EXPECT_EQ(shownRows(view).filter(QStringLiteral("|Word|")).size(), 1)
      << shownRows(view).join(u' ').toStdString();
  QFile log(RenderingEditor(db).logPath(kGloss));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_EQ(log.readAll().count("\tword\tWord"), 2);
}

}  // namespace
}  // namespace kov
