/*
 * Reads the Hebrew Old Testament from OSIS XML one book at a time and gives each verse the KJV
 * verse it is shown with. readOshb reads VerseMap.xml first, then each book file in oshbBooks
 * order. For each file, a streaming BookReader fills a HebrewBook with verses, words, trailing
 * marks, paragraph breaks, "KJV:" notes and ketiv/qere variants. applyVerseMap then numbers every
 * verse from the map, or from its own note when no map is given, and splits the verses the map
 * divides between two KJV verses. countHebrew tallies the result and keeps qere words apart from
 * the main text. The first failure stops the read and fills the caller's SourceError with file and
 * line.
 */
#include "Oshb.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <utility>

namespace kov::import {

// Built once on first call; readOshb reads and returns the books in this order.
const std::vector<BookName>& oshbBooks() {
  static const std::vector<BookName> books = {
      {"Gen", "GEN"},  {"Exod", "EXO"},  {"Lev", "LEV"},  {"Num", "NUM"},  {"Deut", "DEU"}, {"Josh", "JOS"},
      {"Judg", "JDG"}, {"Ruth", "RUT"},  {"1Sam", "1SA"}, {"2Sam", "2SA"}, {"1Kgs", "1KI"}, {"2Kgs", "2KI"},
      {"1Chr", "1CH"}, {"2Chr", "2CH"},  {"Ezra", "EZR"}, {"Neh", "NEH"},  {"Esth", "EST"}, {"Job", "JOB"},
      {"Ps", "PSA"},   {"Prov", "PRO"},  {"Eccl", "ECC"}, {"Song", "SNG"}, {"Isa", "ISA"},  {"Jer", "JER"},
      {"Lam", "LAM"},  {"Ezek", "EZK"},  {"Dan", "DAN"},  {"Hos", "HOS"},  {"Joel", "JOL"}, {"Amos", "AMO"},
      {"Obad", "OBA"}, {"Jonah", "JON"}, {"Mic", "MIC"},  {"Nah", "NAM"},  {"Hab", "HAB"},  {"Zeph", "ZEP"},
      {"Hag", "HAG"},  {"Zech", "ZEC"},  {"Mal", "MAL"},
  };
  return books;
}

namespace {

// A name not in the list gives an empty code, which BookReader::run reports as an unknown book.
QString usfmOf(const QString& osis) {
  for (const auto& b : oshbBooks())
    if (osis == QLatin1String(b.osis)) return QString::fromLatin1(b.usfm);
  return {};
}

// "Gen.1.2" (optionally with a "!a" part mark) -> book, chapter, verse.
bool splitRef(QStringView ref, QString* book, int& chapter, int& verse) {
  // The part mark is cut off before splitting, so "Ps.13.6!a" yields chapter 13, verse 6; exactly
  // three parts with positive chapter and verse are required, and on failure chapter and verse may
  // already be overwritten.
  const auto bang = ref.indexOf(u'!');
  if (bang >= 0) ref = ref.left(bang);
  const auto parts = ref.split(u'.');
  if (parts.size() != 3) return false;
  bool okC = false, okV = false;
  chapter = parts[1].toInt(&okC);
  verse = parts[2].toInt(&okV);
  if (!okC || !okV || chapter <= 0 || verse <= 0) return false;
  if (book) *book = parts[0].toString();
  return true;
}

// Counts the words of a catchword: blanks and maqqef separate them.
int wordCount(const QString& s) {
  // One run of blanks and maqqefs counts as one separator, and empty ends are skipped, so two
  // words joined by maqqef followed by a blank and a third word count as 3.
  static const QRegularExpression sep(QStringLiteral("[\\s\u05BE]+"));
  return static_cast<int>(s.split(sep, Qt::SkipEmptyParts).size());
}

// The consonants of a Hebrew text, without points, accents, marks and separators.
QString consonants(const QString& s) {
  QString out;
  // U+05D0..U+05EA: the Hebrew letters, final forms included.
  for (QChar c : s)
    if (c.unicode() >= 0x05D0 && c.unicode() <= 0x05EA) out += c;
  return out;
}

// How many of the last plain words of `words` the ketiv `catchWord` stands for. The source
// sometimes divides one written word for exegesis ("חרי" "יונים" for the catchword
// "חרייונים", 2 Kings 6:25), so the words are matched by their consonants; a catchword that
// matches no run of words counts its blank-separated words.
int ketivWordCount(const QString& catchWord, const std::vector<HebrewWord>& words) {
  const QString target = consonants(catchWord);
  QString run;
  int n = 0;
  // Walks back from the last word, stopping at any word already marked as a variant, and takes
  // words until their consonants are at least as long as the target's: for a 7-consonant catchword
  // over words of 3 and 4 consonants, n is 1 (run 4), then 2 (run 7), then the loop stops.
  for (auto it = words.rbegin(); it != words.rend() && it->variant == Variant::None; ++it) {
    run.prepend(consonants(it->text));
    ++n;
    if (run.size() >= target.size()) break;
  }
  // An overshooting or different run falls back to the blank count. An empty catchword stops the
  // loop after one word but fails the isEmpty test, so it yields wordCount("") = 0.
  if (!target.isEmpty() && run == target) return n;
  return wordCount(catchWord);
}

// Streams one book file into the caller's HebrewBook and reports the first failure into the
// caller's SourceError. Both are held by reference, so the reader must not outlive them. Words,
// segments and notes attach to the last verse pushed, so they need an earlier verse start element.
class BookReader {
 public:
  BookReader(QIODevice& in, QString fileName, HebrewBook& book, SourceError& error)
      : xml_(&in), file_(std::move(fileName)), book_(book), error_(error) {}

