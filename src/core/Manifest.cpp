/*
 * Keeps, beside each data folder, a text manifest of the size and CRC-32 of every file as last
 * written, and checks files read later against it. Manifest::parse and Manifest::serialize convert
 * between the text and an entry map keyed by lower-case name. Writers either go through
 * writeDataFile, which reads the folder's manifest, updates one entry and writes it back, or
 * through writeManifestOf, which rebuilds a folder's manifest from the files present. Readers call
 * manifestMismatch on bytes they hold, or manifestMismatchOfFile to stream a file. textFolders and
 * noteFolders list the folders the database builder covers.
 */
#include "core/Manifest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zlib.h>

#include <algorithm>

#include "core/AtomicFile.h"
#include "core/FileLookup.h"
#include "core/ProgramFolder.h"
#include "core/RegularFile.h"

namespace kov {

namespace {

const QString kOrigin = QStringLiteral("origin");
const QString kBuild = QStringLiteral("build");

QString fileNameOf(const QString& path) { return QFileInfo(path).fileName(); }

// Size is compared first, and the CRC only when the sizes agree, so callers pass 0 as the CRC when
// they already know the size differs. For example, 120 bytes written and 118 now reports the size
// alone.
QString differs(const Manifest::Entry& e, qint64 size, std::uint32_t crc) {
  if (size != e.size)
    return QStringLiteral("changed since it was written: size differs (%1 bytes written, %2 now)")
        .arg(e.size)
        .arg(size);
  if (crc != e.crc)
    return QStringLiteral("changed since it was written: CRC differs (%1 written, %2 now)")
        .arg(e.crc, 8, 16, QLatin1Char('0'))
        .arg(crc, 8, 16, QLatin1Char('0'));
  return {};
}

}  // namespace

const QString Manifest::kFileName = QStringLiteral("manifest.txt");
const QString Manifest::kDefaultDatabase = QStringLiteral("default-database");

std::uint32_t crc32(QByteArrayView data, std::uint32_t crc) {
  // zlib takes its length as 32 bits: larger data goes in pieces.
  const auto* p = reinterpret_cast<const Bytef*>(data.data());
  for (qsizetype left = data.size(); left > 0;) {
    // Pieces of at most 2^30 bytes fit zlib's 32-bit length.
    const auto n = uInt(std::min<qsizetype>(left, qsizetype(1) << 30));
    crc = std::uint32_t(::crc32(uLong(crc), p, n));
    p += n;
    left -= n;
  }
  return crc;
}

Manifest Manifest::read(const QString& folder) {
  QFile f(findNoCase(withTrailingSlash(folder), kFileName));
  if (!f.exists() || !openForReading(f)) return {};
  return parse(f.readAll());
}

Manifest Manifest::parse(const QByteArray& text) {
  Manifest m;
  // Marked as existing even when the text holds no valid line; only read() returns a manifest
  // without this.
  m.exists_ = true;
  for (const QByteArray& raw : text.split('\n')) {
    // Trimming also drops the '\r' of CRLF line ends.
    const QString line = QString::fromUtf8(raw).trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    const qsizetype a = line.indexOf(QLatin1Char(' '));
    if (a < 0) continue;
    if (line.left(a) == kOrigin) {
      m.origin_ = line.mid(a + 1).trimmed();
      continue;
    }
    if (line.left(a) == kBuild) {
      // Kept as written after its first blank, so build arguments keep inner spaces.
      m.build_ << line.mid(a + 1);
      continue;
    }
    const qsizetype b = line.indexOf(QLatin1Char(' '), a + 1);
    if (b < 0) continue;
    bool crcOk = false, sizeOk = false;
    Entry e;
    e.crc = line.left(a).toUInt(&crcOk, 16);
    e.size = line.mid(a + 1, b - a - 1).toLongLong(&sizeOk);
    e.name = line.mid(b + 1);
    // The name is everything after the second blank, so it may hold blanks; the CRC must be
    // exactly 8 hex digits. "1a2b3c4d 120 My File.dat" is listed under "my file.dat", and a later
    // line with the same name replaces an earlier one.
    if (crcOk && sizeOk && a == 8 && e.size >= 0 && !e.name.isEmpty()) m.entries_.insert(e.name.toLower(), e);
  }
  return m;
}

const Manifest::Entry* Manifest::find(const QString& name) const {
  const auto it = entries_.constFind(name.toLower());
  return it == entries_.constEnd() ? nullptr : &*it;
}

void Manifest::set(const QString& name, QByteArrayView bytes) {
  // Keyed by lower case, so listing a name again in other case replaces the old entry and takes
  // the new spelling.
  entries_.insert(name.toLower(), Entry{name, bytes.size(), crc32(bytes)});
}

QString Manifest::mismatch(const QString& name, QByteArrayView bytes) const {
  const Entry* e = find(name);
  // The CRC is computed only when the sizes agree.
  return e ? differs(*e, bytes.size(), e->size == bytes.size() ? crc32(bytes) : 0) : QString();
}

QByteArray Manifest::serialize() const {
  QByteArray out = "# Size and CRC-32 of each file as it was written: <crc32> <size> <name>\n";
  if (!origin_.isEmpty()) out += (kOrigin + QLatin1Char(' ') + origin_).toUtf8() + '\n';
  for (const QString& argument : build_) out += (kBuild + QLatin1Char(' ') + argument).toUtf8() + '\n';
  // QMap order: the entries come out sorted by lower-case name.
  for (const Entry& e : entries_)
    out += QStringLiteral("%1 %2 %3\n").arg(e.crc, 8, 16, QLatin1Char('0')).arg(e.size).arg(e.name).toUtf8();
  return out;
}

bool Manifest::write(const QString& folder, QString* error) const {
  return writeFileAtomic(findNoCase(withTrailingSlash(folder), kFileName), serialize(), error);
}

bool writeDataFile(const QString& path, const QByteArray& data, QString* error) {
  if (!writeFileAtomic(path, data, error)) return false;
  const QString folder = QFileInfo(path).path();
  // Read afresh on each write, so entries other writers added since are kept.
  Manifest m = Manifest::read(folder);
  m.set(fileNameOf(path), data);
  return m.write(folder, error);
}

QString manifestMismatch(const QString& path, QByteArrayView bytes) {
  return Manifest::read(QFileInfo(path).path()).mismatch(fileNameOf(path), bytes);
}

QString manifestMismatchOfFile(const QString& path) {
  const Manifest m = Manifest::read(QFileInfo(path).path());
  const Manifest::Entry* e = m.find(fileNameOf(path));
  if (!e) return {};
  QFile f(path);
  // A file that cannot be read is the reader's to report.
  if (!openForReading(f)) return {};
  // A size difference is found without reading the file.
  if (f.size() != e->size) return differs(*e, f.size(), 0);
  // One small buffer used again: fresh memory for the whole file would cost more than the sum.
  std::uint32_t crc = 0;
  QByteArray block(1 << 16, Qt::Uninitialized);
  for (qint64 n; (n = f.read(block.data(), block.size())) > 0;)
    crc = crc32(QByteArrayView(block).first(n), crc);
  // The listed size is passed as the size, so only the CRC is compared here.
  return differs(*e, e->size, crc);
}

bool writeManifestOf(const QString& folder, const QString& origin, const QStringList& buildArguments,
                     QString* error) {
  Manifest m;
  m.setOrigin(origin);
  m.setBuildArguments(buildArguments);
  const QDir dir(folder);
  for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
    // The manifest itself is never listed; it is skipped whatever its case.
    if (info.fileName().compare(Manifest::kFileName, Qt::CaseInsensitive) == 0) continue;
    QFile f(info.filePath());
    if (!openForReading(f)) {
      if (error) *error = info.filePath() + QStringLiteral(": cannot be read for the manifest");
      return false;
    }
    m.set(info.fileName(), f.readAll());
  }
  return m.write(folder, error);
}

