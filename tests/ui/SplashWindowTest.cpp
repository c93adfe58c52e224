/*
 * Checks the splash window: the fade's alpha at a given elapsed time, the window's fixed size and
 * title, how coloured log pieces join into one log text, and that Escape hides the window.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "ui/app/SplashWindow.h"

namespace kov {
namespace {

TEST(UiSplashWindow, FadeTakesAboutHalfASecondThenHides) {
  struct Case {
    qint64 ms;
    int alpha;
  };
  // Alpha falls by 50 every 100 ms from 255; from 482 ms on, the function answers -1, past the end
  // of the fade.
  const Case cases[] = {{0, 255}, {100, 205}, {200, 155}, {481, 15}, {482, -1}, {500, -1}};
  for (const Case& c : cases) EXPECT_EQ(splashFadeAlpha(c.ms), c.alpha) << c.ms;
}

TEST(UiSplashWindow, LayoutLogAndEscape) {
  SplashWindow s;
  EXPECT_EQ(s.size(), QSize(691, 503));
  EXPECT_EQ(s.windowTitle(), QStringLiteral("About"));
  s.appendLogLine(QStringLiteral("Interlinear"), QColor(204, 204, 204));
  s.appendLog(
      {{QStringLiteral("WLC"), QColor(128, 128, 128)}, {QStringLiteral("\t\u25CF "), QColor(170, 170, 170)}});
  EXPECT_EQ(s.logText(), QStringLiteral("Interlinear\nWLC\t\u25CF "));
  s.show();
  ASSERT_TRUE(s.isVisible());
  QTest::keyClick(&s, Qt::Key_Escape);
  EXPECT_FALSE(s.isVisible());
}

}  // namespace
}  // namespace kov
