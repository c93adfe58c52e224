/*
 * Reads and saves notes stored as text lines, where a marker line of five digits opens each note.
 * Chapter notes ('N') sit in one ".vs" file per chapter and are keyed by verse number. Verse-block
 * collections are keyed by serial verse number from References, kept in folders of 3000 and files
 * of blockSize_ keys, and cannot be saved. setOpen loads a whole file into lines_, readNote walks
 * it with a cursor that moves forward between calls, and saveNote rewrites the chapter file and
 * appends to log.txt. Choosing a collection closes any open file.
 */
#include "texts/NoteReader.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/FileLookup.h"
#include "core/Manifest.h"
#include "core/ProgramFolder.h"
#include "db/References.h"
#include "texts/NoteText.h"

namespace kov {

namespace {

// Both keep only the low digits: fiveDigits(123456) gives "23456" and twoDigits(7) gives "07".
QString fiveDigits(int v) { return QStringLiteral("%1").arg(v % 100000, 5, 10, QLatin1Char('0')); }
QString twoDigits(int v) { return QStringLiteral("%1").arg(v % 100, 2, 10, QLatin1Char('0')); }

bool allDigits(const QString& s, qsizetype from, qsizetype count) {
  // A string too short for the range counts as not all digits.
  if (s.size() < from + count) return false;
  for (qsizetype i = from; i < from + count; ++i)
    if (s[i] < QLatin1Char('0') || s[i] > QLatin1Char('9')) return false;
  return true;
}

QByteArray joinLines(const QStringList& lines) {
  QByteArray out;
  for (const QString& l : lines) {
    out += l.toUtf8();
    out += "\r\n";
  }
  return out;
}

}  // namespace

NoteCollectionInfo probeNoteCollection(const QString& folder) {
  return noteCollectionInfo(QDir(folder).entryList(QDir::Files, QDir::Name));
}

NoteCollectionInfo noteCollectionInfo(const QStringList& files) {
  NoteCollectionInfo info;
  // The kind is the first letter of the first file name in name order. The block size is read from
  // the five digits after the second file's first letter, so "V00050" gives 50. Zero or non-digit
  // characters leave the block size as it was.
  if (!files.isEmpty() && !files[0].isEmpty()) info.kind = files[0][0].toLatin1();
  if (files.size() >= 2 && allDigits(files[1], 1, 5)) {
    const int b = files[1].mid(1, 5).toInt();
    if (b > 0) info.blockSize = b;
  }
  return info;
}

QString noteBookFolder(const std::string& bookCode) {
  QString code = QString::fromLatin1(bookCode.c_str()).toUpper();
  // Luke's notes folder is named LUC rather than LUK.
  if (code == QLatin1String("LUK")) code = QStringLiteral("LUC");
  return code;
}

QString convertBlockEscapes(const QString& text) {
  QString out;
  bool bold = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // Both "\#" and "\\" toggle bold and become the bold control code; each brace becomes the
    // italic code.
    if (c == QLatin1Char('\\') && i + 1 < text.size() &&
        (text[i + 1] == QLatin1Char('#') || text[i + 1] == QLatin1Char('\\'))) {
      out += QChar(kNoteBold);
      bold = !bold;
      ++i;
    } else if (c == QLatin1Char('{') || c == QLatin1Char('}')) {
      out += QChar(kNoteItalic);
    } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      // Bold is closed at each line end, so it does not run into the next line.
      if (bold) out += QChar(kNoteBold);
      bold = false;
      out += c;
    } else {
      out += c;
    }
  }
  return out;
}

void NoteReader::setChapterCollection(const QString& folder) {
  setOpen(false);
  kind_ = 'N';
  name_.clear();
  refs_ = nullptr;
  setNotesFolder(folder);
  dbDirW_ = dbDir_;
}

void NoteReader::setBlockCollection(const QString& notesDir, const QString& name, char kind, int blockSize,
                                    References* refs) {
  setOpen(false);
  kind_ = kind;
  name_ = name;
  blockSize_ = blockSize > 0 ? blockSize : 50;
  refs_ = refs;
  setNotesFolder(notesDir);
  dbDirW_ = dbDir_;
}