  // Elements not handled here are stepped into, not skipped, so their children are still seen; the
  // handlers consume their own elements whole.
  bool run() {
    while (!xml_.atEnd()) {
      if (xml_.readNext() != QXmlStreamReader::StartElement) continue;
      const auto name = xml_.name();
      if (name == u"div" && xml_.attributes().value(QLatin1String("type")) == u"book") {
        book_.osisName = xml_.attributes().value(QLatin1String("osisID")).toString();
        book_.code = usfmOf(book_.osisName);
        if (book_.code.isEmpty()) return fail(QStringLiteral("unknown book \"%1\"").arg(book_.osisName));
      } else if (name == u"verse") {
        if (!startVerse()) return false;
      } else if (name == u"w") {
        if (!word()) return false;
      } else if (name == u"seg") {
        if (!seg()) return false;
      } else if (name == u"note") {
        if (!note()) return false;
      }
    }
    // An XML error ends the loop through atEnd, so it is checked only after the loop.
    if (xml_.hasError()) return fail(xml_.errorString());
    if (book_.osisName.isEmpty()) return fail(QStringLiteral("no book in this file"), 0);
    return true;
  }

 private:
  // A line of -1 means the reader's current line; the result is always false, so callers can write
  // "return fail(...)".
  bool fail(const QString& message, qint64 line = -1) {
    error_ = {file_, line < 0 ? xml_.lineNumber() : line, message};
    return false;
  }

  HebrewVerse* verse() { return book_.verses.empty() ? nullptr : &book_.verses.back(); }

  bool startVerse() {
    // A book's code is set only once its div names a known book, so this also rejects verses
    // before the book div.
    if (book_.code.isEmpty()) return fail(QStringLiteral("verse outside a book"));
    const auto id = xml_.attributes().value(QLatin1String("osisID"));
    QString b;
    HebrewVerse v;
    if (!splitRef(id, &b, v.chapter, v.verse) || b != book_.osisName)
      return fail(QStringLiteral("bad verse reference \"%1\"").arg(id));
    // The KJV number starts as the Hebrew one; applyVerseMap replaces it later.
    v.kjvChapter = v.chapter;
    v.kjvVerse = v.verse;
    book_.verses.push_back(std::move(v));
    return true;
  }

  bool readWord(HebrewWord& w) {
    // The attributes are taken before readElementText, which moves the reader past the element and
    // its children (their text included).
    const auto a = xml_.attributes();
    w.lemma = a.value(QLatin1String("lemma")).toString();
    w.morph = a.value(QLatin1String("morph")).toString();
    w.id = a.value(QLatin1String("id")).toString();
    w.text = xml_.readElementText(QXmlStreamReader::IncludeChildElements);
    if (xml_.hasError()) return fail(xml_.errorString());
    if (w.text.isEmpty()) return fail(QStringLiteral("empty word"));
    return true;
  }

  bool word() {
    auto* v = verse();
    if (!v) return fail(QStringLiteral("word outside a verse"));
    HebrewWord w;
    if (!readWord(w)) return false;
    v->words.push_back(std::move(w));
    return true;
  }

  bool seg() {
    const auto type = xml_.attributes().value(QLatin1String("type")).toString();
    // The text is read before the verse check so the element is consumed either way.
    const auto text = xml_.readElementText(QXmlStreamReader::IncludeChildElements);
    auto* v = verse();
    if (!v) return fail(QStringLiteral("segment outside a verse"));
    if (type == u"x-pe") {
      v->paragraph = QStringLiteral("P");
    } else if (type == u"x-samekh") {
      v->paragraph = QStringLiteral("S");
    } else if (!v->words.empty()) {
      // maqqef, paseq, sof pasuq, reversed nun: marks that belong after the word
      v->words.back().after += text;
    }
    return true;
  }

