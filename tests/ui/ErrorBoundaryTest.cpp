#include <gtest/gtest.h>

#include <stdexcept>

#include "core/IniFile.h"
#include "db/InterlinearText.h"
#include "display/RenderErrors.h"
#include "support/InterlinearFixtures.h"
#include "support/StartedProgram.h"
#include "support/TranslationFixtures.h"
#include "texts/Translations.h"
#include "ui/app/ErrorBoundary.h"
#include "ui/interlinear/InterlinearView.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Startup.h"
#include "ui/interlinear/InterlinearView.h"

namespace kov {
namespace {

TEST(ErrorBoundary, StopsTheOperationReportsOnceAndGoesOn) {
  ErrorBoundary b;
  QStringList shown;
  // A report raised while one is open (a repaint failing under the message box) is only logged.
  b.report = [&](const QString& m) {
    shown << m;
    b.run([] { throw DisplayRangeError("display cell table full"); });
  };
  EXPECT_FALSE(b.run([] { throw DisplayRangeError("verse label table full"); }));
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Range check error: verse label table full")));
  EXPECT_EQ(b.log().size(), 2);
  EXPECT_FALSE(b.run([] { throw std::runtime_error("disk gone"); }));
  EXPECT_TRUE(shown.back().startsWith(QStringLiteral("Unexpected error: disk gone")));
  EXPECT_FALSE(b.run([] { throw 42; }));
  int ran = 0;
  EXPECT_TRUE(b.run([&] { ++ran; }));
  EXPECT_EQ(ran, 1);
}

// A program folder whose text has many one-word verses and whose translation has more
// punctuation words than the reader's table holds.
class OverflowStart : public ::testing::Test {
 protected:
  void SetUp() override {
    test::InterlinearSpec desc;
    std::string text = "#MAT";
    for (int v = 1; v <= 40; ++v) text += " " + std::to_string(v) + ": w";
    desc.text = text;
    fx_ = test::buildInterlinear(desc);
    prg_ = fx_->dir.path() + QStringLiteral("/");
    test::writeSinglePresetFactory(prg_, {});
    IniFile p(prg_ + QStringLiteral("Default.ini/p.pre"));
    ASSERT_TRUE(p.load());
    p.writeBool(QStringLiteral("LineOption"), QStringLiteral("nvnl"), false);
    ASSERT_TRUE(p.save());
    std::vector<std::string> words{"a"};
    for (char c = 'a'; c <= 'z'; ++c) words.insert(words.end(), {std::string(",") + c, std::string(";") + c});
    testing::writeTranslation(prg_ + QStringLiteral("BAD.t"), QStringLiteral("BAD"),
                              {testing::wordsVerse("MAT", 1, 1, words)});
    testing::writeTranslation(prg_ + QStringLiteral("GOOD.t"), QStringLiteral("GOOD"),
                              {testing::wordsVerse("MAT", 1, 1, {"fine", "."})});
  }
  std::unique_ptr<test::InterlinearFixture> fx_;
  QString prg_;
};

TEST_F(OverflowStart, ATranslationTooLargeForItsTablesIsLeftOutAndReported) {
  test::StartedProgram program(prg_);
  ASSERT_TRUE(program.started);
  Startup& s = *program.startup;
  ASSERT_NE(s.translations(), nullptr);
  EXPECT_FALSE(s.translations()->initialized(1));  // BAD
  EXPECT_TRUE(s.translations()->initialized(2));   // GOOD
  ASSERT_EQ(program.messages.filter(QStringLiteral("BAD could not be opened")).size(), 1)
      << program.messages.join('\n').toStdString();
  EXPECT_TRUE(s.statusLog().join('\n').contains(QStringLiteral("BAD could not be opened")));
}

// How many pixels of a page are dark (text and its lines), below the header.
int inkOf(const QImage& page) {
  int ink = 0;
  for (int y = InterlinearView::kHeaderHeight; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (qGray(page.pixel(x, y)) < 100) ++ink;
  return ink;
}

// Collects what the program's boundary reports while it lives.
struct Reports {
  QStringList shown;
  Reports() {
    ErrorBoundary::program().report = [this](const QString& m) { shown << m; };
  }
  ~Reports() { ErrorBoundary::program().report = nullptr; }
};

TEST_F(OverflowStart, ARepaintOverflowingItsTableIsReportedOnceAndTheWindowPaintsAndClosesAfterIt) {
  test::StartedProgram program(prg_);
  ASSERT_TRUE(program.started);
  Startup& s = *program.startup;
  InterlinearView* view = s.interlinear();
  ASSERT_NE(view, nullptr);
  Reports reports;
  // Verses run on in rows: a very wide window puts more verses in a row than its label table
  // holds. The window's own repaint catches it: nothing reaches Qt's event dispatch.
  view->setLayout(InterlinearView::ColumnLayout::Beside);
  view->resize(30000, 300);
  view->refresh(InterlinearView::Refresh::Rebuild);
  ASSERT_EQ(reports.shown.size(), 1);
  EXPECT_TRUE(reports.shown[0].startsWith(QStringLiteral("Range check error"))) << reports.shown[0].toStdString();
  EXPECT_TRUE(reports.shown[0].contains(QStringLiteral("nothing was changed")));
  // The same failure at the same place is not reported again at every repaint.
  view->refresh(InterlinearView::Refresh::Rebuild);
  EXPECT_EQ(reports.shown.size(), 1);
  EXPECT_TRUE(view->rowStarts().empty());
  // At an ordinary width the same passage paints again, with its words and the mouse bar.
  view->resize(1200, 300);
  view->refresh(InterlinearView::Refresh::Rebuild);
  EXPECT_EQ(reports.shown.size(), 1);
  EXPECT_FALSE(view->rowStarts().empty());
  EXPECT_GT(inkOf(view->render()), 50);
  EXPECT_TRUE(view->focus().mouseEnabled);
  EXPECT_EQ(s.database()->appliedMainName(), QStringLiteral("TST"));
  // And the program can be closed.
  ASSERT_NE(s.mainWindow(), nullptr);
  EXPECT_TRUE(s.mainWindow()->close());
}

TEST_F(OverflowStart, AFailedPresetLoadIsReportedWithoutPromisesAndLeavesTheWindowUsable) {
  test::StartedProgram program(prg_);
  ASSERT_TRUE(program.started);
  Startup& s = *program.startup;
  MainWindow* w = s.mainWindow();
  ASSERT_NE(w, nullptr);
  Reports reports;
  // Anything that throws inside the load: here the move to the place the preset shows.
  QObject guard;
  QObject::connect(s.interlinear(), &InterlinearView::placeChanged, &guard,
                   [](const VerseRef&) { throw std::length_error("verse table full"); });
  QString error;
  EXPECT_FALSE(w->loadPreset(QStringLiteral("p"), true, &error));
  ASSERT_EQ(reports.shown.size(), 1);
  // The settings may have changed before it stopped: the report does not say that nothing was.
  EXPECT_TRUE(reports.shown[0].startsWith(QStringLiteral("Range check error: verse table full")));
  EXPECT_FALSE(reports.shown[0].contains(QStringLiteral("nothing was changed")));
  EXPECT_FALSE(w->presetLoading());
  QObject::disconnect(s.interlinear(), nullptr, &guard, nullptr);
  // A later load works, and the window closes.
  EXPECT_TRUE(w->loadPreset(QStringLiteral("p"), true, &error)) << error.toStdString();
  EXPECT_FALSE(s.interlinear()->rowStarts().empty());
  EXPECT_TRUE(w->close());
}

}  // namespace
}  // namespace kov
