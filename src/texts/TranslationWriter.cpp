/*
 * Turns verses given as words into the tables of a translation and writes them as its six files.
 * splitVerseText cuts a verse's text into words that the reader's spacing rule joins back
 * together. TranslationBuilder takes the verses in order: each new word form gets the next number,
 * a change of book or chapter opens its record, and each verse appends its marker, flags word and
 * word codes to the stream. finish closes the stream and lays out the word table, and
 * buildTranslation stops at the first verse that breaks a limit.
 */
#include "texts/TranslationWriter.h"

#include <QDir>
#include <map>
#include <unordered_map>

#include "core/Manifest.h"
#include "core/ProgramFolder.h"
#include "texts/TranslationReader.h"

namespace kov {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
unsigned char uc(char c) { return static_cast<unsigned char>(c); }

// Whether the reader puts a blank between words p and q.
bool readerAddsBlank(const std::string& p, const std::string& q) {
  // Both words must be non-empty, since front() and back() are read. The blank is left out only
  // when q starts with a closing character or p ends with an opening one.
  return !(TranslationReader::isClosing(uc(q.front())) || TranslationReader::isOpening(uc(p.back())));
}

// Takes one run of non-blank characters: each punctuation character at either edge becomes a piece
// of its own, and the rest stays one piece. A chunk of punctuation only ends with b at the chunk's
// size, so every character is a piece and no middle piece is added.
std::vector<std::string> splitChunk(std::string_view chunk) {
  std::size_t b = 0, e = chunk.size();
  while (b < e && TranslationReader::isPunctuation(uc(chunk[b]))) ++b;
  while (e > b && TranslationReader::isPunctuation(uc(chunk[e - 1]))) --e;
  std::vector<std::string> raw;
  for (std::size_t i = 0; i < b; ++i) raw.emplace_back(1, chunk[i]);
  if (e > b) raw.emplace_back(chunk.substr(b, e - b));
  for (std::size_t i = e; i < chunk.size(); ++i) raw.emplace_back(1, chunk[i]);
  // Pieces written without a blank between them must stay without one.
  std::vector<std::string> out;
  for (std::string& piece : raw) {
    // Joins a piece to the one before whenever the reader would otherwise put a blank between
    // them. The test uses the joined piece, so a run of such pieces collapses into one word.
    if (!out.empty() && readerAddsBlank(out.back(), piece))
      out.back() += piece;
    else
      out.push_back(std::move(piece));
  }
  return out;
}

void putLE16(QByteArray& out, std::uint16_t v) {
  out.append(static_cast<char>(v & 0xFF));
  out.append(static_cast<char>(v >> 8));
}

void putLE32(QByteArray& out, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.append(static_cast<char>((u >> (8 * i)) & 0xFF));
}

}  // namespace

std::vector<std::string> splitVerseText(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && isBlank(text[i])) ++i;
    std::size_t j = i;
    while (j < text.size() && !isBlank(text[j])) ++j;
    if (j == i) break;
    std::vector<std::string> pieces = splitChunk(text.substr(i, j - i));
    // When the reader would not restore the blank that separated this chunk from the last word,
    // the blank goes in front of the next piece if the last word ends with an opening character;
    // otherwise it goes after the last word.
    if (!words.empty() && !readerAddsBlank(words.back(), pieces.front())) {
      // A blank stood here: carry it in one of the two words.
      if (TranslationReader::isOpening(uc(words.back().back())))
        pieces.front().insert(pieces.front().begin(), ' ');
      else
        words.back() += ' ';
    }
    for (std::string& p : pieces) words.push_back(std::move(p));
    i = j;
  }
  return words;
}

namespace {

// Builds the records of a translation verse by verse. Each step returns what went wrong, or an
// empty text.
class TranslationBuilder {
 public:
  // Copies the header record, header lines and variant names; book records are added only as books
  // start. Mapping the empty string to 0 codes an empty word as the empty word 0, and the stream
  // starts with a zero header word.
  explicit TranslationBuilder(const BookTable& names) : names_(names) {
    d_.books.header = names.header;
    d_.books.headerLines = names.headerLines;
    d_.books.variantNames = names.variantNames;
    numbers_.emplace(std::string(), 0);
    d_.gd.push_back(0);  // header word
  }