  bool note() {
    const auto type = xml_.attributes().value(QLatin1String("type")).toString();
    // Untyped notes carry the "KJV:" references; typed notes other than variants are skipped
    // whole.
    if (type.isEmpty()) {
      const auto text = xml_.readElementText(QXmlStreamReader::IncludeChildElements);
      if (text.startsWith(u"KJV:") && verse()) {
        HebrewVerse& v = *verse();
        v.kjvNote = text.mid(4);
        // The number of words read so far is the index where the KJV verse begins: after 5 words,
        // "KJV:Ps.13.6" gives the mark {5, 13, 6}. A note before the first word sets kjvNote only,
        // and each later note overwrites kjvNote.
        HebrewVerse::KjvMark mark{static_cast<int>(v.words.size()), 0, 0};
        if (mark.word > 0 && splitRef(v.kjvNote, nullptr, mark.chapter, mark.verse)) v.kjvMarks.push_back(mark);
      }
      return !xml_.hasError() || fail(xml_.errorString());
    }
    if (type != u"variant") {
      xml_.skipCurrentElement();
      return !xml_.hasError() || fail(xml_.errorString());
    }
    auto* v = verse();
    if (!v) return fail(QStringLiteral("variant outside a verse"));
    // Taken now so that a mismatch is reported at the note, not where reading stopped.
    const qint64 noteLine = xml_.lineNumber();
    QString catchWord;
    std::vector<HebrewWord> qere;
    bool isQere = false;
    bool sawQere = false;
    // Depth counts the note and open rdg elements only; catchWord, w and seg are read whole, and
    // anything else is skipped whole, so none of them changes the depth, and the loop ends at the
    // note's own end tag.
    int depth = 1;
    while (depth > 0 && !xml_.atEnd()) {
      const auto t = xml_.readNext();
      if (t == QXmlStreamReader::EndElement) {
        if (xml_.name() == u"rdg") isQere = false;
        --depth;
      } else if (t == QXmlStreamReader::StartElement) {
        const auto name = xml_.name();
        if (name == u"catchWord") {
          catchWord = xml_.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (name == u"rdg") {
          // Only an x-qere reading collects words; the words of any other reading fall through to
          // skipCurrentElement.
          isQere = xml_.attributes().value(QLatin1String("type")) == u"x-qere";
          sawQere = sawQere || isQere;
          ++depth;
        } else if (name == u"w" && isQere) {
          HebrewWord w;
          if (!readWord(w)) return false;
          w.variant = Variant::Qere;
          qere.push_back(std::move(w));
        } else if (name == u"seg" && isQere) {
          const auto text = xml_.readElementText(QXmlStreamReader::IncludeChildElements);
          // A mark inside the qere goes after the last qere word read; one before the first qere
          // word is dropped.
          if (!qere.empty()) qere.back().after += text;
        } else {
          xml_.skipCurrentElement();
        }
      }
    }
    if (xml_.hasError()) return fail(xml_.errorString());
    // Only a qere reading makes a variant (an accent variant does not); an empty qere (a word written
    // and not read) still makes its ketiv a variant.
    if (!sawQere) return true;
    const int n = ketivWordCount(catchWord, v->words);
    // A qere without ketiv (read but not written) has an empty catchword and adds its words alone.
    if ((n == 0 && qere.empty()) || n > static_cast<int>(v->words.size()))
      return fail(QStringLiteral("ketiv \"%1\" does not match the words before it").arg(catchWord), noteLine);
    // The last n words become ketiv and the qere words follow them: with 5 words and n = 2, words
    // 3 and 4 are ketiv and the qere starts at index 5.
    for (int i = static_cast<int>(v->words.size()) - n; i < static_cast<int>(v->words.size()); ++i)
      v->words[static_cast<size_t>(i)].variant = Variant::Ketiv;
    for (auto& w : qere) v->words.push_back(std::move(w));
    return true;
  }

  QXmlStreamReader xml_;
  QString file_;
  HebrewBook& book_;
  SourceError& error_;
};

}  // namespace

bool readOshbBook(QIODevice& in, const QString& fileName, HebrewBook& book, SourceError& error) {
  // Reset so a reused book starts empty; on failure it keeps what was read up to the error.
  book = {};
  return BookReader(in, fileName, book, error).run();
}

bool readOshbBook(const QString& xml, const QString& fileName, HebrewBook& book, SourceError& error) {
  // The buffer reads from bytes, which must live until the read returns, as they do here.
  QByteArray bytes = xml.toUtf8();
  QBuffer buf(&bytes);
  buf.open(QIODevice::ReadOnly);
  return readOshbBook(buf, fileName, book, error);
}

// The map is reset first; each verse element needs wlc and kjv references that both parse, and
// elements of any other name are ignored.
bool readVerseMap(QIODevice& in, const QString& fileName, VerseMap& map, SourceError& error) {
  QXmlStreamReader xml(&in);
  map = {};
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"verse") continue;
    const auto a = xml.attributes();
    const auto wlc = a.value(QLatin1String("wlc"));
    const auto kjv = a.value(QLatin1String("kjv"));
    const bool full = a.value(QLatin1String("type")) == u"full";
    VerseMap::Ref ref;
    int hc = 0, hv = 0;
    if (!splitRef(wlc, nullptr, hc, hv) || !splitRef(kjv, nullptr, ref.chapter, ref.verse)) {
      error = {fileName, xml.lineNumber(),
               QStringLiteral("bad verse mapping \"%1\" -> \"%2\"").arg(wlc.toString(), kjv.toString())};
      return false;
    }
    // A Hebrew verse as a whole goes to the KJV verse its first words belong to. "X!b" describes
    // the end of X, and "X!a -> Y!b" means X starts with the tail of a KJV verse that began in the
    // verse before: X keeps its own number in both cases, and the parts are kept for the split.
    const auto bang = wlc.indexOf(u'!');
    const QString key = (bang >= 0 ? wlc.left(bang) : wlc).toString();
    // Example: a non-full "X!a -> Y" entry sets firstPart[X] and kjv[X] to Y; "X!b -> Z" sets only
    // lastPart[X]; "X!a -> Y!b" sets only firstPart[X]. A full entry sets only kjv. A later entry
    // for the same key replaces an earlier one.
    if (!full && wlc.endsWith(u"!a")) map.firstPart.insert(key, ref);
    if (!full && wlc.endsWith(u"!b")) map.lastPart.insert(key, ref);
    if (!full) {
      if (wlc.endsWith(u"!b")) continue;
      if (wlc.endsWith(u"!a") && kjv.endsWith(u"!b")) continue;
    }
    map.kjv.insert(key, ref);
  }
  if (xml.hasError()) {
    error = {fileName, xml.lineNumber(), xml.errorString()};
    return false;
  }
  return true;
}

