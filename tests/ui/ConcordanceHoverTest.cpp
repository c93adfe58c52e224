#include <gtest/gtest.h>

#include <QTableView>

#include <memory>
#include <string>
#include <vector>

#include "support/InterlinearFixtures.h"
#include "support/StartedProgram.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Startup.h"
#include "ui/interlinear/WordInfoPopup.h"
#include "ui/study/ConcordanceHover.h"
#include "ui/study/ConcordantView.h"
#include "ui/study/StudyWindows.h"

namespace kov {
namespace {

// Resting the mouse on a cell of the concordant view's parsing column shows that cell's decoded
// parsing; other columns and the moving mouse show nothing.
TEST(ConcordanceHoverTest, AParsingCellShowsItsDecodedParsingAndOtherCellsNothing) {
  test::InterlinearSpec desc;
  desc.text = "#MAT 1: logos kai 2: logos";
  desc.sublinears = {test::sublinear(QStringLiteral("strong.wl"), {{"logos", {"G3056"}}, {"kai", {"G2532"}}}),
                     test::sublinear(QStringLiteral("P_WHM.wl"), {{"logos", {"vqp3ms"}}, {"kai", {"Pc"}}}, {},
                                     "<WL><id>P_WHM</id></WL>")};
  auto fx = test::buildInterlinear(desc);
  const QString prg = fx->dir.path() + QStringLiteral("/");
  test::writeSinglePresetFactory(prg, {QStringLiteral("strong.wl"), QStringLiteral("P_WHM.wl")});
  test::StartedProgram program(prg);
  ASSERT_TRUE(program.started) << program.messages.join('\n').toStdString();
  StudyWindows& study = *program.startup->studyWindows();
  program.window()->resize(1400, 900);
  ASSERT_TRUE(test::showActive(program.window()));
  study.collectForStrong(QStringLiteral("G3056"));
  ConcordantView& view = *study.view();
  ASSERT_TRUE(view.isVisible());
  QTableView* grid = view.grid();
  // The columns: the count, the Strong line, the parsing line, the main text.
  ASSERT_EQ(view.model().headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("P_WHM"));

  ASSERT_NE(study.hover(), nullptr);
  ConcordanceHover& hover = *study.hover();
  WordInfoPopup& info = hover.popup();
  const auto rest = [&](int column) {
    const QPoint at =
        grid->viewport()->mapToGlobal(grid->visualRect(grid->model()->index(0, column)).center());
    hover.hoverAt(at);
    hover.hoverAt(at);
  };
  rest(2);
  ASSERT_TRUE(info.isVisible());
  ASSERT_GE(info.lines().size(), 2u);
  EXPECT_EQ(info.lines()[1], "<c1>Verb</c1>");
  info.hideWordInfo();
  rest(1);  // the Strong column
  EXPECT_FALSE(info.isVisible());
  // A mouse that moves on shows nothing.
  const QPoint cell = grid->viewport()->mapToGlobal(grid->visualRect(grid->model()->index(0, 2)).center());
  hover.hoverAt(cell + QPoint(40, 0));
  hover.hoverAt(cell);
  EXPECT_FALSE(info.isVisible());
}

}  // namespace
}  // namespace kov
