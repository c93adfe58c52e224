/*
 * Checks that the interlinear view takes its column count and column layout from the current
 * window layout in Settings and writes them back there. It also checks that the cell style takes
 * stored colours and metrics, and that verse labels are drawn at the style height scaled by zoom.
 * Each Settings object is built over a temporary folder, and SmallWindow builds a loaded view over
 * a two-verse text.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/Settings.h"
#include "db/InterlinearText.h"
#include "display/TextRenderer.h"
#include "display/VerseTextLayout.h"
#include "support/ColumnSetsFixtures.h"
#include "support/InterlinearFixtures.h"
#include "ui/interlinear/InterlinearSettings.h"
#include "ui/interlinear/InterlinearView.h"

namespace kov {
namespace {

// Every settings path points inside the temporary folder, so loading and storing touch only files
// that the folder removes afterwards.
Settings settingsIn(const QTemporaryDir& dir) {
  SettingsPaths paths;
  paths.registryRoot = dir.path() + QStringLiteral("/registry");
  paths.defaultDir = dir.path() + QStringLiteral("/Default.ini");
  paths.prgDir = dir.path();
  return Settings(paths);
}

// A window over a two-verse text, without translations.
struct SmallWindow {
  std::unique_ptr<test::InterlinearFixture> fx = [] {
    test::InterlinearSpec d;
    d.text = "#GEN 1: a b 2: c";
    return test::buildInterlinear(d);
  }();
  InterlinearText db;
  // Members initialise in declaration order, so fx and db exist before load runs, and view is
  // built last over the loaded db.
  bool loaded = fx->load(db).ok();
  TextRenderer render;
  VerseTextLayout layout{render};
  test::ColumnSetsFixture columns{layout, render, nullptr};
  InterlinearView view{db, render, layout, nullptr, *columns.sets};
};

TEST(UiInterlinearSettings, ColumnsAndLayoutComeFromTheCurrentWindowLayoutAndGoBackToIt) {
  SmallWindow w;
  ASSERT_TRUE(w.loaded);
  InterlinearView& view = w.view;
  // A new window: the full layout without translation columns.
  EXPECT_EQ(view.columnCount(), 0);
  EXPECT_EQ(view.layout(), InterlinearView::ColumnLayout::Beside);

  QTemporaryDir dir;
  Settings s = settingsIn(dir);
  struct Case {
    int columns, layout;
    int expectedColumns, expectedLayout;
  };
  // Each case is {stored columns, stored layout, expected columns, expected layout}. The case {15,
  // 4} expects 10 because the column count is capped. The case {2, 0} expects layout 1, which is
  // the value left by the case before it.
  const Case cases[] = {{3, 2, 3, 2}, {15, 4, 10, 4}, {0, 1, 0, 1}, {2, 0, 2, 1}};
  // With layoutNumber 3, the loop edits layouts[2], so the number counts from 1.
  s.layoutNumber = 3;
  for (const Case& c : cases) {
    s.layouts[2].panels[LayoutRecord::Int].colCount = c.columns;
    s.layouts[2].intLayoutMode = c.layout;
    restoreInterlinearLayout(view, s);
    EXPECT_EQ(view.columnCount(), c.expectedColumns) << c.columns;
    EXPECT_EQ(int(view.layout()), c.expectedLayout) << c.layout;  // a layout out of range keeps the one shown
  }
  view.setColumns(4);
  view.setLayout(InterlinearView::ColumnLayout::OnTopThreeRows);
  storeInterlinearLayout(view, s);
  EXPECT_EQ(s.layouts[2].panels[LayoutRecord::Int].colCount, 4);
  EXPECT_EQ(s.layouts[2].intLayoutMode, 3);
  EXPECT_EQ(s.layouts[0].panels[LayoutRecord::Int].colCount, 0);  // other layouts untouched
}

TEST(UiInterlinearSettings, CellStyleTakesTheStoredPresentationValues) {
  QTemporaryDir dir;
  Settings s = settingsIn(dir);
  const CellStyle factory;
  CellStyle style = cellStyleFromSettings(s);
  EXPECT_EQ(style.verseNumberHeight, factory.verseNumberHeight);
  EXPECT_EQ(style.verseMarkerSize, factory.verseMarkerSize);
  EXPECT_EQ(style.rowGap, factory.rowGap);
  EXPECT_EQ(style.clSrchTag, factory.clSrchTag);

  // s.colors is indexed in step with colorTable, so the clSrchTag entry is found by searching for
  // its key.
  for (std::size_t i = 0; i < colorTable().size(); ++i)
    if (qstrcmp(colorTable()[i].key, "clSrchTag") == 0) s.colors[i] = 0x00FF00;
  s.metricsBase[21] = {7, 80, 90};
  // Zero entries keep the factory value. verseNumberHeight takes -14 and -50 but keeps its middle
  // value, and verseMarkerSize takes only the 30.
  s.itemHeights[0] = {-14, 0, -50};
  s.itemHeights[1] = {0, 30, 0};
  style = cellStyleFromSettings(s);
  EXPECT_EQ(style.clSrchTag, 0x00FF00u);
  EXPECT_EQ(style.rowGap, (std::array<int, 3>{7, 80, 90}));
  EXPECT_EQ(style.verseNumberHeight, (std::array<int, 3>{-14, factory.verseNumberHeight[1], -50}));
  EXPECT_EQ(style.verseMarkerSize,
            (std::array<int, 3>{factory.verseMarkerSize[0], 30, factory.verseMarkerSize[2]}));
}

TEST(UiInterlinearSettings, WindowDrawsVerseLabelsAtTheStyleHeight) {
  SmallWindow w;
  ASSERT_TRUE(w.loaded);
  InterlinearView& view = w.view;
  view.resize(500, 200);
  VerseRef at;
  at.bookCode = "GEN";
  at.chapter = 1;
  at.verse = 1;
  ASSERT_TRUE(view.showPlace(at));
  CellStyle style;
  style.verseNumberHeight[0] = -20;
  view.setCellStyle(style);
  view.zoomIndex = 16;  // zoom 2
  view.render();
  // The -20 label height, doubled by zoom 2, gives a 40-pixel font.
  EXPECT_EQ(w.render.font(0, 23, 0).pixelSize(), 40);
}

}  // namespace
}  // namespace kov
