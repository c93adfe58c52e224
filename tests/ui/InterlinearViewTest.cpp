#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "db/InterlinearText.h"
#include "db/ParsingDecoder.h"
#include "display/ColumnSets.h"
#include "display/TextRenderer.h"
#include "display/VerseColumn.h"
#include "display/VerseTextLayout.h"
#include "support/ColumnSetsFixtures.h"
#include "support/InterlinearFixtures.h"
#include "support/RefsFixtures.h"
#include "support/TranslationFixtures.h"
#include "texts/Translations.h"
#include "ui/interlinear/InterlinearView.h"
#include "ui/interlinear/WordInfoPopup.h"

namespace kov {
namespace {

// A window over a small database; `nvnl` starts every verse on a row of its own.
struct Window {
  std::unique_ptr<test::InterlinearFixture> fx;
  InterlinearText db;
  TextRenderer render;
  VerseTextLayout layout{render};
  std::unique_ptr<test::ColumnSetsFixture> columns;
  std::unique_ptr<QWidget> frame;  // a program window around the view, when one is needed
  std::unique_ptr<InterlinearView> win;
  explicit Window(bool nvnl = true, std::string text = "#GEN 1: a b 2: c 3: d @2 1: e 2: f #EXO 1: g",
                  Translations* translations = nullptr, QSize size = QSize(600, 300),
                  std::vector<test::SublinearSpec> sublinears = {}) {
    test::InterlinearSpec d;
    d.text = std::move(text);
    d.sublinears = sublinears.empty()
                       ? std::vector{test::sublinear(QStringLiteral("gloss.wl"), {{"a", {"alpha"}}})}
                       : std::move(sublinears);
    fx = test::buildInterlinear(d);
    LineOptions o;
    o.setFlag(LineOptions::NextVerseNewLine, nvnl);
    EXPECT_TRUE(fx->load(db, o).ok());
    columns = std::make_unique<test::ColumnSetsFixture>(layout, render, translations);
    win = std::make_unique<InterlinearView>(db, render, layout, translations, *columns->sets);
    win->resize(size);
  }
  static VerseRef at(const char* book, int chapter, int verse) { return testing::verseRef(book, chapter, verse); }
  std::string place() const {
    const VerseRef r = win->currentRef();
    return r.bookCode + " " + std::to_string(r.chapter) + ":" + std::to_string(r.verse);
  }
  QToolButton* button(const QString& text) const {
    for (QToolButton* b : win->findChildren<QToolButton*>())
      if (b->text() == text) return b;
    return nullptr;
  }
  void showInFrame() {
    frame = std::make_unique<QWidget>();
    win->setParent(frame.get());
    frame->resize(win->size());
    frame->show();
  }
  // The first row on the screen, after any smooth scroll has run to its end.
  std::int32_t shownRow() const {
    win->finishSmoothScroll();
    return win->shownRowStart();
  }
};

// A translation "KJV" in a program folder, with the verses given.
struct Kjv {
  QTemporaryDir prg;
  Translations translations;
  explicit Kjv(const std::vector<TranslationWriterVerse>& verses,
               const QString& name = QStringLiteral("KJV")) {
    testing::writeTranslation(prg.path() + QStringLiteral("/") + name + QStringLiteral(".t/"), name, verses);
    translations.open(prg.path() + QStringLiteral("/"));
  }
};

std::vector<std::string> manyWords(int count) {
  std::vector<std::string> w;
  for (int i = 0; i < count; ++i) w.push_back("word" + std::to_string(i));
  return w;
}

// One verse of `count` words: longer than any page of a small window.
std::string longVerse(int count) {
  std::string t = "#GEN 1: a ";
  for (int i = 0; i < count; ++i) t += "w" + std::to_string(i) + " ";
  return t + "2: z";
}

TEST(UiInterlinearView, RowDownAtTheVerseCompleteStateMovesAVerseAndShiftAChapter) {
  Window w(true, "#GEN 1: a b 2: c 3: d @2 1: e 2: f #EXO 1: g 2: h");
  ASSERT_TRUE(w.win->showPlace(Window::at("GEN", 1, 2)));
  ASSERT_TRUE(w.win->verseComplete());
  struct Step {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char* place;
  };
  const Step steps[] = {
      {Qt::Key_Down, Qt::NoModifier, "GEN 1:3"},
      {Qt::Key_Down, Qt::NoModifier, "GEN 2:1"},
      {Qt::Key_Up, Qt::NoModifier, "GEN 1:3"},
      {Qt::Key_Down, Qt::ShiftModifier, "GEN 2:1"},
      {Qt::Key_Down, Qt::ShiftModifier, "EXO 1:1"},
      // No chapter after the last one: the place stays, also inside that chapter.
      {Qt::Key_Down, Qt::ShiftModifier, "EXO 1:1"},
      {Qt::Key_Down, Qt::NoModifier, "EXO 1:2"},
      {Qt::Key_Down, Qt::ShiftModifier, "EXO 1:2"},
      {Qt::Key_Up, Qt::ShiftModifier, "GEN 2:1"},
      {Qt::Key_Up, Qt::ShiftModifier, "GEN 1:1"},
      {Qt::Key_Down, Qt::NoModifier, "GEN 1:2"},
      {Qt::Key_Up, Qt::ShiftModifier, "GEN 1:2"},  // nor before the first
  };
  for (const Step& s : steps) {
    QTest::keyClick(w.win.get(), s.key, s.mods);
    EXPECT_EQ(w.place(), s.place);
    EXPECT_EQ(w.win->scrollRows(), 0);
  }
  // The scroll bar's arrows do the same.
  auto* bar = w.win->findChild<QScrollBar*>();
  ASSERT_NE(bar, nullptr);
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(w.place(), "GEN 1:3");
  EXPECT_EQ(bar->value(), 0);
}

TEST(UiInterlinearView, DownAndUpGoThroughEveryRowOfAVerseLongerThanTenRows) {
  Window w(true, longVerse(400), nullptr, QSize(320, 200));
  ASSERT_TRUE(w.win->showPlace(Window::at("GEN", 1, 1)));
  EXPECT_FALSE(w.win->verseComplete());
  EXPECT_FALSE(w.win->moreAbove());
  // Down: the next row every time (the book's heading row starts where the verse does), past the
  // ten a page scrolls, until the next verse.
  std::vector<std::int32_t> shown{w.shownRow()};
  for (int i = 0; i < 1000 && w.place() == "GEN 1:1"; ++i) {
    w.win->rowDown();
    if (w.place() != "GEN 1:1") break;
    if (i > 0) {
      ASSERT_GT(w.shownRow(), shown.back()) << "step " << i;
    }
    shown.push_back(w.shownRow());
    EXPECT_TRUE(w.win->moreAbove());
  }
  EXPECT_EQ(w.place(), "GEN 1:2");
  EXPECT_GT(shown.size(), 20u);
  // Those are all the verse's rows, none left out: a page tall enough shows them at once.
  Window tall(true, longVerse(400), nullptr, QSize(320, 4000));
  ASSERT_TRUE(tall.win->showPlace(Window::at("GEN", 1, 1)));
  std::vector<std::int32_t> all = tall.win->rowStarts();
  all.insert(all.begin(), all.front());  // the heading row
  all.resize(shown.size());
  EXPECT_EQ(shown, all);
  // Up retraces the same rows, row by row.
  ASSERT_TRUE(w.win->showPlace(Window::at("GEN", 1, 1)));
  for (int i = 1; i < 25; ++i) {
    w.win->rowDown();
    ASSERT_EQ(w.shownRow(), shown[std::size_t(i)]) << "down " << i;
  }
  for (int i = 23; i >= 0; --i) {
    w.win->rowUp();
    ASSERT_EQ(w.shownRow(), shown[std::size_t(i)]) << "up " << i;
  }
  EXPECT_EQ(w.win->scrollRows(), 0);
  EXPECT_FALSE(w.win->moreAbove());
}

TEST(UiInterlinearView, PageDownThenPageUpReturnsToWhereItStarted) {
  Window w(true, longVerse(400), nullptr, QSize(320, 200));
  ASSERT_TRUE(w.win->showPlace(Window::at("GEN", 1, 1)));
  for (int i = 0; i < 3; ++i) w.win->rowDown();
  const std::int32_t start = w.win->startPosition();
  const std::int32_t row = w.shownRow();
  const int scrolled = w.win->scrollRows();
  // Page down starts the page at its last row drawn; rows scrolled start again from 0.
  const std::int32_t lastRow = w.win->rowStarts().back();
  w.win->pageDown();
  EXPECT_EQ(w.win->startPosition(), lastRow);
  EXPECT_EQ(w.win->scrollRows(), 0);
  EXPECT_EQ(w.win->pixelOffset(), 0);
  w.win->pageDown();
  w.win->rowDown();  // rows stepped on the way do not change where Page up goes
  w.win->pageUp();
  EXPECT_EQ(w.win->startPosition(), lastRow);
  w.win->pageUp();
  EXPECT_EQ(w.win->startPosition(), start);
  EXPECT_EQ(w.win->scrollRows(), scrolled);
  EXPECT_EQ(w.shownRow(), row);
  // Without a Page down to return to: half the last page's positions back.
  ASSERT_TRUE(w.win->showPlace(Window::at("GEN", 1, 2)));
  const std::int32_t verse2 = w.win->startPosition();
  w.win->pageUp();
  EXPECT_LT(w.win->startPosition(), verse2);
  EXPECT_GE(w.win->startPosition(), 1);
}

TEST(UiInterlinearView, TranslationOfAVerseBegunAboveThePageStaysBesideItsRows) {
  Kjv kjv({testing::wordsVerse("GEN", 1, 1, manyWords(30)), testing::wordsVerse("GEN", 1, 2, {"Zed"})});
  ASSERT_EQ(kjv.translations.count(), 1);
  Window w(true, longVerse(400), &kjv.translations, QSize(600, 300));
  w.win->setColumns(1);
  ASSERT_TRUE(w.win->showPlace(Window::at("GEN", 1, 1)));
  const VerseColumn& c = w.win->columnSets().column(ColumnSet::InterlinearWindow, 1);
  const int dyFirst = w.db.appliedTable().presentations[0].dyFirst;
  const int pageTop = InterlinearView::kHeaderHeight + dyFirst;
  struct Step {
    const char* name;
    std::function<void()> move;
  };
  const Step steps[] = {
      {"rows scrolled", [&] { w.win->rowDown(), w.win->rowDown(), w.win->finishSmoothScroll(); }},
      {"page down", [&] { w.win->pageDown(); }},
      {"past ten rows",
       [&] {
         for (int i = 0; i < 12; ++i) w.win->rowDown();
         w.win->finishSmoothScroll();
       }},
  };
  for (const Step& s : steps) {
    s.move();
    ASSERT_EQ(w.place(), "GEN 1:1") << s.name;
    const QImage& img = w.win->render();
    ASSERT_GE(c.cellCount(), 1) << s.name;
    EXPECT_EQ(c.cells()[1].ref.verse, 1) << s.name;
    EXPECT_EQ(c.cells()[1].top, pageTop) << s.name;
    EXPECT_GT(c.cells()[1].bottom, pageTop) << s.name;
    // The red mark beside its first line: the verse goes on from above.
    const QColor mark = img.pixelColor(c.areaRight + 2, pageTop + 4);
    EXPECT_TRUE(mark.red() > 200 && mark.green() < 60 && mark.blue() < 60) << s.name;
  }
  // A page that starts at its verse has no mark.
  ASSERT_TRUE(w.win->showPlace(Window::at("GEN", 1, 1)));
  const QImage& img = w.win->render();
  EXPECT_EQ(img.pixelColor(c.areaRight + 2, pageTop + 4), QColor(Qt::white));
}

TEST(UiInterlinearView, HeadingsAndTheEndOfTheText) {
  Window w;
  ASSERT_TRUE(w.win->showPlace(Window::at("EXO", 1, 1)));
  const QImage& img = w.win->render();
  CellFocus& f = w.win->focus();
  const int g = f.cellAtPosition(w.fx->words.back());
  ASSERT_GE(g, 0);
  // The book's heading row above the word, the "~" row below it, both navy.
  const auto navyRows = [&](int from, int to) {
    int n = 0;
    for (int y = std::max(from, 0); y < std::min(to, img.height()); ++y)
      for (int x = 0; x < img.width() - 20; ++x) {
        const QColor c = img.pixelColor(x, y);
        if (c.blue() > 90 && c.red() < 60 && c.green() < 60) {
          ++n;
          break;
        }
      }
    return n;
  };
  const QRect word = f.frameRect(g, 0, false);
  const QRect last = f.frameRect(g, 1, false);
  EXPECT_GT(navyRows(InterlinearView::kHeaderHeight, word.top()), 0);
  EXPECT_GT(navyRows(last.bottom() + 2, img.height()), 0);
  EXPECT_EQ(w.win->rowStarts().size(), 1u);  // headings are not rows of the text
}

// The database's current book and chapter are shared by every reader; drawing a passage, its
// headings, verse labels and focus references must leave them where a command put them.
TEST(UiInterlinearView, PaintingLeavesTheSharedReferenceCursorWhereItWas) {
  Window w;
  ReferencePositions& calc = w.db.calc();
  calc.setBookCode("GEN");
  calc.setChapter(2);
  const auto cursor = [&] {
    return std::tuple(calc.bookCode(), calc.chapter(), calc.chapterInBook(), calc.position());
  };
  const auto before = cursor();
  ASSERT_TRUE(w.win->showPlace(Window::at("EXO", 1, 1)));
  w.win->render();
  w.win->setLayout(InterlinearView::ColumnLayout::OnTopOneRow);
  w.win->render();
  const int g = w.win->focus().cellAtPosition(w.fx->words.back());
  ASSERT_GE(g, 0);
  EXPECT_EQ(w.win->focus().cellReference(g), "EXO 1:1 .1");
  EXPECT_FALSE(w.win->placeText(w.win->startPosition()).isEmpty());
  EXPECT_EQ(cursor(), before);
  EXPECT_EQ(w.place(), "EXO 1:1");
}

// "+" and "-" over the window ask for a zoom step; the window does not zoom on its own, so the
// main window's caption, settings and other views follow one zoom.
TEST(UiInterlinearView, PlusAndMinusAskTheMainWindowForAZoomStep) {
  Window w;
  w.win->zoomIndex = 8;
  std::vector<int> steps;
  QObject::connect(w.win.get(), &InterlinearView::zoomStepRequested, [&](int s) { steps.push_back(s); });
  QTest::keyClick(w.win.get(), Qt::Key_Plus);
  QTest::keyClick(w.win.get(), Qt::Key_Minus);
  EXPECT_EQ(steps, (std::vector<int>{1, -1}));
  EXPECT_EQ(w.win->zoomIndex, 8);
}

TEST(UiInterlinearView, MissingBookShowsTheNoInterlinearText) {
  Window w;
  w.win->show();
  EXPECT_FALSE(w.win->showPlace(Window::at("MAT", 1, 1)));
  QLabel* message = nullptr;
  for (QLabel* l : w.win->findChildren<QLabel*>())
    if (l->text() ==
        QStringLiteral("No interlinear for this passage. Press spacebar for only translations/notes"))
      message = l;
  ASSERT_NE(message, nullptr);
  EXPECT_TRUE(message->isVisible());
  bool asked = false;
  QObject::connect(w.win.get(), &InterlinearView::layoutReapplyRequested, [&] { asked = true; });
  QTest::keyClick(w.win.get(), Qt::Key_Space);
  EXPECT_TRUE(asked);
  EXPECT_TRUE(w.win->showPlace(Window::at("GEN", 1, 1)));
  EXPECT_FALSE(message->isVisible());
}

TEST(UiInterlinearView, ThumbPreviewsAPlaceAndGoesThereWhenLetGo) {
  Window w;
  w.win->show();
  ASSERT_TRUE(w.win->showPlace(Window::at("GEN", 1, 1)));
  auto* bar = w.win->findChild<QScrollBar*>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->minimum(), -50);
  EXPECT_EQ(bar->maximum(), 50);
  QLabel* place = nullptr;
  for (QLabel* l : w.win->findChildren<QLabel*>())
    if (l->text().startsWith(QStringLiteral("GEN name 1:1 "))) place = l;
  ASSERT_NE(place, nullptr);
  EXPECT_EQ(place->text().size(), 25);
  w.win->showThumbPlace(3);
  EXPECT_TRUE(place->text().startsWith(QStringLiteral("GEN name 2:1 "))) << place->text().toStdString();
  EXPECT_EQ(w.place(), "GEN 1:1");  // only previewed
  w.win->goThumbPlace();
  EXPECT_EQ(w.place(), "GEN 2:1");
  EXPECT_EQ(bar->value(), 0);
}

TEST(UiInterlinearView, ColumnsStopAtTenAndTheDivisionDragStopsBeforeTheEdge) {
  QTemporaryDir prg;
  testing::writeTranslation(prg.path() + QStringLiteral("/KJV.t/"), QStringLiteral("KJV"),
                            {testing::wordsVerse("GEN", 1, 1, {"In", "the", "beginning"}),
                             testing::wordsVerse("GEN", 1, 2, {"And", "the", "earth"})});
  Translations translations;
  translations.open(prg.path() + QStringLiteral("/"));
  ASSERT_EQ(translations.count(), 1);
  Window w(true, "#GEN 1: a b 2: c 3: d @2 1: e 2: f #EXO 1: g", &translations, QSize(800, 300));
  InterlinearView& win = *w.win;
  win.show();
  ASSERT_TRUE(win.showPlace(Window::at("GEN", 1, 1)));
  QToolButton* plus = w.button(QStringLiteral("+"));
  QToolButton* minus = w.button(QStringLiteral("-"));
  ASSERT_TRUE(plus && minus);
  for (int i = 0; i < 15; ++i) plus->click();
  EXPECT_EQ(win.columnCount(), 10);
  EXPECT_FALSE(plus->isEnabled());
  for (int i = 0; i < 15; ++i) minus->click();
  EXPECT_EQ(win.columnCount(), 0);
  EXPECT_FALSE(minus->isEnabled());
  const int usable = win.width() - win.findChild<QScrollBar*>()->width();
  EXPECT_EQ(win.divisionX(), usable);  // the rows span the width

  win.setColumns(1);
  const int y = 150;
  QTest::mousePress(&win, Qt::LeftButton, Qt::NoModifier, QPoint(win.divisionX(), y));
  QMouseEvent move(QEvent::MouseMove, QPointF(win.width() - 2, y),
                   QPointF(win.mapToGlobal(QPoint(win.width() - 2, y))), Qt::LeftButton, Qt::LeftButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(&win, &move);
  QTest::mouseRelease(&win, Qt::LeftButton, Qt::NoModifier, QPoint(win.width() - 2, y));
  EXPECT_NEAR(win.translationShare, 30.0 / usable, 1e-9);

  // Back to a quarter: the column under a verse of the translation, and its popup.
  win.translationShare = 0.4;
  win.refresh(InterlinearView::Refresh::RebuildOnce);
  int columnX = -1, columnY = -1;
  const QImage& img = win.render();
  for (int yy = InterlinearView::kHeaderHeight + 2; yy < img.height() && columnX < 0; ++yy)
    for (int xx = win.divisionX() + 30; xx < usable - 5; ++xx)
      if (qGray(img.pixel(xx, yy)) < 100) {
        columnX = xx;
        columnY = yy;
        break;
      }
  ASSERT_GE(columnX, 0) << "no translation text drawn";
  EXPECT_EQ(win.columnAt(QPoint(columnX, columnY)), 1);
  EXPECT_EQ(win.columnAt(QPoint(win.divisionX() - 40, columnY)), 0);
  QTest::mouseMove(&win, QPoint(columnX, columnY));
  EXPECT_EQ(win.popupKind(), InterlinearView::Popup::TranslationSource);
  InterlinearView::Popup asked = InterlinearView::Popup::None;
  QObject::connect(&win, &InterlinearView::popupRequested,
                   [&](InterlinearView::Popup k, const QPoint&) { asked = k; });
  QTest::mousePress(&win, Qt::RightButton, Qt::NoModifier, QPoint(columnX, columnY));
  EXPECT_EQ(asked, InterlinearView::Popup::TranslationSource);
  int memoColumn = 0;
  VerseRef memoRef;
  QObject::connect(&win, &InterlinearView::memoRequested, [&](int c, const VerseRef& r) {
    memoColumn = c;
    memoRef = r;
  });
  QTest::mouseDClick(&win, Qt::LeftButton, Qt::NoModifier, QPoint(columnX, columnY));
  EXPECT_EQ(memoColumn, 1);
  EXPECT_EQ(memoRef.verse, 1);
}

TEST(UiInterlinearView, OnTopLayoutsFillTheWindowWithTranslationsAboveTheirRows) {
  std::vector<TranslationWriterVerse> verses;
  for (const auto& [chapter, verse] : {std::pair{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}})
    verses.push_back(
        testing::wordsVerse("GEN", chapter, verse, {"Verse", std::to_string(chapter * 10 + verse)}));
  Kjv kjv(verses);
  Window w(false, "#GEN 1: a b 2: c 3: d @2 1: e 2: f #EXO 1: g", &kjv.translations, QSize(800, 1000));
  InterlinearView& win = *w.win;
  win.setColumns(2);  // the same translation twice
  ASSERT_TRUE(win.showPlace(Window::at("GEN", 1, 1)));
  const VerseColumn& c = win.columnSets().column(ColumnSet::InterlinearWindow, 1);
  const VerseColumn& second = win.columnSets().column(ColumnSet::InterlinearWindow, 2);
  CellFocus& f = win.focus();
  for (int tag = 1; tag <= 3; ++tag) {
    win.setLayout(InterlinearView::ColumnLayout(tag));
    const QImage& img = win.render();
    // KOV_ONTOP_SAMPLE=dir keeps the pictures to look at.
    if (qEnvironmentVariableIsSet("KOV_ONTOP_SAMPLE"))
      img.save(qEnvironmentVariable("KOV_ONTOP_SAMPLE") + QStringLiteral("/ontop-%1.png").arg(tag));
    // Every verse of the text has a row of its own on the page, its translation above it.
    EXPECT_EQ(win.versesShown(), 6) << tag;
    EXPECT_EQ(c.cellCount(), 5) << tag;
    int blocks = 0, previousBottom = -1;
    for (int n = 1; n <= c.cellCount(); ++n) {
      const ColumnVerseItem& item = c.cells()[std::size_t(n)];
      const std::string ref =
          "GEN " + std::to_string(item.ref.chapter) + ":" + std::to_string(item.ref.verse);
      const int row = f.cellAtPosition(w.fx->marker(ref));
      ASSERT_GE(row, 0) << ref;
      EXPECT_LE(item.bottom, f.frameRect(row, 0, false).top()) << tag << " " << ref;
      if (item.top != previousBottom) ++blocks;  // rows stand between this verse and the one before
      previousBottom = item.bottom;
      ASSERT_GE(second.cellCount(), n);
      EXPECT_EQ(second.cells()[std::size_t(n)].ref.verse, item.ref.verse) << tag;
      EXPECT_EQ(second.cells()[std::size_t(n)].text, item.text) << tag;
    }
    EXPECT_EQ(blocks, (5 + tag - 1) / tag) << tag;
  }
  win.setLayout(InterlinearView::ColumnLayout::Beside);
  win.render();
  EXPECT_GE(win.versesShown(), 3);  // the full layout fills the window
  QToolButton* button = w.button(QStringLiteral("L"));
  ASSERT_NE(button, nullptr);
  ASSERT_NE(button->menu(), nullptr);
  int checked = 0;
  for (QAction* a : button->menu()->actions()) checked += a->isChecked() ? 1 : 0;
  EXPECT_EQ(checked, 1);
}

TEST(UiInterlinearView, HeaderLabelsNeverOverlap) {
  Kjv kjv({testing::wordsVerse("GEN", 1, 1, {"In", "the", "beginning"})},
          QStringLiteral("AVeryLongTranslationName"));
  test::InterlinearSpec d;
  d.text = "#GEN 1: a b 2: c";
  for (const char* name : {"FirstGloss", "SecondGloss", "ThirdGloss", "FourthGloss"})
    d.sublinears.push_back(test::sublinear(QString::fromLatin1(name) + QStringLiteral(".wl"), {}, {},
                                           std::string("<WL><id>") + name + "LongName</id></WL>"));
  auto fx = test::buildInterlinear(d);
  InterlinearText db;
  ASSERT_TRUE(fx->load(db).ok());
  TextRenderer render;
  VerseTextLayout layout(render);
  test::ColumnSetsFixture columns(layout, render, &kjv.translations);
  InterlinearView win(db, render, layout, &kjv.translations, *columns.sets);
  win.resize(700, 300);
  win.show();
  ASSERT_TRUE(win.showPlace(Window::at("GEN", 1, 1)));
  QWidget* header = nullptr;
  for (QToolButton* b : win.findChildren<QToolButton*>()) header = b->parentWidget();
  ASSERT_NE(header, nullptr);
  const auto overlaps = [&](const char* name) {
    QList<QWidget*> shown;
    for (QWidget* c : header->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (c->isVisible() && !c->geometry().isEmpty()) shown << c;
    for (int i = 0; i < shown.size(); ++i) {
      EXPECT_TRUE(header->rect().contains(shown[i]->geometry())) << name;
      for (int j = i + 1; j < shown.size(); ++j)
        EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
            << name << ": " << shown[i]->metaObject()->className() << " "
            << shown[i]->property("text").toString().toStdString() << " / "
            << shown[j]->metaObject()->className() << " "
            << shown[j]->property("text").toString().toStdString();
    }
    return shown.size();
  };
  const auto titles = [&] {
    int n = 0;
    for (QLabel* l : header->findChildren<QLabel*>())
      n += l->isVisible() && kjv.translations.count() > 0 && l->toolTip() == kjv.translations.description(1);
    return n;
  };
  win.setColumns(1);
  win.render();
  overlaps("one column");
  EXPECT_EQ(titles(), 1);
  for (int n = 2; n <= 10; ++n) win.addColumn();
  win.render();
  overlaps("ten columns");
  // The division dragged near the right edge: the one column is narrow, its title gives way.
  win.setColumns(1);
  win.translationShare = 0.06;
  win.render();
  overlaps("narrow column");
}

// ---- focus ----

TEST(UiFocus, HitTestGapLabelReferenceAndZoom) {
  Window w;
  ASSERT_TRUE(w.win->showPlace(Window::at("GEN", 1, 1)));
  w.win->render();
  CellFocus& f = w.win->focus();
  const int a = f.cellAtPosition(w.fx->words[0]);
  ASSERT_GE(a, 0);
  const QRect r = f.frameRect(a, 0, false);
  // The middle of the word's first line, and a point in the gap beside it, both hit it.
  const CellFocus::Hit mid = f.hitTest(r.center());
  EXPECT_TRUE(mid.found);
  EXPECT_EQ(mid.cell, a);
  EXPECT_EQ(mid.line, 0);
  EXPECT_EQ(f.hitTest(QPoint(r.left() + 1, r.center().y())).cell, a);
  // The verse label before it is no target.
  ASSERT_GT(a, 0);
  EXPECT_FALSE(f.hitTest(QPoint(f.frameRect(a - 1, 0, false).center())).found);
  EXPECT_EQ(f.cellReference(a), "GEN 1:1 .1");
  EXPECT_EQ(f.wordCode(a), w.fx->form("a"));
  EXPECT_EQ(f.selectors(a)[1], 0);        // "a" has its gloss entry
  EXPECT_EQ(f.selectors(a - 1)[1], 255);  // the verse label is no word
  EXPECT_EQ(f.cellReference(f.cellAtPosition(w.fx->words[1])), "GEN 1:1 .2");

  SharedViewState s;
  s.setZoomIndex(40);
  EXPECT_EQ(s.zoomIndex, 32);
  EXPECT_DOUBLE_EQ(s.zoom, 3.0);
  s.setZoomIndex(-2);
  EXPECT_DOUBLE_EQ(s.zoom, 1.0);
}

TEST(UiFocus, KeyboardFocusKeepsItsWordAfterPageDownAndClickSelects) {
  Window w(true, longVerse(400), nullptr, QSize(320, 200));
  w.win->show();
  ASSERT_TRUE(w.win->showPlace(Window::at("GEN", 1, 1)));
  CellFocus& f = w.win->focus();
  QTest::keyClick(w.win.get(), Qt::Key_Slash);
  ASSERT_TRUE(f.keyboardMode);
  // A word on the last row drawn is on the first row after Page down.
  const std::int32_t lastRow = w.win->rowStarts().back();
  f.keyCell = f.cellAtPosition(lastRow);
  ASSERT_GE(f.keyCell, 0);
  f.keyPosition = lastRow;
  QTest::keyClick(w.win.get(), Qt::Key_PageDown);
  EXPECT_EQ(w.win->startPosition(), lastRow);
  EXPECT_EQ(f.keyCell, f.cellAtPosition(lastRow));
  EXPECT_EQ(f.keyPosition, lastRow);
  // A word that leaves the page: the first word cell drawn.
  QTest::keyClick(w.win.get(), Qt::Key_PageDown);
  EXPECT_EQ(f.keyPosition, w.win->startPosition());
  EXPECT_TRUE(f.keyboardPrevCell());  // already the first word

  SelectedWord chosen;
  QObject::connect(w.win.get(), &InterlinearView::wordChosen, [&](const SelectedWord& s) { chosen = s; });
  const QRect r = f.frameRect(f.keyCell, 0, false);
  QTest::mouseClick(w.win.get(), Qt::LeftButton, Qt::NoModifier, r.center());
  EXPECT_EQ(chosen.streamPos, w.win->startPosition());
  EXPECT_EQ(chosen.sublinear, 0);
  EXPECT_EQ(w.win->popupKind(), InterlinearView::Popup::None);
  QTest::mouseMove(w.win.get(), r.center());
  EXPECT_EQ(w.win->popupKind(), InterlinearView::Popup::Word);

  // Up from the top row shown scrolls one row and takes the nearest word of the row above.
  w.win->rowDown();
  w.win->rowDown();
  w.win->finishSmoothScroll();
  ASSERT_EQ(w.win->scrollRows(), 2);
  const std::vector<std::int32_t> rows = w.win->rowStarts();
  f.keyCell = f.cellAtPosition(rows[2]);
  f.keyLine = 0;
  f.keyPosition = rows[2];
  QTest::keyClick(w.win.get(), Qt::Key_Up);
  w.win->finishSmoothScroll();
  EXPECT_EQ(w.win->scrollRows(), 1);
  EXPECT_GE(f.keyPosition, rows[1]);
  EXPECT_LT(f.keyPosition, rows[2]);
  EXPECT_GE(f.frameRect(f.keyCell, 0, false).top(), InterlinearView::kHeaderHeight);
}

TEST(UiFocus, SelectFrameStaysOnItsWordAndEnterChoosesTheKeyboardWord) {
  Window w;
  w.win->show();
  ASSERT_TRUE(w.win->showPlace(Window::at("GEN", 1, 1)));
  CellFocus& f = w.win->focus();
  // "c" (GEN 1:2) is on the page before and after Down, at another cell.
  const std::int32_t c = w.fx->words[2];
  const int before = f.cellAtPosition(c);
  ASSERT_GE(before, 0);
  QTest::mouseClick(w.win.get(), Qt::LeftButton, Qt::NoModifier, f.frameRect(before, 1, false).center());
  ASSERT_EQ(f.selectCell, before);
  QTest::keyClick(w.win.get(), Qt::Key_Down);
  ASSERT_EQ(w.place(), "GEN 1:2");
  const int after = f.cellAtPosition(c);
  ASSERT_NE(after, before);
  EXPECT_EQ(f.selectCell, after);
  EXPECT_EQ(f.selectLine, 1);
  EXPECT_EQ(w.win->selectedWord().streamPos, c);
  // Off the page, no frame; back on it, the frame again.
  QTest::keyClick(w.win.get(), Qt::Key_Down);
  QTest::keyClick(w.win.get(), Qt::Key_Down);
  EXPECT_EQ(f.selectCell, -1);
  ASSERT_TRUE(w.win->showPlace(Window::at("GEN", 1, 1)));
  EXPECT_EQ(f.selectCell, before);

  // Enter in keyboard mode chooses the keyboard focus word, as a click would; the frame stays.
  QTest::keyClick(w.win.get(), Qt::Key_Slash);
  ASSERT_TRUE(f.keyboardMode);
  f.keyCell = f.cellAtPosition(w.fx->words[1]);
  f.keyLine = 0;
  f.keyPosition = w.fx->words[1];
  SelectedWord chosen;
  int chosenCount = 0;
  QObject::connect(w.win.get(), &InterlinearView::wordChosen, [&](const SelectedWord& s) {
    chosen = s;
    ++chosenCount;
  });
  QTest::keyClick(w.win.get(), Qt::Key_Return);
  EXPECT_EQ(chosenCount, 1);
  EXPECT_EQ(chosen.streamPos, w.fx->words[1]);
  EXPECT_EQ(chosen.line, 0);
  EXPECT_TRUE(f.keyboardMode);
  EXPECT_EQ(f.keyCell, f.cellAtPosition(w.fx->words[1]));
  EXPECT_EQ(f.selectCell, f.keyCell);
  // Both frames are on the screen: the keyboard outline on the word, the select outline around it.
  const QImage shot = w.win->grab().toImage();
  const QRect r = f.frameRect(f.keyCell, 0, false);
  const InterlinearColors& colors = w.win->colors();
  EXPECT_EQ(shot.pixelColor(r.left(), r.center().y()),
            toQColor(blendColor(colors.background, colors.keyboardFocus, 0.5)));
  EXPECT_EQ(shot.pixelColor(r.left() - 1, r.center().y()),
            toQColor(blendColor(colors.background, colors.selectFocus, 0.5)));
}

// ---- word information ----

struct WithWordInfo {
  Window w{true,
           "#GEN 1: logos kai 2: logos kai 3: kai",
           nullptr,
           QSize(600, 300),
           {test::sublinear(QStringLiteral("P_WHM.wl"), {{"logos", {"vqp3ms"}}, {"kai", {"Pc"}}}, {},
                            "<WL><id>P_WHM</id></WL>")}};
  ParsingDecoder parsing;
  std::unique_ptr<WordInfoPopup> info;
  WithWordInfo() {
    info = std::make_unique<WordInfoPopup>(w.db, parsing, w.render);
    w.win->setWordInfo(info.get());
    w.showInFrame();
  }
  QRect wordOnScreen(int cell) const {
    CellFocus& f = w.win->focus();
    const QRect word = f.frameRect(cell, 0, false) | f.frameRect(cell, 1, false);
    return word.translated(w.win->mapToGlobal(QPoint(0, 0)));
  }
  // The mouse rests on a point: two checks of the timer at the same place.
  void restAt(const QPoint& global) {
    QCursor::setPos(global);
    info->infoTick();
    info->infoTick();
  }
};

TEST(UiWordInfoPopup, FollowsTheWordTheMouseRestsOnAndGoesWithIt) {
  WithWordInfo t;
  InterlinearView& win = *t.w.win;
  ASSERT_TRUE(win.showPlace(Window::at("GEN", 1, 1)));
  CellFocus& f = win.focus();
  const auto showOnWord = [&](int n) {
    const int cell = f.cellAtPosition(t.w.fx->words[std::size_t(n)]);
    t.restAt(t.wordOnScreen(cell).center());
    return cell;
  };
  const int first = showOnWord(0);
  ASSERT_TRUE(t.info->isVisible());
  EXPECT_FALSE(t.info->geometry().intersects(t.wordOnScreen(first)));
  // The mouse leaves the word for the margin: the hide timer, then the window goes.
  t.restAt(win.mapToGlobal(QPoint(2, win.height() - 3)));
  EXPECT_TRUE(t.info->hideTimerRunning());
  t.info->hideTick();
  EXPECT_FALSE(t.info->isVisible());

  QWidget cover(nullptr, Qt::Tool | Qt::FramelessWindowHint);
  struct Case {
    const char* name;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"scroll", [&] { QTest::keyClick(&win, Qt::Key_Down); }},
      // What the main window does with the zoom step "+" asks for.
      {"zoom",
       [&] {
         win.zoomIndex += 1;
         win.refresh(InterlinearView::Refresh::RebuildOnce);
       }},
      {"focus lost",
       [&] {
         QEvent e(QEvent::WindowDeactivate);
         QCoreApplication::sendEvent(t.w.frame.get(), &e);
       }},
      {"minimised",
       [&] {
         t.w.frame->setWindowState(Qt::WindowMinimized);
         QEvent e(QEvent::WindowStateChange);
         QCoreApplication::sendEvent(t.w.frame.get(), &e);
       }},
      {"program inactive", [&] { t.info->applicationStateChanged(Qt::ApplicationInactive); }},
      // A window over the word (the word actions' line chooser): the mouse rests on it, not on the word.
      {"covered",
       [&] {
         const QRect word = t.wordOnScreen(f.cellAtPosition(t.w.fx->words[1]));
         cover.setGeometry(word);
         cover.show();
         t.restAt(word.center());
         t.info->hideTick();
         cover.hide();
       }},
  };
  for (const Case& c : cases) {
    t.w.frame->setWindowState(Qt::WindowNoState);
    ASSERT_TRUE(win.showPlace(Window::at("GEN", 1, 1)));
    showOnWord(1);
    ASSERT_TRUE(t.info->isVisible()) << c.name;
    c.act();
    EXPECT_FALSE(t.info->isVisible()) << c.name;
  }
  // A repaint that leaves the word where it was keeps the window.
  showOnWord(1);
  win.refresh(InterlinearView::Refresh::RebuildOnce);
  EXPECT_TRUE(t.info->isVisible());
}

}  // namespace
}  // namespace kov
