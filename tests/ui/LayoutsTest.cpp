#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <array>
#include <memory>

#include "core/PanelLayouts.h"
#include "core/Settings.h"
#include "support/InterlinearFixtures.h"
#include "support/StartedProgram.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Startup.h"
#include "ui/interlinear/InterlinearView.h"
#include "ui/layouts/PanelDocks.h"
#include "ui/layouts/StackPanel.h"

namespace kov {
namespace {

using Panel = MainWindow::Panel;

// The program on a small text, its window shown at a fixed size.
class LayoutsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::InterlinearSpec desc;
    desc.text = "#LUC 1: logos kai theos 2: logos 3: kai";
    desc.sublinears.push_back(
        test::sublinear(QStringLiteral("gloss.wl"), {{"logos", {"word"}}, {"kai", {"and"}}}));
    fx_ = test::buildInterlinear(desc);
    prg_ = fx_->dir.path() + QStringLiteral("/");
    test::writeFactory(prg_);
    start();
  }
  // The settings folder outlives a program, so that the next start reads what the last one wrote.
  void start() {
    ASSERT_TRUE(test::startShown(program_, prg_, config_.path(), {1200, 900}));
    w_ = program_->window();
  }
  void click(const char* command) {
    QAction* a = w_->action(QString::fromLatin1(command));
    ASSERT_NE(a, nullptr) << command;
    ASSERT_TRUE(a->isEnabled()) << command;
    a->trigger();
  }
  void clickTitleButton(Panel p, const char* which) {
    auto* b = w_->panel(p)->findChild<QToolButton*>(QString::fromLatin1(which));
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton);
  }
  StackPanel& panel(Panel p) { return *w_->panel(p); }
  // An item of View > Panels > panel, as the menu shows it.
  QAction* panelItem(Panel p, const QString& item) {
    auto* panels = w_->menu(QStringLiteral("&View"))->findChild<QMenu*>(QStringLiteral("PanelsMenu"));
    for (QAction* a : panels->actions()) {
      if (!a->menu() || a->text() != panel(p).windowTitle()) continue;
      emit a->menu()->aboutToShow();
      for (QAction* i : a->menu()->actions())
        if (i->text() == item) return i;
    }
    return nullptr;
  }
  DockArea dockOf(Panel p) { return w_->docks().dockOf(w_->panel(p)); }
  bool shown(Panel p) { return w_->panel(p)->isVisibleTo(w_); }
  Settings& settings() { return *program_->startup->settings(); }

  std::unique_ptr<test::InterlinearFixture> fx_;
  QString prg_;
  QTemporaryDir config_;
  std::unique_ptr<test::StartedProgram> program_;
  MainWindow* w_ = nullptr;
};

TEST_F(LayoutsTest, EachLayoutButtonGivesTheArrangementOfItsRecord) {
  struct Case {
    const char* button;
    int number;
    std::array<bool, 4> visible;    // interlinear, concordant view, search results, translations
    std::array<bool, 4> minimized;  // a title bar only
    DockArea translations;
  };
  const Case cases[] = {
      {"sbtn_STD", 1, {true, true, true, true}, {false, false, false, false}, DockArea::Right},
      {"sbtn_TRN", 2, {true, true, true, true}, {false, true, true, false}, DockArea::Client},
      {"sbtn_CV", 3, {true, true, true, false}, {false, false, true, false}, DockArea::Right},
      {"sbtn_SR", 4, {true, true, true, false}, {false, true, false, false}, DockArea::Client},
      {"sbtn_INT", 5, {true, true, true, false}, {false, true, true, false}, DockArea::Client},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    click(c.button);
    EXPECT_EQ(settings().layoutNumber, c.number);
    EXPECT_TRUE(w_->action(QString::fromLatin1(c.button))->isChecked());
    EXPECT_EQ(dockOf(Panel::Translations), c.translations);
    int bars = 0;
    for (int i = 0; i < 4; ++i) {
      const auto p = Panel(i + 1);
      EXPECT_EQ(shown(p), c.visible[std::size_t(i)]) << "panel " << i + 1;
      if (!c.visible[std::size_t(i)]) continue;
      EXPECT_EQ(panel(p).minimized(), c.minimized[std::size_t(i)]) << "panel " << i + 1;
      if (c.minimized[std::size_t(i)]) {
        EXPECT_EQ(panel(p).height(), kTitleBarHeight) << "panel " << i + 1;
        ++bars;
      } else {
        EXPECT_GT(panel(p).height(), kTitleBarHeight) << "panel " << i + 1;
      }
    }
    // The panels of the middle share its whole height.
    int used = 0;
    for (StackPanel* p : w_->docks().shownIn(DockArea::Client)) used += p->height();
    EXPECT_EQ(used, w_->docks().dockHeight(DockArea::Client));
  }
  // The interlinear layout is the record's: translations beside the rows in "Interlinear".
  EXPECT_FALSE(program_->startup->interlinear()->onTop());
  click("miLM_STD");
  EXPECT_TRUE(program_->startup->interlinear()->onTop());
  EXPECT_TRUE(w_->action(QStringLiteral("sbtn_STD"))->isChecked());
}

