#include <gtest/gtest.h>

#include <QTest>

#include "db/InterlinearText.h"
#include "db/ParsingDecoder.h"
#include "display/TextRenderer.h"
#include "support/InterlinearFixtures.h"
#include "ui/interlinear/WordInfoPopup.h"

namespace kov {
namespace {

TEST(UiWordInfoPopup, PlacedBesideTheWordNeverOverIt) {
  const QSize size(200, 100);
  struct Case {
    const char* name;
    QRect screen;
    QPoint offset;
    QRect cell;
    QPoint expected;
  };
  const Case cases[] = {
      {"under the word", {0, 0, 1000, 800}, {10, 20}, QRect(100, 50, 40, 30), {110, 100}},
      {"kept on the screen at the right", {0, 0, 1000, 800}, {10, 20}, QRect(900, 50, 40, 30), {800, 100}},
      {"above the word near the bottom", {0, 0, 1000, 800}, {10, 20}, QRect(100, 700, 40, 30), {110, 620}},
      {"a second screen's own edges", {1000, 0, 800, 600}, {1700, 20}, QRect(50, 40, 40, 30), {1600, 90}},
      // A tall word on a short screen: neither under nor above fits, so beside it.
      {"beside, right of the word", {0, 0, 1000, 300}, {0, 0}, QRect(100, 60, 40, 200), {140, 60}},
      {"beside, left of the word", {0, 0, 1000, 300}, {0, 0}, QRect(900, 60, 40, 200), {700, 60}},
  };
  for (const Case& c : cases) {
    const QRect r = placeWordInfo(c.offset, c.cell, size, c.screen);
    EXPECT_EQ(r.topLeft(), c.expected) << c.name;
    EXPECT_FALSE(r.intersects(c.cell.translated(c.offset))) << c.name;
    EXPECT_TRUE(c.screen.contains(r)) << c.name;
  }
}

TEST(UiWordInfoPopup, ShowsTheDecodedLinesAndHidesOnMouseMove) {
  test::InterlinearSpec desc;
  desc.text = "#MAT 1: logos kai";
  desc.sublinears = {test::sublinear(QStringLiteral("P_WHM.wl"), {{"logos", {"vqp3ms"}}, {"kai", {"Pc"}}}, {},
                                     "<WL><id>P_WHM</id></WL>")};
  auto fx = test::buildInterlinear(desc);
  InterlinearText db;
  ASSERT_TRUE(fx->load(db).ok());
  ParsingDecoder parsing;
  TextRenderer render;
  WordInfoPopup info(db, parsing, render);
  info.zoom = 1.5;
  info.showWordInfo(1, fx->form("logos"), 0, QPoint(0, 0), QRect(10, 10, 30, 20));
  ASSERT_TRUE(info.isVisible());
  std::vector<std::string> expected{""};
  parsing.decode("vqp3ms", expected);
  EXPECT_EQ(info.lines(), expected);
  EXPECT_GT(info.lines().size(), 2u);
  EXPECT_EQ(info.itemHeight(), 18);
  EXPECT_EQ(info.height(), int(expected.size()) * 19 + 5);
  EXPECT_EQ(info.pos(), QPoint(10, 30));
  // KOV_INFO_SAMPLE=file.png keeps a picture of the window to look at.
  if (qEnvironmentVariableIsSet("KOV_INFO_SAMPLE")) info.grab().save(qEnvironmentVariable("KOV_INFO_SAMPLE"));
  QTest::mouseMove(&info, QPoint(5, 5));
  EXPECT_FALSE(info.isVisible());
}

}  // namespace
}  // namespace kov
