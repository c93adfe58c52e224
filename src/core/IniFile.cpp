/*
 * Keeps an ini store in memory as sections of key-value entries and writes it back. parse turns
 * text into sections and notes each line it cannot use in dropped_; each setter goes through
 * record, which changes the content at once and queues the change. save takes a lock file, reads
 * the file again, replays the queued changes over that fresh copy, writes the result in one step
 * and then adopts it. escape and unescape are inverses, so any text, including edge white space,
 * survives a write and a read.
 */
#include "core/IniFile.h"
#include "core/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/AtomicFile.h"

namespace kov {

namespace {

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Longer than any setting a writer makes (a search history entry is the longest): noise.
constexpr qsizetype kMaxLine = 64 * 1024;

// Values may hold any text; the characters that would break the line format are
// written as backslash escapes. `inKey` also escapes '=' and characters that would
// make a key look like a section or a comment.
QString escape(const QString& s, bool inKey) {
  QString out;
  out.reserve(s.size());
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    // Reading trims white space at both ends, so only the first and last characters need a space
    // escaped: " a b " is written "\sa b\s".
    const bool edge = i == 0 || i == s.size() - 1;
    if (c == QLatin1Char('\\'))
      out += QLatin1String("\\\\");
    else if (c == QLatin1Char('\n'))
      out += QLatin1String("\\n");
    else if (c == QLatin1Char('\r'))
      out += QLatin1String("\\r");
    else if (c == QLatin1Char('\t'))
      out += QLatin1String("\\t");
    else if (c == QLatin1Char(' ') && edge)
      out += QLatin1String("\\s");
    else if (c.isSpace() && edge)  // reading trims every kind of white space at the ends
      out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    else if (inKey && (c == QLatin1Char('=') || c == QLatin1Char(']') ||
                       (i == 0 && (c == QLatin1Char('[') || c == QLatin1Char(';') || c == QLatin1Char('#')))))
      out += QLatin1Char('\\') + c;
    else
      out += c;
  }
  return out;
}

// Four hex digits as a number; -1 when they are not.
int hexCode(QStringView digits) {
  bool ok = false;
  const int v = digits.toString().toInt(&ok, 16);
  return ok && digits.size() == 4 ? v : -1;
}

QString unescape(QStringView s) {
  QString out;
  out.reserve(s.size());
  for (qsizetype i = 0; i < s.size(); ++i) {
    // A backslash at the very end of the text has nothing to escape and is kept as it is.
    if (s[i] != QLatin1Char('\\') || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    // Any escape not listed below gives the character itself, which is how "\\\\", "\\=" and "\\["
    // read back.
    const QChar n = s[++i];
    if (n == QLatin1Char('n'))
      out += QLatin1Char('\n');
    else if (n == QLatin1Char('r'))
      out += QLatin1Char('\r');
    else if (n == QLatin1Char('t'))
      out += QLatin1Char('\t');
    else if (n == QLatin1Char('s'))
      out += QLatin1Char(' ');
    else if (n == QLatin1Char('u') && i + 4 < s.size() && hexCode(s.mid(i + 1, 4)) >= 0) {
      out += QChar(char16_t(hexCode(s.mid(i + 1, 4))));
      i += 4;
    } else
      out += n;
  }
  return out;
}

// Index of the first '=' not escaped by a backslash, or -1.
qsizetype findSeparator(QStringView line) {
  for (qsizetype i = 0; i < line.size(); ++i) {
    // The character after a backslash is skipped, so an escaped "\=" in a key is never taken for
    // the separator.
    if (line[i] == QLatin1Char('\\'))
      ++i;
    else if (line[i] == QLatin1Char('='))
      return i;
  }
  return -1;
}

// The start of a line as the user may recognise it, with control characters shown as '?'.
QString excerpt(QStringView line) {
  // Forty characters at most, so that a description of a dropped line stays short and on one line.
  constexpr qsizetype kShown = 40;
  QString out = line.left(kShown).toString();
  for (QChar& c : out)
    if (c.unicode() < 0x20) c = QLatin1Char('?');
  return line.size() > kShown ? out + QStringLiteral("...") : out;
}

}  // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {}

// A linear search without case; the first section whose name matches is returned.
const IniFile::Section* IniFile::findSection(const QString& name) const {
  for (const Section& s : sections_)
    if (sameName(s.name, name)) return &s;
  return nullptr;
}

IniFile::Section* IniFile::findSection(const QString& name) {
  return const_cast<Section*>(std::as_const(*this).findSection(name));
}

// Clears the content and the queued changes first, so a store that is loaded again forgets changes
// it has not saved.
bool IniFile::load(QString* error) {
  sections_.clear();
  changes_.clear();
  if (!QFileInfo(path_).exists()) return true;
  // Only a regular file is read: a pipe in its place would block the start.
  QFile f(path_);
  QString why;
  if (!openForReading(f, &why)) {
    if (error) *error = path_ + QStringLiteral(": cannot be read, ") + why;
    return false;
  }
  parse(f.readAll());
  return true;
}

// Queued changes are left as they are; only the content is replaced.
void IniFile::parse(const QByteArray& text) {
  sections_.clear();
  dropped_.clear();
  QString all = QString::fromUtf8(text);
  // The byte order mark is removed so that a '[' on the first line is seen as a header.
  if (all.startsWith(QChar(0xFEFF))) all.remove(0, 1);
  Section* current = nullptr;
  int number = 0;
  // Says where a line that is no setting stood and what it was, so that the user can tell it.
  const auto drop = [&](QStringView line, const QString& why) {
    const QString where = current ? QStringLiteral("[%1]").arg(current->name) : QStringLiteral("no section");
    dropped_ << QStringLiteral("line %1 (%2): %3").arg(number).arg(where, why) +
                    (line.size() > kMaxLine ? QString() : QStringLiteral(": ") + excerpt(line));
  };
  // Lines split on '\n' only; trimmed() then removes the '\r' of a CRLF file.
  for (QStringView raw : QStringView(all).split(QLatin1Char('\n'))) {
    ++number;
    const QStringView line = raw.trimmed();
    // Blank lines and comments are skipped without any dropped-line note.
    if (line.isEmpty() || line[0] == QLatin1Char(';') || line[0] == QLatin1Char('#')) continue;
    if (line.size() > kMaxLine) {
      drop(line, QStringLiteral("%1 characters, longer than any setting").arg(line.size()));
      continue;
    }
    if (line[0] == QLatin1Char('[')) {
      // The last ']' closes the name; any text after it is ignored, so "[Main] x" is section
      // "Main".
      const qsizetype end = line.lastIndexOf(QLatin1Char(']'));
      if (end < 0) {
        // A header cut short: its keys belong to no section that can be named.
        current = nullptr;
        drop(line, QStringLiteral("a section header without \"]\""));
        continue;
      }
      const QString name = unescape(line.mid(1, end - 1));
      // A header met again merges into the earlier section, which keeps the spelling it was first
      // given.
      current = findSection(name);
      if (!current) {
        sections_.push_back({name, {}});
        current = &sections_.back();
      }
      continue;
    }
    const qsizetype eq = findSeparator(line);
    // A key outside a section and a line without '=' are noise.
    if (!current || eq < 0) {
      drop(line, eq < 0 ? QStringLiteral("no \"=\"") : QStringLiteral("a key outside any section"));
      continue;
    }
    // The text is trimmed before it is unescaped, so an escaped space at an edge survives the
    // trim.
    const QString key = unescape(line.left(eq).trimmed());
    const QString value = unescape(line.mid(eq + 1).trimmed());
    bool seen = false;
    // Duplicates compare without case: after "Zoom=1" and "zoom=2", the value read is "1".
    for (const Entry& e : current->entries) seen = seen || sameName(e.key, key);
    if (!seen) current->entries.push_back({key, value});  // the first of duplicates wins
  }
}

// Sections are separated by a blank line; a section with no entries is still written as a bare
// header.
QByteArray IniFile::serialize() const {
  QString out;
  for (const Section& s : sections_) {
    if (!out.isEmpty()) out += QLatin1Char('\n');
    out += QLatin1Char('[') + escape(s.name, true) + QLatin1String("]\n");
    for (const Entry& e : s.entries)
      out += escape(e.key, true) + QLatin1Char('=') + escape(e.value, false) + QLatin1Char('\n');
  }
  return out.toUtf8();
}

bool IniFile::save(QString* error) {
  // Noise read from the file goes at the next save, also when nothing else changed.
  if (changes_.empty() && dropped_.isEmpty()) return true;
  auto fail = [&](const QString& why) {
    if (error) *error = path_ + QStringLiteral(": ") + why;
    return false;
  };
  if (path_.isEmpty()) return fail(QStringLiteral("no file name"));
  const QFileInfo info(path_);
  if (!QDir().mkpath(info.absolutePath())) return fail(QStringLiteral("cannot create its folder"));

  // The lock is hidden beside the file so that it never shows as a store of its own.
  QLockFile lock(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".lock"));
  // tryLock waits up to lockTimeoutMs_, 10000 ms unless setLockTimeout changed it.
  if (!lock.tryLock(lockTimeoutMs_))
    return fail(lock.error() == QLockFile::LockFailedError ? QStringLiteral("is locked by another writer")
                : lock.error() == QLockFile::PermissionError
                    ? QStringLiteral("cannot be written: permission denied")
                    : QStringLiteral("cannot be locked for writing"));

