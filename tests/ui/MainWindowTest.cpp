#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QUuid>

#include <set>

#include "core/IniFile.h"
#include "core/Settings.h"
#include "core/Zoom.h"
#include "db/InterlinearText.h"
#include "support/InterlinearFixtures.h"
#include "support/StartedProgram.h"
#include "texts/BookmarkList.h"
#include "ui/app/DisplayOptions.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Startup.h"
#include "ui/interlinear/InterlinearView.h"
#include "ui/layouts/StackPanel.h"
#include "ui/search/SearchDialog.h"
#include "ui/search/SearchWindows.h"
#include "ui/widgets/AssistantPanel.h"
#include "ui/widgets/HelpBrowser.h"

namespace kov {
namespace {

// The program started on a small text of Luke with two variant readings.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::InterlinearSpec desc;
    desc.text = "#LUC 1: logos {v1} kai {v2} theos {e} 2: logos 3: kai";
    desc.variants = {{QStringLiteral("K"), QStringLiteral("ketiv"), {}},
                     {QStringLiteral("Q"), QStringLiteral("qere"), {}}};
    desc.sublinears.push_back(
        test::sublinear(QStringLiteral("gloss.wl"), {{"logos", {"word"}}, {"kai", {"and"}}}));
    fx_ = test::buildInterlinear(desc);
    prg_ = fx_->dir.path() + QStringLiteral("/");
    test::writeFactory(prg_);
    program_ = std::make_unique<test::StartedProgram>(prg_);
    ASSERT_TRUE(program_->started);
    startup_ = program_->startup.get();
    w_ = startup_->mainWindow();
    ASSERT_NE(w_, nullptr);
  }
  QAction* act(const char* name) {
    QAction* a = w_->action(QString::fromLatin1(name));
    EXPECT_NE(a, nullptr) << name;
    return a;
  }
  // The value a preset file holds now, read from the settings store the program writes.
  int presetValue(const QString& preset, const char* key) {
    IniFile f;
    QString error;
    EXPECT_TRUE(startup_->settings()->registry().open(preset + QStringLiteral(".pre"), f, &error))
        << error.toStdString();
    return f.readInteger(QStringLiteral("LineOption"), QString::fromLatin1(key), -1);
  }
  InterlinearText& db() { return *startup_->database(); }

  std::unique_ptr<test::InterlinearFixture> fx_;
  QString prg_;
  std::unique_ptr<test::StartedProgram> program_;
  Startup* startup_ = nullptr;
  MainWindow* w_ = nullptr;
};

TEST_F(MainWindowTest, MenusStandInOrderAndLaterCommandsAreDisabled) {
  QStringList bar;
  for (QAction* a : w_->menuBar()->actions()) bar << a->text();
  EXPECT_EQ(bar, QStringList({"&File", " &OT ", " &NT ", "&BookMarks", "&Search", "&Preset", "&Interlinear",
                              "&View", "&Window", "&Help", "Extra"}));
  // Commands whose window comes later exist and cannot be chosen; those that work can.
  for (const char* name : {"tb_Back", "act_ExportCVAsPNG"}) EXPECT_FALSE(act(name)->isEnabled()) << name;
  for (const char* name : {"act_Justify", "miLM_STD", "Act_FontZoomPlus1", "act_ExportIntAsPNG",
                           "act_HelpContents", "act_Exit", "act_IntSearch", "act_TrnSearch", "act_Print"})
    EXPECT_TRUE(act(name)->isEnabled()) << name;
  // The caption names the product alone while this is the only copy.
  EXPECT_EQ(w_->windowTitle(), QStringLiteral("Vantrelle"));
  EXPECT_EQ(w_->loadedTextCaption(), QStringLiteral("TST : gloss"));
}

TEST_F(MainWindowTest, DisplayOptionsActAndAreWrittenIntoThePreset) {
  ASSERT_FALSE(db().appliedOptions().flag(LineOptions::Justify));
  act("act_Justify")->trigger();
  EXPECT_TRUE(db().appliedOptions().flag(LineOptions::Justify));
  EXPECT_EQ(presetValue(QStringLiteral("p"), "justify"), 1);
  // The two blanking options exclude each other, and both keys are written.
  act("act_BlankIfSameDn")->trigger();
  act("act_BlankIfSameUp")->trigger();
  EXPECT_TRUE(act("act_BlankIfSameUp")->isChecked());
  EXPECT_FALSE(act("act_BlankIfSameDn")->isChecked());
  EXPECT_FALSE(db().appliedOptions().flag(LineOptions::BlankIfSameDn));
  EXPECT_EQ(presetValue(QStringLiteral("p"), "BlankIfSameUp"), 1);
  EXPECT_EQ(presetValue(QStringLiteral("p"), "BlankIfSameDn"), 0);
  // A variant display mode is one integer key.
  act("SpTBXItem_VarVM2")->trigger();
  EXPECT_EQ(db().appliedOptions().showVarMode(), 2);
  EXPECT_EQ(presetValue(QStringLiteral("p"), "ShowVarMode"), 2);
}

