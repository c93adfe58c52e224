/*
 * Turns the verses of a translation and their notes into HTML or RTF. translationVerses reads a
 * reference range from a TranslationReader into ExportVerse records, and noteVerses keeps the
 * notes that belong to those verses. versesHtml and versesRtf format either list under the
 * reference options of VerseExportOptions. Both formats split the stored markup with styledRuns,
 * so only bold and italic survive.
 */
#include "output/VerseExport.h"

#include <QRegularExpression>

#include "db/ReferencePositions.h"
#include "texts/NoteReader.h"
#include "texts/TranslationReader.h"

namespace kov {

namespace {

constexpr int kMaxVerses = 40000;  // more than any Bible has

// Book, chapter and verse in reading order.
std::tuple<int, int, int> orderOf(const ReferencePositions& calc, const VerseRef& r) {
  // Tuples compare the book first, then the chapter and the verse, so `>` follows reading order.
  return {calc.bookNumberOf(r.bookCode), r.chapter, r.verse};
}

QString prefixOf(const ExportVerse& v, const VerseExportOptions& o) {
  QString p;
  if (o.reference != VerseExportOptions::Reference::Prefix) {
    // Search results always name the verse in full.
    return v.bookAbbrev + QLatin1Char(' ') + QString::number(v.ref.chapter) + QLatin1Char(':') +
           QString::number(v.ref.verse) + QLatin1Char(' ');
  }
  // Each part is optional: with all three on, a verse gives "Gen 3:16 "; with the chapter alone,
  // "3:".
  if (o.bookName) p += v.bookAbbrev + QLatin1Char(' ');
  if (o.chapterNumber) p += QString::number(v.ref.chapter) + QLatin1Char(':');
  if (o.verseNumber) p += QString::number(v.ref.verse) + QLatin1Char(' ');
  return p;
}

QString textOf(const ExportVerse& v, const VerseExportOptions& o) {
  return o.reference == VerseExportOptions::Reference::Only ? QString() : v.text;
}

// Plain text with only <b> and <i> kept, escaped for HTML.
QString htmlOf(const QString& markup) {
  QString out;
  for (const StyledRun& r : styledRuns(markup)) {
    QString t = r.text.toHtmlEscaped();
    // Italic is wrapped first, so a bold italic run becomes <b><i>text</i></b>.
    if (r.italic) t = QStringLiteral("<i>") + t + QStringLiteral("</i>");
    if (r.bold) t = QStringLiteral("<b>") + t + QStringLiteral("</b>");
    out += t;
  }
  return out;
}

void appendRtfText(QByteArray& out, const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    // RTF's group and escape characters get a backslash; control characters below 0x20 other than
    // a newline are dropped.
    if (u == '\\' || u == '{' || u == '}') {
      out += '\\';
      out += char(u);
    } else if (u == '\n') {
      out += "\\line ";
    } else if (u >= 0x20 && u < 0x80) {
      out += char(u);
    } else if (u >= 0x80) {
      // Signed 16-bit, as readers expect; a surrogate pair is written as its two halves.
      out += "\\u" + QByteArray::number(int(std::int16_t(u))) + '?';
    }
  }
}

}  // namespace

std::vector<StyledRun> styledRuns(const QString& markup) {
  std::vector<StyledRun> runs;
  bool bold = false, italic = false;
  QString text;
  const auto flush = [&] {
    if (text.isEmpty()) return;
    runs.push_back({text, bold, italic});
    text.clear();
  };
  // A tag changes the state only if it is b or i, opening or closing, ignoring case and spaces;
  // other tags vanish, and a "<" with no ">" after it stays as text. Flags are set, not counted,
  // so "<b><b>x</b>y" leaves y plain. "a<b>b</b>" gives a plain run "a" and a bold run "b".
  for (qsizetype i = 0; i < markup.size(); ++i) {
    if (markup[i] == QLatin1Char('<')) {
      const qsizetype end = markup.indexOf(QLatin1Char('>'), i);
      if (end > i) {
        const QString tag = markup.mid(i + 1, end - i - 1).trimmed().toLower();
        const bool closing = tag.startsWith(QLatin1Char('/'));
        const QString name = closing ? tag.mid(1) : tag;
        if (name == QLatin1String("b") || name == QLatin1String("i")) {
          flush();
          (name == QLatin1String("b") ? bold : italic) = !closing;
        }
        i = end;
        continue;
      }
    }
    text += markup[i];
  }
  flush();
  return runs;
}