QStringList textFolders(const QString& prgDir) {
  const QString root = withTrailingSlash(prgDir);
  QStringList folders;
  // The interlinear folder is found without case; its subfolders come first, by name, then the
  // "*.t" folders.
  const QString interlinear = withTrailingSlash(findNoCase(root, QStringLiteral("interlinear")));
  for (const QString& text : QDir(interlinear).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
    folders << interlinear + text;
  for (const QString& t :
       QDir(root).entryList({QStringLiteral("*.t")}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
    folders << root + t;
  return folders;
}

QStringList noteFolders(const QString& prgDir) {
  const QString root = withTrailingSlash(prgDir);
  QStringList folders;
  for (const QString& collection : QDir(root).entryList({QStringLiteral("*.N"), QStringLiteral("*.s")},
                                                        QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    const QString dir = root + collection + QLatin1Char('/');
    for (const QString& sub : QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
      folders << dir + sub;
  }
  return folders;
}

Manifest Manifest::ofDefaultDatabase(const QString& prgDir) {
  for (const QString& folder : textFolders(prgDir)) {
    Manifest m = read(folder);
    // The first text folder, in textFolders order, whose manifest names the default database as
    // its origin.
    if (m.origin() == kDefaultDatabase) return m;
  }
  return {};
}

bool writeDatabaseManifests(const QString& prgDir, const QString& origin, const QStringList& buildArguments,
                            QString* error) {
  // Stops at the first folder that fails; the manifests of earlier folders are already written.
  for (const QString& folder : textFolders(prgDir) + noteFolders(prgDir))
    if (!writeManifestOf(folder, origin, buildArguments, error)) return false;
  return true;
}

}  // namespace kov
