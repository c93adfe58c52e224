/*
 * Moves sublinear entries between the stored text and tab-separated UTF-8 files. Export walks the
 * word cells of a range with walkWords, which numbers each word within its verse, and writes one
 * line a cell; wordListTsv lists a word position's renderings instead. Import reads such a file
 * back line by line and places each line by its reference through VerseFinder. It converts each
 * entry to the stored 8-bit form and hands changes to RenderingEditor, with db.deferSave holding
 * saving back until the last line. ImportResult gathers the counts and notes for the report.
 */
#include "output/SublinearExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <string_view>
#include <utility>

#include "core/AtomicFile.h"
#include "db/InterlinearText.h"
#include "db/RenderingEditor.h"
#include "db/StreamWalker.h"

namespace kov {

namespace {

constexpr qint64 kMaxImportBytes = 256LL * 1024 * 1024;
constexpr int kMaxEntry = 255;

// The stored texts are 8-bit: each byte is the code point of the same number.
void appendUtf8(QByteArray& out, std::string_view bytes) {
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    // Bytes below 0x80 stay one byte; the others become two-byte UTF-8, so 0xE9 gives 0xC3 0xA9.
    if (b < 0x80) {
      out += char(b);
    } else {
      out += char(0xC0 | (b >> 6));
      out += char(0x80 | (b & 0x3F));
    }
  }
}

// Where a walk over the stream stands: the verse and the word in it.
struct VerseCursor {
  int book = 0, chapter = 0, verse = 0, word = 0;
};

// Walks first..last calling `onWord(position, cursor)` for every word cell with its reference. The
// walk starts at the verse marker before `first`, so that words are numbered within their verse.
template <typename OnWord>
void walkWords(const InterlinearText& db, std::int32_t first, std::int32_t last, OnWord onWord) {
  const ReferencePositions& calc = db.calc();
  last = std::min(last, db.lastPosition());
  std::int32_t p = std::max<std::int32_t>(first, 0);
  while (p > 0 && !cell::isVerse(db.cellAt(p))) --p;
  VerseCursor at;
  while (p <= last) {
    const std::uint16_t c = db.cellAt(p);
    if (cell::isVerse(c)) {
      const ChapterPlace place = calc.placeOf(p);
      at = {place.bookNr, place.chapter, c - cell::kVerse, 0};
      p += 2;  // the flags cell after the marker is no word
      continue;
    }
    if (cell::isWord(c)) {
      ++at.word;
      // Words before `first` are counted but not reported, so a range that starts at a verse's
      // third word reports that word as word 3.
      if (p >= first) onWord(p, at);
    }
    ++p;
  }
}

}  // namespace

QString expFileName(const InterlinearText& db, int slot) {
  return db.appliedTable().slot(slot).fileName + QStringLiteral(".exp");
}

QByteArray sublinearTsv(InterlinearText& db, int slot, std::int32_t first, std::int32_t last) {
  QByteArray out;
  out.reserve(std::max(0, last - first) * 24);
  walkWords(db, first, last, [&](std::int32_t p, const VerseCursor& at) {
    out += QByteArray::number(at.book) + '\t' + QByteArray::number(at.chapter) + '\t' +
           QByteArray::number(at.verse) + '\t' + QByteArray::number(at.word) + '\t';
    // Slot 0 gives the main text's word; a cell with no entry still gets its line, with an empty
    // last field.
    appendUtf8(out, db.cellText(0, p));
    out += '\t';
    appendUtf8(out, db.cellText(slot, p));
    out += '\n';
  });
  return out;
}

bool exportSublinears(InterlinearText& db, const std::vector<int>& lists, std::int32_t first, std::int32_t last,
                      const QString& folder, QStringList* written, QString* error) {
  if (!QDir().mkpath(folder)) {
    if (error) *error = folder + QStringLiteral(": the folder could not be made");
    return false;
  }
  for (const int slot : lists) {
    // Slot 0, the main text, and slots outside the applied table are skipped without a file.
    if (slot < 1 || slot >= db.appliedTable().slotCount) continue;
    const QString path = QDir(folder).filePath(expFileName(db, slot));
    // Files written before a failing one stay in place and in *written.
    if (!writeFileAtomic(path, sublinearTsv(db, slot, first, last), error)) return false;
    if (written) *written << path;
  }
  return true;
}

QByteArray wordListTsv(InterlinearText& db, int slot) {
  QByteArray out;
  for (std::int32_t p = 0; p <= db.lastPosition(); ++p) {
    const std::uint16_t form = db.cellAt(p);
    // Non-word cells and forms without a first rendering are passed over. A form used at many
    // positions gets a line for each of them.
    if (!cell::isWord(form) || db.renderingIndex(slot, form, 0) < 0) continue;
    // Every rendering of the form, first to last: the ring ends where a selection gives the last again.
    std::vector<std::string> renderings;
    for (int s = 0; s < 254; ++s) {
      std::string r = db.rendering(slot, form, s);
      // When two selections in a row give the same index, the ring has come round, so the loop
      // stops; at most 254 renderings are taken.
      if (!renderings.empty() && db.renderingIndex(slot, form, s) == db.renderingIndex(slot, form, s - 1)) break;
      renderings.push_back(std::move(r));
      if (db.singleRendering(slot)) break;
    }
    // A form whose only rendering is empty gives no line.
    if (renderings.size() == 1 && renderings.front().empty()) continue;
    appendUtf8(out, db.cellText(0, p));
    for (const std::string& r : renderings) {
      out += '\t';
      appendUtf8(out, r);
    }
    out += '\n';
  }
  return out;
}

