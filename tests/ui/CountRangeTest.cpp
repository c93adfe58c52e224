// The count-range window on the edit fixture: marks over a range of verses and the sort of every
// word form's renderings, checked in the files.
#include <gtest/gtest.h>
#include <QFile>
#include <QPlainTextEdit>

#include "db/References.h"
#include "support/EditFixtures.h"
#include "support/RefsFixtures.h"
#include "support/StartedProgram.h"
#include "ui/editing/CountRangeWindow.h"
#include "ui/widgets/RangePanel.h"

namespace kov {
namespace {

using test::kEditGloss;

class CountRangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fx_->load(db_).ok());
    refs_.setCalculator(0, &db_.calc());
    refs_.setStreamVerses(&db_);
    window_ = std::make_unique<CountRangeWindow>(db_, refs_);
    window_->setSlot(kEditGloss);
  }
  static VerseRef verse(int v) { return testing::verseRef("MAT", 1, v); }
  // The selection of every position as a fresh load reads it from the file.
  RenderingSelection selections() {
    InterlinearText fresh;
    EXPECT_TRUE(fx_->load(fresh).ok());
    return fresh.selection(kEditGloss);
  }

  std::unique_ptr<test::InterlinearFixture> fx_ = test::buildInterlinear(test::editFixtureText());
  InterlinearText db_;
  References refs_;
  QStringList messages_;
  test::RecordedPrompts prompts_{messages_};
  UserPrompts::Override inPlace_{prompts_};
  std::unique_ptr<CountRangeWindow> window_;
};

TEST_F(CountRangeTest, MarksCoverTheRangeUpToTheNextVersesMarker) {
  const RenderingSelection before = selections();
  // Grey over MAT 1:1 alone: its marker, its words and the marker of 1:2; 1:2's words keep theirs.
  window_->range()->setRef(RangePanel::Start, verse(1));
  window_->range()->setRef(RangePanel::Finish, verse(1));
  ASSERT_TRUE(window_->markRange(true));
  RenderingSelection after = selections();
  ASSERT_EQ(after.size(), before.size());
  const std::int32_t from = fx_->marker("MAT 1:1"), to = fx_->marker("MAT 1:2");
  for (std::size_t p = 1; p < after.size(); ++p)
    EXPECT_EQ(after[p], std::int32_t(p) >= from && std::int32_t(p) <= to ? 255 : before[p]) << "position " << p;

  // White over both verses: to the text's end.
  window_->range()->setRef(RangePanel::Finish, verse(2));
  ASSERT_TRUE(window_->markRange(false));
  after = selections();
  for (std::size_t p = std::size_t(from); p < after.size(); ++p) EXPECT_EQ(after[p], 0) << "position " << p;

  // A range that ends before it starts, or has no end, does nothing.
  window_->range()->setRef(RangePanel::Start, verse(2));
  window_->range()->setRef(RangePanel::Finish, verse(1));
  EXPECT_FALSE(window_->markRange(true));
  window_->range()->setRef(RangePanel::Finish, VerseRef{});
  EXPECT_FALSE(window_->markRange(true));
  EXPECT_EQ(selections(), after);
}

TEST_F(CountRangeTest, SortPutsTheMostUsedRenderingFirstAndKeepsWhatEachWordShows) {
  // logos: "word" chosen once, "speech" twice.
  ASSERT_TRUE(window_->sortSubLists()) << window_->log()->toPlainText().toStdString();
  const test::OnDisk disk = test::readBack(*fx_, "logos", fx_->words[0]);
  EXPECT_EQ(disk.ring, (std::vector<std::string>{"speech", "word"}));
  EXPECT_EQ(disk.shown, "word");
  EXPECT_EQ(test::readBack(*fx_, "logos", fx_->words[2]).shown, "speech");
  EXPECT_EQ(test::readBack(*fx_, "kai", fx_->words[1]).ring, (std::vector<std::string>{"and"}));
  EXPECT_FALSE(QFile::exists(fx_->folder + QStringLiteral("gloss.wlxTmp")));
  const QStringList log = window_->log()->toPlainText().split(QLatin1Char('\n'));
  EXPECT_EQ(log.first(), QStringLiteral("Do not interrupt Sort sublist."));
  EXPECT_EQ(log.mid(log.size() - 2), (QStringList{"End.", "OK."}));
}

}  // namespace
}  // namespace kov
