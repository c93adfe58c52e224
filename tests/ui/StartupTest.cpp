#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include "core/AppState.h"
#include "support/StartedProgram.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Startup.h"

namespace kov {
namespace {

TEST(UiStartup, SecondCopyGetsItsNumberAndOwnSettingsKey) {
  QTemporaryDir tmp;
  QDir().mkpath(tmp.path() + QStringLiteral("/home/interlinear/WLC"));
  QDir().mkpath(tmp.path() + QStringLiteral("/config"));
  // Both copies run as one user, so the second sees the first.
  const test::StartedProgram::Options options{tmp.path() + QStringLiteral("/config"),
                                              QUuid::createUuid().toString(QUuid::Id128).left(10)};
  const QString home = tmp.path() + QStringLiteral("/home");

  test::StartedProgram firstProgram(home, options);
  ASSERT_TRUE(firstProgram.started);
  Startup& first = *firstProgram.startup;
  // The number shows only while another copy runs.
  EXPECT_EQ(first.mainWindow()->windowTitle(), QStringLiteral("Vantrelle"));
  QStringList expected;
  for (const StartupStep& s : startupSteps())
    if (*s.status) expected << QString::fromLatin1(s.status);
  QStringList seen = first.statusLog();
  seen.removeAll(QString());
  EXPECT_EQ(seen, expected);

  test::StartedProgram secondProgram(home, options);
  ASSERT_TRUE(secondProgram.started);
  Startup& second = *secondProgram.startup;
  EXPECT_EQ(second.mainWindow()->windowTitle(), QStringLiteral("  [2]  Vantrelle"));
  EXPECT_EQ(theApp().iniSuffix, QStringLiteral(".ini2"));
  second.shutdown();
  EXPECT_TRUE(QFile::exists(tmp.path() + QStringLiteral("/config/KOV2/KOV.ini2")));
  EXPECT_TRUE(theApp().closing);
  // books.ini is absent in this folder: reported, and the start went on.
  EXPECT_FALSE(secondProgram.messages.isEmpty());
}

}  // namespace
}  // namespace kov
