/*
 * Reads Text-Fabric node features, either plain or unpacked from .xz by an external xz process,
 * into value arrays indexed by node, then builds the N1904 Greek New Testament from eleven such
 * features. readN1904 fixes the order of work: readTfFeature for each feature (which calls
 * unpackXz when needed, then parseTfFeature), assembleN1904 over the resulting hash, and
 * applyKjvNumbering, which splits or renumbers the verses listed in kKjvMoves. assembleN1904 cuts
 * each word form with splitGreekForm, repairs breathings through repairEta and counts the quirks
 * it finds in GreekRepairs. countGreek totals words and missing glosses through countText.
 */
#include "TextFabric.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <iterator>

namespace kov::import {

namespace {

// "\t" becomes a tab and "\n" a newline; any other escaped character stands for itself, so "\\"
// gives one backslash. A backslash at the very end is kept as it is. A value with no backslash
// skips the loop.
QString unescape(QStringView v) {
  if (!v.contains(u'\\')) return v.toString();
  QString out;
  out.reserve(v.size());
  for (qsizetype i = 0; i < v.size(); ++i) {
    if (v[i] == u'\\' && i + 1 < v.size()) {
      const QChar n = v[++i];
      out += n == u't' ? QChar(u'\t') : n == u'n' ? QChar(u'\n') : n;
    } else {
      out += v[i];
    }
  }
  return out;
}

// "1-5,7" -> node list; false when malformed.
bool parseNodes(QStringView text, std::vector<std::pair<int, int>>& ranges) {
  ranges.clear();
  for (auto part : text.split(u',')) {
    const auto dash = part.indexOf(u'-');
    bool ok1 = false, ok2 = true;
    // Each comma piece is "n" or "a-b", and "n" becomes the range (n, n). For example, "1-5,7"
    // gives (1,5) and (7,7). Node 0, a negative number, a reversed range such as "5-3" or an empty
    // piece (toInt fails) makes the whole text malformed.
    const int a = (dash < 0 ? part : part.left(dash)).toInt(&ok1);
    const int b = dash < 0 ? a : part.mid(dash + 1).toInt(&ok2);
    if (!ok1 || !ok2 || a <= 0 || b < a) return false;
    ranges.emplace_back(a, b);
  }
  return !ranges.empty();
}

// The limit is checked against the last node of a range before the vectors grow, so a line such as
// "1-2000000000" fails instead of allocating memory for it.
constexpr int kMaxNode = 50'000'000;  // keeps a hostile range from exhausting memory
// The largest feature is under 2 MB; a damaged or hostile archive stops here.
constexpr qsizetype kMaxUnpackedBytes = qsizetype(256) << 20;

}  // namespace

bool parseTfFeature(const QByteArray& data, const QString& fileName, Feature& f, SourceError& error) {
  // The feature is reset first, so values from an earlier parse are never mixed into this one.
  f = {};
  f.fileName = fileName;
  const QString text = QString::fromUtf8(data);
  const auto lines = QStringView(text).split(u'\n');
  qsizetype i = 0;
  // Only this first line is trimmed, so "@node\r" is also accepted.
  if (lines.isEmpty() || lines[0].trimmed() != u"@node") {
    error = {fileName, 1, QStringLiteral("not a node feature (the first line must be \"@node\")")};
    return false;
  }
  // Each "@key=value" line after the first goes into meta. A "@key" with no "=" gets an empty
  // value, and a repeated key keeps its last value.
  for (i = 1; i < lines.size() && lines[i].startsWith(u'@'); ++i) {
    const auto line = lines[i].mid(1);
    const auto eq = line.indexOf(u'=');
    f.meta.insert((eq < 0 ? line : line.left(eq)).toString(),
                  eq < 0 ? QString() : line.mid(eq + 1).toString());
  }
  if (i < lines.size() && lines[i].isEmpty()) ++i;  // the blank line that ends the metadata
  // A final newline leaves an empty last piece that is no value.
  qsizetype end = lines.size();
  if (end > i && lines[end - 1].isEmpty()) --end;
  // node holds the last node written. A line with no tab fills the next node, so after "5-7\tx" a
  // bare line fills node 8, and after "1,5\tx" it fills node 6.
  int node = 0;
  std::vector<std::pair<int, int>> ranges;
  for (; i < end; ++i) {
    QStringView line = lines[i];
    if (line.endsWith(u'\r')) line.chop(1);
    // lineNo counts from 1 over the whole file, metadata included, so errors and f.lines point at
    // real file lines.
    const int lineNo = static_cast<int>(i + 1);
    const auto tab = line.indexOf(u'\t');
    if (tab < 0) {
      ranges.assign(1, {node + 1, node + 1});
    } else if (!parseNodes(line.left(tab), ranges)) {
      error = {fileName, lineNo, QStringLiteral("bad node range \"%1\"").arg(line.left(tab))};
      return false;
    }
    // The value is unescaped once and then shared by every range on the line.
    const QString value = unescape(tab < 0 ? line : line.mid(tab + 1));
    for (auto [a, b] : ranges) {
      if (b > kMaxNode) {
        error = {fileName, lineNo, QStringLiteral("node %1 out of range").arg(b)};
        return false;
      }
      if (static_cast<size_t>(b) >= f.values.size()) {
        f.values.resize(static_cast<size_t>(b) + 1);
        f.lines.resize(static_cast<size_t>(b) + 1);
      }
      for (int n = a; n <= b; ++n) {
        // When a node appears again on a later line, the later value and line number replace the
        // earlier ones.
        f.values[static_cast<size_t>(n)] = value;
        f.lines[static_cast<size_t>(n)] = lineNo;
      }
      node = b;
    }
  }
  return true;
}

bool unpackXz(const QString& path, QByteArray& data, SourceError& error) {
  data.clear();
  // The file is checked first, so a missing path gets a plain message instead of xz's error text.
  if (!QFileInfo(path).isFile()) {
    error = {path, 0, QStringLiteral("cannot open: no such file")};
    return false;
  }
  QProcess xz;
  // "-dc" writes the unpacked data to standard output. "--" stops a path that starts with "-" from
  // being read as an option.
  xz.start(QStringLiteral("xz"), {QStringLiteral("-dc"), QStringLiteral("--"), path}, QIODevice::ReadOnly);
  if (!xz.waitForStarted()) {
    error = {
        path, 0,
        QStringLiteral("cannot run xz to unpack it (%1; Debian package xz-utils)").arg(xz.errorString())};
    return false;
  }
  bool tooLarge = false;
  // waitForReadyRead(-1) waits with no timeout. bytesAvailable catches data that is still buffered
  // when the wait returns false. Once the data passes the limit, xz is killed.
  while (xz.waitForReadyRead(-1) || xz.bytesAvailable() > 0) {
    data += xz.readAllStandardOutput();
    if (data.size() > kMaxUnpackedBytes) {
      tooLarge = true;
      xz.kill();
      break;
    }
  }
  xz.waitForFinished(-1);
  // Output that arrived between the last read and the exit is appended here, so the size is
  // checked a second time below.
  if (!tooLarge) data += xz.readAllStandardOutput();
  // The size check comes before the exit-status check, so a process killed for size is reported as
  // too large rather than as a failed unpack.
  if (tooLarge || data.size() > kMaxUnpackedBytes) {
    data.clear();
    error = {path, 0, QStringLiteral("unpacks to more than %1 MB").arg(kMaxUnpackedBytes >> 20)};
    return false;
  }
  if (xz.exitStatus() != QProcess::NormalExit || xz.exitCode() != 0) {
    // xz's own error text is used first; QProcess's errorString is used only when that text is
    // empty.
    const QString why = QString::fromLocal8Bit(xz.readAllStandardError()).trimmed();
    data.clear();
    error = {path, 0, QStringLiteral("cannot unpack: %1").arg(why.isEmpty() ? xz.errorString() : why)};
    return false;
  }
  return true;
}

bool readTfFeature(const QString& path, Feature& feature, SourceError& error) {
  // The .xz file is read only when the plain file is missing. When both are missing, QFile's open
  // error is what gets reported.
  if (!QFileInfo::exists(path) && QFileInfo::exists(path + QStringLiteral(".xz"))) {
    QByteArray data;
    if (!unpackXz(path + QStringLiteral(".xz"), data, error)) return false;
    // Parse errors name the .xz path, because that is the file that was actually read.
    return parseTfFeature(data, path + QStringLiteral(".xz"), feature, error);
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    error = {path, 0, QStringLiteral("cannot open: %1").arg(file.errorString())};
    return false;
  }
  return parseTfFeature(file.readAll(), path, feature, error);
}

void splitGreekForm(const QString& full, QString& before, QString& word, QString& after) {
  // For example, "(λόγος," gives before "(", word "λόγος" and after ",". Marks that come before
  // the first letter go into before.
  qsizetype a = 0;
  while (a < full.size() && !full[a].isLetter()) ++a;
  qsizetype b = a;
  while (b < full.size() && (full[b].isLetter() || full[b].isMark())) ++b;
  // An apostrophe right after at least one letter stays with the word, so "δ’" stays whole. A form
  // with no letters gives an empty word, which assembleN1904 rejects.
  if (b > a && b < full.size() && (full[b] == QChar(0x2019) || full[b] == QChar(0x02BC)))
    ++b;  // elision belongs to the word
  before = full.left(a);
  word = full.mid(a, b - a);
  after = full.mid(b);
}

namespace {

// The article and the names written with capital eta take a rough breathing; the data has a few with the
// smooth one. The lemma tells which breathing the word has.
bool repairEta(QString& word, const QString& lemma) {
  // NFD splits precomposed letters, so the breathing becomes its own code point right after the
  // base letter.
  QString w = word.normalized(QString::NormalizationForm_D);
  const QString l = lemma.normalized(QString::NormalizationForm_D);
  // Only a word that starts with capital eta followed directly by the smooth breathing is a
  // candidate.
  if (w.size() < 2 || w[0] != QChar(0x0397) || w[1] != QChar(0x0313)) return false;
  // the article (lemma ὁ), the relative (ὅς) and names such as Ἡρῴδης: the lemma has the rough breathing;
  // ἡμεῖς is filed under ἐγώ
  const bool roughLemma = l.size() >= 2 && l[1] == QChar(0x0314);
  // Forms filed under ἐγώ whose third code point is mu (Ἡμεῖς, Ἡμῖν) have a rough breathing that
  // the lemma does not show.
  const bool weForm = l == QStringLiteral("ε\u0313γω\u0301") && w.size() > 2 && w[2] == QChar(0x03BC);
  if (!roughLemma && !weForm) return false;
  w[1] = QChar(0x0314);
  // The word is recomposed to NFC, and the true result is added to repairs.etaBreathing.
  word = w.normalized(QString::NormalizationForm_C);
  return true;
}

}  // namespace

bool assembleN1904(const QHash<QString, Feature>& features, std::vector<GreekBook>& books,
                   GreekRepairs& repairs, SourceError& error) {
  books.clear();
  repairs = {};
  static const char* needed[] = {"otype",   "book",  "chapter", "verse", "text", "after",
                                 "unicode", "lemma", "strong",  "morph", "gloss"};
  // All eleven features must be present. The error names the first missing one as "<name>.tf".
  for (const char* n : needed) {
    if (!features.contains(QString::fromLatin1(n))) {
      error = {QString::fromLatin1(n) + QStringLiteral(".tf"), 0, QStringLiteral("feature missing")};
      return false;
    }
  }
  const auto& otype = features[QStringLiteral("otype")];
  const auto& book = features[QStringLiteral("book")];
  const auto& chapter = features[QStringLiteral("chapter")];
  const auto& verse = features[QStringLiteral("verse")];
  const auto& text = features[QStringLiteral("text")];
  const auto& after = features[QStringLiteral("after")];
  const auto& unicode = features[QStringLiteral("unicode")];
  const auto& lemma = features[QStringLiteral("lemma")];
  const auto& strong = features[QStringLiteral("strong")];
  const auto& morph = features[QStringLiteral("morph")];
  const auto& gloss = features[QStringLiteral("gloss")];

  // Word nodes are the unbroken run of "w" nodes starting at node 1. For example, if nodes 1–3 are
  // "w" and node 4 is of another type, words = 3, so words must be numbered first.
  int words = 0;
  while (words + 1 < static_cast<int>(otype.values.size()) &&
         otype.values[static_cast<size_t>(words + 1)] == u"w")
    ++words;
  if (words == 0) {
    error = {otype.fileName, 0, QStringLiteral("no word nodes (type \"w\")")};
    return false;
  }
  for (int n = 1; n <= words; ++n) {
    const QString code = book.value(n);
    bool okC = false, okV = false;
    const int c = chapter.value(n).toInt(&okC);
    const int v = verse.value(n).toInt(&okV);
    // The error points at the line in the first feature that lacks a value, checked in the order
    // book, chapter, verse.
    if (code.isEmpty() || !okC || !okV) {
      const auto& f = code.isEmpty() ? book : !okC ? chapter : verse;
      error = {f.fileName, f.line(n), QStringLiteral("word node %1 has no book, chapter or verse").arg(n)};
      return false;
    }
    // A new book starts whenever the code changes. A code that returns after another book is
    // rejected, so each book's words must be contiguous.
    if (books.empty() || books.back().code != code) {
      for (const auto& b : books) {
        if (b.code == code) {
          error = {book.fileName, book.line(n), QStringLiteral("book %1 appears twice").arg(code)};
          return false;
        }
      }
      GreekBook gb;
      gb.code = code;
      gb.osisName = code;
      books.push_back(std::move(gb));
    }
    auto& verses = books.back().verses;
    // A new verse starts whenever the chapter or verse differs from the previous word's.
    if (verses.empty() || verses.back().chapter != c || verses.back().verse != v) {
      GreekVerse gv;
      gv.chapter = c;
      gv.verse = v;
      verses.push_back(std::move(gv));
    }
    GreekWord w;
    w.unicode = unicode.value(n);
    w.lemma = lemma.value(n);
    // An empty or non-numeric Strong value gives 0.
    w.strong = strong.value(n).toInt();
    w.morph = morph.value(n);
    w.gloss = gloss.value(n);
    QString trail;
    splitGreekForm(w.unicode, w.before, w.text, trail);
    if (w.text.isEmpty()) {
      error = {unicode.fileName, unicode.line(n), QStringLiteral("word node %1 has no Greek letters").arg(n)};
      return false;
    }
    // The full form holds the word with its punctuation; "text" and "after" add the blank that follows.
    const QString srcAfter = after.value(n);
    // Only the trailing whitespace of "after" is kept, and the punctuation comes from the unicode
    // form. For example, trail "," and srcAfter ", " give w.after ", ".
    qsizetype blanks = srcAfter.size();
    while (blanks > 0 && srcAfter[blanks - 1].isSpace()) --blanks;
    w.after = trail + srcAfter.mid(blanks);
    // This only counts. The word's text always comes from the unicode form; the count grows only
    // when the em-dash text differs from that form.
    if (text.value(n).contains(QChar(0x2014)) && text.value(n) != w.before + w.text + trail)
      ++repairs.dashSplits;
    // Brackets are counted here. splitGreekForm has already kept them out of the word, since the
    // word holds only letters and marks.
    if (w.before.contains(u'[') || trail.contains(u']')) ++repairs.brackets;
    if (repairEta(w.text, w.lemma)) ++repairs.etaBreathing;
    verses.back().words.push_back(std::move(w));
  }
  return true;
}

bool readN1904(const QString& tfDir, std::vector<GreekBook>& books, GreekRepairs& repairs, SourceError& error,
               QStringList* moves) {
  QHash<QString, Feature> features;
  // These names must match the list checked in assembleN1904. The first read that fails returns
  // with the error set by readTfFeature.
  for (const char* n : {"otype", "book", "chapter", "verse", "text", "after", "unicode", "lemma", "strong",
                        "morph", "gloss"}) {
    Feature f;
    if (!readTfFeature(QDir(tfDir).filePath(QString::fromLatin1(n) + QStringLiteral(".tf")), f, error))
      return false;
    features.insert(QString::fromLatin1(n), f);
  }
  if (!assembleN1904(features, books, repairs, error)) return false;
  applyKjvNumbering(books, moves);
  return true;
}

namespace {

// Where the KJV numbers a passage otherwise than the Greek source: the words [first, end) of the
// source verse (end -1: to the verse's end) belong to KJV chapter:verse. `firstWord` is the source's
// word at `first`, checked so that another edition of the data is never cut at the wrong word.
struct KjvMove {
  const char* book;
  int chapter, verse;
  // first and end are 0-based indexes into the source verse's words.
  int first, end;
  const char* firstWord;
  int kjvChapter, kjvVerse;
};

constexpr KjvMove kKjvMoves[] = {
    {"LUK", 1, 73, 8, -1, "τοῦ", 1, 74},  // "τοῦ δοῦναι ἡμῖν": "That he would grant unto us"
    {"ACT", 19, 40, 21, -1, "καὶ", 19, 41},        // "And when he had thus spoken, he dismissed"
    {"2CO", 13, 12, 5, -1, "Ἀσπάζονται", 13, 13},  // "All the saints salute you."
    {"2CO", 13, 13, 0, -1, "Ἡ", 13, 14},           // the benediction
    {"1TH", 2, 7, 0, 7, "δυνάμενοι", 2, 6},        // "when we might have been burdensome"
    {"3JN", 1, 15, 0, -1, "Εἰρήνη", 1, 14},        // "Peace be to thee ..."
    {"REV", 2, 28, 0, 7, "ὡς", 2, 27},             // "even as I received of my Father"
    {"REV", 12, 18, 0, -1, "καὶ", 13, 1},          // "And I stood upon the sand of the sea"
};

}  // namespace

void applyKjvNumbering(std::vector<GreekBook>& books, QStringList* moves) {
  for (GreekBook& book : books) {
    std::vector<GreekVerse> out;
    // The extra room allows for the parts that the listed moves add.
    out.reserve(book.verses.size() + 4);
    for (GreekVerse& v : book.verses) {
      v.kjvChapter = v.chapter;
      v.kjvVerse = v.verse;
      // Only the first entry that matches on book code, chapter and verse applies.
      const auto* m = std::find_if(std::begin(kKjvMoves), std::end(kKjvMoves), [&](const KjvMove& k) {
        return book.code == QLatin1String(k.book) && v.chapter == k.chapter && v.verse == k.verse;
      });
      if (m == std::end(kKjvMoves)) {
        out.push_back(std::move(v));
        continue;
      }
      const QString where = QStringLiteral("%1 %2:%3").arg(book.code).arg(v.chapter).arg(v.verse);
      const int size = static_cast<int>(v.words.size());
      const int end = m->end < 0 ? size : m->end;
      // The move is skipped when its range is empty or goes past the verse, or when the first word
      // differs. For example, REV 2:28 needs at least 7 words and word 0 "ὡς".
      if (m->first >= end || end > size ||
          v.words[static_cast<size_t>(m->first)].text != QString::fromUtf8(m->firstWord)) {
        if (moves)
          *moves << where + QStringLiteral(
                                ": the KJV numbers part of it otherwise, but its words are not "
                                "the expected ones; left where it is");
        out.push_back(std::move(v));
        continue;
      }
      // Up to three parts: the words before the move, the moved words, the words after it.
      const auto part = [&](int from, int to, int c, int n) {
        if (from >= to) return;
        GreekVerse p;
        p.chapter = v.chapter;
        p.verse = v.verse;
        p.kjvChapter = c;
        p.kjvVerse = n;
        p.words.assign(v.words.begin() + from, v.words.begin() + to);
        out.push_back(std::move(p));
      };
      part(0, m->first, v.chapter, v.verse);
      part(m->first, end, m->kjvChapter, m->kjvVerse);
      part(end, size, v.chapter, v.verse);
      if (moves)
        *moves << QStringLiteral("%1: %2 %3 to KJV %4:%5")
                      .arg(where)
                      .arg(end - m->first)
                      .arg(end - m->first == size ? QStringLiteral("words (the whole verse)")
                                                  : QStringLiteral("words"))
                      .arg(m->kjvChapter)
                      .arg(m->kjvVerse);
    }
    book.verses = std::move(out);
  }
}

GreekTotals countGreek(const std::vector<GreekBook>& books) {
  GreekTotals t;
  // The callback counts each word it receives and each one with an empty gloss. The other
  // GreekTotals fields are left to countText.
  countText(books, t, [](GreekTotals& c, const GreekWord& w) {
    ++c.words;
    if (w.gloss.isEmpty()) ++c.withoutGloss;
  });
  return t;
}

}  // namespace kov::import