  QString add(const TranslationWriterVerse& v) {
    const std::string code = normalizeBookCode(v.book);
    if (code.size() != 3) return QStringLiteral("book code of 3 characters expected");
    if (v.chapter < 1 || v.chapter > 255) return QStringLiteral("chapter out of 1..255");
    if (v.verse < 1 || v.verse > 65535 - TranslationReader::kMarkerCode)
      return QStringLiteral("verse out of 1..535");
    // A verse takes its marker, its flags word and one code per word; with kVerseBlock at 1024,
    // that leaves room for 1022 words.
    if (v.words.size() + 2 > std::size_t(TranslationReader::kVerseBlock))
      return QStringLiteral("more than 1022 words");

    // The low byte carries the mark character. A book's first verse gets only the new-book flag,
    // and a later chapter's first verse only the new-chapter flag; mark 0 at a book's start gives
    // 0x4000.
    std::uint16_t flags = static_cast<std::uint8_t>(v.mark);
    QString failure;
    if (code != curBook_) {
      failure = startBook(code);
      flags |= TranslationReader::kNewBookFlag;
    }
    if (failure.isEmpty() && v.chapter != curChapter_) {
      failure = startChapter(code, v.chapter);
      if (!(flags & TranslationReader::kNewBookFlag)) flags |= TranslationReader::kNewChapterFlag;
    }
    if (!failure.isEmpty()) return failure;
    ChapterRecord& ch = d_.chapters.back();
    if (ch.verses == 255) return QStringLiteral("more than 255 verses in a chapter");
    ++ch.verses;

    // The marker holds the verse number above kMarkerCode, so verse 3 gives 65003.
    d_.gd.push_back(static_cast<std::uint16_t>(TranslationReader::kMarkerCode + v.verse));
    d_.gd.push_back(flags);
    failure = appendWords(v.words);
    if (!failure.isEmpty()) return failure;
    // Checked after the verse is stored; a failure ends the whole build.
    if (d_.gd.size() >= std::size_t(ReferencePositions::kSentinelPosition))
      return QStringLiteral("code stream too long");
    return {};
  }

  // Ends the stream with a marker for verse 0 and a zero flags word. Then, for each word form,
  // stores its length in wi1 and appends its text to wgp, and at every hundredth word stores its
  // 1-based start in wi2. Forms "", "In" and "the" give lengths 0, 2 and 3, wgp "Inthe" and the
  // single checkpoint 1. Moves the data out, so it is called once.
  TranslationData finish() {
    d_.gd.push_back(TranslationReader::kMarkerCode);  // closing marker
    d_.gd.push_back(0);
    d_.books.header.chapters = 0;
    std::int32_t offset = 1;
    for (std::size_t n = 0; n < forms_.size(); ++n) {
      if (n % 100 == 0) d_.wi2.push_back(offset);
      d_.wi1.push_back(static_cast<std::uint8_t>(forms_[n].size()));
      d_.wgp += forms_[n];
      offset += static_cast<std::int32_t>(forms_[n].size());
    }
    return std::move(d_);
  }

 private:
  // A book record from the names given, or one named after its code.
  QString startBook(const std::string& code) {
    if (bookNumbers_.count(code)) return QStringLiteral("book appears twice");
    if (bookNumbers_.size() >= std::size_t(ReferencePositions::kMaxBooks))
      return QStringLiteral("more than 70 books");
    BookRecord rec;
    rec.bookName = rec.bookAbbrev = rec.bookCode = code;
    // A later matching record in names replaces an earlier one; the code is kept in its normalised
    // form.
    for (const BookRecord& n : names_.books)
      if (normalizeBookCode(n.bookCode) == code) {
        rec = n;
        rec.bookCode = code;
      }
    rec.chapters = 0;
    d_.books.books.push_back(rec);
    bookNumbers_[code] = static_cast<int>(d_.books.books.size());
    curBook_ = code;
    curChapter_ = -1;
    return {};
  }

  QString startChapter(const std::string& code, int chapter) {
    BookRecord& book = d_.books.books.back();
    const int bookNumber = bookNumbers_[code];
    // Scans every chapter record, so a chapter cannot come back after another chapter of its book.
    for (const ChapterRecord& c : d_.chapters)
      if (c.book == bookNumber && c.chapter == chapter) return QStringLiteral("chapter appears twice");
    if (d_.chapters.size() >= std::size_t(ReferencePositions::kMaxChapterRecords))
      return QStringLiteral("more than 1500 chapters");
    d_.chapters.push_back({static_cast<std::uint8_t>(bookNumber), static_cast<std::uint8_t>(chapter), 0,
                           static_cast<std::int32_t>(d_.gd.size())});
    // The book's chapter count is the highest number seen, so chapters 1 and 3 give 3.
    book.chapters = static_cast<std::uint8_t>(std::max<int>(book.chapters, chapter));
    curChapter_ = chapter;
    return {};
  }