QString importNoteText(ImportNote::Kind kind) {
  switch (kind) {
    case ImportNote::Kind::Truncated:
      return QStringLiteral("truncated line");
    case ImportNote::Kind::BadNumber:
      return QStringLiteral("not a reference");
    case ImportNote::Kind::Encoding:
      return QStringLiteral("not UTF-8 text");
    case ImportNote::Kind::OutsideText:
      return QStringLiteral("not in the text");
    case ImportNote::Kind::WordDiffers:
      return QStringLiteral("word differs");
    case ImportNote::Kind::TooLong:
      return QStringLiteral("entry too long");
    case ImportNote::Kind::NotApplied:
      return QStringLiteral("not applied");
    case ImportNote::Kind::Empty:
      return QStringLiteral("[leeg]");
  }
  return {};
}

int ImportResult::rejected() const {
  // Empty notes exist only with reportEmpty and are not counted; the note that a failed save adds
  // at the end is.
  return int(std::count_if(notes.begin(), notes.end(),
                           [](const ImportNote& n) { return n.kind != ImportNote::Kind::Empty; }));
}

QByteArray ImportResult::report() const {
  QByteArray out;
  if (fileRefused) return (QStringLiteral("file refused\t") + error + QLatin1Char('\n')).toUtf8();
  for (const ImportNote& n : notes)
    out += (QStringLiteral("%1\t%2\t%3\t%4\n").arg(n.lineNumber).arg(n.reference, importNoteText(n.kind), n.detail))
               .toUtf8();
  out += QStringLiteral("%1 lines read: %2 applied, %3 unchanged, %4 without entry, %5 rejected\n")
             .arg(lines)
             .arg(applied)
             .arg(unchanged)
             .arg(empty)
             .arg(rejected())
             .toUtf8();
  return out;
}

QString importReportPath(const QString& importedFile) {
  const QFileInfo f(importedFile);
  // For "/data/mat.exp" this gives "/data/correction_mat.exp.txt".
  return f.dir().filePath(QStringLiteral("correction_") + f.fileName() + QStringLiteral(".txt"));
}

namespace {

// Finds word cells by reference, keeping the word positions of the last verse asked for.
class VerseFinder {
 public:
  explicit VerseFinder(const InterlinearText& db) : db_(db) {}

  // The position of the word, -1 when the text has no such verse or word.
  std::int32_t find(int book, int chapter, int verse, int word) {
    // Lines of one verse normally follow each other, so the verse's word positions are loaded once
    // and reused. A failed lookup is cached too, as an empty list.
    if (book != book_ || chapter != chapter_ || verse != verse_) load(book, chapter, verse);
    if (word < 1 || word > int(words_.size())) return -1;
    return words_[std::size_t(word - 1)];
  }

 private:
  void load(int book, int chapter, int verse) {
    book_ = book;
    chapter_ = chapter;
    verse_ = verse;
    words_.clear();
    const ReferencePositions& calc = db_.calc();
    const int index = calc.chapterIndexOf(book, chapter);
    if (index < 0 || verse < 0) return;
    const std::int32_t marker = db_.verseMarkerOf(calc.chapterRecord(index).position, verse);
    // The marker must carry this verse's number and lie in the chapter asked for; otherwise the
    // list stays empty and every word of that verse gives -1.
    if (db_.cellAt(marker) != cell::kVerse + verse || calc.placeOf(marker).recordIndex != index) return;
    for (std::int32_t p = marker + 2; p <= db_.lastPosition() && !cell::isVerse(db_.cellAt(p)); ++p)
      if (cell::isWord(db_.cellAt(p))) words_.push_back(p);
  }

  const InterlinearText& db_;
  int book_ = -1, chapter_ = -1, verse_ = -1;
  std::vector<std::int32_t> words_;
};

}  // namespace