namespace {

// Splits the verses the map divides between two KJV verses at the "KJV:" note between their words.
void splitPartialVerses(HebrewBook& book, const VerseMap& map, QStringList* moves) {
  // A new list is built because each split verse becomes two entries in place of one.
  std::vector<HebrewVerse> out;
  out.reserve(book.verses.size() + 8);
  for (auto& v : book.verses) {
    const QString key = QStringLiteral("%1.%2.%3").arg(book.osisName).arg(v.chapter).arg(v.verse);
    const auto first = map.firstPart.constFind(key);
    const auto last = map.lastPart.constFind(key);
    if (first == map.firstPart.cend() && last == map.lastPart.cend()) {
      out.push_back(std::move(v));
      continue;
    }
    const QString where = QStringLiteral("%1 %2:%3").arg(book.code).arg(v.chapter).arg(v.verse);
    // Only a mark strictly inside the words is taken, so both parts are non-empty: with 9 words
    // and a mark at 5, a gets 5 words and b gets 4.
    const auto found = std::find_if(v.kjvMarks.begin(), v.kjvMarks.end(), [&](const HebrewVerse::KjvMark& m) {
      return m.word > 0 && m.word < static_cast<int>(v.words.size());
    });
    if (found == v.kjvMarks.end()) {
      if (moves) *moves << where + QStringLiteral(": divided by the verse map, but no note says where; left whole");
      out.push_back(std::move(v));
      continue;
    }
    const HebrewVerse::KjvMark mark = *found;
    // Whole, the verse stood under the number the map loop gave it: report each part that leaves it.
    const int wasChapter = v.kjvChapter, wasVerse = v.kjvVerse;
    // a is copied before v is moved into b; the copy's words are then cut down to the first part.
    HebrewVerse a = v;
    HebrewVerse b = std::move(v);
    const auto split = b.words.begin() + mark.word;
    a.words.assign(b.words.begin(), split);
    b.words.erase(b.words.begin(), split);
    // The mark indices no longer fit the shorter word lists.
    a.kjvMarks.clear();
    b.kjvMarks.clear();
    a.paragraph.clear();  // a break follows the verse's end, which is b's
    // Without a firstPart entry, a keeps the number the map loop gave the whole verse; without a
    // lastPart entry, b takes the note's own reference.
    if (first != map.firstPart.cend()) a.kjvChapter = first->chapter, a.kjvVerse = first->verse;
    if (last != map.lastPart.cend())
      b.kjvChapter = last->chapter, b.kjvVerse = last->verse;
    else
      b.kjvChapter = mark.chapter, b.kjvVerse = mark.verse;
    // Only a part whose KJV number differs from the whole verse's is reported.
    for (const HebrewVerse* part : {&a, &b})
      if (moves && (part->kjvChapter != wasChapter || part->kjvVerse != wasVerse))
        *moves << QStringLiteral("%1: %2 words to KJV %3:%4")
                      .arg(where)
                      .arg(part->words.size())
                      .arg(part->kjvChapter)
                      .arg(part->kjvVerse);
    out.push_back(std::move(a));
    out.push_back(std::move(b));
  }
  book.verses = std::move(out);
}

}  // namespace

