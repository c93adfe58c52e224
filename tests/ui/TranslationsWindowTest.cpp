/*
 * Drives the translations window over a noted-folder fixture. The cases cover notes placed beside
 * their verses, the column count kept between one and ten, keys and thumb drags that move the
 * passage, and the selection painted only in the focus column. They also cover dragging a note to
 * scroll its lines, and the controller that puts the window into the main window's panel. The
 * Window helper fills columns 1..n with sources, shows the window at MAT 1:1, and reads cells and
 * painted pixels back from the window's image.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "core/Settings.h"
#include "db/ReferencePositions.h"
#include "display/VerseColumn.h"
#include "support/NotedFolderFixture.h"
#include "ui/app/MainWindow.h"
#include "ui/layouts/StackPanel.h"
#include "ui/translations/TranslationsWindow.h"
#include "ui/translations/TranslationsWindows.h"

namespace kov {
namespace {

using test::mat;

// Formats a reference as "MAT 1:2", so results compare with the plain strings the tables use and
// failures print readably.
std::string placeOf(const VerseRef& r) {
  return r.bookCode + " " + std::to_string(r.chapter) + ":" + std::to_string(r.verse);
}

// The window over the noted folder, shown, its columns showing the sources named.
struct Window {
  test::NotedFolder folder;
  // Members are built in declaration order, so folder exists before win reads its render,
  // translations, references and column sets.
  TranslationsWindow win{folder.render, &folder.texts->translations(), folder.texts->references(), *folder.sets};
  explicit Window(const std::vector<QString>& sources, QSize size = QSize(900, 500)) {
    // Column numbers start at 1: source i goes into column i + 1 of the translations window's
    // column set.
    for (std::size_t i = 0; i < sources.size(); ++i)
      folder.show(ColumnSet::TranslationsWindow, int(i) + 1, sources[i]);
    win.setColumnCount(int(sources.size()));
    win.resize(size);
    win.show();
    win.showPlace(mat(1, 1));
  }
  const VerseColumn& column(int i) const { return win.column(i); }
  // Matthew's name in the translation's book table.
  QString bookName() const {
    const ReferencePositions& calc = folder.texts->translations().calc(1);
    return QString::fromStdString(calc.book(calc.bookNumberOf("MAT")).bookName);
  }
  // A point inside cell n of column i, in window coordinates.
  QPoint inCell(int i, int n) const {
    // Cells are indexed from 1 up to cellCount(). The point is the cell's horizontal middle, 2
    // pixels below its top, shifted by the paint box's corner. For example, a cell from x 100 to
    // 300 with top 40 gives the corner plus (200, 42).
    const ColumnVerseItem& c = column(i).cells()[std::size_t(n)];
    return win.paintBox().topLeft() + QPoint((c.left + c.right) / 2, c.top + 2);
  }
  // Pixels of that colour inside cell n of column i, as painted.
  int pixelsOf(int i, int n, StoredColor color) const {
    // Counts exact colour matches in the half-open box [left, right) × [top, bottom), read from
    // the image in cell coordinates with no paint box offset.
    const ColumnVerseItem& c = column(i).cells()[std::size_t(n)];
    int count = 0;
    for (int y = c.top; y < c.bottom; ++y)
      for (int x = c.left; x < c.right; ++x) count += win.image().pixelColor(x, y) == toQColor(color);
    return count;
  }
};

TEST(UiTranslationsWindow, NotesStandBesideTheirVersesInEveryKindOfColumn) {
  Window w({QStringLiteral("KJV"), QStringLiteral("Study"), QStringLiteral("Block")});
  const VerseColumn& kjv = w.column(1);
  ASSERT_GE(kjv.cellCount(), 5);
  // Columns 2 and 3 hold two different note sources; each has three notes.
  for (int i = 2; i <= 3; ++i) {
    const VerseColumn& notes = w.column(i);
    ASSERT_EQ(notes.cellCount(), 3) << i;
    for (int n = 1; n <= 3; ++n) {
      const ColumnVerseItem& note = notes.cells()[std::size_t(n)];
      // Note n belongs to verse 2n - 1, so the notes sit at verses 1, 3 and 5.
      EXPECT_EQ(note.ref.verse, 2 * n - 1) << i;
      // On its verse's row, or just below the note above when that one runs longer.
      const int below = n > 1 ? notes.cells()[std::size_t(n - 1)].bottom + w.win.look.rowGap : 0;
      EXPECT_EQ(note.top, std::max(kjv.cells()[std::size_t(2 * n - 1)].top, below)) << i << " " << n;
    }
  }
  EXPECT_EQ(w.column(2).cells()[1].text, test::kStudyNoteOne);
  EXPECT_EQ(w.column(3).cells()[3].text, "Block five");
  EXPECT_EQ(w.win.title(2)->text(), QStringLiteral("  [Study]"));
  EXPECT_EQ(w.win.captionText(), w.bookName() + QStringLiteral(" 1"));
}

TEST(UiTranslationsWindow, PlusAndMinusStopAtTenAndOne) {
  Window w({QStringLiteral("KJV")}, QSize(1400, 400));
  QSignalSpy counts(&w.win, &TranslationsWindow::columnCountChanged);
  QSignalSpy widths(&w.win, &TranslationsWindow::widthWanted);
  // With a single column the minus button is disabled; a click changes nothing and emits no count
  // signal.
  EXPECT_FALSE(w.win.removeButton()->isEnabled());
  w.win.removeButton()->click();
  EXPECT_EQ(w.win.columnCount(), 1);
  EXPECT_EQ(counts.count(), 0);
  // Nine of the twelve clicks reach ten columns; the last three do nothing, so each signal fires
  // nine times.
  for (int i = 0; i < 12; ++i) w.win.addButton()->click();
  EXPECT_EQ(w.win.columnCount(), 10);
  EXPECT_EQ(counts.count(), 9);
  EXPECT_EQ(widths.count(), 9);
  EXPECT_FALSE(w.win.addButton()->isEnabled());
  EXPECT_TRUE(w.win.removeButton()->isEnabled());
  // Ten columns drawn, each with the verses of the page.
  for (int i = 1; i <= 10; ++i) EXPECT_GE(w.win.column(i).cellCount(), 5) << i;
  const int wanted = w.win.wantedWidth();
  EXPECT_EQ(widths.last().at(0).toInt(), wanted);
  // While a layout is applied nothing is painted; resuming paints the new count once.
  const QImage tenColumns = w.win.image().copy();
  w.win.setPaintingSuspended(true);
  w.win.setColumnCount(2);
  EXPECT_EQ(w.win.image(), tenColumns);
  w.win.setPaintingSuspended(false);
  EXPECT_NE(w.win.image(), tenColumns);
  // After resuming, column 2 is the last one, and its text ends at the paint box's width less the
  // right margin.
  EXPECT_EQ(w.win.column(2).textRight, w.win.paintBox().width() - w.win.look.marginRight);
  // Counts outside 1..10 are clamped: 0 becomes 1, and 25 becomes 10.
  w.win.setColumnCount(0);
  EXPECT_EQ(w.win.columnCount(), 1);
  w.win.setColumnCount(25);
  EXPECT_EQ(w.win.columnCount(), 10);
}

TEST(UiTranslationsWindow, LinesChaptersAndPagesMoveThePassage) {
  Window w({QStringLiteral("KJV")}, QSize(600, 200));
  QSignalSpy chosen(&w.win, &TranslationsWindow::verseChosen);
  QScrollBar* bar = w.win.scrollBar();
  struct Step {
    VerseRef from;
    int key;
    Qt::KeyboardModifiers mods;
    const char* to;
  };
  // Each step starts at a place, sends one key to the scroll bar and expects a new start verse.
  // Down from 1:5 lands on 2:1, so chapter 1 has five verses here. Shift moves to the first verse
  // of the next or previous chapter, and stays put when there is none.
  const Step steps[] = {
      {mat(1, 1), Qt::Key_Down, Qt::NoModifier, "MAT 1:2"},
      {mat(1, 5), Qt::Key_Down, Qt::NoModifier, "MAT 2:1"},
      {mat(1, 3), Qt::Key_Down, Qt::ShiftModifier, "MAT 2:1"},
      {mat(2, 2), Qt::Key_Up, Qt::ShiftModifier, "MAT 1:1"},
      // The last chapter has no next one: Shift+Down stays.
      {mat(3, 7), Qt::Key_Down, Qt::ShiftModifier, "MAT 3:7"},
      {mat(1, 1), Qt::Key_Up, Qt::ShiftModifier, "MAT 1:1"},
      {mat(3, 10), Qt::Key_PageUp, Qt::NoModifier, "MAT 3:7"},
  };
  for (const Step& s : steps) {
    w.win.showPlace(s.from);
    QTest::keyClick(bar, Qt::Key(s.key), s.mods);
    EXPECT_EQ(placeOf(w.win.startRef()), s.to) << placeOf(s.from) << " key " << s.key;
    // After every move the bar's value is back at 0.
    EXPECT_EQ(bar->value(), 0);
  }
  // Page down: the last row drawn, shown only in part, comes first.
  w.win.showPlace(mat(3, 1));
  const VerseColumn& c = w.column(1);
  // cells()[cellCount()] is the last row drawn. It must lie past verse 1, or Page Down would not
  // move.
  const VerseRef last = c.cells()[std::size_t(c.cellCount())].ref;
  ASSERT_GT(last.verse, 1);
  QTest::keyClick(bar, Qt::Key_PageDown);
  EXPECT_EQ(placeOf(w.win.startRef()), placeOf(last));
  EXPECT_EQ(placeOf(chosen.last().at(0).value<VerseRef>()), placeOf(last));
}

TEST(UiTranslationsWindow, ThumbDragPreviewsAndMovesAtMostFiftyVerses) {
  Window w({QStringLiteral("KJV")}, QSize(600, 300));
  QScrollBar* bar = w.win.scrollBar();
  struct Case {
    VerseRef from;
    int thumb;
    const char* to;
  };
  // The thumb offset counts verses but is held to fifty. From 3:1, 500 gives 3:51; from 3:10, -3
  // gives 3:7; from 1:2, -50 stops at 1:1.
  const Case cases[] = {{mat(3, 1), 500, "MAT 3:51"}, {mat(3, 10), -3, "MAT 3:7"}, {mat(1, 2), -50, "MAT 1:1"}};
  for (const Case& k : cases) {
    w.win.showPlace(k.from);
    bar->setSliderDown(true);
    bar->setSliderPosition(k.thumb);
    // The caption is read while the thumb is still held, when it shows the target.
    const QString preview = w.win.findChild<QLabel*>(QStringLiteral("TranslationsCaption"))->text();
    EXPECT_EQ(placeOf(w.win.startRef()), placeOf(k.from)) << "the drag only shows where it goes";
    bar->setSliderDown(false);
    EXPECT_EQ(placeOf(w.win.startRef()), k.to);
    // The preview is the book name, then chapter:verse with a trailing space; mid(4) drops "MAT "
    // from "MAT 3:51", leaving "3:51".
    EXPECT_EQ(preview, w.bookName() + QStringLiteral(" %1 ").arg(QString::fromStdString(k.to).mid(4)));
    EXPECT_EQ(bar->value(), 0);
  }
}

TEST(UiTranslationsWindow, OneTranslationTwiceShowsTheSameTextAndHighlightsOnlyTheFocusColumn) {
  Window w({QStringLiteral("KJV"), QStringLiteral("KJV")});
  const StoredColor select = w.win.look.verseSelect;
  const VerseColumn& a = w.column(1);
  const VerseColumn& b = w.column(2);
  ASSERT_EQ(a.cellCount(), b.cellCount());
  for (int n = 1; n <= a.cellCount(); ++n) {
    EXPECT_EQ(a.cells()[std::size_t(n)].text, b.cells()[std::size_t(n)].text) << n;
    EXPECT_EQ(a.cells()[std::size_t(n)].top, b.cells()[std::size_t(n)].top) << n;
  }
  // At first column 1 has the focus and verse 1 is selected.
  EXPECT_GT(w.pixelsOf(1, 1, select), 0);
  EXPECT_EQ(w.pixelsOf(2, 1, select), 0);
  QSignalSpy chosen(&w.win, &TranslationsWindow::verseChosen);
  // Clicking verse 3 in column 2 moves the focus and the current verse there and emits verseChosen
  // once.
  QTest::mouseClick(&w.win, Qt::LeftButton, {}, w.inCell(2, 3));
  EXPECT_EQ(w.win.focusColumn(), 2);
  EXPECT_EQ(placeOf(w.win.currentRef()), "MAT 1:3");
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(placeOf(chosen.at(0).at(0).value<VerseRef>()), "MAT 1:3");
  EXPECT_GT(w.pixelsOf(2, 3, select), 0);
  // Column 1 loses every selection mark once column 2 has the focus.
  for (int n = 1; n <= a.cellCount(); ++n) EXPECT_EQ(w.pixelsOf(1, n, select), 0) << n;
  EXPECT_EQ(w.pixelsOf(2, 1, select), 0);
}

TEST(UiTranslationsWindow, DraggingANoteScrollsItAndStopsAtItsFirstLine) {
  Window w({QStringLiteral("KJV"), QStringLiteral("Study"), QStringLiteral("KJV")});
  // The press lands on the Study column's first note, and the picture before any move is kept for
  // comparison.
  const QPoint press = w.inCell(2, 1);
  const int line = w.column(2).lineGap;
  QTest::mousePress(&w.win, Qt::LeftButton, {}, press);
  const QImage before = w.win.image().copy();
  // Up by two lines: the note starts at its third line, marked red beside it.
  QMouseEvent up(QEvent::MouseMove, press - QPoint(0, 2 * line), w.win.mapToGlobal(press - QPoint(0, 2 * line)),
                 Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&w.win, &up);
  EXPECT_NE(w.win.image(), before);
  const VerseColumn& notes = w.column(2);
  bool red = false;
  // Scans a 5-pixel strip just right of the note column's text for a strongly red pixel.
  for (int y = 0; y < w.win.image().height() && !red; ++y)
    for (int x = notes.textRight + 1; x <= notes.textRight + 5; ++x) {
      const QColor c = w.win.image().pixelColor(x, y);
      red = red || (c.red() > 200 && c.green() < 60 && c.blue() < 60);
    }
  EXPECT_TRUE(red) << "no mark that lines are hidden";
  // Far down: back at the first line, never before it.
  QMouseEvent down(QEvent::MouseMove, press + QPoint(0, 400), w.win.mapToGlobal(press + QPoint(0, 400)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&w.win, &down);
  EXPECT_EQ(w.win.image(), before);
  QTest::mouseRelease(&w.win, Qt::LeftButton, {}, press + QPoint(0, 400));
}

// The controller: in the main window's panel, moved with the passage, its column's source chosen
// from the shared menu without touching the interlinear window's columns.
TEST(UiTranslationsWindows, FollowsTheMainWindowAndChoosesItsOwnColumnsSource) {
  test::NotedFolder folder;
  Settings settings{folder.texts->settingsPaths()};
  // Passage slot 1 seeds where the window starts. With layoutNumber 1, the test expects two
  // columns from layouts[0]'s translations panel.
  settings.passages[1] = StoredRef{"MAT", 1, 3};
  settings.layouts[0].panels[LayoutRecord::Trn].colCount = 2;
  settings.layoutNumber = 1;
  MainWindow main;
  main.setSources(folder.sources);
  TranslationsWindows windows({settings, &folder.texts->translations(), folder.texts->references(), folder.render,
                               *folder.sets, folder.sources},
                              main);
  TranslationsWindow* w = windows.window();
  ASSERT_NE(w, nullptr);
  // The controller puts its window into the main window's translations panel.
  EXPECT_EQ(main.panel(MainWindow::Panel::Translations)->widget(), w);
  EXPECT_EQ(w->columnCount(), 2);
  EXPECT_EQ(placeOf(w->startRef()), "MAT 1:3");
  main.panel(MainWindow::Panel::Translations)->show();
  w->setMinimumWidth(600);
  main.resize(1200, 700);
  main.show();
  main.goToPassage(mat(2, 1), InterlinearView::Refresh::Rebuild, true, true);
  EXPECT_EQ(placeOf(w->startRef()), "MAT 2:1");
  // The window's own moves move the main window's passage.
  QTest::keyClick(w->scrollBar(), Qt::Key_Down);
  EXPECT_EQ(placeOf(main.currentPassage()), "MAT 2:2");

  // The interlinear window's column 2 entry is noted, to show the menu choice below leaves it
  // alone.
  const int interlinearEntry = folder.sets->column(ColumnSet::InterlinearWindow, 2).entry;
  const QPoint over = w->paintBox().topLeft() + QPoint(w->column(2).textLeft + 5, 5);
  // A right click over column 2's text opens the translation menu that the main window shares.
  QTest::mouseClick(w, Qt::RightButton, {}, over);
  QAction* study = nullptr;
  for (QAction* a : main.translationMenu()->actions())
    if (a->text() == QStringLiteral("Study")) study = a;
  ASSERT_NE(study, nullptr);
  study->trigger();
  // The menu is hidden by hand so it does not stay open for the later steps.
  main.translationMenu()->hide();
  EXPECT_EQ(w->column(2).kind, ColumnKind::ChapterNotes);
  EXPECT_EQ(w->title(2)->text(), QStringLiteral("  [Study]"));
  EXPECT_EQ(folder.sets->column(ColumnSet::InterlinearWindow, 2).entry, interlinearEntry);

  // Beamer mode takes the scroll bar out of sight, and the text takes its room.
  const int shownWidth = w->paintBox().width();
  main.setBeamerMode(true);
  EXPECT_GE(w->scrollBar()->x(), w->width());
  EXPECT_EQ(w->paintBox().width(), shownWidth + w->scrollBar()->width());
  main.setBeamerMode(false);
  EXPECT_LT(w->scrollBar()->x(), w->width());

  // Storing writes the window's current passage, MAT 2:2, back to passage slot 1.
  windows.storeSettings();
  EXPECT_EQ(settings.passages[1], (StoredRef{"MAT", 2, 2}));
}

}  // namespace
}  // namespace kov
