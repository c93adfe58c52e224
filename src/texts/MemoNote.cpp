/*
 * Converts memo notes between their stored markup and styled runs, and finds, reads and rewrites
 * notes in files of 50 keys. readMarkup is the one parser of the markup: memoLineToRuns uses it
 * for display and adds green, and editRunsOfLine uses it for the editor. runsToMemoLines goes the
 * other way and checks each line it writes by parsing it back. Style carries from line to line
 * through MemoMarkupState, so lines must be handled in order. MemoNote maps a key to a folder, a
 * file and a marker line, and readMemo and saveMemo scan marker lines taking them to be in
 * ascending key order.
 */
#include "texts/MemoNote.h"

#include <QDir>
#include <QFileInfo>

#include "core/FileLookup.h"
#include "core/Manifest.h"
#include "core/ProgramFolder.h"
#include "texts/NoteText.h"

namespace kov {

namespace {

// Keeps v modulo mod, then pads with zeros on the left to the given width, so digits(123456, 5,
// 100000) gives "23456".
QString digits(int v, int width, int mod) {
  return QStringLiteral("%1").arg(v % mod, width, 10, QLatin1Char('0'));
}

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// A control code of note text switches its style.
bool switchesStyle(QChar c, MemoMarkupState& st) {
  switch (c.unicode()) {
    case kNoteBold: st.bold = !st.bold; return true;
    case kNoteItalic: st.italic = !st.italic; return true;
    case kNoteSuperscript: st.superscript = !st.superscript; return true;
    default: return false;
  }
}

void putStyled(std::vector<NoteRun>& runs, const QString& text, const MemoMarkupState& st) {
  if (text.isEmpty()) return;
  // A character whose style matches the last run extends that run, so neighbouring characters of
  // one style form a single run.
  if (runs.empty() || runs.back().bold != st.bold || runs.back().italic != st.italic ||
      runs.back().superscript != st.superscript)
    runs.push_back({QString(), st.bold, st.italic, st.superscript});
  runs.back().text += text;
}

// Reads one stored line's markup: styles switch in `st`, a double backslash goes to `green`, and
// each character shown goes to `put` with the one after it in the line.
template <class Put, class Green>
void readMarkup(const QString& line, MemoMarkupState& st, Put put, Green green) {
  const qsizetype n = line.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = line[i];
    // At the end of the line, next is a null QChar, so the two-character sequences cannot match on
    // the last character.
    const QChar next = i + 1 < n ? line[i + 1] : QChar();
    if (switchesStyle(c, st)) continue;
    if (c == QLatin1Char('\\') && next == QLatin1Char('\\')) {
      green();
      ++i;
    } else if (c == QLatin1Char('\\') && next == QLatin1Char('@')) {
      st.bold = !st.bold;
      ++i;
    } else if (c == QLatin1Char('(') && next == QLatin1Char('\\')) {
      // The "(" is still shown; only the backslash after it is consumed.
      put(c, next);
      st.italic = true;
      ++i;
    } else if (c == QLatin1Char('\\') && next == QLatin1Char(')')) {
      // Italic ends before the ")" is put, so the bracket is shown upright.
      st.italic = false;
      put(next, QChar());
      ++i;
    } else {
      put(c, next);
    }
  }
}

// One stored line as the editor shows it: green is the display's, so "\\" stays as typed.
void editRunsOfLine(const QString& line, MemoMarkupState& st, std::vector<NoteRun>& runs) {
  readMarkup(
      line, st, [&](QChar c, QChar) { putStyled(runs, QString(c), st); },
      [&] { putStyled(runs, QStringLiteral("\\\\"), st); });
}

struct StyledChar {
  QChar c;
  bool bold, italic, superscript;
  bool operator==(const StyledChar&) const = default;
};

std::vector<StyledChar> styledChars(const std::vector<NoteRun>& runs) {
  std::vector<StyledChar> out;
  for (const NoteRun& r : runs)
    for (QChar c : r.text) out.push_back({c, r.bold, r.italic, r.superscript});
  return out;
}

// A line in the memo markup, from the style `st` the line before left (and leaving it as the line does).
QString markedLine(const std::vector<StyledChar>& chars, MemoMarkupState& st) {
  QString out;
  for (const StyledChar& ch : chars) {
    // After a "(", the italic opening is written as a backslash, forming "(\" so the bracket stays
    // as typed; elsewhere it is the control code.
    if (ch.italic && !st.italic) {
      out += out.endsWith(QLatin1Char('(')) ? QChar(QLatin1Char('\\')) : QChar(kNoteItalic);
      st.italic = true;
    }
    if (ch.bold != st.bold) {
      out += QStringLiteral("\\@");
      st.bold = ch.bold;
    }
    if (ch.superscript != st.superscript) {
      out += QChar(kNoteSuperscript);
      st.superscript = ch.superscript;
    }
    // A ")" right where italic ends is written as "\)", which stands for that character as well,
    // hence the continue.
    if (!ch.italic && st.italic) {
      st.italic = false;
      if (ch.c == QLatin1Char(')')) {
        out += QStringLiteral("\\)");
        continue;
      }
      out += QChar(kNoteItalic);
    }
    out += ch.c;
  }
  return out;
}

// The same line with control codes only, which no neighbouring backslash can change.
QString codedLine(const std::vector<StyledChar>& chars, MemoMarkupState& st) {
  QString out;
  for (const StyledChar& ch : chars) {
    if (ch.bold != st.bold) out += QChar(kNoteBold);
    if (ch.italic != st.italic) out += QChar(kNoteItalic);
    if (ch.superscript != st.superscript) out += QChar(kNoteSuperscript);
    // The state follows every character, so a code is written only where a style changes.
    st.bold = ch.bold;
    st.italic = ch.italic;
    st.superscript = ch.superscript;
    out += ch.c;
  }
  return out;
}

bool sameStyle(const MemoMarkupState& a, const MemoMarkupState& b) {
  return a.bold == b.bold && a.italic == b.italic && a.superscript == b.superscript;
}

}  // namespace

