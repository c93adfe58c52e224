/*
 * Converts between a note's styled runs and a QTextDocument in both directions. insertNoteRuns
 * writes each run with its character format and turns each "\n" into a new block. noteRunsOf walks
 * the blocks and fragments back into runs and joins neighbours of equal style, so a round trip
 * gives back as few runs as the styles allow.
 */
#include "ui/widgets/NoteRunsText.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace kov {

namespace {

// Reads the four styles the note keeps from one fragment's format; any other formatting is
// dropped.
NoteRun runOf(const QString& text, const QTextCharFormat& f) {
  NoteRun r;
  r.text = text;
  // A line break typed with Shift+Enter is a line break of the note as well.
  r.text.replace(QChar::LineSeparator, QLatin1Char('\n'));
  // Any weight from Bold upward counts as bold.
  r.bold = f.fontWeight() >= QFont::Bold;
  r.italic = f.fontItalic();
  r.underline = f.fontUnderline();
  r.superscript = f.verticalAlignment() == QTextCharFormat::AlignSuperScript;
  return r;
}

}  // namespace

QTextCharFormat noteRunFormat(const NoteRun& r) {
  QTextCharFormat f;
  f.setFontWeight(r.bold ? QFont::Bold : QFont::Normal);
  f.setFontItalic(r.italic);
  f.setFontUnderline(r.underline);
  f.setVerticalAlignment(r.superscript ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal);
  return f;
}

void insertNoteRuns(QTextCursor& cursor, const std::vector<NoteRun>& runs) {
  for (const NoteRun& r : runs) {
    const QTextCharFormat f = noteRunFormat(r);
    const QStringList lines = r.text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
      // Each "\n" opens a new block. So "a\nb" becomes two paragraphs, and text ending in "\n"
      // leaves an empty block after it.
      if (i > 0) cursor.insertBlock();
      cursor.insertText(lines[i], f);
    }
  }
}

std::vector<NoteRun> noteRunsOf(const QTextDocument& doc) {
  std::vector<NoteRun> out;
  // Joins a run into the last one when all four styles match, so runs stay as long as possible.
  const auto add = [&out](NoteRun r) {
    if (!out.empty()) {
      NoteRun& last = out.back();
      if (last.bold == r.bold && last.italic == r.italic && last.underline == r.underline &&
          last.superscript == r.superscript) {
        last.text += r.text;
        return;
      }
    }
    out.push_back(std::move(r));
  };
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    // Each block after the first starts with a "\n" run. When nothing came before it, the run has
    // the default style.
    if (b != doc.begin()) {
      add(out.empty() ? NoteRun{QStringLiteral("\n")} : NoteRun{QStringLiteral("\n"), out.back().bold,
                                                                  out.back().italic, out.back().superscript,
                                                                  out.back().underline});
    }
    // A block's fragments are its stretches of one character format, read in order.
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      if (frag.isValid()) add(runOf(frag.text(), frag.charFormat()));
    }
  }
  return out;
}

}  // namespace kov
