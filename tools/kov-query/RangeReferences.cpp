#include "RangeReferences.h"

#include <algorithm>
#include <charconv>

#include "core/IniFile.h"

namespace kov::query {

namespace {

QString latin1(const std::string& s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// More digits than any chapter or verse number has: such a number is read as this one, which no
// text holds, and messages show it as typed.
constexpr int kNoSuchNumber = 1'000'000;

int numberOf(const QString& digits) { return digits.size() > 6 ? kNoSuchNumber : digits.toInt(); }

// The chapter and verse digits after the book: nothing, "1", or "1:1" with ':', '.', ',' or
// blanks between them. False for anything else (a third number, letters).
bool splitNumbers(const QString& text, QString& chapter, QString& verse) {
  qsizetype i = 0;
  const auto digits = [&](QString& out) {
    const qsizetype from = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    out = text.mid(from, i - from);
    return !out.isEmpty();
  };
  const auto blanks = [&] {
    const qsizetype from = i;
    while (i < text.size() && text[i] == u' ') ++i;
    return i > from;
  };
  chapter.clear();
  verse.clear();
  if (text.isEmpty()) return true;
  if (!digits(chapter)) return false;
  if (i == text.size()) return true;
  const bool blank = blanks();
  if (i < text.size() && (text[i] == u':' || text[i] == u'.' || text[i] == u',')) {
    ++i;
    blanks();
  } else if (!blank) {
    return false;
  }
  return digits(verse) && i == text.size();
}

}  // namespace

RangeReferences::RangeReferences(const BookNames& names, ReferencePositions& calc, QString what)
    : names_(names), calc_(calc), what_(std::move(what)) {
  // The text's own codes, abbreviations and names read as typed names too.
  IniFile own;
  for (int b = 1; b <= calc_.bookCount(); ++b) {
    const BookRecord& book = calc_.book(b);
    const QString code = latin1(book.bookCode);
    own.writeString(QStringLiteral("BKA"), code, code);
    if (!book.bookAbbrev.empty()) own.writeString(QStringLiteral("BKA"), latin1(book.bookAbbrev), code);
    if (!book.bookName.empty()) own.writeString(QStringLiteral("BKN"), latin1(book.bookName), code);
  }
  ownNames_.loadText(own.serialize());
}

std::optional<BookNames::TypedRef> RangeReferences::readTyped(const QString& typed, QString* numbers) {
  QString listedNumbers;
  const std::optional<BookNames::TypedRef> listed = names_.readTyped(typed, &listedNumbers);
  if (listed) {
    calc_.setBookCode(listed->code);
    if (calc_.found()) {
      *numbers = listedNumbers;
      return listed;
    }
  }
  // A name books.ini does not know, or a code this text spells otherwise.
  const std::optional<BookNames::TypedRef> own = ownNames_.readTyped(typed, numbers);
  if (!own) *numbers = listedNumbers;
  return own ? own : listed;
}

std::optional<VerseRef> RangeReferences::read(const QString& typed, bool last, QString* error) {
  QString numbers;
  const std::optional<BookNames::TypedRef> t = readTyped(typed, &numbers);
  if (!t) {
    *error = QStringLiteral("\"%1\" is not a reference (a book, chapter or verse such as GEN1:1)").arg(typed);
    return std::nullopt;
  }
  // The book name reader passes over what follows a verse; a range must not.
  QString chapterDigits, verseDigits;
  if (!splitNumbers(numbers, chapterDigits, verseDigits)) {
    *error = QStringLiteral("\"%1\": \"%2\" after the book is not a chapter (1) or a chapter and verse (1:1)")
                 .arg(typed, numbers);
    return std::nullopt;
  }
  // Chapter 0 would read as the whole book and verse 0 as the whole chapter.
  for (const auto& [digits, what] : {std::pair{chapterDigits, "chapter"}, std::pair{verseDigits, "verse"}}) {
    if (digits.isEmpty() || numberOf(digits) != 0) continue;
    *error = QStringLiteral("\"%1\": there is no %2 %3 (they count from 1)")
                 .arg(typed, QLatin1String(what), digits);
    return std::nullopt;
  }
  const QString code = QString::fromStdString(t->code);
  calc_.setBookCode(t->code);
  if (!calc_.found()) {
    *error = QStringLiteral("\"%1\": %2 has no book %3").arg(typed, what_, code);
    return std::nullopt;
  }
  const int book = calc_.bookNumber();
  int chapter = chapterDigits.isEmpty() ? 0 : numberOf(chapterDigits);
  if (chapter == 0) {
    // A book alone: its first or its last chapter.
    int first = 0, lastChapter = 0;
    for (int i = 0; i < calc_.chapterCount(); ++i) {
      const ChapterRecord& r = calc_.chapterRecord(i);
      if (r.book != book) continue;
      first = first == 0 ? r.chapter : std::min<int>(first, r.chapter);
      lastChapter = std::max<int>(lastChapter, r.chapter);
    }
    chapter = last ? lastChapter : first;
  }
  if (chapter == 0) {
    *error = QStringLiteral("\"%1\": %2 has no chapters of %3").arg(typed, what_, code);
    return std::nullopt;
  }
  calc_.setChapter(chapter);
  if (calc_.chapterInBook() < 0) {
    *error = QStringLiteral("\"%1\": %2 has no chapter %3 of %4").arg(typed, what_, chapterDigits, code);
    return std::nullopt;
  }
  const int verses = calc_.verseChapter();
  int verse = verseDigits.isEmpty() ? 0 : numberOf(verseDigits);
  if (verse == 0) verse = last ? verses : 1;
  if (verse < 1 || verse > verses) {
    *error = QStringLiteral("\"%1\": %2 %3 has %4 verses in %5, not %6")
                 .arg(typed, code)
                 .arg(chapter)
                 .arg(verses)
                 .arg(what_, verseDigits);
    return std::nullopt;
  }
  VerseRef ref;
  ref.bookCode = calc_.bookCode();
  ref.bookAbbrev = calc_.bookAbbrev();
  ref.bookNr = std::uint8_t(book);
  ref.chapter = std::uint8_t(chapter);
  ref.verse = std::int16_t(verse);
  return ref;
}

QString referenceText(const VerseRef& ref) {
  // Written once a verse found: composed in place, with one allocation.
  char numbers[32];
  char* end = numbers;
  end = std::to_chars(end, numbers + 12, int(ref.chapter)).ptr;
  *end++ = ':';
  end = std::to_chars(end, end + 12, int(ref.verse)).ptr;
  if (ref.verseMark != ' ' && ref.verseMark != 0) *end++ = ref.verseMark;
  const auto bookCode = qsizetype(ref.bookCode.size());
  QString text(bookCode + 1 + (end - numbers), Qt::Uninitialized);
  QChar* to = text.data();
  for (const char c : ref.bookCode) *to++ = QChar(char16_t(std::uint8_t(c)));
  *to++ = QLatin1Char(' ');
  for (const char* c = numbers; c < end; ++c) *to++ = QChar(char16_t(std::uint8_t(*c)));
  return text;
}

}  // namespace kov::query