void applyVerseMap(HebrewBook& book, const VerseMap* map, QStringList* moves) {
  // Every verse first takes its own number again, so a repeated call starts fresh.
  for (auto& v : book.verses) {
    v.kjvChapter = v.chapter;
    v.kjvVerse = v.verse;
    const QString key = QStringLiteral("%1.%2.%3").arg(book.osisName).arg(v.chapter).arg(v.verse);
    // With a map, a verse not in it keeps its own number, and its "KJV:" note is not consulted.
    if (map) {
      const auto it = map->kjv.constFind(key);
      if (it != map->kjv.cend()) {
        v.kjvChapter = it->chapter;
        v.kjvVerse = it->verse;
      }
      continue;
    }
    int c = 0, n = 0;
    // Without a map, only a note with no part mark that parses as a reference renumbers the verse.
    if (!v.kjvNote.isEmpty() && !v.kjvNote.contains(u'!') && splitRef(v.kjvNote, nullptr, c, n)) {
      v.kjvChapter = c;
      v.kjvVerse = n;
    }
  }
  // Splitting needs the map's partial entries and runs after the numbering, whose results it
  // reports moves against; the parts have no marks left, so a second call reports them as
  // undivided rather than splitting them again.
  if (map) splitPartialVerses(book, *map, moves);
}

bool readOshb(const QString& wlcDir, std::vector<HebrewBook>& books, SourceError& error, QStringList* moves) {
  // On failure, books holds the books read before the failing one.
  books.clear();
  const QDir dir(wlcDir);
  VerseMap map;
  const QString mapPath = dir.filePath(QStringLiteral("VerseMap.xml"));
  QFile mapFile(mapPath);
  if (!mapFile.open(QIODevice::ReadOnly)) {
    error = {mapPath, 0, QStringLiteral("cannot open the verse map: %1").arg(mapFile.errorString())};
    return false;
  }
  // A missing or bad verse map fails before any book is read.
  if (!readVerseMap(mapFile, mapPath, map, error)) return false;
  for (const auto& b : oshbBooks()) {
    const QString path = dir.filePath(QString::fromLatin1(b.osis) + QStringLiteral(".xml"));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
      error = {path, 0, QStringLiteral("cannot open: %1").arg(f.errorString())};
      return false;
    }
    HebrewBook book;
    if (!readOshbBook(f, path, book, error)) return false;
    // Each file must hold the book its name says, so a misnamed file fails rather than being
    // counted twice.
    if (book.osisName != QLatin1String(b.osis)) {
      error = {path, 0, QStringLiteral("holds book \"%1\", expected \"%2\"").arg(book.osisName, b.osis)};
      return false;
    }
    applyVerseMap(book, &map, moves);
    books.push_back(std::move(book));
  }
  return true;
}

HebrewTotals countHebrew(const std::vector<HebrewBook>& books) {
  HebrewTotals t;
  // A qere word counts only as qere; a ketiv word counts both as a word and as ketiv. A verse of 3
  // plain words, 1 ketiv and 1 qere gives words 4, ketiv 1, qere 1.
  countText(books, t, [](HebrewTotals& c, const HebrewWord& w) {
    if (w.variant == Variant::Qere) {
      ++c.qere;
      return;
    }
    ++c.words;
    if (w.variant == Variant::Ketiv) ++c.ketiv;
  });
  return t;
}

}  // namespace kov::import
