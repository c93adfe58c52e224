/*
 * Turns lists of ExportVerse into HTML and RTF and checks the exact bytes, then reads the output
 * back through QTextDocument, or through unrtf when it is installed, to see that a reader takes
 * it. The last test builds the verses from a fixture's translation and keeps only those a
 * chapter-note collection has notes for. Each test builds its own data, so there is no shared
 * state or call order between them.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QTextBlock>
#include <QTextDocument>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "OutputFixture.h"
#include "output/VerseExport.h"
#include "support/NoteFixtures.h"
#include "support/TestFiles.h"
#include "texts/NoteReader.h"
#include "texts/Translations.h"

namespace kov {
namespace {

// Builds one verse for the export functions. bookAbbrev keeps the first letter as given and lowers
// the rest, so "MAT" becomes "Mat", which is what the bookName option prints.
ExportVerse verse(const char* book, int chapter, int verse, const QString& text, bool rtl = false) {
  ExportVerse v;
  v.ref.bookCode = book;
  v.ref.chapter = std::uint8_t(chapter);
  v.ref.verse = std::int16_t(verse);
  v.bookAbbrev = QString::fromLatin1(book).left(1) + QString::fromLatin1(book).mid(1).toLower();
  v.text = text;
  v.rightToLeft = rtl;
  return v;
}

TEST(VerseExport, HtmlHasAParagraphPerChapterAndEndsItsLines) {
  const std::vector<ExportVerse> verses = {verse("MAT", 1, 1, QStringLiteral("First. Second.")),
                                           verse("MAT", 1, 2, QStringLiteral("A <i>was</i> & b")),
                                           verse("MAT", 2, 1, QStringLiteral("Then."))};
  VerseExportOptions o;
  // With default options each chapter opens with a paragraph holding only its number. Each verse
  // is its number, a blank and its text, and ends with <br> and a newline. The "&" becomes &amp;
  // while the <i> tags pass through as markup.
  EXPECT_EQ(versesHtml(verses, o),
            "<p><span class=\"chapter\">1</span></p><p>1 First. Second.<br>\n"
            "2 A <i>was</i> &amp; b<br>\n"
            "</p>\n<p><span class=\"chapter\">2</span></p><p>1 Then.<br>\n</p>\n");
  // An HTML reader shows the verses as lines, italic where the markup says.
  QTextDocument doc;
  doc.setHtml(QString::fromUtf8(versesHtml(verses, o)));
  EXPECT_EQ(doc.toPlainText(), QStringLiteral("1\n1 First. Second.\n2 A was & b\n\n2\n1 Then.\n"));
  // A <br> breaks the line inside one block, so block 1 is the whole chapter-1 paragraph, which
  // holds both verses and the italic "was".
  const QTextBlock second = doc.findBlockByNumber(1);
  bool italic = false;
  for (auto it = second.begin(); !it.atEnd(); ++it)
    if (it.fragment().text().contains(QStringLiteral("was"))) italic = it.fragment().charFormat().fontItalic();
  EXPECT_TRUE(italic);

  // pointNewLine breaks the line after "First.", and the reference becomes "Mat 1:" because the
  // verse number is turned off. Both changes show in the single expected string below.
  o.pointNewLine = true;
  o.bookName = true;
  o.chapterNumber = true;
  o.verseNumber = false;
  const QByteArray lines = versesHtml({verses[0]}, o);
  EXPECT_EQ(lines, "<p><span class=\"chapter\">1</span></p><p>Mat 1:First.<br>Second.\n</p>\n");
  // Search results: the reference alone, or the text on the next line.
  o.reference = VerseExportOptions::Reference::Only;
  // Reference::Only writes the reference followed by a blank and a newline, with none of the
  // verse's text.
  EXPECT_TRUE(versesHtml({verses[2]}, o).contains("<p>Mat 2:1 \n"));
  o.reference = VerseExportOptions::Reference::TextNextLine;
  o.pointNewLine = false;
  EXPECT_TRUE(versesHtml({verses[2]}, o).contains("<p>Mat 2:1 <br>Then.<br>\n"));
}

TEST(VerseExport, RtfEscapesUnicodeStylesRunsAndSetsHebrewRightToLeft) {
  // Hebrew letters with their points, so the RTF must escape characters that are not Latin.
  const QString hebrew = QStringLiteral("\u05d1\u05b0\u05bc\u05e8\u05b5\u05d0\u05e9\u05c1\u05b4\u05d9\u05ea");
  const std::vector<ExportVerse> verses = {
      verse("GEN", 1, 1, QStringLiteral("In the {beginning} <b>God</b> <i>created</i>\\")),
      verse("GEN", 1, 2, hebrew, true), verse("MAT", 1, 1, QStringLiteral("\u0392\u03af\u03b2\u03bb\u03bf\u03c2"))};
  RtfFonts fonts;
  fonts.hebrew = QStringLiteral("Ezra SIL");
  const QByteArray rtf = versesRtf(verses, VerseExportOptions{}, fonts);
  EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi"));
  // fcharset177 is the RTF Hebrew character set, and f1 is the font named in RtfFonts.hebrew.
  EXPECT_TRUE(rtf.contains("{\\f1\\fnil\\fcharset177 Ezra SIL;}"));
  // The braces and the final backslash of the text are escaped. Each styled run becomes its own
  // group: plain text, \b for bold, \i for italic.
  EXPECT_TRUE(rtf.contains("1 {In the \\{beginning\\} }{\\b God}{ }{\\i created}{\\\\}\\par"));
  EXPECT_TRUE(rtf.contains("\\rtlpar\\qr\\f1\\fs24 \\rtlch 2 {\\u1489?\\u1456?\\u1468?")) << rtf.toStdString();
  EXPECT_TRUE(rtf.contains("\\f2\\fs24 1 {\\u914?"));
  EXPECT_TRUE(rtf.endsWith("}\n"));
  // Nothing but ASCII in the file.
  EXPECT_TRUE(std::all_of(rtf.begin(), rtf.end(), [](char c) { return uchar(c) < 0x80; }));

  // A real reader takes it: unrtf gives back the words and the Hebrew letters.
  const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
  // The byte checks above have already run, so a machine without unrtf still tests the RTF text
  // itself.
  if (unrtf.isEmpty()) GTEST_SKIP() << "no unrtf";
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("verses.rtf"));
  ASSERT_TRUE(test::writeFile(path, rtf));
  QProcess p;
  p.start(unrtf, {QStringLiteral("--html"), path});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  const QString html = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_TRUE(html.contains(QStringLiteral("<b>God</b>"))) << html.toStdString();
  EXPECT_TRUE(html.contains(QStringLiteral("<i>created</i>")));
  // unrtf may write the Hebrew letter as a numeric entity or as the character itself, so either
  // one passes.
  EXPECT_TRUE(html.contains(QStringLiteral("&#1489;")) || html.contains(QStringLiteral("\u05d1")));
}

TEST(VerseExport, TranslationVersesOfARangeAcrossAChapter) {
  test::OutputFixture f("#MAT 1: logos kai 2: theos arche @2 1: kai");
  Translations& t = f.texts->translations();
  ASSERT_GE(t.count(), 1);
  VerseRef from, to;
  from.bookCode = to.bookCode = "MAT";
  from.chapter = 1;
  from.verse = 2;
  to.chapter = 2;
  to.verse = 1;
  // The range runs from MAT 1:2 to MAT 2:1, across a chapter end, so the fixture's translation
  // gives exactly those two verses.
  const std::vector<ExportVerse> v = translationVerses(t.reader(1), t.calc(1), from, to);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].text, QStringLiteral("And God spoke"));
  EXPECT_EQ(v[1].ref.chapter, 2);
  EXPECT_EQ(v[1].text, QStringLiteral("Then came light"));
  to.chapter = 1;
  to.verse = 2;
  // When from and to are the same verse, only that verse is returned.
  EXPECT_EQ(translationVerses(t.reader(1), t.calc(1), from, to).size(), 1u);

  // A chapter-note collection gives the notes of these verses, and only those.
  const QString collection = f.fx->dir.path() + QStringLiteral("/Study.N/");
  // MAT 1:1 gets a note but lies before the range in v, so noteVerses must leave it out.
  ASSERT_EQ(test::saveChapterNote(collection, test::verseRef("MAT", 1, 1), QStringLiteral("before the range")), QString());
  ASSERT_EQ(test::saveChapterNote(collection, test::verseRef("MAT", 2, 1), QStringLiteral("a <b>note</b>")), QString());
  NoteReader notes;
  notes.setChapterCollection(collection);
  // Only verses of v that have a chapter note are returned, and their text is replaced by the
  // note's markup.
  const std::vector<ExportVerse> noted = noteVerses(notes, v);
  ASSERT_EQ(noted.size(), 1u);
  EXPECT_EQ(noted[0].ref.chapter, 2);
  EXPECT_EQ(noted[0].text, QStringLiteral("a <b>note</b>"));
}

}  // namespace
}  // namespace kov
