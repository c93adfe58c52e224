/*
 * Loads, checks and writes the two tables that map text positions to references. One is a ".bk"
 * text file of five-line book records after optional '*' header lines; the other is a ".gdi" file
 * of 7-byte chapter records in ascending position order. parseBk/formatBk and parseGdi/formatGdi
 * are inverse pairs, and setTables reuses parseGdi to check tables built in memory.
 * ReferencePositions keeps books_, with the header record at index 0 and books from 1, and
 * chapters_, with verseSums_ and firstStep_, which only setChapterTable recomputes and which
 * placeOf depends on. init fills these from files, and the setters then move a shared current
 * reference (book number and names, chapter, position, verse counts, found_) between book codes,
 * chapters and positions.
 */
#include "db/ReferencePositions.h"
#include "core/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

#include "core/FileLookup.h"
#include "core/Manifest.h"
#include "core/ProgramFolder.h"

namespace kov {

namespace {

// One ".gdi" record: book, chapter and verse count as single bytes, then the position as a
// little-endian 32-bit integer.
constexpr int kChapterRecordSize = 7;

// Goes through unsigned char because std::toupper needs a value representable as unsigned char; a
// negative char would not be.
std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Strips spaces and tabs only; a line holding nothing else yields an empty string.
std::string trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// Accepts an optionally negative decimal after trimming, and rejects empty text, trailing
// characters and values outside long. Example: " 12 " gives 12, while "12a" and "" give nullopt; a
// leading '+' is rejected by std::from_chars.
std::optional<long> parseInt(const std::string& text) {
  const std::string t = trimmed(text);
  long v = 0;
  const char* end = t.data() + t.size();
  auto [p, ec] = std::from_chars(t.data(), end, v);
  if (t.empty() || ec != std::errc() || p != end) return std::nullopt;
  return v;
}

// Lines of a ".bk" file; CR before LF is dropped.
std::vector<std::string> splitLines(const QByteArray& data) {
  // Empty lines in the middle stay as empty strings, so the fixed five-line records keep their
  // alignment. Text after the last newline becomes a final line, and a newline at the very end
  // adds no empty line.
  std::vector<std::string> lines;
  std::string cur;
  for (char c : data) {
    if (c == '\n') {
      if (!cur.empty() && cur.back() == '\r') cur.pop_back();
      lines.push_back(std::move(cur));
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  if (!cur.empty()) {
    if (cur.back() == '\r') cur.pop_back();
    lines.push_back(std::move(cur));
  }
  return lines;
}

// Little-endian two's complement: -1 becomes four 0xFF bytes and 258 becomes 02 01 00 00; getInt32
// reverses it.
void putInt32(QByteArray& out, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.append(static_cast<char>((u >> (8 * i)) & 0xFF));
}

std::int32_t getInt32(const unsigned char* p) {
  const std::uint32_t u = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                          (std::uint32_t(p[3]) << 24);
  return static_cast<std::int32_t>(u);
}

// Returned by book() for any number outside books_, so callers still get a valid reference.
const BookRecord kEmptyBook{};

}  // namespace

// Maps "LUC" to "LUK" and returns every other code unchanged. It is applied both when books are
// stored and when codes are looked up, so either spelling finds the same book.
std::string normalizeBookCode(std::string code) {
  if (code == "LUC") code = "LUK";
  return code;
}

// ---- ".bk" -------------------------------------------------------------------------

bool parseBk(const QByteArray& data, BookTable& out, QString* error) {
  // Out is reset first. On failure it keeps whatever was read before the error, which init relies
  // on.
  out = BookTable{};
  const std::vector<std::string> lines = splitLines(data);
  std::size_t i = 0;
  auto fail = [&](const QString& what) {
    if (error) *error = what;
    return false;
  };
  // Message prefix with a 1-based line number.
  auto lineNo = [&](std::size_t idx) { return QStringLiteral("line %1: ").arg(idx + 1); };

  // Blank lines before the header are tolerated: they carry nothing and would
  // otherwise shift every field of the file by one.
  while (i < lines.size() && trimmed(lines[i]).empty()) ++i;
  // Each '*' line is kept up to kMaxHeaderLines. One whose second character is 'V' also gives a
  // variant name from its third character on, up to kMaxVariants. Lines past the limits are
  // consumed but dropped.
  while (i < lines.size() && !lines[i].empty() && lines[i][0] == '*') {
    const QString line = QString::fromLatin1(lines[i].data(), qsizetype(lines[i].size()));
    if (out.headerLines.size() < ReferencePositions::kMaxHeaderLines) out.headerLines << line;
    if (line.size() >= 2 && line[1] == QLatin1Char('V') &&
        out.variantNames.size() < ReferencePositions::kMaxVariants)
      out.variantNames << line.mid(2);
    ++i;
    while (i < lines.size() && trimmed(lines[i]).empty()) ++i;
  }

  auto need = [&](std::size_t count, const char* what) -> bool {
    if (i + count <= lines.size()) return true;
    fail(QStringLiteral("file ends early, %1 incomplete").arg(QLatin1String(what)));
    return false;
  };

  // The header record is five lines: name, abbreviation (cut to 5 characters), code (trimmed and
  // cut to 3), book count, and testament character. The testament is a blank when its line is
  // empty.
  if (!need(5, "header record")) return false;
  out.header.bookName = lines[i];
  out.header.bookAbbrev = lines[i + 1].substr(0, 5);
  out.header.bookCode = trimmed(lines[i + 2]).substr(0, 3);
  const auto n = parseInt(lines[i + 3]);
  if (!n) return fail(lineNo(i + 3) + QStringLiteral("number of books expected"));
  // The count bounds the loop below; lines after the last book record are ignored.
  if (*n < 0 || *n > ReferencePositions::kMaxBooks)
    return fail(lineNo(i + 3) +
                QStringLiteral("%1 books, at most %2 allowed").arg(*n).arg(ReferencePositions::kMaxBooks));
  out.header.testament = lines[i + 4].empty() ? ' ' : lines[i + 4][0];
  i += 5;

  for (long b = 1; b <= *n; ++b) {
    if (!need(5, "book record")) return false;
    BookRecord rec;
    if (trimmed(lines[i]).empty()) return fail(lineNo(i) + QStringLiteral("book %1 has no name").arg(b));
    rec.bookName = lines[i];
    rec.bookAbbrev = lines[i + 1].substr(0, 5);
    const std::string code = trimmed(lines[i + 2]);
    // Unlike the header code, a book code must be exactly three characters after trimming rather
    // than being cut to length.
    if (code.size() != 3) return fail(lineNo(i + 2) + QStringLiteral("book code of 3 characters expected"));
    rec.bookCode = normalizeBookCode(code);
    const auto chapters = parseInt(lines[i + 3]);
    // The range check keeps the value within std::uint8_t before the cast.
    if (!chapters || *chapters < 0 || *chapters > 255)
      return fail(lineNo(i + 3) + QStringLiteral("number of chapters (0..255) expected"));
    rec.chapters = static_cast<std::uint8_t>(*chapters);
    rec.testament = lines[i + 4].empty() ? ' ' : lines[i + 4][0];
    out.books.push_back(std::move(rec));
    i += 5;
  }
  return true;
}

// Writes the layout parseBk reads, with CRLF endings and the count taken from books.size(). A
// blank testament is written as a one-space line, which parseBk reads back as a blank.
QByteArray formatBk(const BookTable& table) {
  QByteArray out;
  auto line = [&](const std::string& s) {
    out.append(s.data(), qsizetype(s.size()));
    out.append("\r\n");
  };
  for (const QString& h : table.headerLines) line(h.toLatin1().toStdString());
  line(table.header.bookName);
  line(table.header.bookAbbrev);
  line(table.header.bookCode);
  line(std::to_string(table.books.size()));
  line(std::string(1, table.header.testament));
  for (const BookRecord& b : table.books) {
    line(b.bookName);
    line(b.bookAbbrev);
    line(b.bookCode);
    line(std::to_string(b.chapters));
    line(std::string(1, b.testament));
  }
  return out;
}

bool writeBkFile(const QString& path, const BookTable& table, QString* error) {
  return writeDataFile(path, formatBk(table), error);
}

// ---- ".gdi" ------------------------------------------------------------------------

bool parseGdi(const QByteArray& data, std::vector<ChapterRecord>& out, QString* error) {
  // Unlike parseBk, any failure clears out, so no partial table survives.
  out.clear();
  auto fail = [&](const QString& what) {
    out.clear();
    if (error) *error = what;
    return false;
  };
  // Example: 21 bytes give three records, while 22 bytes fail here.
  if (data.size() % kChapterRecordSize != 0)
    return fail(QStringLiteral("size %1 is not a whole number of 7-byte records").arg(data.size()));
  const qsizetype count = data.size() / kChapterRecordSize;
  if (count > ReferencePositions::kMaxChapterRecords)
    return fail(QStringLiteral("%1 chapter records, at most %2 allowed")
                    .arg(count)
                    .arg(ReferencePositions::kMaxChapterRecords));
  // Read as unsigned bytes so that values from 128 to 255 are not negative.
  const auto* p = reinterpret_cast<const unsigned char*>(data.constData());
  out.reserve(std::size_t(count));
  for (qsizetype r = 0; r < count; ++r, p += kChapterRecordSize) {
    ChapterRecord rec{p[0], p[1], p[2], getInt32(p + 3)};
    if (rec.book < 1 || rec.book > ReferencePositions::kMaxBooks)
      return fail(QStringLiteral("record %1: book number %2 out of range").arg(r).arg(rec.book));
    // Keeping positions below kSentinelPosition keeps the sentinel from chapterRecord above every
    // real position. Equal positions in consecutive records pass the order check below.
    if (rec.position < 0 || rec.position >= ReferencePositions::kSentinelPosition)
      return fail(QStringLiteral("record %1: position %2 out of range").arg(r).arg(rec.position));
    // The position search relies on ascending order.
    if (!out.empty() && rec.position < out.back().position)
      return fail(
          QStringLiteral("record %1: position %2 before the previous record's").arg(r).arg(rec.position));
    out.push_back(rec);
  }
  return true;
}

// Inverse of parseGdi: each record becomes seven bytes, with the position in little-endian order.
QByteArray formatGdi(const std::vector<ChapterRecord>& chapters) {
  QByteArray out;
  out.reserve(qsizetype(chapters.size()) * kChapterRecordSize);
  for (const ChapterRecord& c : chapters) {
    out.append(static_cast<char>(c.book));
    out.append(static_cast<char>(c.chapter));
    out.append(static_cast<char>(c.verses));
    putInt32(out, c.position);
  }
  return out;
}

bool writeGdiFile(const QString& path, const std::vector<ChapterRecord>& chapters, QString* error) {
  return writeDataFile(path, formatGdi(chapters), error);
}

// ---- ReferencePositions ----------------------------------------------------------------------

ReferencePositions::ReferencePositions() : books_(1) { setChapterTable({}); }

// Index 0 is the header record from the ".bk" file, and books are 1-based. -1 and any other
// out-of-range number give kEmptyBook.
const BookRecord& ReferencePositions::book(int nr) const {
  if (nr < 0 || nr >= static_cast<int>(books_.size())) return kEmptyBook;
  return books_[std::size_t(nr)];
}

const ChapterRecord& ReferencePositions::chapterRecord(int index) const {
  // Every table stored here has passed parseGdi, so this sentinel's position lies above the
  // position of every stored record.
  static const ChapterRecord sentinel{0, 0, 0, kSentinelPosition};
  if (index < 0 || index >= chapterCount()) return sentinel;
  return chapters_[std::size_t(index)];
}

void ReferencePositions::setChapterTable(std::vector<ChapterRecord> chapters) {
  chapters_ = std::move(chapters);
  // verseSums_[i] is the running verse total through chapter record i inclusive. Example: verse
  // counts 31, 25, 24 give 31, 56, 80.
  verseSums_.assign(chapters_.size(), 0);
  int sum = 0;
  for (std::size_t i = 0; i < chapters_.size(); ++i) verseSums_[i] = sum += chapters_[i].verses;
  const int last = chapterCount() - 1;
  // firstStep_ is half the smallest power of two not below the last index, and is the first stride
  // of the search in placeOf. Example: 5 records give last 4, power 4 and step 2. An empty table
  // gives last -1 and step 0, as does a single record.
  int power = 1;
  while (power < last) power *= 2;
  firstStep_ = power / 2;
}

int ReferencePositions::init(std::vector<ReferencePositionsError>* errors) {
  // Without a name, nothing is read or reset and no failure is counted.
  if (name_.isEmpty()) return 0;
  // Tables are emptied first, so a file that fails leaves its table empty rather than holding the
  // previous contents.
  books_.assign(1, BookRecord{});
  headerLines_.clear();
  variantNames_.clear();
  setChapterTable({});

  int failures = 0;
  const QString dir = withTrailingSlash(dir_);
  // Every problem raises the returned count. When errors is given, it also receives the kind, the
  // expected path and a message.
  auto report = [&](ReferencePositionsError::Kind kind, const QString& path, const QString& text) {
    ++failures;
    if (errors) errors->push_back({kind, path, text});
  };
  auto readFile = [&](const QString& ext, QByteArray& data) -> bool {
    const QString path = dir + name_ + ext;
    // The file is found by a case-insensitive name match, while messages use the path as spelled
    // from dir_ and name_.
    const QString actual = findNoCase(dir, name_ + ext);
    QFile f(actual);
    if (!QFileInfo::exists(actual)) {
      report(ReferencePositionsError::Kind::NotFound, path, path + QStringLiteral(" - not found!"));
      return false;
    }
    QString why;
    if (!openForReading(f, &why)) {
      report(ReferencePositionsError::Kind::Unreadable, path, path + QStringLiteral(" - ") + why);
      return false;
    }
    data = f.readAll();
    // A non-empty result from manifestMismatch is reported as unreadable, and the contents are not
    // parsed.
    if (const QString changed = manifestMismatch(actual, data); !changed.isEmpty()) {
      report(ReferencePositionsError::Kind::Unreadable, path, path + QStringLiteral(" - ") + changed);
      return false;
    }
    return true;
  };

  QByteArray data;
  // The two files are read independently, so a failure in one does not stop the other. data is
  // reused, and each readAll replaces it.
  if (readFile(QStringLiteral(".gdi"), data)) {
    std::vector<ChapterRecord> chapters;
    QString why;
    if (parseGdi(data, chapters, &why))
      setChapterTable(std::move(chapters));
    else
      report(ReferencePositionsError::Kind::Unreadable, dir + name_ + ".gdi",
             dir + name_ + QStringLiteral(".gdi - ") + why);
  }
  if (readFile(QStringLiteral(".bk"), data)) {
    BookTable table;
    QString why;
    const bool ok = parseBk(data, table, &why);
    // A damaged ".bk" keeps the books read before the damage.
    books_.assign(1, table.header);
    books_.insert(books_.end(), table.books.begin(), table.books.end());
    headerLines_ = table.headerLines;
    variantNames_ = table.variantNames;
    if (!ok)
      report(ReferencePositionsError::Kind::Unreadable, dir + name_ + ".bk",
             dir + name_ + QStringLiteral(".bk - ") + why);
  }
  return failures;
}

bool ReferencePositions::setTables(const BookTable& books, const std::vector<ChapterRecord>& chapters,
                                   QString* error) {
  auto fail = [&](const QString& what) {
    if (error) *error = what;
    return false;
  };
  // All checks run before any member changes, so a rejected call leaves the object as it was.
  if (books.books.size() > std::size_t(kMaxBooks))
    return fail(QStringLiteral("%1 books, at most %2 allowed").arg(books.books.size()).arg(kMaxBooks));
  std::vector<ChapterRecord> checked;
  QString why;
  // Round-trips the chapters through the ".gdi" format so they meet exactly the rules a loaded
  // file must: book and position ranges and ascending positions.
  if (!parseGdi(formatGdi(chapters), checked, &why)) return fail(why);
  books_.assign(1, books.header);
  for (const BookRecord& b : books.books) {
    books_.push_back(b);
    books_.back().bookCode = normalizeBookCode(b.bookCode);
  }
  // Header and variant lists are cut to the same limits parseBk applies.
  headerLines_ = books.headerLines.mid(0, kMaxHeaderLines);
  variantNames_ = books.variantNames.mid(0, kMaxVariants);
  setChapterTable(std::move(checked));
  return true;
}

// Copies the names of book nr, or those of kEmptyBook when nr is out of range.
void ReferencePositions::takeBook(int nr) {
  const BookRecord& b = book(nr);
  bookCode_ = b.bookCode;
  bookAbbrev_ = b.bookAbbrev;
  bookName_ = b.bookName;
}

void ReferencePositions::takeRecord(int index) {
  // index is not checked here; callers pass one already in range.
  const ChapterRecord& r = chapters_[std::size_t(index)];
  chapterInBook_ = index;
  bookNumber_ = r.book;
  takeBook(bookNumber_);
  chapter_ = r.chapter;
  verseChapter_ = r.verses;
  // verseCount_ is the verse total from the first record through this chapter.
  verseCount_ = verseSums_[std::size_t(index)];
}

void ReferencePositions::setBookNumber(int bookNr) {
  bookNumber_ = bookNr;
  // Only books the table holds count as found; an empty slot is not a book.
  found_ = bookNr >= 1 && bookNr <= bookCount();
  // When the book is not found, bookNumber_ still takes the new value, but the names stay those of
  // the previous book.
  if (found_) takeBook(bookNr);
}

ChapterPlace ReferencePositions::placeOf(std::int32_t position) const {
  ChapterPlace place;
  place.book = &book(-1);
  // With no chapters, the place keeps its defaults and points at kEmptyBook.
  if (chapters_.empty()) return place;
  const int n = chapterCount();
  // Example with positions 0, 100, 200, 300, 400 and position 250: firstStep_ is 2, so idx moves
  // to 2 (200 <= 250), then 3 is rejected (300 > 250), and the final walk stops, giving record 2.
  // A position before the first record's still gives record 0.
  int idx = 0;
  for (int step = firstStep_; step > 0; step /= 2)
    if (idx + step < n && chapters_[std::size_t(idx + step)].position <= position) idx += step;
  // Halving from the stored first step cannot reach the last record when its index is
  // a power of two; finish the walk so that record is found too.
  while (idx + 1 < n && chapters_[std::size_t(idx + 1)].position <= position) ++idx;
  const ChapterRecord& r = chapters_[std::size_t(idx)];
  place.recordIndex = idx;
  place.bookNr = r.book;
  place.book = &book(r.book);
  place.chapter = r.chapter;
  return place;
}

int ReferencePositions::bookNumberOf(const std::string& code) const {
  // Case-insensitive and normalized. 0 means no book, since index 0 is the header and is never
  // compared.
  const std::string wanted = normalizeBookCode(upper(code));
  for (int i = 1; i <= bookCount(); ++i)
    if (books_[std::size_t(i)].bookCode == wanted) return i;
  return 0;
}

int ReferencePositions::chapterIndexOf(int bookNr, int chapter) const {
  // Linear scan for the first record with that book and chapter; -1 when there is none.
  for (int i = 0; i < chapterCount(); ++i) {
    const ChapterRecord& r = chapters_[std::size_t(i)];
    if (r.book == bookNr && r.chapter == chapter) return i;
  }
  return -1;
}

void ReferencePositions::setBookCode(const std::string& code) {
  const std::string wanted = normalizeBookCode(upper(code));
  // nt_ ends true only when a book coded "MAT" appears at or before the match, or anywhere when no
  // book matches, since the scan stops at the match.
  nt_ = false;
  int match = 0;
  for (int i = 1; i <= bookCount(); ++i) {
    if (books_[std::size_t(i)].bookCode == "MAT") nt_ = true;
    if (books_[std::size_t(i)].bookCode == wanted) {
      match = i;
      break;
    }
  }
  found_ = match != 0;
  // With no match, the names come from book 1, or from the empty record when the table has no
  // books, while bookCode_ keeps the code that was asked for.
  bookNumber_ = found_ ? match : 1;
  takeBook(bookNumber_);
  if (!found_) bookCode_ = wanted;
}

void ReferencePositions::setChapter(int chapter) {
  chapter_ = chapter;
  // Searches only the current bookNumber_ and leaves found_ untouched. If the chapter is not
  // found, chapterInBook_ stays -1. A non-empty table still supplies the verse counts and position
  // of its last record, while an empty table zeroes them.
  chapterInBook_ = -1;
  for (int i = 0; i < chapterCount(); ++i) {
    const ChapterRecord& r = chapters_[std::size_t(i)];
    if (r.book == bookNumber_ && r.chapter == chapter) {
      chapterInBook_ = i;
      break;
    }
  }
  if (chapterInBook_ < 0 && chapters_.empty()) {
    verseChapter_ = 0;
    position_ = 0;
    verseCount_ = 0;
    return;
  }
  const int idx = chapterInBook_ >= 0 ? chapterInBook_ : chapterCount() - 1;
  verseChapter_ = chapters_[std::size_t(idx)].verses;
  position_ = chapters_[std::size_t(idx)].position;
  verseCount_ = verseSums_[std::size_t(idx)];
}

void ReferencePositions::setPosition(std::int32_t position) {
  const ChapterPlace place = placeOf(position);
  // found_ mirrors whether placeOf picked a record. Only then is the current reference replaced by
  // that record's book, chapter and verse counts.
  found_ = place.recordIndex >= 0;
  if (found_) takeRecord(place.recordIndex);
}

void ReferencePositions::setChapterInBook(int index) {
  // An out-of-range index only clears chapterInBook_; the rest of the current reference stays.
  if (index < 0 || index >= chapterCount()) {
    chapterInBook_ = -1;
    return;
  }
  takeRecord(index);
  position_ = chapters_[std::size_t(index)].position;
}

}  // namespace kov
