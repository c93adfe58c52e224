#include <gtest/gtest.h>
#include <QAction>
#include <QDir>
#include <QImage>
#include <QStatusBar>

#include "db/InterlinearText.h"
#include "db/StreamWalker.h"
#include "support/InterlinearFixtures.h"
#include "support/SearchFixtures.h"
#include "support/StartedProgram.h"
#include "support/TestFiles.h"
#include "support/TranslationFixtures.h"
#include "texts/TranslationLinks.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Startup.h"
#include "ui/interlinear/InterlinearView.h"
#include "ui/links/LinkWindows.h"

namespace kov {
namespace {

// Pixels of the blue bar that marks a linked word (the second link mark).
int linkBarPixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == qRgb(0x55, 0x55, 0xFF) ? 1 : 0;
  return n;
}

// The program on the search fixture ("#GEN 1: en arche ho theos ...") with a translation "KJV".
class LinkWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fx_ = test::buildInterlinear(test::searchFixtureText());
    prg_ = fx_->dir.path() + QStringLiteral("/");
    test::writeSearchFixtureFactory(prg_);
    test::writeSearchFixtureTranslation(prg_);
    program_ = std::make_unique<test::StartedProgram>(prg_);
    ASSERT_TRUE(program_->started);
    startup_ = program_->startup.get();
    ASSERT_NE(startup_->linkWindows(), nullptr);
    startup_->interlinear()->resize(800, 400);
  }
  QString linkPath() const {
    return prg_ + QStringLiteral("KJV.t/") +
           linkFileName(QStringLiteral("KJV"), startup_->database()->mainName());
  }
  // The distance of a word from its verse's marker, as the link files count.
  std::int16_t offsetOf(std::int32_t position) const {
    std::int32_t start = position;
    while (!cell::isVerse(startup_->database()->cellAt(start))) --start;
    return std::int16_t(position - start);
  }
  QAction& toggle() { return *startup_->mainWindow()->action(QStringLiteral("act_TranslationLinking")); }

  std::unique_ptr<test::InterlinearFixture> fx_;
  QString prg_;
  std::unique_ptr<test::StartedProgram> program_;
  Startup* startup_ = nullptr;
};

TEST_F(LinkWindowsTest, LinkedWordsAreUnderlinedWhileLinkingIsOn) {
  // GEN 1:1 "God" renders theos (word 3); GEN 1:2 "God" renders theos (word 4).
  TranslationLinks links;
  links.init(5);
  ASSERT_TRUE(links.linkText(0, "In the beginning God", 18, 1));
  ASSERT_TRUE(links.linkWord(0, offsetOf(fx_->words[3]), 1));
  ASSERT_TRUE(links.linkWord(1, offsetOf(fx_->words[4]), 1));
  ASSERT_TRUE(links.save(linkPath()));

  InterlinearView& view = *startup_->interlinear();
  EXPECT_EQ(linkBarPixels(view.render()), 0);
  toggle().setChecked(true);
  LinkWindows& w = *startup_->linkWindows();
  EXPECT_TRUE(w.problems().isEmpty()) << w.problems().join(u'\n').toStdString();
  const int marked = linkBarPixels(view.render());
  EXPECT_GT(marked, 0);
  // Two words carry the mark: the lookups find their verse and tag, a neighbour has none.
  const auto& marks = w.marks();
  std::vector<LinkMarkSource::Mark> out;
  for (int i : {3, 4}) {
    out.clear();
    marks.marksOf(fx_->words[std::size_t(i)], out);
    EXPECT_EQ(out, std::vector<LinkMarkSource::Mark>{LinkMarkSource::Mark::Other}) << "word " << i;
  }
  out.clear();
  marks.marksOf(fx_->words[2], out);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(marks.linkVerse(1, QStringLiteral("EXO"), 1, 1), 4);

  // A click on theos of GEN 1:1 makes its link the active one: red instead of blue there.
  w.chooseWord(fx_->words[3]);
  out.clear();
  marks.marksOf(fx_->words[3], out);
  EXPECT_EQ(out, std::vector<LinkMarkSource::Mark>{LinkMarkSource::Mark::Active});
  EXPECT_LT(linkBarPixels(view.render()), marked);

  toggle().setChecked(false);
  EXPECT_EQ(linkBarPixels(view.render()), 0);
}

TEST_F(LinkWindowsTest, ADamagedLinkFileIsNamedAndMarksNothing) {
  ASSERT_TRUE(test::writeFile(linkPath(), QByteArray("not a link file at all")));
  toggle().setChecked(true);
  const LinkWindows& w = *startup_->linkWindows();
  ASSERT_EQ(w.problems().size(), 1);
  EXPECT_TRUE(w.problems().front().startsWith(linkPath()));
  EXPECT_TRUE(startup_->mainWindow()->statusBar()->currentMessage().contains(QStringLiteral("KJV_")));
  EXPECT_EQ(linkBarPixels(startup_->interlinear()->render()), 0);
  EXPECT_TRUE(w.marks().isEmpty());
}

}  // namespace
}  // namespace kov
