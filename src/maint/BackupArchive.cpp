/*
 * Builds backup archive names, picks a sublinear's files out of a folder, and writes or reads zip
 * archives through libzip. Writing first registers every file as a source. libzip reads and
 * compresses them only inside zip_close, which is also when the progress hook fires. The finished
 * .part file is then renamed onto the target. Reading loads each entry whole into memory.
 */
#include "maint/BackupArchive.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

#include "db/DayCount.h"

namespace kov {

namespace {

// Returns the text before the first dot, or the whole name when it has none: "notes.v2.txt" gives
// "notes".
QString namePart(const QString& fileName) { return fileName.section(QLatin1Char('.'), 0, 0); }

QString zipError(zip_t* z) { return QString::fromLocal8Bit(zip_strerror(z)); }

// Turns an error code from zip_open, where no archive handle exists to ask, into libzip's message.
QString errorOfCode(int code) {
  zip_error_t e;
  zip_error_init_with_code(&e, code);
  const QString text = QString::fromLocal8Bit(zip_error_strerror(&e));
  zip_error_fini(&e);
  return text;
}

// libzip passes 0.0 to 1.0, so 0.429 reports 42. An empty std::function is skipped.
void reportProgress(zip_t*, double done, void* state) {
  const auto* progress = static_cast<const ZipProgress*>(state);
  if (*progress) (*progress)(int(done * 100));
}

}  // namespace

QString backupArchiveName(const QString& mainFileName, const QString& sublinearFileName, double lastEditDays,
                          bool addDate) {
  // With addDate false the date part is empty but its underscore stays: "Bible.db" and "Greek.tbl"
  // give "(Bible)_Greek_.zip".
  const QString date =
      addDate ? dateTimeFromDays(lastEditDays).toString(QStringLiteral("yyMMdd")) : QString();
  return QStringLiteral("(") + namePart(mainFileName) + QStringLiteral(")_") + namePart(sublinearFileName) +
         QStringLiteral("_") + date + QStringLiteral(".zip");
}

QStringList backupFiles(const QString& folder, const QString& sublinearName) {
  const QDir dir(folder);
  QStringList files;
  // The pattern is the name followed by a dot, so "Greek" does not pick up "Greek2.tbl";
  // QDir::Files leaves out folders.
  for (const QFileInfo& f :
       dir.entryInfoList({sublinearName + QStringLiteral(".*")}, QDir::Files, QDir::Name))
    if (!f.fileName().startsWith(QLatin1Char('.'))) files << f.fileName();
  return files;
}

bool writeBackupArchive(const QString& zipPath, const QString& folder, const QStringList& files,
                        const ZipProgress& progress, QString* error) {
  const auto fail = [error](const QString& why) {
    if (error) *error = why;
    return false;
  };
  // Written beside the target and renamed over it: a failure never leaves half an archive.
  const QString part = zipPath + QStringLiteral(".part");
  // Removes a leftover .part file from an earlier failed run.
  QFile::remove(part);
  int code = 0;
  zip_t* z = zip_open(QFile::encodeName(part).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!z) return fail(zipPath + QStringLiteral(": ") + errorOfCode(code));
  for (const QString& name : files) {
    const QString path = QDir(folder).filePath(name);
    // Checked before adding, so the error names the unreadable file itself.
    if (!QFileInfo(path).isReadable()) {
      zip_discard(z);
      return fail(path + QStringLiteral(": cannot be read"));
    }
    // Offset 0 and length -1 take the whole file. If the add fails, the caller still owns the
    // source and it is freed below; once added, the archive owns it. ZIP_FL_OVERWRITE lets a name
    // repeated in `files` replace the earlier entry.
    zip_source_t* src = zip_source_file(z, QFile::encodeName(path).constData(), 0, -1);
    const zip_int64_t index =
        src ? zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      if (src) zip_source_free(src);
      const QString why = path + QStringLiteral(": ") + zipError(z);
      zip_discard(z);
      return fail(why);
    }
    // Sets Deflate at level 9 for each entry right after it is added.
    zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_DEFLATE, 9);
  }
  // Registered after all entries are in, because the work it reports happens inside zip_close. The
  // caller's ZipProgress must live until zip_close returns. The const_cast only fits libzip's
  // void* parameter; reportProgress reads the object as const.
  zip_register_progress_callback_with_state(z, 0.01, reportProgress, nullptr,
                                            const_cast<ZipProgress*>(&progress));
  // zip_close writes the .part file. On failure the handle stays open, so it is discarded and the
  // partial file removed.
  if (zip_close(z) != 0) {
    const QString why = zipPath + QStringLiteral(": ") + zipError(z);
    zip_discard(z);
    QFile::remove(part);
    return fail(why);
  }
  // QFile::rename does not overwrite an existing file, so the old archive is removed first.
  QFile::remove(zipPath);
  if (!QFile::rename(part, zipPath)) {
    QFile::remove(part);
    return fail(zipPath + QStringLiteral(": cannot be replaced"));
  }
  return true;
}

bool readBackupArchive(const QString& zipPath, QStringList& names, QList<QByteArray>& contents,
                       QString* error) {
  int code = 0;
  // ZIP_CHECKCONS makes libzip check the archive's consistency on opening, so a damaged archive
  // fails here.
  zip_t* z = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!z) {
    if (error) *error = zipPath + QStringLiteral(": ") + errorOfCode(code);
    return false;
  }
  const zip_int64_t n = zip_get_num_entries(z, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    // An entry is opened only when its stat succeeds, because st.size sizes the buffer below.
    zip_file_t* f =
        zip_stat_index(z, zip_uint64_t(i), 0, &st) == 0 ? zip_fopen_index(z, zip_uint64_t(i), 0) : nullptr;
    if (!f) {
      if (error) *error = zipPath + QStringLiteral(": ") + zipError(z);
      zip_discard(z);
      return false;
    }
    // Sized to the entry's uncompressed size; a short read below counts as a failure.
    QByteArray data(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t got = zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    if (got != zip_int64_t(st.size)) {
      if (error) *error = zipPath + QStringLiteral(": an entry cannot be read");
      zip_discard(z);
      return false;
    }
    names << QString::fromUtf8(st.name);
    contents << data;
  }
  // The archive was opened read-only, so it is discarded rather than closed.
  zip_discard(z);
  return true;
}

}  // namespace kov
