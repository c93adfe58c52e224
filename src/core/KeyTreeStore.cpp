/*
 * Maps registry-style key paths onto files and folders below one root folder. keyParts normalises
 * a path and rejects "." or ".." parts, and filePath resolves the remaining parts without case
 * through findPathNoCase. keyExists, eraseKey and open all go through this, so an invalid path
 * reaches no file and is reported as not a key.
 */
#include "core/KeyTreeStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "core/FileLookup.h"
#include "core/ProgramFolder.h"

namespace kov {

namespace {

// Splits a key path into its parts; nullopt when a part could leave the root.
std::optional<QStringList> keyParts(const QString& key) {
  // Backslashes become slashes, and empty parts are skipped, so "\EditInfo\\WL\" and "EditInfo/WL"
  // both give ["EditInfo", "WL"].
  QString k = key;
  k.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QStringList parts = k.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  for (const QString& p : parts)
    if (p == QLatin1String(".") || p == QLatin1String("..")) return std::nullopt;
  return parts;
}

}  // namespace

KeyTreeStore::KeyTreeStore(const QString& root) : root_(withTrailingSlash(root)) {}

QString KeyTreeStore::defaultRoot() {
  QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
  return withTrailingSlash(base) + QStringLiteral("KOV2/");
}

QString KeyTreeStore::filePath(const QString& key) const {
  const auto parts = keyParts(key);
  // The root itself (no parts) has no file, so eraseKey and open refuse it as "not a key".
  if (!parts || parts->isEmpty()) return {};
  return findPathNoCase(root_, parts->join(QLatin1Char('/')));
}

bool KeyTreeStore::keyExists(const QString& key) const {
  const auto parts = keyParts(key);
  if (!parts) return false;
  // The root key exists only while the root folder is a directory.
  if (parts->isEmpty()) return QFileInfo(root_).isDir();
  return QFileInfo::exists(filePath(key));
}

QStringList KeyTreeStore::subKeys(const QString& key) const {
  const auto parts = keyParts(key);
  if (!parts) return {};
  const QString dir = parts->isEmpty() ? root_ : filePath(key);
  // Lock files are hidden, so the default filter leaves them out.
  QStringList names = QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
  // Sorted here so the order does not depend on the case the names were written in.
  std::sort(names.begin(), names.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  return names;
}

bool KeyTreeStore::eraseKey(const QString& key, QString* error) {
  const QString path = filePath(key);
  if (path.isEmpty()) {
    if (error) *error = key + QStringLiteral(": not a key");
    return false;
  }
  const QFileInfo info(path);
  // A dangling symlink is not "existing" but is still removed; anything else absent already counts
  // as erased.
  if (!info.exists() && !info.isSymLink()) return true;
  // A symlink to a folder is removed as a link, so removeRecursively never follows it out of the
  // tree.
  const bool ok = info.isDir() && !info.isSymLink() ? QDir(path).removeRecursively() : QFile::remove(path);
  if (!ok && error) *error = path + QStringLiteral(": cannot be removed");
  return ok;
}

bool KeyTreeStore::open(const QString& key, IniFile& out, QString* error) const {
  const QString path = filePath(key);
  // Rebound before the check, so even on failure `out` carries the path (empty for an invalid
  // key).
  out = IniFile(path);
  if (path.isEmpty()) {
    if (error) *error = key + QStringLiteral(": not a key");
    return false;
  }
  return out.load(error);
}

}  // namespace kov
