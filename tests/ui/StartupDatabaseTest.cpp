#include <gtest/gtest.h>

#include "db/InterlinearText.h"
#include "search/SearchEngine.h"
#include "support/InterlinearFixtures.h"
#include "support/StartedProgram.h"
#include "ui/app/SplashWindow.h"
#include "ui/app/Startup.h"

namespace kov {
namespace {

// A preset naming the text and two sublinears, one of which is not there.
void writeFactory(const QString& prg) {
  test::writeSinglePresetFactory(prg, {QStringLiteral("missing.wl"), QStringLiteral("gloss.wl")});
}

TEST(UiStartupDatabase, LoadsPresetTextAndLogsItsLists) {
  test::InterlinearSpec desc;
  desc.text = "#MAT 1: logos kai 2: logos";
  desc.sublinears.push_back(
      test::sublinear(QStringLiteral("gloss.wl"), {{"logos", {"word"}}, {"kai", {"and"}}}, {},
                      "<WL><id>GLS</id><desS>English gloss</desS><rights>public domain</rights></WL>"));
  auto fx = test::buildInterlinear(desc);
  const QString prg = fx->dir.path() + QStringLiteral("/");
  writeFactory(prg);
  test::StartedProgram program(prg);
  ASSERT_TRUE(program.started);
  Startup& s = *program.startup;
  ASSERT_NE(s.database(), nullptr);
  InterlinearText& db = *s.database();
  EXPECT_EQ(db.appliedMainName(), QStringLiteral("TST"));
  // The missing sublinear was dropped and the next one moved up into its slot.
  EXPECT_EQ(db.appliedTable().slotCount, 2);
  EXPECT_EQ(db.appliedTable().slot(1).fileName, QStringLiteral("gloss.wl"));
  EXPECT_EQ(db.cellText(1, fx->words[0]), "word");
  // The shared search engine searches the text the start opened.
  ASSERT_NE(s.search(), nullptr);
  SearchEngine& engine = *s.search();
  buildInterlinearQuery(*engine.query, {{QString(), QStringLiteral("word")}}, querySetupOf(db.appliedTable()),
                        false);
  engine.wordListStage();
  engine.selectAll();
  engine.verseStage();
  EXPECT_EQ(engine.hitCount, 2);
  EXPECT_TRUE(s.splash()->logText().contains(QStringLiteral("Interlinear\nTST\t\u25CF")))
      << s.splash()->logText().toStdString();
  EXPECT_TRUE(
      s.splash()->logText().contains(QStringLiteral("GLS\t\u25CF English gloss \u25CF public domain")));
  // No translation folder: the count, then the closing words directly.
  EXPECT_TRUE(s.splash()->logText().contains(
      QStringLiteral("Translations\n\n0 translations loaded -  - for more info see Help - Database info")))
      << s.splash()->logText().toStdString();
  for (const QString& m : program.messages)
    EXPECT_FALSE(m.contains(QStringLiteral("Could not load"))) << m.toStdString();
}

}  // namespace
}  // namespace kov
