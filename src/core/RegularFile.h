#pragma once
#include <QFile>
#include <QString>

namespace kov {

// Why a data file cannot be read, in words for the user: "not found", "is a directory", "is not a
// regular file" (a pipe or a device, which would block the reader), "permission denied"; empty
// when it can be opened.
QString unreadableReason(const QString& path);

// Opens `file` for reading when its name is a readable regular file; else false with the reason.
bool openForReading(QFile& file, QString* why = nullptr);

}  // namespace kov
