// An edit made in the edit dialog is on disk the moment its save returns: a program killed right
// after it (SIGKILL, no shutdown) leaves files that hold the edit and its log line, and load.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <cstdio>

#include "db/InterlinearText.h"
#include "support/EditFixtures.h"
#include "support/StartedProgram.h"
#include "ui/app/MainWindow.h"
#include "ui/editing/EditDialog.h"
#include "ui/editing/EditingWindows.h"
#include "ui/interlinear/WordActions.h"

namespace {

const char* const kChildFolder = "KOV_EDIT_CHILD_FOLDER";
const char* const kChildPosition = "KOV_EDIT_CHILD_POSITION";  // of the word edited

// Run by the test below in a process of its own: the program edits word 0's gloss through the
// word action and the dialog, says so, and waits to be killed.
TEST(E2eEditKill, DISABLED_ChildEditsAndWaits) {
  const QString prg = qEnvironmentVariable(kChildFolder);
  ASSERT_FALSE(prg.isEmpty());
  kov::test::StartedProgram program(prg);
  ASSERT_TRUE(program.started) << program.messages.join('\n').toStdString();
  kov::InterlinearText& db = *program.startup->database();
  kov::SelectedWord word;
  word.sublinear = word.line = kov::test::kEditGloss;
  word.streamPos = qEnvironmentVariableIntValue(kChildPosition);
  word.code = db.cellAt(word.streamPos);
  word.selector = db.selection(kov::test::kEditGloss)[std::size_t(word.streamPos)];
  program.startup->mainWindow()->command(kov::Command::SublinearEdit).trigger();
  program.startup->wordActions()->runWordAction(word);
  kov::EditDialog* d = program.startup->editingWindows()->editDialog();
  ASSERT_TRUE(d->isVisible());
  QTest::keyClicks(d->entry(), QStringLiteral("kept"));
  QTest::keyClick(d->entry(), Qt::Key_Return);
  ASSERT_FALSE(d->isVisible()) << program.messages.join('\n').toStdString();
  std::printf("saved\n");
  std::fflush(stdout);
  // Blocks until the test kills this process.
  std::getchar();
  FAIL() << "not killed";
}

TEST(E2eEditKill, AKilledProgramLeavesTheSavedEditOnDisk) {
  const auto fx = kov::test::buildInterlinear(kov::test::editFixtureText());
  const QString prg = fx->dir.path() + QStringLiteral("/");
  kov::test::writeSinglePresetFactory(prg, {QStringLiteral("gloss.wl")});
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QString::fromLatin1(kChildFolder), prg);
  env.insert(QString::fromLatin1(kChildPosition), QString::number(fx->words.front()));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_also_run_disabled_tests"),
               QStringLiteral("--gtest_filter=E2eEditKill.DISABLED_ChildEditsAndWaits")});
  QByteArray said;
  while (!said.contains("saved\n") && child.waitForReadyRead(60000)) said += child.readAllStandardOutput();
  ASSERT_TRUE(said.contains("saved\n")) << said.toStdString();
  ::kill(pid_t(child.processId()), SIGKILL);
  ASSERT_TRUE(child.waitForFinished(20000));
  EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

  const kov::test::OnDisk disk = kov::test::readBack(*fx, "logos", fx->words.front());
  ASSERT_TRUE(disk.loaded);
  EXPECT_EQ(disk.ring, (std::vector<std::string>{"word", "speech", "kept"}));
  EXPECT_EQ(disk.shown, "kept");
  kov::InterlinearText db;
  ASSERT_TRUE(fx->load(db).ok());
  EXPECT_EQ(kov::test::logData(kov::RenderingEditor(db).logPath(kov::test::kEditGloss)),
            (QStringList{"AE\tword\tkept"}));
}

}  // namespace
