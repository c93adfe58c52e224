/*
 * Resolves file and folder names against what exists on disk, ignoring case when the exact
 * spelling is absent.
 */
#include "core/FileLookup.h"

#include <QDir>
#include <QFileInfo>

#include "core/ProgramFolder.h"

namespace kov {

QString findNoCase(const QString& dir, const QString& name) {
  const QString base = withTrailingSlash(dir);
  QString exact = base + name;
  // An exact match is taken first, without listing the folder.
  if (QFileInfo::exists(exact)) return exact;
  const QStringList entries =
      QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& e : entries)
    if (e.compare(name, Qt::CaseInsensitive) == 0) return base + e;
  // When nothing matches, the name as given is returned, so a caller can create the file under it.
  return exact;
}

QString findPathNoCase(const QString& dir, const QString& relativePath) {
  QString current = dir;
  const QStringList parts = relativePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  // Each component is resolved under the one before it; once one is missing, the rest keep their
  // given spelling.
  for (const QString& p : parts) current = findNoCase(current, p);
  return current;
}

}  // namespace kov