void NoteReader::setNotesFolder(const QString& dir) { dbDir_ = withTrailingSlash(dir); }
void NoteReader::setNoteWriteFolder(const QString& dir) { dbDirW_ = withTrailingSlash(dir); }

// A negative key shows as "00000".
QString NoteReader::keyText() const { return fiveDigits(std::max(readKey(), 0)); }

int NoteReader::readKey() const {
  if (kind_ == 'N') return ref_.verse;
  const int s = refs_ ? refs_->serialVerse(ref_) : 0;
  // Without References or a positive serial number the key is -1, which readNote treats as no
  // note.
  return s > 0 ? s % 100000 : -1;
}

QString NoteReader::notePath() const {
  if (kind_ == 'N') {
    const QString book = findNoCase(dbDir_, noteBookFolder(ref_.bookCode));
    return findNoCase(withTrailingSlash(book), fiveDigits(ref_.chapter) + QStringLiteral(".vs"));
  }
  const int s = refs_ ? refs_->serialVerse(ref_) : 0;
  if (s <= 0) return {};
  const QString folder = findNoCase(dbDir_, name_ + twoDigits(s / 3000 * 3));
  return findNoCase(withTrailingSlash(folder),
                    QString(QLatin1Char(kind_)) + fiveDigits(s / blockSize_ * blockSize_));
}

int NoteReader::markerKey(const QString& line) const {
  if (!allDigits(line, 0, 5)) return -1;
  // Only the first five characters are checked, so longer lines can be markers. Chapter-note
  // markers must also start with "00", so a line like "12345 text" stays a note line.
  if (kind_ == 'N' && !line.startsWith(QLatin1String("00"))) return -1;
  return line.left(5).toInt();
}

void NoteReader::setOpen(bool open) {
  if (!open) {
    open_ = false;
    openPath_.clear();
    lines_.clear();
    cursor_ = 0;
    lastKey_ = -1;
    return;
  }
  if (kind_ == 'N') {
    if (ref_.bookCode.empty()) return setOpen(false);
    // The book folder is made even when only reading, so a later save finds it.
    const QString book = findNoCase(dbDir_, noteBookFolder(ref_.bookCode));
    if (!QFileInfo(book).isDir()) QDir().mkpath(dbDir_ + noteBookFolder(ref_.bookCode));
  }
  const QString path = notePath();
  // Reopening the same path keeps lines_ and the cursor, so a walk continues where it stopped.
  if (open_ && path == openPath_) return;
  setOpen(false);
  readError_.clear();
  // Whatever stands in the file's place is read, so that a folder or a pipe there is named.
  fileExists_ = !path.isEmpty() && QFileInfo::exists(path);
  // When the read fails, the file stays closed and readError_ says why.
  if (fileExists_ && readNoteLines(path, lines_, &readError_)) {
    open_ = true;
    openPath_ = path;
  }
}

bool NoteReader::readNote() {
  note_.clear();
  found_ = false;
  difVs = 0;
  if (!open_ || ref_.verse <= 0) return false;
  const int key = readKey();
  if (key < 0) return false;
  // Walks read forward; a request behind the last one starts again from the top.
  if (key < lastKey_) cursor_ = 0;
  lastKey_ = key;
  for (; cursor_ < lines_.size(); ++cursor_) {
    const int k = markerKey(lines_[cursor_]);
    difVs = k >= 0 ? k - key : 0;
    if (k < 0) continue;
    // currentVerse_ follows each marker passed, so it names the note the cursor stands on.
    if (kind_ == 'N') currentVerse_ = k;
    if (k >= key) break;
  }
  // When the note is missing, the cursor stays on the first larger marker, so a later, larger key
  // resumes from there.
  if (cursor_ >= lines_.size() || markerKey(lines_[cursor_]) != key) return false;
  found_ = true;
  foundRef_ = ref_;
  for (++cursor_; cursor_ < lines_.size(); ++cursor_) {
    const int k = markerKey(lines_[cursor_]);
    if (k > key) {
      // The next note's marker tells a walk where to go on.
      difVs = k - key;
      if (kind_ == 'N') currentVerse_ = k;
      break;
    }
    // Note lines are joined with "\r". The trailing one is chopped below, and an empty note
    // becomes a single "\r", so a found note is never empty.
    if (k < 0) note_ += lines_[cursor_] + QLatin1Char('\r');
  }
  if (note_.endsWith(QLatin1Char('\r'))) note_.chop(1);
  if (kind_ != 'N') note_ = convertBlockEscapes(note_);
  if (note_.isEmpty()) note_ = QStringLiteral("\r");
  return true;
}

