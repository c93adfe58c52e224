/*
 * Tests the search parts one at a time, each built directly rather than through the running
 * program: the query history, the range panel, the wizard file reader, the query assistant that
 * builds a query from a wizard's lists, and the query dialog's alphabet bar and Delete key.
 * Widgets are driven through children found by object name, so those names are part of what the
 * tests rely on. The last test reads every wizard under the data folder and checks that each one
 * is complete.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include "db/InterlinearText.h"
#include "ui/search/QueryAssistant.h"
#include "ui/widgets/RangePanel.h"
#include "ui/search/SearchDialog.h"
#include "ui/search/SearchHistory.h"
#include "search/WizardFile.h"

namespace kov {
namespace {

TEST(SearchHistory, NewestFirstWithoutRepeatsAndStoredAsTagNameQuery) {
  SearchHistory h;
  h.add(QStringLiteral("KJV"), QStringLiteral("God"));
  h.add(QStringLiteral("KJV"), QStringLiteral("the beginning"));
  h.add(QStringLiteral("KJV"), QStringLiteral("God"));  // listed already
  h.add(QStringLiteral("ASV"), QStringLiteral("God"));
  const QStringList stored = h.stored();
  // The repeated KJV "God" is not moved up; it keeps the place of its first add. Each string is
  // "trn", the translation, "@" and the query.
  EXPECT_EQ(stored, (QStringList{"trnASV@God", "trnKJV@the beginning", "trnKJV@God"}));
  SearchHistory back;
  // Five strings give four entries: "no separator" has no "@" and is dropped.
  back.load(stored + QStringList{QStringLiteral("no separator"), QStringLiteral("trnKJV@a@b")});
  ASSERT_EQ(back.entries().size(), 4u);
  EXPECT_EQ(back.entries()[0], (SearchHistoryEntry{"trn", "ASV", "God"}));
  // Only the first "@" separates: the query keeps the rest.
  EXPECT_EQ(back.entries()[3].query, QStringLiteral("a@b"));
  // With the four loaded entries this makes nineteen distinct ones, and stored() must come back
  // cut to kStored.
  for (int i = 0; i < 15; ++i) back.add(QStringLiteral("KJV"), QString::number(i));
  EXPECT_EQ(back.stored().size(), SearchHistory::kStored);
}

TEST(RangePanel, GivenReferencesFillTheActiveEndInTurn) {
  RangePanel panel;
  VerseRef gen{"Gen", "GEN", 1, 1, 1, ' '};
  VerseRef exo{"Exo", "EXO", 2, 3, 4, ' '};
  // With Start active, the first reference fills it and Finish becomes active; one end alone is
  // not a valid range.
  panel.setRangeRef(gen);
  EXPECT_EQ(panel.active(), RangePanel::Finish);
  EXPECT_FALSE(panel.rangeValid());
  panel.setRangeRef(exo);
  EXPECT_TRUE(panel.rangeValid());
  // The label shows the book's first field (Exo, not EXO), then the chapter and verse, with a
  // leading space.
  EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("RangeEnd"))->text(), QStringLiteral(" Exo 3 : 4"));
  // A click on a text makes it the active one and asks for a passage.
  QSignalSpy asked(&panel, &RangePanel::staticTextMouseDown);
  // Finish is already the active end, so it stays active; the click still emits one request.
  QTest::mouseClick(panel.findChild<QLabel*>(QStringLiteral("RangeEnd")), Qt::LeftButton);
  EXPECT_EQ(panel.active(), RangePanel::Finish);
  ASSERT_EQ(asked.size(), 1);
}

// [wizard] key 1 names the category section, whose keys map a category to its code. Each
// category's section numbers its lists by slot. Each list's section maps an option to its code, in
// file order.
const char* kWizard =
    "[wizard]\n1=Part of speech\nrows=10\ncols=3\nhelp=Choose a part of speech\n"
    "[Part of speech]\nVerb=V\nNoun=N\n"
    "[Verb]\n1=Stem\n2=Person\n"
    "[Noun]\n1=Gender\n"
    "[Stem]\nQal=q\nPiel=p\n"
    "[Person]\nfirst=1\nthird=3\n"
    "[Gender]\nmasculine=m\n";

TEST(WizardFile, ReadsCategoriesListsAndOptionsInFileOrder) {
  const std::optional<WizardFile> w = WizardFile::parse(QString::fromLatin1(kWizard));
  ASSERT_TRUE(w);
  EXPECT_EQ(w->title(), QStringLiteral("Part of speech"));
  EXPECT_EQ(w->rows(), 10);
  ASSERT_EQ(w->categories().size(), 2u);
  EXPECT_EQ(w->categories()[0], std::make_pair(QStringLiteral("Verb"), QStringLiteral("V")));
  // Lists are indexed by slot number, so a slot that Verb leaves out, like 3, is an empty string.
  const std::vector<QString> lists = w->listsOf(QStringLiteral("Verb"));
  EXPECT_EQ(lists[1], QStringLiteral("Stem"));
  EXPECT_EQ(lists[2], QStringLiteral("Person"));
  EXPECT_TRUE(lists[3].isEmpty());
  // Options keep file order: Qal comes first, so index 1 is Piel with code "p".
  EXPECT_EQ(w->options(QStringLiteral("Stem"))[1].second, QStringLiteral("p"));
  // Without "1" in [wizard] there is no wizard.
  EXPECT_FALSE(WizardFile::parse(QStringLiteral("[wizard]\nrows=3\n")));
}

TEST(QueryAssistant, ComposesTheCategoryAndTheChosenOptionsInSlotOrder) {
  QTemporaryDir dir;
  QFile f(dir.path() + QStringLiteral("/P_WHM.wzd"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(kWizard);
  f.close();
  // The wizard is written as P_WHM.wzd, yet it is found for p_whm.wl. No strong.wzd exists, so
  // strong.wl has no assistant.
  QueryAssistant a(dir.path() + QStringLiteral("/"));
  EXPECT_FALSE(a.available(QStringLiteral("strong.wl")));
  ASSERT_TRUE(a.openFor(QStringLiteral("p_whm.wl")));
  // Row 0 of List0 picks Verb (V). List2 row 1 picks Person "third" (3), and List1 row 0 picks
  // Stem Qal (q). The text follows slot order, not the order of clicks: "V q 3 ".
  a.findChild<QListWidget*>(QStringLiteral("List0"))->setCurrentRow(0);
  a.findChild<QListWidget*>(QStringLiteral("List2"))->setCurrentRow(1);
  a.findChild<QListWidget*>(QStringLiteral("List1"))->setCurrentRow(0);
  EXPECT_EQ(a.composedText(), QStringLiteral("V q 3 "));
  // Another category starts again from its own code.
  a.chooseCategory(1);
  EXPECT_EQ(a.composedText(), QStringLiteral("N "));
  QSignalSpy composed(&a, &QueryAssistant::composed);
  a.findChild<QListWidget*>(QStringLiteral("List1"))->setCurrentRow(0);
  a.findChild<QAbstractButton*>(QStringLiteral("BnOK"))->click();
  ASSERT_EQ(composed.size(), 1);
  // OK emits the text built so far; Gender's "masculine" adds "m".
  EXPECT_EQ(composed[0][0].toString(), QStringLiteral("N m "));
}

TEST(SearchDialog, AlphabetBarOffersTheRowsLettersAndAppendsWhereTheUserTypes) {
  SublinearTable table;
  table.slotCount = 2;
  table.slot(0).fileName = QStringLiteral("TST.WL0");
  // Letters and a vowel point; the table counts three characters.
  table.slot(0).charTableTarget = QString::fromUtf8("\u05D0\u05B8\u05D1\u05D2\u05D3");
  table.slot(0).charTableCount = 3;
  table.slot(1).fileName = QStringLiteral("strong.wl");
  SearchDialog d;
  d.setSublinears(table, 1.0);
  d.showTab(true);
  // Grid row 1 is the strong.wl slot. Grid column 0 holds the row titles, so grid column 2 is
  // query column 1, and typedGrid() is read as [column][row].
  d.grid()->setCurrentCell(1, 2);
  // The Strong row has no letters of its own: the main text's stand in.
  EXPECT_EQ(d.alphabet(), (QStringList{"\u05D0", "\u05D1", "\u05D2"}));
  QToolBar* bar = d.findChild<QToolBar*>(QStringLiteral("AlphabetBar"));
  ASSERT_NE(bar, nullptr);
  // Action 1 then action 0 puts bet then alef into the current cell, appended in the order they
  // were triggered.
  bar->actions()[1]->trigger();
  bar->actions()[0]->trigger();
  EXPECT_EQ(d.typedGrid()[1][1], QStringLiteral("\u05D1\u05D0"));
  d.showTab(false);
  // Off the interlinear tab, a letter goes to the single query line instead of the grid.
  bar->actions()[2]->trigger();
  EXPECT_EQ(d.queryLine(), QStringLiteral("\u05D2"));
}

TEST(SearchDialog, DeleteEmptiesTheSelectedCellsUnlessOneIsBeingEdited) {
  SublinearTable table;
  table.slotCount = 2;
  table.slot(0).fileName = QStringLiteral("TST.WL0");
  table.slot(1).fileName = QStringLiteral("strong.wl");
  SearchDialog d;
  d.setSublinears(table, 1.0);
  d.showTab(true);
  d.setCell(0, 0, QStringLiteral("logos"));
  d.setCell(1, 0, QStringLiteral("theos"));
  d.setCell(2, 0, QStringLiteral("kai"));
  d.setCell(0, 1, QStringLiteral("G2316"));
  QTableWidget* grid = d.grid();
  // setCell(c, r) shows up at grid row r and column c + 1, so grid (0,1) is "logos" and (1,1) is
  // "G2316".
  const auto shown = [grid](int row, int column) { return grid->item(row, column)->text(); };

  // One cell.
  grid->setCurrentCell(1, 1);
  QTest::keyClick(grid, Qt::Key_Delete);
  EXPECT_EQ(shown(1, 1), QString());
  EXPECT_EQ(shown(0, 1), QStringLiteral("logos"));

  // A selection over the row titles and two cells: the cells are emptied, the titles stay.
  grid->clearSelection();
  // Row 0 from grid column 0 to 2 covers the title cell and query columns 0 and 1. Column 3
  // ("kai") lies outside the selection.
  grid->setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 2), true);
  QTest::keyClick(grid, Qt::Key_Delete);
  EXPECT_EQ(shown(0, 0), QStringLiteral("TST"));
  EXPECT_EQ(shown(0, 1), QString());
  EXPECT_EQ(shown(0, 2), QString());
  EXPECT_EQ(shown(0, 3), QStringLiteral("kai"));

  // In a cell being edited Delete removes one character there and leaves the other cells.
  d.setCell(0, 0, QStringLiteral("logos"));
  grid->setRangeSelected(QTableWidgetSelectionRange(0, 1, 0, 3), true);
  // NoUpdate moves the current cell without clearing the selection over columns 1 to 3.
  grid->setCurrentCell(0, 1, QItemSelectionModel::NoUpdate);
  grid->editItem(grid->item(0, 1));
  auto* editor = grid->findChild<QLineEdit*>(QStringLiteral("GridEditor"));
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_Home);
  QTest::keyClick(editor, Qt::Key_Delete);
  EXPECT_EQ(editor->text(), QStringLiteral("ogos"));
  EXPECT_EQ(shown(0, 3), QStringLiteral("kai"));
}

// Every wizard shipped with the program reads, and each list a category names has options.
TEST(ShippedWizards, EveryCategoryNamesListsThatExist) {
  // Each folder under data/wizards holds the .wzd files of one text.
  const QDir root(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../data/wizards"));
  int files = 0;
  for (const QString& text : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    for (const QString& name : QDir(root.filePath(text)).entryList({QStringLiteral("*.wzd")})) {
      ++files;
      const std::optional<WizardFile> w = WizardFile::read(root.filePath(text + QLatin1Char('/') + name));
      ASSERT_TRUE(w) << name.toStdString();
      EXPECT_FALSE(w->categories().empty()) << name.toStdString();
      for (const auto& [category, code] : w->categories()) {
        int lists = 0;
        for (const QString& list : w->listsOf(category)) {
          // Slots a category leaves unnamed come back as empty strings and are not lists.
          if (list.isEmpty()) continue;
          ++lists;
          EXPECT_FALSE(w->options(list).empty()) << name.toStdString() << ": " << list.toStdString();
        }
        // A category that names no list must give a code of its own.
        EXPECT_TRUE(lists > 0 || !code.isEmpty()) << name.toStdString() << ": " << category.toStdString();
      }
    }
  }
  // Strong numbers, parsing codes, lemmas and glosses of both default texts.
  EXPECT_EQ(files, 8);
}

}  // namespace
}  // namespace kov