  // The file is read again under the lock, so keys another copy wrote since this one loaded are
  // kept; only this store's own changes are replayed, and where both wrote the same key, this
  // one's value wins.
  IniFile fresh(path_);
  QString why;
  // On failure changes_ is left untouched, so a later save tries the same changes again.
  if (!fresh.load(&why)) {
    if (error) *error = why;
    return false;
  }
  for (const Change& c : changes_) fresh.apply(c);
  if (!writeFileAtomic(path_, fresh.serialize(), &why)) {
    if (error) *error = why;
    return false;
  }
  // The merged content becomes this store's, so reads now also see what the other writers wrote.
  sections_ = std::move(fresh.sections_);
  changes_.clear();
  dropped_.clear();
  return true;
}

// Set adds the section under the change's spelling when it is missing, and replaces the value of
// an existing key while keeping that key's spelling. Deleting a key in a missing section does
// nothing.
void IniFile::apply(const Change& c) {
  Section* s = findSection(c.section);
  switch (c.kind) {
    case Change::Set: {
      if (!s) {
        sections_.push_back({c.section, {}});
        s = &sections_.back();
      }
      for (Entry& e : s->entries)
        if (sameName(e.key, c.key)) {
          e.value = c.value;
          return;
        }
      s->entries.push_back({c.key, c.value});
      return;
    }
    case Change::DeleteKey:
      if (s) std::erase_if(s->entries, [&](const Entry& e) { return sameName(e.key, c.key); });
      return;
    case Change::EraseSection:
      std::erase_if(sections_, [&](const Section& x) { return sameName(x.name, c.section); });
      return;
  }
}