bool NoteReader::saveNote(const QString& text) {
  error_.clear();
  auto fail = [&](const QString& what) {
    error_ = what;
    return false;
  };
  if (kind_ != 'N') return fail(QStringLiteral("verse-block notes cannot be edited"));
  if (ref_.verse <= 0) return fail(QStringLiteral("no verse to save"));
  if (ref_.bookCode.empty()) return fail(QStringLiteral("no book to save"));
  setOpen(false);  // saving works on fresh files and ends with them closed

  const int key = ref_.verse;
  // The book folder is looked up case-insensitively in the write folder and created under the
  // upper-case name if it is missing.
  QString bookDir = findNoCase(dbDirW_, noteBookFolder(ref_.bookCode));
  if (!QFileInfo(bookDir).isDir()) {
    bookDir = dbDirW_ + noteBookFolder(ref_.bookCode);
    if (!QDir().mkpath(bookDir)) return fail(bookDir + QStringLiteral(": folder cannot be created"));
  }
  const QString path =
      findNoCase(withTrailingSlash(bookDir), fiveDigits(ref_.chapter) + QStringLiteral(".vs"));
  QStringList old;
  // A file changed since it was written is not written over: its other notes may be damaged, and
  // the manifest would then call them sound.
  if (QFileInfo::exists(path) && !readNoteLines(path, old, &error_)) return false;

  QStringList out;
  qsizetype i = 0;
  while (i < old.size()) {
    const int k = markerKey(old[i]);
    // Notes with smaller keys are copied. So are note lines before the first marker, because their
    // markerKey of -1 is below any verse key.
    if (k >= key) break;
    out << old[i++];
  }
  // An existing note keeps its marker line; otherwise a new five-digit marker goes in at the place
  // that keeps the keys ascending.
  if (i < old.size() && markerKey(old[i]) == key) {
    out << old[i++];
    while (i < old.size() && markerKey(old[i]) <= key) ++i;  // the old note
  } else {
    out << fiveDigits(key);
  }
  for (const QString& line : splitNoteLines(text)) {
    // A note line that reads as a marker would split the note on the next read.
    out << (markerKey(line) >= 0 ? QLatin1Char(' ') + line : line);
  }
  while (i < old.size()) out << old[i++];

  if (!writeDataFile(path, joinLines(out), &error_)) return false;

  // After a successful write, each save appends book, chapter, verse, time and the note text as
  // one tab-separated line. A log failure returns false even though the note is already saved.
  const QString logPath = findNoCase(dbDirW_, QStringLiteral("log.txt"));
  QFile log(logPath);
  const QString line = QString::fromLatin1(ref_.bookCode.c_str()) + QLatin1Char('\t') +
                       QString::number(ref_.chapter) + QLatin1Char('\t') + QString::number(ref_.verse) +
                       QLatin1Char('\t') +
                       QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
                       QLatin1Char('\t') + text + QStringLiteral("\r\n");
  if (!log.open(QIODevice::WriteOnly | QIODevice::Append) || log.write(line.toUtf8()) < 0)
    return fail(QStringLiteral("The note was saved, but ") + logPath + QStringLiteral(": ") +
                log.errorString());
  return true;
}

}  // namespace kov