std::vector<MemoRun> memoLineToRuns(const QString& line, MemoMarkupState& st) {
  std::vector<MemoRun> runs;
  // This flag is set from a G or H followed by a digit until that reference's last digit. It
  // colours runs green without touching st, so it does not carry to the next line.
  bool strong = false;
  auto put = [&](QChar c) {
    const bool green = st.green || strong;
    if (runs.empty() || runs.back().green != green || runs.back().bold != st.bold ||
        runs.back().italic != st.italic || runs.back().superscript != st.superscript)
      runs.push_back({QString(), green, st.bold, st.italic, st.superscript});
    runs.back().text += c;
  };
  // A Strong reference ("G" or "H" and digits) is green up to its last digit.
  readMarkup(
      line, st,
      [&](QChar c, QChar next) {
        // In "see G1234." the G turns the flag on because '1' follows it, and '4' turns it off
        // because '.' follows; "G." stays uncoloured.
        if (!strong && (c == QLatin1Char('G') || c == QLatin1Char('H')) && isDigit(next)) strong = true;
        put(c);
        if (strong && isDigit(c) && !isDigit(next)) strong = false;
      },
      [&] { st.green = !st.green; });
  return runs;
}

std::vector<MemoRun> memoLineToRuns(const QString& line) {
  MemoMarkupState st;
  return memoLineToRuns(line, st);
}

std::vector<NoteRun> memoLinesToRuns(const QStringList& lines) {
  std::vector<NoteRun> runs;
  MemoMarkupState st;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    // The line break takes the style in force, so it joins the neighbouring run instead of
    // starting a new one.
    if (i > 0) putStyled(runs, QStringLiteral("\n"), st);
    editRunsOfLine(lines[i], st, runs);
  }
  return runs;
}

QStringList runsToMemoLines(const std::vector<NoteRun>& runs) {
  // Starts with one empty line, so text with no newline gives one line and an empty run list gives
  // one empty line.
  std::vector<std::vector<StyledChar>> lines(1);
  for (const StyledChar& ch : styledChars(runs)) {
    if (ch.c == QLatin1Char('\n'))
      lines.emplace_back();
    else
      lines.back().push_back(ch);
  }
  QStringList out;
  MemoMarkupState st;
  for (const std::vector<StyledChar>& line : lines) {
    // Each line is encoded from the style the previous line left; after receives the style this
    // line leaves.
    MemoMarkupState after = st;
    QString text = markedLine(line, after);
    // A backslash typed next to a markup sign would read as markup: such a line takes the codes.
    MemoMarkupState read = st;
    std::vector<NoteRun> back;
    editRunsOfLine(text, read, back);
    // The parsed-back line must give the same characters and end in the same style. For example, a
    // typed backslash before "@" would read back as bold, so such a line is coded instead.
    if (styledChars(back) != line || !sameStyle(read, after)) {
      after = st;
      text = codedLine(line, after);
    }
    out << text;
    st = after;
  }
  return out;
}

void MemoNote::setCollection(const QString& root, const QString& folderPrefix, const QString& filePrefix,
                             const QString& extension, int markerWidth) {
  root_ = withTrailingSlash(root);
  // The prefixes are cut to 6 and 3 characters, and any marker width other than 5 counts as 7.
  folderPrefix_ = folderPrefix.left(6);
  filePrefix_ = filePrefix.left(3);
  ext_ = extension;
  width_ = markerWidth == 5 ? 5 : 7;
  open_ = false;
}

