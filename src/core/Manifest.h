#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace kov {

// CRC-32 as zip and PNG compute it (zlib's); `crc` continues a
// checksum over data given in pieces.
std::uint32_t crc32(QByteArrayView data, std::uint32_t crc = 0);

// The manifest of one folder of data files: the size and CRC-32 of each file as the program or
// the database builder last wrote it, so that a file changed since (a failing disk, a bad copy,
// a careless hand) is told instead of read as good. A text file beside the data, one line a file,
// "<crc32 as 8 hex digits> <size> <name>" (the name last, so it may hold blanks); an
// "origin <word>" line says who built the folder. Lines that do not read are left out, so a damaged
// line only stops its own file from being checked.
class Manifest {
 public:
  static const QString kFileName;  // "manifest.txt"
  // The origin the database builder writes into the manifests of the default database.
  static const QString kDefaultDatabase;  // "default-database"

  struct Entry {
    QString name;  // as the writer spelled it
    qint64 size = 0;
    std::uint32_t crc = 0;
  };

  // The manifest of `folder`; an empty one (exists() false) when the folder has none.
  static Manifest read(const QString& folder);
  static Manifest parse(const QByteArray& text);

  bool exists() const { return exists_; }
  const QString& origin() const { return origin_; }
  void setOrigin(const QString& origin) { origin_ = origin; }
  // The arguments the builder ran with ("build <argument>" lines, in order), so that the program
  // can build the folder again the same way.
  const QStringList& buildArguments() const { return build_; }
  void setBuildArguments(const QStringList& arguments) { build_ = arguments; }
  // The manifest of a text folder of `prgDir` that the database builder wrote as the default
  // database; exists() false when the program folder holds none.
  static Manifest ofDefaultDatabase(const QString& prgDir);
  // The entry of `name` (compared without case), nullptr when the manifest does not list it.
  const Entry* find(const QString& name) const;
  // Lists `name` with the size and CRC-32 of `bytes`.
  void set(const QString& name, QByteArrayView bytes);
  const QMap<QString, Entry>& entries() const { return entries_; }  // by lower-case name

  // Why `bytes` are not the file the manifest lists as `name`: "changed since it was written: ..."
  // with what differs. Empty when they match or the manifest does not list the file.
  QString mismatch(const QString& name, QByteArrayView bytes) const;

  QByteArray serialize() const;
  // Replaces the folder's manifest atomically.
  bool write(const QString& folder, QString* error = nullptr) const;

 private:
  bool exists_ = false;
  QString origin_;
  QStringList build_;
  QMap<QString, Entry> entries_;
};

// Writes `data` to `path` atomically, then lists it in the manifest of its folder (made when the
// folder has none). Every writer of database files goes through here, so the manifest follows them.
bool writeDataFile(const QString& path, const QByteArray& data, QString* error = nullptr);

// Why `bytes`, just read from `path`, are not the file its folder's manifest lists: empty when they
// match, or when no manifest lists the file (a database made by another tool is read as it is).
QString manifestMismatch(const QString& path, QByteArrayView bytes);
// The same for a file the reader does not hold whole: reads it through once.
QString manifestMismatchOfFile(const QString& path);

// Writes the manifest of every regular file in `folder` (the manifest itself left out).
bool writeManifestOf(const QString& folder, const QString& origin, const QStringList& buildArguments,
                     QString* error = nullptr);
// The text folders of a program folder: every folder of "interlinear/" and every "*.t" folder.
QStringList textFolders(const QString& prgDir);
// The folders of the note collections of a program folder that hold their files: each folder inside
// a "*.N" (chapter notes, a folder a book) or a "*.s" folder (Strong's memos, a folder per 3000).
QStringList noteFolders(const QString& prgDir);
// The database builder's last step: a manifest for each text and note folder of a program folder,
// with the arguments it ran with.
bool writeDatabaseManifests(const QString& prgDir, const QString& origin, const QStringList& buildArguments,
                            QString* error = nullptr);

}  // namespace kov
