/*
 * Reads and writes the backup upload account as the "upload" section of an ini file that the key
 * store opens under the "Backup" key. Loading returns an empty account with the default timeout
 * when the key cannot be opened. Saving first makes sure the file exists with owner-only
 * permissions, and only then writes the values. After the save it restricts the file again.
 */
#include "maint/BackupAccountStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/IniFile.h"
#include "core/KeyTreeStore.h"

namespace kov {

namespace {
const QString kKey = QStringLiteral("Backup");
const QString kSection = QStringLiteral("upload");
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
}  // namespace

FtpAccount loadBackupAccount(const KeyTreeStore& registry) {
  IniFile ini;
  FtpAccount a;
  if (!registry.open(kKey, ini)) return a;
  a.server = ini.readString(kSection, QStringLiteral("Server"), QString());
  a.user = ini.readString(kSection, QStringLiteral("User"), QString());
  a.password = ini.readString(kSection, QStringLiteral("Password"), QString());
  // A missing value reads as 5000. Any stored value is held to 1 to 120 seconds, so 500 becomes
  // 1000 and 300000 becomes 120000.
  a.timeoutMs = std::clamp(ini.readInteger(kSection, QStringLiteral("TimeoutMs"), 5000), 1000, 120000);
  return a;
}

bool saveBackupAccount(const KeyTreeStore& registry, const FtpAccount& account, QString* error) {
  IniFile ini;
  if (!registry.open(kKey, ini, error)) return false;
  const QString path = ini.path();
  // The file exists, owner-only, before it holds the password; later saves keep its permissions.
  if (!QFileInfo::exists(path)) {
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
      if (error) *error = path + QStringLiteral(": the folder cannot be created");
      return false;
    }
    // Opening for writing creates an empty file, which the QFile closes when it goes out of scope.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
      if (error) *error = path + QStringLiteral(": ") + f.errorString();
      return false;
    }
  }
  // This runs on every save, so a file that already existed with wider permissions is narrowed
  // before the password is written.
  if (!QFile::setPermissions(path, kOwnerOnly)) {
    if (error) *error = path + QStringLiteral(": its permissions cannot be set");
    return false;
  }
  // Only the server is trimmed; the user and password are stored exactly as given.
  ini.writeString(kSection, QStringLiteral("Server"), account.server.trimmed());
  ini.writeString(kSection, QStringLiteral("User"), account.user);
  ini.writeString(kSection, QStringLiteral("Password"), account.password);
  ini.writeInteger(kSection, QStringLiteral("TimeoutMs"), account.timeoutMs);
  if (!ini.save(error)) return false;
  // Should the writer have made a new file, it is made private again.
  return QFile::setPermissions(path, kOwnerOnly);
}

}  // namespace kov