ImportResult importSublinearTsv(InterlinearText& db, RenderingEditor& editor, const QString& path,
                                const ImportOptions& options) {
  ImportResult r;
  const SublinearTable& table = db.appliedTable();
  const QString name = QFileInfo(path).fileName();
  // The first slot whose export file name matches this file's name, ignoring case.
  for (int s = 1; s < table.slotCount && r.slot < 0; ++s)
    if (name.compare(expFileName(db, s), Qt::CaseInsensitive) == 0) r.slot = s;
  const auto refuse = [&r](const QString& why) {
    r.fileRefused = true;
    r.error = why;
    return r;
  };
  if (r.slot < 0)
    return refuse(QStringLiteral("%1 names no sublinear of this text (its file name is the sublinear's and \".exp\")")
                      .arg(name));
  QFile file(path);
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
    return refuse(path + QStringLiteral(": cannot be read"));
  if (file.size() > kMaxImportBytes) return refuse(path + QStringLiteral(": larger than an export can be"));
  QByteArray data = file.readAll();
  if (data.startsWith("\xEF\xBB\xBF")) data.remove(0, 3);  // a byte-order mark some editors add

  // The caller's setting is restored after the loop, before the single save.
  const bool deferred = db.deferSave;
  db.deferSave = true;  // the lists are written once, after the last line
  VerseFinder finder(db);
  bool changed = false;
  qsizetype at = 0;
  while (at < data.size()) {
    // A last line without a newline is still read. A newline at the very end adds no empty line,
    // since `at` then equals the size.
    qsizetype end = data.indexOf('\n', at);
    if (end < 0) end = data.size();
    QByteArray line = data.mid(at, end - at);
    at = end + 1;
    if (line.endsWith('\r')) line.chop(1);
    ++r.lines;
    if (line.isEmpty()) continue;
    ImportNote note;
    note.lineNumber = r.lines;
    const auto reject = [&](ImportNote::Kind kind, const QString& detail) {
      note.kind = kind;
      note.detail = detail;
      r.notes.push_back(note);
    };
    // A fresh stateless decoder for each line, so one bad line cannot affect the next; a NUL byte
    // is refused as well.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(line);
    if (utf8.hasError() || line.contains('\0')) {
      reject(ImportNote::Kind::Encoding, QStringLiteral("the line is not UTF-8 text"));
      continue;
    }
    const QStringList f = text.split(QLatin1Char('\t'));
    // Set before the field checks, so every later note carries the reference as read.
    note.reference = QStringList(f.mid(0, 4)).join(QLatin1Char(' '));
    if (f.size() < 6) {
      reject(ImportNote::Kind::Truncated, QStringLiteral("%1 of 6 fields").arg(f.size()));
      continue;
    }
    std::array<int, 4> ref{};
    // Numbers are parsed only when there are exactly 6 fields; 7 fields give BadNumber with the
    // field count. toInt ends the loop at the first field that is not a number.
    bool numbers = f.size() == 6;
    for (std::size_t i = 0; i < ref.size() && numbers; ++i) ref[i] = f[qsizetype(i)].toInt(&numbers);
    if (!numbers) {
      reject(ImportNote::Kind::BadNumber, f.size() == 6 ? QStringLiteral("book, chapter, verse and word must be numbers")
                                                        : QStringLiteral("%1 fields instead of 6").arg(f.size()));
      continue;
    }
    const std::int32_t pos = finder.find(ref[0] + options.bookOffset, ref[1], ref[2], ref[3]);
    if (pos < 0) {
      reject(ImportNote::Kind::OutsideText, QStringLiteral("the text has no such word"));
      continue;
    }
    const QString word = f[4].trimmed();
    const QString dbWord = QString::fromLatin1(db.cellText(0, pos));
    if (options.checkWords && word.compare(dbWord, Qt::CaseInsensitive) != 0) {
      reject(ImportNote::Kind::WordDiffers, word + QStringLiteral("  ") + dbWord);
      continue;
    }
    // Only trailing spaces are dropped, so an entry of spaces counts as empty; leading spaces and
    // tabs stay.
    QString entry = f[5];
    while (entry.endsWith(QLatin1Char(' '))) entry.chop(1);
    if (entry.isEmpty()) {
      ++r.empty;
      if (options.reportEmpty) reject(ImportNote::Kind::Empty, {});
      continue;
    }
    // The stored entry is 8-bit, so a character above U+00FF cannot be held. Such a character and
    // an entry over 255 bytes are both reported as TooLong.
    const bool latin1 = std::all_of(entry.begin(), entry.end(), [](QChar c) { return c.unicode() < 0x100; });
    const QByteArray bytes = entry.toLatin1();
    if (!latin1 || bytes.size() > kMaxEntry) {
      reject(ImportNote::Kind::TooLong, latin1 ? QStringLiteral("more than 255 characters")
                                               : QStringLiteral("characters the sublinear cannot hold"));
      continue;
    }
    const std::string value = bytes.toStdString();
    // An entry equal to the cell's is counted as unchanged and never reaches the editor, so it
    // adds nothing to the edit log.
    if (db.cellText(r.slot, pos) == value) {
      ++r.unchanged;
      continue;
    }
    if (!editor.setCellText(value, FocusedCell{r.slot, pos})) {
      reject(ImportNote::Kind::NotApplied, editor.error());
      continue;
    }
    changed = true;
    ++r.applied;
  }
  db.deferSave = deferred;
  // The list and its selection are saved once, only when some entry changed; a failed save adds a
  // NotApplied note with line number 0.
  if (changed && (!editor.saveList(r.slot) || !editor.saveSelection(r.slot))) {
    r.error = editor.error();
    r.notes.push_back(ImportNote{0, ImportNote::Kind::NotApplied, {}, editor.error()});
  }
  return r;
}

}  // namespace kov
