/*
 * Works out the folder where the program keeps its data, always ending in '/'. It checks three
 * places in order: the KOV_HOME environment variable, then the executable's own folder, then the
 * user's writable data location. The executable's folder is used when a "Default.ini" directory
 * sits in it, or when no installation is found. An installation is recognised by a database script
 * under "../share/kov" beside the executable, so "/usr/bin" leads to "/usr/share/kov/".
 */
#include "core/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kov {

QString withTrailingSlash(const QString& path) {
  // An empty path stays empty, so callers can still test the result for emptiness.
  if (path.isEmpty() || path.endsWith(QLatin1Char('/'))) return path;
  return path + QLatin1Char('/');
}

QString installedDataFolder() {
  const QString share =
      QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/kov"));
  return QFileInfo::exists(share + QStringLiteral("/scripts/build-database.sh")) ? withTrailingSlash(share)
                                                                                 : QString();
}

QString programFolder() {
  const QString home = qEnvironmentVariable("KOV_HOME");
  if (!home.isEmpty()) return withTrailingSlash(QDir(home).absolutePath());
  const QString exeDir = withTrailingSlash(QCoreApplication::applicationDirPath());
  if (QFileInfo(exeDir + QStringLiteral("Default.ini")).isDir() || installedDataFolder().isEmpty())
    return exeDir;
  // An installed program keeps its database where the user may write.
  return withTrailingSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/kov"));
}

}  // namespace kov