TEST_F(MainWindowTest, VariantTogglesKeepOneReading) {
  QAction* first = act("variant1");
  QAction* second = act("variant2");
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(first->text(), QStringLiteral("K : ketiv"));
  EXPECT_FALSE(act("variant3")->isVisible());
  second->trigger();  // off
  first->trigger();   // off: with two readings the second comes back
  EXPECT_FALSE(first->isChecked());
  EXPECT_TRUE(second->isChecked());
  EXPECT_TRUE(db().appliedOptions().flag(LineOptions::VariantBool1 + 1));
  EXPECT_EQ(presetValue(QStringLiteral("p"), "VariantBool1"), 0);
  EXPECT_EQ(presetValue(QStringLiteral("p"), "VariantBool2"), 1);
}

TEST(KeepOneVariant, RestoresAReadingWhenNoneIsLeft) {
  struct Case {
    std::vector<bool> checked;
    int flipped;
    std::vector<bool> expected;
  };
  const Case cases[] = {
      {{false, false}, 0, {false, true}},
      {{false, false}, 1, {true, false}},
      {{false, false, false}, 0, {true, false, false}},
      {{false, true, false}, 0, {false, true, false}},
  };
  for (const Case& c : cases) {
    std::vector<bool> v = c.checked;
    keepOneVariant(v, c.flipped);
    EXPECT_EQ(v, c.expected);
  }
}

TEST_F(MainWindowTest, SublinearToggleHidesTheLineButNeverTheOriginal) {
  act("sublinear1")->trigger();
  EXPECT_FALSE(db().appliedTable().slot(1).visible);
  EXPECT_EQ(w_->loadedTextCaption(), QStringLiteral("TST : "));
  act("sublinear0")->trigger();
  EXPECT_TRUE(db().appliedTable().slot(0).visible);
  EXPECT_TRUE(act("sublinear0")->isChecked());
}

// The Interlinear menu is made again for each preset; its items then act on the lines drawn,
// not on items of the menu before.
TEST_F(MainWindowTest, SublinearTogglesAfterAPresetLoadTakeTheLineOffThePageAndBack) {
  QString error;
  ASSERT_TRUE(w_->loadPreset(QStringLiteral("q"), true, &error)) << error.toStdString();
  InterlinearView* view = w_->interlinear();
  const auto ink = [view] {
    const QImage& page = view->render();
    int n = 0;
    for (int y = InterlinearView::kHeaderHeight; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x)
        if (qGray(page.pixel(x, y)) < 100) ++n;
    return n;
  };
  // Tall enough for every verse, whatever room the layout gave the panel.
  view->resize(view->width(), 600);
  const int withGloss = ink();
  act("sublinear1")->trigger();
  EXPECT_FALSE(act("sublinear1")->isChecked());
  EXPECT_EQ(w_->loadedTextCaption(), QStringLiteral("TST : "));
  const int withoutGloss = ink();
  EXPECT_LT(withoutGloss, withGloss);
  act("sublinear1")->trigger();
  EXPECT_EQ(w_->loadedTextCaption(), QStringLiteral("TST : gloss"));
  EXPECT_EQ(ink(), withGloss);
}

// The original text's font chosen in the View menu reaches every window that shows the lines,
// the query grid of the search window among them.
TEST_F(MainWindowTest, AnOriginalTextFontChangeReachesTheQueryGrid) {
  SearchDialog* dialog = startup_->searchWindows()->dialog();
  ASSERT_NE(dialog, nullptr);
  const auto gridFont = [dialog] { return dialog->grid()->item(0, 1)->font().family(); };
  ASSERT_NE(gridFont(), QStringLiteral("symbol"));
  w_->command(Command::ModernGreekFont).trigger();
  EXPECT_EQ(db().appliedTable().slot(0).fonts[0].fontName, QStringLiteral("symbol"));
  EXPECT_EQ(gridFont(), QStringLiteral("symbol"));
}