// Applied at once so that reads see the change before any save; kept so that save can replay it.
void IniFile::record(Change c) {
  apply(c);
  changes_.push_back(std::move(c));
}

bool IniFile::sectionExists(const QString& section) const { return findSection(section) != nullptr; }

bool IniFile::valueExists(const QString& section, const QString& key) const {
  return value(section, key).has_value();
}

QStringList IniFile::sections() const {
  QStringList out;
  for (const Section& s : sections_) out << s.name;
  return out;
}

QStringList IniFile::keys(const QString& section) const {
  QStringList out;
  if (const Section* s = findSection(section))
    for (const Entry& e : s->entries) out << e.key;
  return out;
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const {
  if (const Section* s = findSection(section))
    for (const Entry& e : s->entries)
      if (sameName(e.key, key)) return e.value;
  return std::nullopt;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
  record({Change::Set, section, key, value});
}

void IniFile::deleteKey(const QString& section, const QString& key) {
  record({Change::DeleteKey, section, key, {}});
}

void IniFile::eraseSection(const QString& section) { record({Change::EraseSection, section, {}, {}}); }

// Accepts an optional '-' and then a '$' or "0x" hex prefix: "-$10" gives -16. A second sign such
// as "-+5" or "--5" is refused.
std::optional<qint32> IniFile::parseInteger(const QString& text) {
  QString t = text.trimmed();
  int base = 10;
  bool negative = false;
  if (t.startsWith(QLatin1Char('-'))) {
    negative = true;
    t.remove(0, 1);
  }
  if (t.startsWith(QLatin1Char('$'))) {
    base = 16;
    t.remove(0, 1);
  } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    base = 16;
    t.remove(0, 2);
  }
  if (t.isEmpty() || t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-'))) return std::nullopt;
  bool ok = false;
  const qulonglong v = t.toULongLong(&ok, base);
  if (!ok) return std::nullopt;
  if (negative) {
    // The largest magnitude allowed is 0x80000000, so "-2147483648" reads while "-2147483649"
    // gives nullopt.
    if (v > 0x80000000ULL) return std::nullopt;
    return static_cast<qint32>(-static_cast<qint64>(v));
  }
  // 32-bit values written unsigned ($FFFFFFFF) read as the same bits.
  if (v > 0xFFFFFFFFULL) return std::nullopt;
  // "$FFFFFFFF" gives -1 and "4294967295" also gives -1; "4294967296" is refused above.
  return static_cast<qint32>(static_cast<quint32>(v));
}

// "true" or "false" in any case, or any integer, nonzero being true; text such as "yes" gives
// nullopt.
std::optional<bool> IniFile::parseBool(const QString& text) {
  const QString t = text.trimmed();
  if (sameName(t, QStringLiteral("true"))) return true;
  if (sameName(t, QStringLiteral("false"))) return false;
  if (const auto v = parseInteger(t)) return *v != 0;
  return std::nullopt;
}

std::optional<double> IniFile::parseFloat(const QString& text) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  // Infinity and NaN are refused, so readFloat returns the default for them.
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
  return value(section, key).value_or(def);
}

// A missing key and text that will not parse both give def, so "abc" reads as def.
qint32 IniFile::readInteger(const QString& section, const QString& key, qint32 def) const {
  const auto v = value(section, key);
  if (!v) return def;
  return parseInteger(*v).value_or(def);
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const {
  const auto v = value(section, key);
  if (!v) return def;
  return parseBool(*v).value_or(def);
}

double IniFile::readFloat(const QString& section, const QString& key, double def) const {
  const auto v = value(section, key);
  if (!v) return def;
  return parseFloat(*v).value_or(def);
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
  setValue(section, key, value);
}

void IniFile::writeInteger(const QString& section, const QString& key, qint32 value) {
  setValue(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
  // Written as "1" or "0", which parseBool reads back through parseInteger.
  setValue(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeFloat(const QString& section, const QString& key, double value) {
  // max_digits10 digits are enough for readFloat to read back exactly the same double.
  setValue(section, key, QString::number(value, 'g', std::numeric_limits<double>::max_digits10));
}

}  // namespace kov
