/*
 * Holds the book-name tables of books.ini. build() fills two maps, abbreviations and full names,
 * from the "BKA" and "BKN" sections, keyed by the normalised typed text. Display and note names
 * are read straight from the ini for each call. readTyped splits typed text at candidate ends of
 * the book part and looks each candidate up through bookCodeOf, trying the longest first.
 */
#include "db/BookNames.h"

#include <QFileInfo>

#include <cctype>

#include "core/FileLookup.h"
#include "core/ProgramFolder.h"

namespace kov {

namespace {

// Lower case, blanks trimmed and runs of blanks made one.
std::string normalKey(const QString& text) {
  // simplified() trims and collapses whitespace; tolower then works byte by byte, so it lowers
  // only ASCII letters and leaves other UTF-8 letters as they are.
  const QByteArray bytes = text.simplified().toUtf8();
  std::string out(bytes.constData(), std::size_t(bytes.size()));
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string upperCode(const QString& v) { return v.trimmed().toUpper().toStdString(); }

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

}  // namespace

bool BookNames::load(const QString& prgDir, QString* error) {
  prgDir_ = withTrailingSlash(prgDir);
  const QString path = findNoCase(prgDir_, QStringLiteral("books.ini"));
  ini_ = IniFile(path);
  // The store treats a missing file as empty; for the book tables it is an error worth naming.
  bool ok = QFileInfo::exists(path);
  if (!ok && error) *error = path + QStringLiteral(" - not found!");
  // The file is parsed only when it exists. build() runs either way, so the old tables are always
  // replaced.
  ok = ok && ini_.load(error);
  build();
  return ok;
}

void BookNames::loadText(const QByteArray& iniText) {
  ini_.parse(iniText);
  build();
}

void BookNames::build() {
  bookAbbrev_.clear();
  bookName_.clear();
  const auto fill = [this](const QString& section, auto& table) {
    for (const QString& k : ini_.keys(section))
      table.emplace(normalKey(k), upperCode(ini_.readString(section, k, {})));
  };
  fill(QStringLiteral("BKA"), bookAbbrev_);
  fill(QStringLiteral("BKN"), bookName_);
}

std::string BookNames::bookCodeOf(const QString& typed) const {
  const std::string key = normalKey(typed);
  if (key.empty()) return {};
  if (auto it = bookAbbrev_.find(key); it != bookAbbrev_.end()) return it->second;
  if (auto it = bookName_.find(key); it != bookName_.end()) return it->second;
  return {};
}

QString BookNames::displayNameOf(std::string_view code) const {
  return ini_.readString(QStringLiteral("BKS2"), QString::fromLatin1(code.data(), qsizetype(code.size())),
                         {});
}

QString BookNames::noteNameOf(std::string_view code) const {
  return ini_.readString(QStringLiteral("BKS1"), QString::fromLatin1(code.data(), qsizetype(code.size())),
                         {});
}

std::optional<BookNames::TypedRef> BookNames::readTyped(const QString& input, QString* numbers) const {
  const QString text = input.trimmed();
  // Candidate ends of the book part, tried longest first.
  std::vector<qsizetype> ends;
  // The loop starts at 1, so the book part is never empty. Example "1Sam 3:4": a blank at 4 and
  // the text end at 8 are the candidate ends; "1Sam 3:4" is unknown, so "1Sam" at 4 is the one
  // that matches.
  for (qsizetype i = 1; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char(' ') || c == QLatin1Char('.') || (isDigit(c) && text[i - 1].isLetter()))
      ends.push_back(i);
  }
  ends.push_back(text.size());
  for (auto it = ends.rbegin(); it != ends.rend(); ++it) {
    const qsizetype end = *it;
    const std::string code = bookCodeOf(text.left(end));
    if (code.empty()) continue;
    TypedRef out;
    out.code = code;
    qsizetype i = end;
    // One separator after the book (none when the chapter digits follow directly),
    // and any further blanks a user typed.
    if (i < text.size() && !isDigit(text[i])) ++i;
    while (i < text.size() && text[i] == QLatin1Char(' ')) ++i;
    if (numbers) *numbers = text.mid(i);
    auto digits = [&](int& value) {
      value = 0;
      while (i < text.size() && isDigit(text[i])) {
        // Once the value reaches 100000 it stops growing, while the remaining digits are still
        // consumed; this keeps int from overflowing on long digit runs.
        if (value < 100000) value = value * 10 + text[i].digitValue();
        ++i;
      }
    };
    digits(out.chapter);
    // The verse is read only after a nonzero chapter. The one character skipped between them (":"
    // or ".") is not checked, and anything after the verse digits is ignored.
    if (out.chapter > 0 && i < text.size()) {
      ++i;
      digits(out.verse);
    }
    return out;
  }
  return std::nullopt;
}

}  // namespace kov
