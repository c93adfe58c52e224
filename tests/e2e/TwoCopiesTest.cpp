// Two copies of the program: a passage sent to the second arrives in the first.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include "core/PeerMessages.h"
#include "support/InterlinearFixtures.h"
#include "support/StartedProgram.h"

namespace {

// Reads a process's output until a line holds `text`; false (with what it said) when it ends or
// stays silent.
::testing::AssertionResult waitForLine(QProcess& p, const QByteArray& text) {
  QByteArray seen;
  while (true) {
    while (p.canReadLine()) {
      const QByteArray line = p.readLine();
      if (line.contains(text)) return ::testing::AssertionSuccess();
      seen += line;
    }
    if (!p.waitForReadyRead(20000))
      return ::testing::AssertionFailure() << "no \"" << text.toStdString() << "\" in:\n"
                                           << seen.toStdString();
  }
}

TEST(E2eTwoCopies, APassageSentToTheSecondCopyArrivesInTheFirst) {
  kov::test::InterlinearSpec desc;
  desc.text = "#GEN 1: logos 2: kai #MAT 1: logos 2: kai 3: theos";
  desc.oldTestamentBooks = {"GEN"};
  const auto fx = kov::test::buildInterlinear(desc);
  const QString prg = fx->dir.path() + QStringLiteral("/");
  kov::test::writeFactory(prg);
  ASSERT_TRUE(QFile::copy(QStringLiteral(KOV_DATA_DIR "/books.ini"), prg + QStringLiteral("books.ini")));
  const QString user = QStringLiteral("kov-two-") + QString::number(QCoreApplication::applicationPid());
  const QProcessEnvironment env = kov::test::programEnvironment(prg, prg + QStringLiteral("config"), user);
  QProcess first, second;
  for (QProcess* p : {&first, &second}) {
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  }
  first.start(QStringLiteral(KOV_BINARY), {});
  ASSERT_TRUE(waitForLine(first, "started: instance 1"));
  second.start(QStringLiteral(KOV_BINARY), {});
  ASSERT_TRUE(waitForLine(second, "started: instance 2"));

  // A reference typed into the second copy (as a launcher would send it) moves it, and it tells
  // the first copy, which follows.
  ASSERT_TRUE(kov::PeerMessages::send(QStringLiteral("KOV-%1-2").arg(user), 10, "-v Mat 1:3", 5000));
  EXPECT_TRUE(waitForLine(second, "passage shown: MAT 1:3"));
  EXPECT_TRUE(waitForLine(first, "passage shown: MAT 1:3"));
  for (QProcess* p : {&first, &second}) {
    p->kill();
    p->waitForFinished(10000);
  }
}

}  // namespace
