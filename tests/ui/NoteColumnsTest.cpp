// The note fixture (notes on verses 1, 3 and 5) beside the interlinear window's rows and in the
// search results panel; the translations window's own test shows it there.
#include <gtest/gtest.h>

#include <QImage>

#include "display/VerseColumn.h"
#include "search/SearchEngine.h"
#include "search/SearchQuery.h"
#include "support/NotedFolderFixture.h"
#include "ui/interlinear/InterlinearView.h"
#include "ui/search/SearchResultsPanel.h"

namespace kov {
namespace {

using test::mat;

// Beside rows of one verse each the notes stand on their verses' rows (below a longer note above);
// in one row of five verses the note columns step from note to note.
TEST(UiNoteColumns, InterlinearRowsHaveEachNoteBesideItsVerse) {
  for (const bool ownRows : {true, false}) {
    test::NotedFolder folder(ownRows);
    for (const auto& [i, name] : {std::pair{1, "KJV"}, std::pair{2, "Study"}, std::pair{3, "Block"}})
      folder.show(ColumnSet::InterlinearWindow, i, QString::fromLatin1(name));
    InterlinearView win(folder.texts->interlinear(), folder.render, folder.layout, &folder.texts->translations(),
                        *folder.sets);
    win.setColumns(3);
    // Wide columns: a verse of the translation is no taller than its row.
    win.translationShare = 0.6;
    win.resize(ownRows ? 900 : 2400, 600);
    ASSERT_TRUE(win.showPlace(mat(1, 1)));
    win.render();
    const VerseColumn& kjv = folder.sets->column(ColumnSet::InterlinearWindow, 1);
    ASSERT_GE(kjv.cellCount(), 5) << ownRows;
    for (int c = 2; c <= 3; ++c) {
      const VerseColumn& notes = folder.sets->column(ColumnSet::InterlinearWindow, c);
      ASSERT_EQ(notes.cellCount(), 3) << ownRows << " column " << c;
      for (int n = 1; n <= 3; ++n) {
        const ColumnVerseItem& note = notes.cells()[std::size_t(n)];
        EXPECT_EQ(note.ref.verse, 2 * n - 1) << ownRows << " column " << c;
        if (!ownRows) continue;
        const int below = n > 1 ? notes.cells()[std::size_t(n - 1)].bottom : 0;
        EXPECT_EQ(note.top, std::max(kjv.cells()[std::size_t(2 * n - 1)].top, below)) << c << " " << n;
      }
    }
  }
}

// Each hit verse has the verse's note beside it, and the verses without one an empty column.
TEST(UiNoteColumns, SearchResultsShowEachVersesNote) {
  test::NotedFolder folder;
  SearchEngine engine;
  folder.texts->attachSearch(engine);
  std::vector<std::vector<QString>> typed(1, std::vector<QString>(4));
  typed[0][0] = QStringLiteral("kai");
  buildInterlinearQuery(*engine.query, typed, querySetupOf(folder.texts->interlinear().appliedTable()), false);
  engine.wordListStage();
  engine.selectAll();
  engine.verseStage(true);
  folder.show(ColumnSet::SearchResults, 1, QStringLiteral("Study"));
  SearchResultsPanel panel({folder.texts->interlinear(), folder.render, folder.layout, folder.texts->references(),
                            &folder.texts->translations(), engine, folder.sets.get()});
  panel.resize(900, 800);
  panel.show();
  panel.fill(0, QStringLiteral("TST"));
  panel.setColumnSlots({0});
  const QImage image = panel.area()->render();
  ASSERT_EQ(panel.rows().size(), 7u);
  const int left = panel.area()->columnLeft(0) + 4;
  const QColor background = image.pixelColor(left, 0);
  const QColor rule(0xC0, 0xC0, 0xC0);  // under each verse's block
  // The ink of the note column in each verse's block.
  std::vector<bool> inked(panel.rows().size(), false);
  for (int y = 0; y < image.height(); ++y) {
    const int row = panel.area()->rowAt(y);
    if (row < 0) break;
    for (int x = left; x < image.width() - 4; ++x) {
      const QColor c = image.pixelColor(x, y);
      inked[std::size_t(row)] = inked[std::size_t(row)] || (c != background && c != rule);
    }
  }
  for (std::size_t r = 0; r < inked.size(); ++r) {
    const VerseRef& ref = panel.rows()[r].ref;
    const bool noted = ref.chapter == 1 && ref.verse % 2 == 1;
    EXPECT_EQ(inked[r], noted) << ref.chapter << ":" << ref.verse;
  }
}

}  // namespace
}  // namespace kov
