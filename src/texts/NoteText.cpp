/*
 * Reads note and memo files into lines, and converts between stored note text and styled runs.
 * readNoteLines opens the file, checks the raw bytes against the folder's manifest, decodes them
 * as UTF-8 or Latin-1, and splits the text into lines. noteTextToRuns and runsToNoteText are
 * inverse conversions: each control code in stored text toggles bold, italic or superscript.
 */
#include "texts/NoteText.h"

#include <QFile>
#include <QStringDecoder>

#include "core/Manifest.h"
#include "core/RegularFile.h"

namespace kov {

QString decodeNoteFile(const QByteArray& data) {
  // One stateless decode of the whole buffer: any invalid byte sets hasError, and the file then
  // falls back to Latin-1, which accepts every byte.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(data);
  if (utf8.hasError()) return QString::fromLatin1(data);
  // A leading byte order mark is dropped so it does not end up at the start of the first line.
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  return text;
}

bool readNoteLines(const QString& path, QStringList& lines, QString* error) {
  QFile f(path);
  QString why;
  if (!openForReading(f, &why)) {
    if (error) *error = path + QStringLiteral(": ") + why;
    return false;
  }
  const QByteArray bytes = f.readAll();
  // The manifest is checked on the raw bytes before decoding; on a mismatch `lines` is left as it
  // was.
  if (const QString changed = manifestMismatch(path, bytes); !changed.isEmpty()) {
    if (error) *error = path + QStringLiteral(" - ") + changed;
    return false;
  }
  lines = splitNoteLines(decodeNoteFile(bytes));
  return true;
}

QStringList splitNoteLines(const QString& text) {
  QStringList lines;
  QString cur;
  // pending is true while the current line holds characters: "a\nb" gives "a","b", "a\n" gives
  // only "a", and "\n\n" gives two empty lines.
  bool pending = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
      lines << cur;
      cur.clear();
      pending = false;
    } else {
      cur += c;
      pending = true;
    }
  }
  if (pending) lines << cur;
  return lines;
}

std::vector<NoteRun> noteTextToRuns(const QString& stored) {
  std::vector<NoteRun> runs;
  NoteRun cur;
  auto flush = [&] {
    if (!cur.text.isEmpty()) runs.push_back(cur);
    cur.text.clear();
  };
  for (qsizetype i = 0; i < stored.size(); ++i) {
    const char16_t c = stored[i].unicode();
    // Each code ends the current run and flips one style, so "x", bold code, "y", bold code, "z"
    // gives runs "x", bold "y", "z".
    if (c == kNoteBold || c == kNoteItalic || c == kNoteSuperscript) {
      flush();
      if (c == kNoteBold) cur.bold = !cur.bold;
      if (c == kNoteItalic) cur.italic = !cur.italic;
      if (c == kNoteSuperscript) cur.superscript = !cur.superscript;
    } else if (c == u'\r') {
      if (i + 1 < stored.size() && stored[i + 1] == QLatin1Char('\n')) ++i;
      cur.text += QLatin1Char('\n');
    } else {
      cur.text += QChar(c);
    }
  }
  flush();
  return runs;
}

QString runsToNoteText(const std::vector<NoteRun>& runs) {
  QString out;
  bool bold = false, italic = false, sup = false;
  // A code is written only for a style that differs from the current state, so adjacent runs of
  // the same style get no codes between them.
  auto to = [&](bool b, bool i, bool s) {
    if (b != bold) out += QChar(kNoteBold);
    if (i != italic) out += QChar(kNoteItalic);
    if (s != sup) out += QChar(kNoteSuperscript);
    bold = b;
    italic = i;
    sup = s;
  };
  for (const NoteRun& r : runs) {
    // Empty runs are skipped so they emit no style toggles.
    if (r.text.isEmpty()) continue;
    to(r.bold, r.italic, r.superscript);
    for (QChar c : r.text) {
      // A stray CR is dropped so a CR LF already in the run text does not become CR CR LF.
      if (c == QLatin1Char('\n'))
        out += QStringLiteral("\r\n");
      else if (c != QLatin1Char('\r'))
        out += c;
    }
  }
  return out;
}

}  // namespace kov
