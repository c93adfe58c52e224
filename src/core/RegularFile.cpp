/*
 * Checks a path with stat before opening it, so that a missing path, a directory, a pipe or a
 * device is reported in plain words instead of being opened. Only a regular file goes on to
 * QFile::open, and a failure there becomes the reason.
 */
#include "core/RegularFile.h"

#include <sys/stat.h>

namespace kov {

QString unreadableReason(const QString& path) {
  struct stat st {};
  // stat follows symbolic links, so a link to a regular file passes.
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return QStringLiteral("not found");
  if (S_ISDIR(st.st_mode)) return QStringLiteral("is a directory");
  if (!S_ISREG(st.st_mode)) return QStringLiteral("is not a regular file");
  return {};
}

bool openForReading(QFile& file, QString* why) {
  QString reason = unreadableReason(file.fileName());
  if (reason.isEmpty() && !file.open(QIODevice::ReadOnly))
    reason = file.error() == QFileDevice::PermissionsError ? QStringLiteral("permission denied")
                                                           : file.errorString();
  if (why) *why = reason;
  return reason.isEmpty();
}

}  // namespace kov