// Keys the main window answers reach it from a tool window in front of it.
TEST_F(MainWindowTest, TheMainWindowsKeysWorkFromTheSearchWindow) {
  SearchWindows* search = startup_->searchWindows();
  ASSERT_NE(search, nullptr);
  ASSERT_TRUE(test::showActive(w_));
  search->openDialog(true);
  ASSERT_TRUE(test::showActive(search->dialog()));
  const int zoom = w_->zoomIndex();
  QTest::keyClick(search->dialog(), Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_EQ(w_->zoomIndex(), zoom + 2);
  ASSERT_EQ(startup_->bookmarks()->size(), 0);
  QTest::keyClick(search->dialog(), Qt::Key_F10);
  EXPECT_EQ(startup_->bookmarks()->size(), 1);
}

// Every command id names an action of its own, reached without a lookup by name.
TEST(MainWindowCommands, EveryCommandIdResolvesToItsOwnNamedAction) {
  MainWindow w;
  std::set<const QAction*> seen;
  for (int i = 0; i < kCommandCount; ++i) {
    const Command id = Command(i);
    QAction& a = w.command(id);
    EXPECT_EQ(a.objectName(), commandName(id));
    EXPECT_EQ(w.action(commandName(id)), &a);
    EXPECT_TRUE(seen.insert(&a).second) << commandName(id).toStdString();
  }
}

TEST_F(MainWindowTest, ZoomIsClampedAndShownInTheCaption) {
  w_->setZoom(31);
  act("Act_FontZoomPlus1")->trigger();
  EXPECT_EQ(w_->zoomIndex(), 32);
  EXPECT_TRUE(w_->windowTitle().endsWith(QStringLiteral("  zoom : 3.00"))) << w_->windowTitle().toStdString();
  EXPECT_EQ(startup_->settings()->zoomIdx, 32);
  w_->setZoom(-7);
  EXPECT_EQ(w_->interlinear()->zoomIndex, 0);
  act("Act_FontZoomDefault")->trigger();
  EXPECT_EQ(w_->zoomIndex(), kStartZoomIndex);
}

TEST_F(MainWindowTest, PresetSwitchAppliesThePresetAgainAndAgain) {
  QString error;
  ASSERT_TRUE(w_->loadPreset(QStringLiteral("q"), true, &error)) << error.toStdString();
  EXPECT_TRUE(db().appliedOptions().flag(LineOptions::Justify));
  EXPECT_TRUE(act("act_Justify")->isChecked());
  EXPECT_TRUE(act("preset_q")->isChecked());
  EXPECT_FALSE(act("preset_p")->isChecked());
  EXPECT_EQ(startup_->settings()->presetName, QStringLiteral("q"));
  EXPECT_EQ(w_->panel(MainWindow::Panel::Interlinear)->windowTitle(), QStringLiteral("interlinear"));
  // The current preset loads again, undoing a change made since.
  act("act_Justify")->trigger();
  EXPECT_FALSE(db().appliedOptions().flag(LineOptions::Justify));
  act("preset_p")->trigger();
  act("preset_q")->trigger();
  EXPECT_FALSE(db().appliedOptions().flag(LineOptions::Justify));  // the toggle was stored in q
  EXPECT_FALSE(w_->loadPreset(QStringLiteral("none"), true, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("none")));
}

// A preset whose text lacks the passage shown (a New Testament preset loaded at an Old Testament
// passage) lands on the text's first passage, not on a page that only says there is nothing.
TEST_F(MainWindowTest, APresetWhoseTextLacksThePassageLandsOnItsFirstPassage) {
  VerseRef genesis;
  genesis.bookCode = "GEN";
  genesis.chapter = 1;
  genesis.verse = 1;
  w_->goToPassage(genesis, InterlinearView::Refresh::Rebuild, true, true);
  ASSERT_FALSE(w_->interlinear()->hasBook());
  QString error;
  ASSERT_TRUE(w_->loadPreset(QStringLiteral("q"), true, &error)) << error.toStdString();
  EXPECT_TRUE(w_->interlinear()->hasBook());
  EXPECT_EQ(w_->currentPassage().bookCode, "LUK");
  EXPECT_EQ(w_->interlinear()->currentRef().chapter, 1);
  EXPECT_FALSE(w_->interlinear()->rowStarts().empty());
}

TEST_F(MainWindowTest, TheAssistantStandsClearOfTheToolBarAndStaysWhereTheUserMovesIt) {
  AssistantPanel* assistant = w_->assistant();
  const WindowRect& slot = startup_->settings()->window(WindowSlot::Assistant);
  EXPECT_EQ(assistant->x() + assistant->width(), slot.left + slot.width);
  EXPECT_EQ(assistant->y() + assistant->height(), slot.top + slot.height);
  const QToolBar* bar = w_->findChild<QToolBar*>(QStringLiteral("TBXToolbar1"));
  ASSERT_NE(bar, nullptr);
  const QRect barOnScreen(bar->mapToGlobal(QPoint(0, 0)), bar->size());
  EXPECT_FALSE(assistant->frameGeometry().intersects(barOnScreen));
  assistant->move(300, 200);
  startup_->shutdown();
  EXPECT_EQ(slot.left, 300);
  EXPECT_EQ(slot.top, 200);
}

TEST_F(MainWindowTest, PictureExportWritesAPngNamedAfterThePlace) {
  // Luke's database code is LUC; the picture is named with the exported code.
  EXPECT_EQ(w_->proposedPictureName(), QStringLiteral("LUK1_1.png"));
  const QString file = prg_ + QStringLiteral("shot.png");
  QString error;
  ASSERT_TRUE(w_->exportInterlinearPicture(file, &error)) << error.toStdString();
  QImageReader reader(file);
  EXPECT_EQ(reader.format(), QByteArray("png"));
  EXPECT_EQ(reader.size(), w_->interlinear()->size() + QSize(1, 1));
  EXPECT_FALSE(w_->exportInterlinearPicture(prg_ + QStringLiteral("no/such/folder/x.png"), &error));
  EXPECT_FALSE(error.isEmpty());
}

TEST_F(MainWindowTest, HelpOpensPagesOfTheHelpFolder) {
  // The database information leads with what the start found wrong with the texts.
  QDir().mkpath(prg_ + QStringLiteral("help/DatabaseInfo"));
  QFile info(prg_ + QStringLiteral("help/DatabaseInfo/DataBaseInfo.html"));
  ASSERT_TRUE(info.open(QIODevice::WriteOnly));
  info.write("<html><body><p>Sources</p></body></html>");
  info.close();
  w_->setDatabaseNotices({QStringLiteral("gloss.wlx ends before the stream")});
  act("act_DataBaseInfo")->trigger();
  ASSERT_NE(w_->helpBrowser(), nullptr);
  EXPECT_TRUE(w_->helpBrowser()->isVisible());
  const QString shown = w_->helpBrowser()->browser()->toPlainText();
  EXPECT_LT(shown.indexOf(QStringLiteral("gloss.wlx ends before the stream")),
            shown.indexOf(QStringLiteral("Sources")));
  EXPECT_GE(shown.indexOf(QStringLiteral("gloss.wlx ends before the stream")), 0);
  // The Contents button leads to the contents, whatever page the window opened on.
  for (QPushButton* b : w_->helpBrowser()->findChildren<QPushButton*>())
    if (b->text() == QLatin1String("Contents")) b->click();
  EXPECT_TRUE(w_->helpBrowser()->currentPage().endsWith(QStringLiteral("help/index.html")));
  EXPECT_EQ(w_->helpBrowser()->windowTitle(), QStringLiteral("KOV Help: Contents"));
  act("act_HelpContents")->trigger();
  EXPECT_TRUE(w_->helpBrowser()->currentPage().endsWith(QStringLiteral("help/index.html")));
}

TEST_F(MainWindowTest, NonInterlinearModeHidesTheInterlinearCommands) {
  act("Act_NonInterlinearMode")->trigger();
  EXPECT_FALSE(w_->menu(QStringLiteral("&Preset"))->menuAction()->isVisible());
  EXPECT_FALSE(act("act_ExportIntAsPNG")->isVisible());
  EXPECT_TRUE(startup_->settings()->nonInterlinearMode);
  act("Act_NonInterlinearMode")->trigger();
  EXPECT_TRUE(w_->menu(QStringLiteral("&Preset"))->menuAction()->isVisible());
}

TEST_F(MainWindowTest, ShutDownStoresTheSublinearsTheTextApplied) {
  startup_->shutdown();
  IniFile f;
  ASSERT_TRUE(startup_->settings()->registry().open(QStringLiteral("p.pre"), f));
  // The missing list was dropped at load: the preset no longer names it.
  EXPECT_EQ(f.readInteger(QStringLiteral("WL"), QStringLiteral("max"), -1), 1);
  EXPECT_EQ(f.readString(QStringLiteral("WL"), QStringLiteral("1Name"), {}), QStringLiteral("gloss.wl"));
}

}  // namespace
}  // namespace kov
