#pragma once
#include <QString>
#include <QStringList>

#include <functional>

namespace kov {

// "(" main + ")_" + sublinear + "_" + yymmdd of the last edit (empty unless `addDate`) + ".zip";
// each name is the file name up to its first ".".
QString backupArchiveName(const QString& mainFileName, const QString& sublinearFileName, double lastEditDays,
                          bool addDate);

// The files of `folder` that belong to a sublinear: its name + "." + any extension, no folders and
// no names beginning with ".", sorted by name.
QStringList backupFiles(const QString& folder, const QString& sublinearName);

// Progress while a file is compressed: 0..100.
using ZipProgress = std::function<void(int percent)>;

// Writes `files` (names in `folder`) into a new zip archive at `zipPath` (Deflate, level 9, bare
// names), replacing the file there only once the whole archive is written. False with `error`
// when a file cannot be read or the archive cannot be written; a file already there stays.
bool writeBackupArchive(const QString& zipPath, const QString& folder, const QStringList& files,
                        const ZipProgress& progress, QString* error);

// The entries of a zip archive as names and contents, for checks; false with `error` when it
// cannot be read.
bool readBackupArchive(const QString& zipPath, QStringList& names, QList<QByteArray>& contents,
                       QString* error);

}  // namespace kov
