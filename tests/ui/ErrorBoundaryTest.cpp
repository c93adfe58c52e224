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

TEST_F(OverflowStart, ARepaintOverflowingItsTableStopsAndTheWindowGoesOn) {
  test::StartedProgram program(prg_);
  ASSERT_TRUE(program.started);
  Startup& s = *program.startup;
  InterlinearView* view = s.interlinear();
  ASSERT_NE(view, nullptr);
  // Verses run on in rows: a very wide window puts more verses in a row than its label table holds.
  view->setLayout(InterlinearView::ColumnLayout::Beside);
  ErrorBoundary b;
  EXPECT_FALSE(b.run([&] {
    view->resize(30000, 300);
    view->render();
  }));
  ASSERT_EQ(b.log().size(), 1);
  EXPECT_TRUE(b.log()[0].contains(QStringLiteral("Range check error"))) << b.log()[0].toStdString();
  // Nothing was lost: at an ordinary width the same passage paints.
  EXPECT_TRUE(b.run([&] {
    view->resize(1200, 300);
    view->render();
  }));
  EXPECT_EQ(b.log().size(), 1);
  EXPECT_EQ(s.database()->appliedMainName(), QStringLiteral("TST"));
}

}  // namespace
}  // namespace kov
