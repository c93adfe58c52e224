/*
 * Converts between verse references and stream positions for the interlinear database (calculator
 * 0) and the translation slots (1..10), and reads and writes reference text. A reference becomes a
 * position in four steps: the calculator gives the book number, then the chapter record, then its
 * start position, and the stream or translation lookup then finds the verse. A position becomes a
 * reference through placeOf, with the verse added by the same lookups. Comparisons reduce each
 * reference to a book number, and an unknown code counts as book 1. Calculators and lookups must
 * be registered through the setters first; the text parsers need neither.
 */
#include "db/References.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "db/ReferencePositions.h"

namespace kov {

namespace {

// Keeps at most the first 3 characters, so a shorter input gives a shorter code. toupper gets an
// unsigned char so that bytes above 127 are valid arguments.
std::string upper3(std::string_view s) {
  std::string out(s.substr(0, 3));
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number: optional leading blanks, then only digits, at most `max`.
std::optional<int> decimal(std::string_view s, int max) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  // Empty or all-blank text is rejected rather than read as 0.
  if (i == s.size()) return std::nullopt;
  long v = 0;
  for (; i < s.size(); ++i) {
    if (!isDigit(s[i])) return std::nullopt;
    v = v * 10 + (s[i] - '0');
    // Checked after each digit, so v fails as soon as it passes max and can never overflow. For
    // example "256" with max 255 fails at the third digit.
    if (v > max) return std::nullopt;
  }
  return static_cast<int>(v);
}

// The default that a parsed reference keeps for every part the text leaves out.
VerseRef startRef() {
  VerseRef r;
  r.bookCode = "MAT";
  r.chapter = 1;
  r.verse = 1;
  return r;
}

}  // namespace

void References::setCalculator(int n, ReferencePositions* calc) {
  // Slots outside 0..kSlots-1 are ignored without notice. Passing nullptr unregisters a slot.
  if (n >= 0 && n < kSlots) calcs_[std::size_t(n)] = calc;
}

ReferencePositions* References::calculator(int n) const {
  return n >= 0 && n < kSlots ? calcs_[std::size_t(n)] : nullptr;
}

// The lookups below read the calculators without moving their current selection, which the
// windows share: a reference looked up for a paint changes nothing anyone else reads.

std::int32_t References::refToPosition(int n, const VerseRef& ref) {
  const ReferencePositions* c = calculator(n);
  if (!c) return -1;
  // Each side needs its own verse lookup: slot 0 uses the word stream, every other slot uses the
  // translation reader.
  if (n == 0 ? !stream_ : !translations_) return -1;
  const int book = c->bookNumberOf(ref.bookCode);
  // An unknown code ends here with -1, while the comparisons below count it as book 1.
  if (book == 0) return -1;
  const int record = c->chapterIndexOf(book, ref.chapter);
  if (record < 0) return -1;
  const std::int32_t start = c->chapterRecord(record).position;
  // For n >= 1, goToVerse moves the slot's reader, as its interface says. Only the calculator's
  // selection is left untouched.
  return n == 0 ? stream_->findVerse(start, ref.verse) : translations_->goToVerse(n, start, ref.verse);
}

VerseRef References::positionToChapter(int n, std::int32_t position) {
  VerseRef r;
  const ReferencePositions* c = calculator(n);
  if (!c) return r;
  const ChapterPlace at = c->placeOf(position);
  // An empty chapter table returns the reference as constructed.
  if (at.recordIndex < 0) return r;
  r.bookAbbrev = at.book->bookAbbrev;
  r.bookCode = at.book->bookCode;
  // Book and chapter are narrowed to the 8 bits that VerseRef stores.
  r.bookNr = static_cast<std::uint8_t>(at.bookNr);
  r.chapter = static_cast<std::uint8_t>(at.chapter);
  return r;
}

VerseRef References::positionToRef(int n, std::int32_t position) {
  VerseRef r = positionToChapter(n, position);
  // No code means no chapter was found, so no verse is looked up.
  if (r.bookCode.empty()) return r;
  if (n == 0) {
    if (stream_) stream_->verseAt(position, r.verse, r.verseMark);
  } else if (translations_) {
    // A translation supplies no verse mark, so a blank is used.
    r.verse = translations_->verseAt(n, position);
    r.verseMark = ' ';
  }
  return r;
}

std::string References::formatRef(int n, const VerseRef& ref, bool name) {
  std::string book;
  if (const ReferencePositions* c = calculator(n)) {
    // A book the table lacks is named by its first book, as a selection of the code would.
    const BookRecord& b = c->book(bookNumberOf(n, ref));
    book = name ? b.bookName : b.bookAbbrev;
  }
  char tail[32];
  // %3d pads to three places: chapter 5, verse 12 gives "   5: 12" after the book. The 32 bytes
  // hold the widest ints.
  std::snprintf(tail, sizeof tail, " %3d:%3d", int(ref.chapter), int(ref.verse));
  return book + tail;
}

bool References::sameBook(int n, const VerseRef& ref) {
  const ReferencePositions* c = calculator(n);
  return c && c->bookNumberOf(ref.bookCode) != 0;
}

int References::bookNumberOf(int n, const VerseRef& ref) {
  const ReferencePositions* c = calculator(n);
  // With no calculator, every reference is book 1, so the comparisons fall back to chapter and
  // verse.
  if (!c) return 1;
  const int book = c->bookNumberOf(ref.bookCode);
  return book != 0 ? book : 1;
}

bool References::refAfter(int n, const VerseRef& a, const VerseRef& b) {
  const int ba = bookNumberOf(n, a), bb = bookNumberOf(n, b);
  // a comes after b when b's book is earlier. For example, a in book 3 and b in book 2 gives true.
  if (bb != ba) return bb < ba;
  if (b.chapter != a.chapter) return b.chapter < a.chapter;
  return b.verse < a.verse;
}

bool References::refEqual(int n, const VerseRef& a, const VerseRef& b) {
  return bookNumberOf(n, a) == bookNumberOf(n, b) && a.chapter == b.chapter && a.verse == b.verse;
}

bool References::refAfterOrEqual(int n, const VerseRef& a, const VerseRef& b) {
  return refAfter(n, a, b) || refEqual(n, a, b);
}

int References::serialVerse(const VerseRef& ref) {
  const ReferencePositions* c = calculator(1);
  if (!c) return 0;
  const int matthew = c->bookNumberOf("MAT");
  if (matthew == 0) return 0;
  const int m = c->chapterIndexOf(matthew, 1);
  if (m < 0) return 0;
  // When the chapter is missing, idx is -1: neither loop runs and the result is 7957 + verse.
  const int idx = c->chapterIndexOf(bookNumberOf(1, ref), ref.chapter);
  int sum = ref.verse;
  // Records from Matthew 1 on are counted first. For example, Matthew 2:3 gives Matthew 1's verses
  // + 3.
  if (idx >= m) {
    for (int i = m; i < idx; ++i) sum += c->chapterRecord(i).verses;
    return sum;
  }
  // Records before Matthew's are counted from the table's start and placed after the New Testament
  // numbers.
  for (int i = 0; i < idx; ++i) sum += c->chapterRecord(i).verses;
  return 7957 + sum;
}

VerseRef keysToRef(const VerseIndexKey& keys) {
  auto leading = [](const std::string& k) {
    int v = 0;
    std::size_t i = 0;
    // Reading stops at the first non-digit, or once v reaches 100000, so the int cannot overflow
    // before the clamps below.
    for (; i < k.size() && isDigit(k[i]) && v < 100000; ++i) v = v * 10 + (k[i] - '0');
    return i == 0 ? 1 : v;
  };
  VerseRef r;
  r.bookCode = keys.book.substr(0, 3);
  r.chapter = static_cast<std::uint8_t>(std::min(leading(keys.chapter), 255));
  r.verse = static_cast<std::int16_t>(std::min(leading(keys.verse), 32767));
  return r;
}

std::string refToText(const VerseRef& ref) {
  const std::string code = ref.bookCode == "LUC" ? std::string("LUK") : ref.bookCode;
  return code + " " + std::to_string(ref.chapter) + ":" + std::to_string(ref.verse);
}

VerseRef refForExport(const VerseRef& ref) {
  VerseRef r = ref;
  if (r.bookCode == "LUC") r.bookCode = "LUK";
  return r;
}

std::optional<VerseRef> refFromText(std::string_view text) {
  VerseRef r = startRef();
  // The first three characters are the code, so "mat 5:3" gives MAT. Text of 3 characters or fewer
  // keeps MAT.
  if (text.size() > 3) r.bookCode = upper3(text);
  const std::size_t colon = text.find(':');
  // The chapter lies between the code and the colon: "MAT5:3" reads "5", and "mat 5:3" reads " 5",
  // whose blank is skipped. A colon before index 4 leaves 1:1.
  if (colon != std::string_view::npos && colon >= 4) {
    const auto chapter = decimal(text.substr(3, colon - 3), 255);
    if (!chapter) return std::nullopt;
    r.chapter = static_cast<std::uint8_t>(*chapter);
    // The verse is only the run of digits right after the colon, and anything after it is ignored.
    // With no digits, verse 1 stays.
    std::size_t i = colon + 1, end = i;
    while (end < text.size() && isDigit(text[end])) ++end;
    if (end > i) {
      const auto verse = decimal(text.substr(i, end - i), 32767);
      if (!verse) return std::nullopt;
      r.verse = static_cast<std::int16_t>(*verse);
    }
  }
  return r;
}

std::optional<VerseRef> refFromDottedText(std::string_view text) {
  VerseRef r = startRef();
  // Without a dot at index 3, the text is not in this form and MAT 1:1 comes back rather than no
  // value.
  if (text.find('.') != 3) return r;
  r.bookCode = upper3(text);
  const std::size_t colon = text.find(':');
  if (colon != std::string_view::npos && colon > 3) {
    const auto chapter = decimal(text.substr(4, colon - 4), 255);
    // Unlike refFromText, the verse must run in digits to the end of the text, so "JOH.3:16a"
    // gives no value.
    const auto verse = decimal(text.substr(colon + 1), 32767);
    if (!chapter || !verse) return std::nullopt;
    r.chapter = static_cast<std::uint8_t>(*chapter);
    r.verse = static_cast<std::int16_t>(*verse);
  }
  return r;
}

}  // namespace kov