TEST_F(LayoutsTest, MinimiseAndMaximiseByMouseAndRestoreThePlaces) {
  click("sbtn_STD");
  PanelDocks& docks = w_->docks();
  const int total = docks.dockHeight(DockArea::Client);
  const int interlinear = panel(Panel::Interlinear).height();
  const int cv = panel(Panel::ConcordantView).height();
  const int sr = panel(Panel::SearchResults).height();

  // The lowest panel down to its bar: the one above takes the room.
  clickTitleButton(Panel::SearchResults, "minimize");
  EXPECT_EQ(panel(Panel::SearchResults).height(), kTitleBarHeight);
  EXPECT_EQ(panel(Panel::ConcordantView).height(), cv + sr - kTitleBarHeight);
  EXPECT_EQ(panel(Panel::Interlinear).height(), interlinear);
  clickTitleButton(Panel::SearchResults, "minimize");
  EXPECT_FALSE(panel(Panel::SearchResults).minimized());
  EXPECT_EQ(panel(Panel::SearchResults).height(), sr);

  // The middle panel takes all but the bars above and below it; a restore gives the places back.
  clickTitleButton(Panel::ConcordantView, "maximize");
  EXPECT_EQ(panel(Panel::Interlinear).height(), kTitleBarHeight);
  EXPECT_EQ(panel(Panel::SearchResults).height(), kTitleBarHeight);
  EXPECT_EQ(panel(Panel::ConcordantView).height(), total - 2 * kTitleBarHeight);
  EXPECT_FALSE(program_->startup->interlinear()->isVisible());  // only its panel's bar shows
  clickTitleButton(Panel::ConcordantView, "maximize");
  EXPECT_EQ(panel(Panel::Interlinear).height(), interlinear);
  EXPECT_EQ(panel(Panel::ConcordantView).height(), cv);
  EXPECT_EQ(panel(Panel::SearchResults).height(), sr);

  // The same from the View menu, and a panel shown and hidden there.
  QAction* minimize = panelItem(Panel::SearchResults, QStringLiteral("Minimized"));
  ASSERT_NE(minimize, nullptr);
  EXPECT_FALSE(minimize->isChecked());
  minimize->trigger();
  EXPECT_EQ(panel(Panel::SearchResults).height(), kTitleBarHeight);
  EXPECT_TRUE(panelItem(Panel::SearchResults, QStringLiteral("Minimized"))->isChecked());
  panelItem(Panel::SearchResults, QStringLiteral("Minimized"))->trigger();
  EXPECT_EQ(panel(Panel::SearchResults).height(), sr);
  panelItem(Panel::ConcordantView, QStringLiteral("Shown"))->trigger();
  EXPECT_FALSE(shown(Panel::ConcordantView));
  EXPECT_EQ(panel(Panel::Interlinear).height() + panel(Panel::SearchResults).height(),
            docks.dockHeight(DockArea::Client));
  panelItem(Panel::ConcordantView, QStringLiteral("Shown"))->trigger();
  EXPECT_TRUE(shown(Panel::ConcordantView));

  // The last open panel of a place stays open.
  clickTitleButton(Panel::ConcordantView, "minimize");
  clickTitleButton(Panel::SearchResults, "minimize");
  clickTitleButton(Panel::Interlinear, "minimize");
  EXPECT_FALSE(panel(Panel::Interlinear).minimized());
  EXPECT_EQ(panel(Panel::Interlinear).height(), total - 2 * kTitleBarHeight);
}

TEST_F(LayoutsTest, AStoredLayoutSurvivesARestartAndResetGivesTheFactoryOneBack) {
  click("sbtn_STD");
  emit panel(Panel::Translations).moveRequested(int(DockArea::Left));
  ASSERT_EQ(dockOf(Panel::Translations), DockArea::Left);
  w_->docks().setDockExtent(DockArea::Left, 333);
  click("sbtn_Save");
  const LayoutRecord& stored = settings().layouts[0];
  EXPECT_EQ(stored.panels[LayoutRecord::Trn].dock, int(DockArea::Left));
  EXPECT_EQ(stored.panels[LayoutRecord::Trn].width, 333);

  // Another layout, then back: the stored one comes again.
  click("sbtn_TRN");
  EXPECT_EQ(dockOf(Panel::Translations), DockArea::Client);
  click("sbtn_STD");
  EXPECT_EQ(dockOf(Panel::Translations), DockArea::Left);
  EXPECT_EQ(w_->docks().dockExtent(DockArea::Left), 333);

  // After a restart too.
  program_->startup->shutdown();
  start();
  EXPECT_EQ(settings().layoutNumber, 1);
  EXPECT_EQ(dockOf(Panel::Translations), DockArea::Left);
  EXPECT_EQ(w_->docks().dockExtent(DockArea::Left), 333);

  // "R" gives the first arrangement back.
  click("sbtn_Reset");
  EXPECT_EQ(dockOf(Panel::Translations), DockArea::Right);
  EXPECT_EQ(settings().layouts[0].panels[LayoutRecord::Trn].width, 250);
  EXPECT_EQ(w_->docks().dockExtent(DockArea::Right), 250);
}

// Over a passage the text lacks, Space brings back the layout as stored: a panel minimised since
// is open again.
TEST_F(LayoutsTest, SpaceOverAPassageWithoutInterlinearReappliesTheLayout) {
  click("sbtn_CV");
  clickTitleButton(Panel::ConcordantView, "minimize");
  ASSERT_TRUE(panel(Panel::ConcordantView).minimized());
  InterlinearView* view = program_->startup->interlinear();
  VerseRef missing;
  missing.bookCode = "GEN";
  missing.chapter = 1;
  missing.verse = 1;
  ASSERT_FALSE(view->showPlace(missing));
  QTest::keyClick(view, Qt::Key_Space);
  EXPECT_FALSE(panel(Panel::ConcordantView).minimized());
  EXPECT_GT(panel(Panel::ConcordantView).height(), kTitleBarHeight);
  EXPECT_TRUE(panel(Panel::SearchResults).minimized());
}

}  // namespace
}  // namespace kov
