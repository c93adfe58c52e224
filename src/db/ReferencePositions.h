#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kov {

// One book of a book table. Record 0 of a table is the header record: its name is the
// text's description, its code and abbreviation the text's own.
struct BookRecord {
  std::string bookName;    // book name
  std::string bookAbbrev;  // abbreviation, at most 5 characters
  std::string bookCode;    // 3-character code
  std::uint8_t chapters = 0;
  char testament = ' ';

  bool operator==(const BookRecord&) const = default;
};

// One chapter: 7 bytes on disk (book, chapter, verses, 32-bit start position).
struct ChapterRecord {
  std::uint8_t book = 0;
  std::uint8_t chapter = 0;
  std::uint8_t verses = 0;
  std::int32_t position = 0;

  bool operator==(const ChapterRecord&) const = default;
};

// What a loaded ".bk" file holds.
struct BookTable {
  QStringList headerLines;        // the "*" lines, at most 5, without anything removed
  QStringList variantNames;       // text after "*V", at most 5
  BookRecord header;              // record 0
  std::vector<BookRecord> books;  // books 1..N
};

// A problem found while loading the index files. `NotFound` is the one the user is told
// about (text: path + " - not found!"); `Unreadable` is a file that exists but cannot be
// used (the user interface only beeps for a ".gdi" file); `text` always says what failed.
struct ReferencePositionsError {
  enum class Kind { NotFound, Unreadable };
  Kind kind = Kind::NotFound;
  QString path;
  QString text;
};

// Book code as stored: older files spell Luke "LUC".
std::string normalizeBookCode(std::string code);

// Parse/format the ".bk" text and the ".gdi" records. The parsers never throw; they
// fill what they could read and return false with a message naming the line or record.
bool parseBk(const QByteArray& data, BookTable& out, QString* error);
QByteArray formatBk(const BookTable& table);
bool parseGdi(const QByteArray& data, std::vector<ChapterRecord>& out, QString* error);
QByteArray formatGdi(const std::vector<ChapterRecord>& chapters);
// Atomic writers (temporary file, then rename).
bool writeBkFile(const QString& path, const BookTable& table, QString* error = nullptr);
bool writeGdiFile(const QString& path, const std::vector<ChapterRecord>& chapters, QString* error = nullptr);

// The chapter record a stream position falls in, with its book.
struct ChapterPlace {
  int recordIndex = -1;              // -1: the chapter table is empty
  int bookNr = 0;                    // as the chapter record names it
  const BookRecord* book = nullptr;  // never null: an empty record when the book is unknown
  int chapter = 0;
};

// Maps between references and positions for one text: its book table (from ".bk") and
// its chapter table (from ".gdi", or set from memory by the database). The setters move a
// current selection that several readers share; painting and other readers that must not
// move it use the const lookups (`placeOf`, `bookNumberOf`, `chapterIndexOf`).
class ReferencePositions {
 public:
  static constexpr int kMaxBooks = 70;
  static constexpr int kMaxChapterRecords = 1500;
  static constexpr int kMaxHeaderLines = 5;
  static constexpr int kMaxVariants = 5;
  static constexpr std::int32_t kSentinelPosition = 10000000;

  ReferencePositions();

  const QString& dir() const { return dir_; }
  void setDir(const QString& dir) { dir_ = dir; }
  const QString& name() const { return name_; }
  void setName(const QString& name) { name_ = name; }

  // Loads Dir + Name + ".gdi" and ".bk"; returns the number of failed files (0..2) and
  // appends what failed to *errors. An empty Name loads nothing and returns 0. A failed
  // file leaves its table empty (or holding what could be read from a damaged ".bk").
  int init(std::vector<ReferencePositionsError>* errors = nullptr);

  // Fills the tables from memory (the interlinear database reads them from its own
  // file). Returns false, changing nothing, when a table breaks the format's limits.
  bool setTables(const BookTable& books, const std::vector<ChapterRecord>& chapters,
                 QString* error = nullptr);

  // Current book. Writing Bks selects by code (without case; "LUC" finds Luke's "LUK").
  int bookNumber() const { return bookNumber_; }
  void setBookNumber(int bookNr);
  const std::string& bookCode() const { return bookCode_; }
  void setBookCode(const std::string& code);
  const std::string& bookAbbrev() const { return bookAbbrev_; }
  const std::string& bookName() const { return bookName_; }

  // Writing selects the chapter of the current book (chapterInBook -1 when there is none).
  int chapter() const { return chapter_; }
  void setChapter(int chapter);
  int verseChapter() const { return verseChapter_; }
  // Verses of all chapter records up to and including the current one.
  int verseCount() const { return verseCount_; }

  // Writing finds the chapter containing a position. Reading gives the start of the
  // chapter last selected through Chapter or chapterInBook (a Position write does not change it).
  std::int32_t position() const { return position_; }
  void setPosition(std::int32_t position);

  // The chapter record holding a position, read without moving the current selection.
  ChapterPlace placeOf(std::int32_t position) const;
  // The number of the book with that code (without case; "LUC" finds "LUK"), 0 when none.
  int bookNumberOf(const std::string& code) const;
  // The index of a book's chapter record, -1 when the table has none.
  int chapterIndexOf(int bookNr, int chapter) const;

  int chapterInBook() const { return chapterInBook_; }
  void setChapterInBook(int index);
  int bkCrbuf = 0;
  std::uint8_t errorCode = 0;

  // The last book, chapter or position selection succeeded.
  bool found() const { return found_; }
  // The last book-code selection passed the book "MAT".
  bool inNewTestament() const { return nt_; }

  int bookCount() const { return static_cast<int>(books_.size()) - 1; }
  // 0 is the header record; 1..bookCount() books; anything else an empty record.
  const BookRecord& book(int nr) const;
  int chapterCount() const { return static_cast<int>(chapters_.size()); }
  // 0..chapterCount()-1; chapterCount() gives the sentinel.
  const ChapterRecord& chapterRecord(int index) const;
  int firstStep() const { return firstStep_; }
  const QStringList& headerLines() const { return headerLines_; }
  const QStringList& variantNames() const { return variantNames_; }
  // The text's description (header record name).
  const std::string& description() const { return books_[0].bookName; }

 private:
  void setChapterTable(std::vector<ChapterRecord> chapters);
  void takeBook(int nr);
  void takeRecord(int index);

  QString dir_, name_;
  std::vector<BookRecord> books_;        // [0] header, then books
  std::vector<ChapterRecord> chapters_;  // without the sentinel
  std::vector<int> verseSums_;           // verses of records 0..i
  QStringList headerLines_, variantNames_;
  int firstStep_ = 0;
  int bookNumber_ = 0;
  std::string bookCode_ = "MAT", bookAbbrev_, bookName_;
  int chapter_ = 0;
  int verseChapter_ = 0;
  int verseCount_ = 0;
  std::int32_t position_ = 0;
  int chapterInBook_ = -1;
  bool found_ = false;
  bool nt_ = false;
};

}  // namespace kov
