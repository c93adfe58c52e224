#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <string>
#include <vector>

#include "db/InterlinearText.h"
#include "db/ParsingDecoder.h"
#include "display/TextRenderer.h"
#include "support/InterlinearFixtures.h"
#include "ui/interlinear/WordInfoPopup.h"

namespace kov {
namespace {

// A text whose parsing list gives "logos" a verb's three lines and "kai" a particle's two.
struct PopupFixture {
  std::unique_ptr<test::InterlinearFixture> fx;
  InterlinearText db;
  ParsingDecoder parsing;
  TextRenderer render;
  std::unique_ptr<WordInfoPopup> info;

  PopupFixture() {
    test::InterlinearSpec desc;
    desc.text = "#MAT 1: logos kai";
    desc.sublinears = {test::sublinear(QStringLiteral("P_WHM.wl"), {{"logos", {"vqp3ms"}}, {"kai", {"Pc"}}},
                                       {}, "<WL><id>P_WHM</id></WL>")};
    fx = test::buildInterlinear(desc);
    EXPECT_TRUE(fx->load(db).ok());
    info = std::make_unique<WordInfoPopup>(db, parsing, render);
    info->zoom = 1.5;
  }
  // The mouse rests on `word` (screen coordinates) of a view whose corner is at `viewOffset`.
  void hover(const char* form, const QRect& word, const QPoint& viewOffset = {}) {
    info->showWordInfo(1, fx->form(form), 0, viewOffset, word.translated(-viewOffset));
  }
};

// The rows of the popup's picture that hold anything but its background, as runs of rows: one
// run per line of text drawn. `right` is the rightmost column with ink.
struct Ink {
  int bands = 0;
  int right = -1;
};
Ink inkOf(QWidget& w) {
  const QImage shot = w.grab().toImage();
  const QRgb back = w.palette().color(QPalette::ToolTipBase).rgb();
  Ink ink;
  bool inBand = false;
  for (int y = 0; y < shot.height(); ++y) {
    bool any = false;
    for (int x = 0; x < shot.width(); ++x)
      if (shot.pixel(x, y) != back) {
        any = true;
        ink.right = std::max(ink.right, x);
      }
    if (any && !inBand) ++ink.bands;
    inBand = any;
  }
  return ink;
}

TEST(UiWordInfoPopup, ShowsTheHoveredWordsParsingLineByLine) {
  PopupFixture t;
  const std::string indent = "<ms>    </ms>";
  struct Case {
    const char* form;
    std::vector<std::string> lines;  // the first line stays empty
  };
  const Case cases[] = {
      {"logos", {"", "<c1>Verb</c1>", indent + " qal perfect", indent + " 3rd person masculine singular"}},
      {"kai", {"", "<c1>Particle</c1>", indent + " conjunction"}},
  };
  int verbWidth = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    t.info->hideWordInfo();
    t.hover(c.form, QRect(100, 100, 40, 30));
    ASSERT_TRUE(t.info->isVisible());
    EXPECT_EQ(t.info->lines(), c.lines);
    // Each text line is painted, apart from the others, and none is cut at the right edge.
    const Ink ink = inkOf(*t.info);
    EXPECT_EQ(ink.bands, int(c.lines.size()) - 1);
    EXPECT_GT(ink.right, 0);
    EXPECT_LT(ink.right, t.info->width() - 2);
    if (verbWidth == 0) verbWidth = t.info->width();
  }
  // The particle's short lines make a narrower window than the verb's long person line.
  EXPECT_LT(t.info->width(), verbWidth);
  // KOV_INFO_SAMPLE=file.png keeps a picture of the window to look at.
  if (qEnvironmentVariableIsSet("KOV_INFO_SAMPLE"))
    t.info->grab().save(qEnvironmentVariable("KOV_INFO_SAMPLE"));
}

TEST(UiWordInfoPopup, SitsBesideTheWordOnTheScreenNearEveryEdge) {
  PopupFixture t;
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  ASSERT_GT(screen.height(), 300);
  enum class Side { Under, Above, Right, Left };
  struct Case {
    const char* name;
    QRect word;  // on the screen
    Side side;
  };
  const QPoint tl = screen.topLeft(), br = screen.bottomRight();
  const int tall = screen.height() - 120;  // room for the window neither under nor above
  const Case cases[] = {
      {"top left corner", QRect(tl, QSize(40, 30)), Side::Under},
      {"middle", QRect(screen.center(), QSize(40, 30)), Side::Under},
      {"right edge", QRect(br.x() - 39, tl.y() + 50, 40, 30), Side::Under},
      {"bottom edge", QRect(tl.x() + 100, br.y() - 29, 40, 30), Side::Above},
      {"bottom right corner", QRect(br - QPoint(39, 29), QSize(40, 30)), Side::Above},
      {"tall word at the left", QRect(tl.x() + 10, tl.y() + 60, 40, tall), Side::Right},
      {"tall word at the right", QRect(br.x() - 49, tl.y() + 60, 40, tall), Side::Left},
  };
  for (const QPoint offset : {QPoint(0, 0), QPoint(30, 70)}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      t.info->hideWordInfo();
      t.hover("logos", c.word, offset);
      ASSERT_TRUE(t.info->isVisible());
      const QRect g = t.info->geometry();
      EXPECT_TRUE(screen.contains(g)) << g.x() << "," << g.y() << " " << g.width() << "x" << g.height();
      EXPECT_FALSE(g.intersects(c.word));
      // Next to the word: they touch.
      EXPECT_TRUE(g.adjusted(-1, -1, 1, 1).intersects(c.word));
      switch (c.side) {
        case Side::Under:
          EXPECT_GT(g.top(), c.word.bottom());
          break;
        case Side::Above:
          EXPECT_LT(g.bottom(), c.word.top());
          break;
        case Side::Right:
          EXPECT_GT(g.left(), c.word.right());
          break;
        case Side::Left:
          EXPECT_LT(g.right(), c.word.left());
          break;
      }
    }
  }
  // A word on a second screen keeps the window within that screen's own edges.
  const QRect second(screen.right() + 1, 0, 800, 600);
  const QRect word(second.right() - 39, 20, 40, 30);
  const QRect g = placeWordInfo(QPoint(0, 0), word, t.info->size(), second);
  EXPECT_TRUE(second.contains(g));
  EXPECT_FALSE(g.intersects(word));
}

TEST(UiWordInfoPopup, GoesWhenTheMouseLeavesTheWord) {
  PopupFixture t;
  bool nothingUnderMouse = false;
  // What the view under the mouse does when the hide timer runs out.
  QObject::connect(t.info.get(), &WordInfoPopup::hideCheckDue, [&] {
    if (nothingUnderMouse) t.info->hideWordInfo();
  });
  t.hover("logos", QRect(100, 100, 40, 30));
  ASSERT_TRUE(t.info->isVisible());
  // The hide timer runs out while the mouse is still on a word: the window stays.
  t.info->startHideTimer();
  t.info->hideTick();
  EXPECT_TRUE(t.info->isVisible());
  // It runs out with nothing under the mouse: the window goes.
  nothingUnderMouse = true;
  t.info->startHideTimer();
  t.info->hideTick();
  EXPECT_FALSE(t.info->isVisible());
  // The mouse moving onto the window itself takes it away too.
  t.hover("kai", QRect(200, 100, 40, 30));
  ASSERT_TRUE(t.info->isVisible());
  QTest::mouseMove(t.info.get(), QPoint(5, 5));
  EXPECT_FALSE(t.info->isVisible());
}

}  // namespace
}  // namespace kov
