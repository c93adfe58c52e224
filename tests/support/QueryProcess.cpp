/*
 * Runs the command-line search as a child process with its own settings folder and no inherited
 * KOV_HOME, and gathers its exit code and both output streams into a Query.
 */
#include "support/QueryProcess.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace kov::test {

Query runQuery(const QString& binary, const QString& home, const QStringList& args, const QString& config) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
  env.remove(QStringLiteral("KOV_HOME"));
  p.setProcessEnvironment(env);
  p.start(binary, home.isEmpty() ? args : QStringList{QStringLiteral("--home"), home} + args);
  Query q;
  // A run that has not finished within 60 seconds returns the default Query, whose code -1 marks
  // it unfinished.
  if (!p.waitForFinished(60000)) return q;
  q.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
  q.out = QString::fromUtf8(p.readAllStandardOutput());
  q.err = QString::fromUtf8(p.readAllStandardError());
  return q;
}

}  // namespace kov::test