void MemoNote::setStrongCollection(const QString& prgDir, const QString& name, char language) {
  const QString letter = QString(QChar(QLatin1Char(language)));
  setCollection(withTrailingSlash(prgDir) + name + QStringLiteral(".s"), letter, letter,
                QStringLiteral("txt"), 7);
}

void MemoNote::setDictionaryCollection(const QString& notesDir, const QString& name, char kind) {
  setCollection(notesDir, name, QString(QLatin1Char(kind)), QString(), 5);
}

QString MemoNote::folderFor(int key) const {
  // Each folder covers 3000 keys and is numbered by thousands, so key 7500 gives the prefix plus
  // "06".
  return findNoCase(root_, folderPrefix_ + digits(key / 3000 * 3, 2, 100));
}

QString MemoNote::fileFor(int key) const {
  // Each file covers 50 keys, so key 7523 gives the file prefix plus "07500".
  QString file = filePrefix_ + digits(key / 50 * 50, 5, 100000);
  if (!ext_.isEmpty()) file += QLatin1Char('.') + ext_;
  return findNoCase(withTrailingSlash(folderFor(key)), file);
}

QString MemoNote::markerFor(int key) const {
  const QString five = digits(key, 5, 100000);
  // A seven-digit marker is "00" followed by five digits, so key 123 gives "0000123".
  return width_ == 7 ? QStringLiteral("00") + five : five;
}

int MemoNote::markerKey(const QString& line) const {
  // Only a line of exactly the marker width made only of digits is a marker, so a line with a
  // leading space never is.
  if (line.size() != width_) return -1;
  for (QChar c : line)
    if (!isDigit(c)) return -1;
  return line.toInt();
}

bool MemoNote::readMemo(int key, QStringList& note) {
  note.clear();
  found_ = false;
  difVs = 0;
  error_.clear();
  if (key < 0) return false;
  if (width_ == 7) QDir().mkpath(folderFor(key));
  const QString path = fileFor(key);
  // Whatever stands in the file's place is read, so that a folder or a pipe there is named.
  existed_ = QFileInfo::exists(path);
  QStringList lines;
  open_ = existed_ && readNoteLines(path, lines, &error_);
  if (!open_) return false;
  open_ = false;
  // Markers carry five significant digits, so the key is compared modulo 100000.
  const int want = key % 100000;
  qsizetype i = 0;
  for (; i < lines.size(); ++i) {
    const int k = markerKey(lines[i]);
    // difVs holds the offset of the last marker seen from the wanted key. It is negative while
    // markers come before the key and 0 on note lines.
    difVs = k >= 0 ? k - want : 0;
    if (k >= want) break;
  }
  // The note is not found when the scan runs past the end or stops at a larger key; difVs then
  // gives the distance to that marker.
  if (i >= lines.size() || markerKey(lines[i]) != want) return false;
  found_ = true;
  for (++i; i < lines.size(); ++i) {
    const int k = markerKey(lines[i]);
    // Later marker lines with the same key are skipped rather than added, and a larger key ends
    // the note.
    if (k > want) break;
    if (k < 0) note << lines[i];
  }
  return true;
}

bool MemoNote::showMemo(int key) {
  QStringList lines;
  if (!readMemo(key, lines)) return false;
  MemoMarkupState st;
  if (doc_)
    for (const QString& line : lines) {
      for (const MemoRun& r : memoLineToRuns(line, st)) doc_->appendRun(r);
      doc_->appendLineBreak();
    }
  return true;
}

bool MemoNote::saveMemo(int key) {
  error_.clear();
  if (key < 0 || !doc_) {
    error_ = QStringLiteral("nothing to save");
    return false;
  }
  const QString folder = folderFor(key);
  if (!QDir().mkpath(folder)) {
    error_ = folder + QStringLiteral(": folder cannot be created");
    return false;
  }
  const QString path = fileFor(key);
  QStringList old;
  // A file changed since it was written is not written over: the manifest would call it sound.
  if (QFileInfo::exists(path) && !readNoteLines(path, old, &error_)) return false;
  const int want = key % 100000;
  QStringList out;
  qsizetype i = 0;
  while (i < old.size() && markerKey(old[i]) < want) out << old[i++];
  if (i < old.size() && markerKey(old[i]) == want) {
    out << old[i++];
    while (i < old.size() && markerKey(old[i]) <= want) ++i;
  } else {
    out << markerFor(key);
  }
  for (const QString& line : doc_->memoLines())
    out << (markerKey(line) >= 0 ? QLatin1Char(' ') + line : line);
  while (i < old.size()) out << old[i++];

  QByteArray data;
  // Every line is written as UTF-8 ending in CRLF, the last line included.
  for (const QString& l : out) data += l.toUtf8() + "\r\n";
  return writeDataFile(path, data, &error_);
}

}  // namespace kov