  // Each word by its number; a word not seen before gets the next one.
  QString appendWords(const std::vector<std::string>& words) {
    for (const std::string& w : words) {
      if (w.size() > 255) return QStringLiteral("word longer than 255 bytes");
      auto [it, added] = numbers_.emplace(w, static_cast<int>(forms_.size()));
      if (added) {
        // forms_ includes word 0, so new numbers run up to 63999 and stay below kLayoutCode and
        // the markers.
        if (forms_.size() >= TranslationReader::kLayoutCode)
          return QStringLiteral("more than 63999 distinct words");
        forms_.push_back(w);
      }
      d_.gd.push_back(static_cast<std::uint16_t>(it->second));
    }
    return {};
  }

  const BookTable& names_;
  TranslationData d_;
  std::unordered_map<std::string, int> numbers_;
  std::vector<std::string> forms_{std::string()};  // word 0: empty
  std::map<std::string, int> bookNumbers_;
  std::string curBook_;
  int curChapter_ = -1;
};

}  // namespace

std::optional<TranslationData> buildTranslation(const std::vector<TranslationWriterVerse>& verses,
                                                const BookTable& names, QString* error) {
  TranslationBuilder builder(names);
  for (std::size_t vi = 0; vi < verses.size(); ++vi) {
    const TranslationWriterVerse& v = verses[vi];
    const QString failure = builder.add(v);
    if (failure.isEmpty()) continue;
    if (error)
      *error = QStringLiteral("verse %1 (%2 %3:%4): ")
                   .arg(vi)
                   .arg(QString::fromLatin1(v.book.c_str()))
                   .arg(v.chapter)
                   .arg(v.verse) +
               failure;
    return std::nullopt;
  }
  return builder.finish();
}

bool writeTranslationDataFiles(const QString& dir, const QString& name, const TranslationData& data,
                               QString* error) {
  const QString base = withTrailingSlash(dir);
  if (!QDir().mkpath(base)) {
    if (error) *error = base + QStringLiteral(": folder cannot be created");
    return false;
  }
  QByteArray wi1(reinterpret_cast<const char*>(data.wi1.data()), qsizetype(data.wi1.size()));
  QByteArray wi2, gd;
  for (std::int32_t v : data.wi2) putLE32(wi2, v);
  gd.reserve(qsizetype(data.gd.size()) * 2);
  for (std::uint16_t c : data.gd) putLE16(gd, c);
  const QByteArray wgp(data.wgp.data(), qsizetype(data.wgp.size()));
  const QString p = base + name;
  // A blank description would be taken for the blank lines the book table may start with.
  BookTable books = data.books;
  // An empty book name, or one of only blanks and tabs, is replaced by the translation name. An
  // empty abbreviation becomes the name's first 5 characters, and an empty code its first 3
  // upper-cased.
  if (books.header.bookName.find_first_not_of(" \t") == std::string::npos)
    books.header.bookName = name.toStdString();
  if (books.header.bookAbbrev.empty()) books.header.bookAbbrev = name.left(5).toStdString();
  if (books.header.bookCode.empty()) books.header.bookCode = name.left(3).toUpper().toStdString();
  // The stream last: a reader finding it finds the table that goes with it.
  return writeDataFile(p + QStringLiteral(".WI1"), wi1, error) &&
         writeDataFile(p + QStringLiteral(".WI2"), wi2, error) &&
         writeDataFile(p + QStringLiteral(".wgp"), wgp, error) &&
         writeDataFile(p + QStringLiteral(".GD"), gd, error) &&
         writeBkFile(p + QStringLiteral(".bk"), books, error) &&
         writeGdiFile(p + QStringLiteral(".gdi"), data.chapters, error);
}

bool writeTranslationData(const QString& dir, const QString& name,
                          const std::vector<TranslationWriterVerse>& verses, const BookTable& names,
                          QString* error) {
  const auto data = buildTranslation(verses, names, error);
  return data && writeTranslationDataFiles(dir, name, *data, error);
}

}  // namespace kov
