#pragma once
#include <QString>

#include "maint/FtpUpload.h"

namespace kov {

class KeyTreeStore;

// The upload account lives in the user's own store ("Backup" key), never in the program: its
// file is made readable and writable by the user alone before the password goes in.
FtpAccount loadBackupAccount(const KeyTreeStore& registry);
bool saveBackupAccount(const KeyTreeStore& registry, const FtpAccount& account, QString* error);

}  // namespace kov