std::vector<ExportVerse> translationVerses(TranslationReader& reader, const ReferencePositions& calc,
                                           const VerseRef& from, const VerseRef& to) {
  std::vector<ExportVerse> out;
  reader.curRef = from;
  // A start reference the reader cannot reach gives an empty list.
  if (!reader.gotoRef()) return out;
  const auto last = orderOf(calc, to);
  for (int n = 0; n < kMaxVerses; ++n) {
    reader.readVerse();
    if (!reader.verseExist()) break;
    const VerseRef ref = reader.prevRef;
    if (orderOf(calc, ref) > last) break;
    const std::string& text = reader.verseText();
    if (!text.empty()) {
      ExportVerse v;
      v.ref = ref;
      const int book = calc.bookNumberOf(ref.bookCode);
      // When calc knows no such book, the book code stands in as the abbreviation.
      v.bookAbbrev = QString::fromStdString(book > 0 ? calc.book(book).bookAbbrev : ref.bookCode);
      v.text = QString::fromLatin1(text);
      out.push_back(v);
    }
    if (reader.nextVerse() == 0) break;
  }
  return out;
}

std::vector<ExportVerse> noteVerses(NoteReader& notes, const std::vector<ExportVerse>& verses) {
  std::vector<ExportVerse> out;
  for (const ExportVerse& v : verses) {
    notes.setRef(v.ref);
    notes.setOpen(true);
    // The reader goes on to the next note it finds: only a note of this verse counts.
    if (!notes.readNote() || !sameVerse(notes.foundRef(), v.ref) || notes.noteText().isEmpty()) continue;
    ExportVerse n = v;
    n.text = notes.noteText();
    out.push_back(n);
  }
  return out;
}

QByteArray versesHtml(const std::vector<ExportVerse>& verses, const VerseExportOptions& o) {
  QString out;
  std::string book;
  int chapter = -1;
  for (const ExportVerse& v : verses) {
    // A change of book or chapter closes the open paragraph and opens one headed by the chapter
    // number.
    if (v.ref.chapter != chapter || v.ref.bookCode != book) {
      if (chapter >= 0) out += QStringLiteral("</p>\n");
      out += QStringLiteral("<p><span class=\"chapter\">%1</span></p><p>").arg(v.ref.chapter);
      chapter = v.ref.chapter;
      book = v.ref.bookCode;
    }
    QString text = htmlOf(textOf(v, o));
    if (o.reference == VerseExportOptions::Reference::TextNextLine) text.prepend(QStringLiteral("<br>"));
    QString line = prefixOf(v, o).toHtmlEscaped() + text;
    if (v.rightToLeft) line = QStringLiteral("<span dir=\"rtl\">") + line + QStringLiteral("</span>");
    // The replacement covers the whole line, reference included, and the line then ends with a
    // newline alone instead of "<br>".
    if (o.pointNewLine) {
      line.replace(QStringLiteral(". "), QStringLiteral(".<br>"));
      out += line + QLatin1Char('\n');
    } else {
      out += line + QStringLiteral("<br>\n");
    }
  }
  if (chapter >= 0) out += QStringLiteral("</p>\n");
  return out.toUtf8();
}

QByteArray versesRtf(const std::vector<ExportVerse>& verses, const VerseExportOptions& o, const RtfFonts& fonts) {
  QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
  const QString names[] = {fonts.text, fonts.hebrew, fonts.greek};
  // RTF charset numbers: 0 is ANSI, 177 Hebrew and 161 Greek.
  const char* charsets[] = {"0", "177", "161"};
  for (int i = 0; i < 3; ++i) {
    out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset" + charsets[i] + ' ';
    appendRtfText(out, names[i]);
    out += ";}";
  }
  out += "}\n";
  for (const ExportVerse& v : verses) {
    // A verse in Hebrew letters takes the Hebrew font; one with Greek letters the Greek font.
    int font = 0;
    // Hebrew wins: a Greek letter picks font 2 only while no Hebrew letter has been seen, and a
    // later Hebrew letter still switches to font 1.
    for (const QChar c : v.text) {
      if (c.script() == QChar::Script_Hebrew) font = 1;
      if (c.script() == QChar::Script_Greek && font == 0) font = 2;
    }
    out += v.rightToLeft ? "\\pard\\plain\\rtlpar\\qr" : "\\pard\\plain\\ltrpar\\ql";
    // \fs counts half points, so 24 is 12 point.
    out += "\\f" + QByteArray::number(font) + "\\fs24 ";
    if (v.rightToLeft) out += "\\rtlch ";
    appendRtfText(out, prefixOf(v, o));
    if (o.reference == VerseExportOptions::Reference::TextNextLine) out += "\\line ";
    for (const StyledRun& r : styledRuns(textOf(v, o))) {
      // Each run is a group of its own, so its bold and italic end with it.
      out += '{';
      if (r.bold) out += "\\b";
      if (r.italic) out += "\\i";
      if (r.bold || r.italic) out += ' ';
      QString t = r.text;
      // The newline is written by appendRtfText as \line.
      if (o.pointNewLine) t.replace(QStringLiteral(". "), QStringLiteral(".\n"));
      appendRtfText(out, t);
      out += '}';
    }
    out += "\\par\n";
  }
  out += "}\n";
  return out;
}

}  // namespace kov
