/*
 * Turns parsed Hebrew and Greek source books plus a Strong's dictionary into interlinear texts:
 * each word gets a coded main form and five renderings (gloss, Strong number, transliteration,
 * parsing code, lemma), and every count and problem goes into a ConversionReport. Forms and lemmas
 * are coded with fixed character tables; the bytes they use are marked so that the list headers
 * can describe only those. Transliterations go through a DynamicCharTable that hands out bytes as
 * new characters appear, so its header is built only after every word is encoded. Further
 * functions align the text with a translation's verse list and write translation data and Strong
 * note files under the program folder.
 */
#include "kov-import/DefaultDatabase.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>

#include "core/AtomicFile.h"
#include "core/ProgramFolder.h"
#include "db/BookNames.h"
#include "db/TextUtils.h"
#include "kov-import/HebrewMorph.h"
#include "kov-import/LetterCode.h"
#include "kov-import/SuffixNumbers.h"
#include "kov-import/Transliterate.h"
#include "texts/MemoNote.h"
#include "texts/TranslationWriter.h"

namespace kov::import {

namespace {

// Caps only the list of problem texts; the counters in the report still count every case.
constexpr int kMaxProblems = 12;

// Once 12 texts are kept, later problems are dropped without a trace beyond their counters.
void problem(ConversionReport& r, const QString& text) {
  if (r.problems.size() < kMaxProblems) r.problems << text;
}

// Keeps the first character and lowers the rest, e.g. "GEN" gives "Gen"; a code of one character
// or none comes back unchanged.
std::string abbreviationOf(const std::string& code) {
  std::string a = code;
  for (std::size_t i = 1; i < a.size(); ++i) a[i] = char(std::tolower(static_cast<unsigned char>(a[i])));
  return a;
}

// An 8-bit rendering: typographic marks take their Latin-1 stand-in, anything else beyond
// Latin-1 is left out and recorded for the summary.
std::string latin1For(const QString& text, ConversionReport& r, const QString& where) {
  int substituted = 0;
  std::string s = latin1Text(text, &r.leftOut, where, &substituted);
  if (substituted > 0) ++r.textsMapped;
  return s;
}

// E.g. "GEN", 1, 3 gives "GEN 1:3", the tag under which left-out characters are recorded.
QString placeOf(const QString& book, int chapter, int verse) {
  return QStringLiteral("%1 %2:%3").arg(book).arg(chapter).arg(verse);
}

// With no display name the code itself is the name; verses are left empty for the caller to fill.
IlBook bookShell(const QString& code, const BookNames& names, ConversionReport& r) {
  IlBook b;
  b.code = code.toStdString();
  const QString name = names.displayNameOf(b.code);
  b.name = latin1For(name.isEmpty() ? code : name, r, code + QStringLiteral(" book name"));
  b.abbreviation = abbreviationOf(b.code);
  return b;
}

// h is taken by value and the changed copy returned; remap is set to 1 even when no byte is
// marked, unlike DynamicCharTable::withTable.
ListHeader fromTable(ListHeader h, const CharTable& table, const std::array<bool, 256>& used) {
  const CharTableHeader t = table.header(used);
  h.remap = 1;
  h.chartableCount = t.count;
  h.chartableLabel1 = t.label1;
  h.chartableLabel2 = t.label2;
  h.chartableSource = t.source;
  h.chartableTarget = t.target;
  return h;
}

// The marks after a Hebrew word that are part of the text a reader reads: maqaf (the next word is
// joined to it), paseq and sof pasuq; the reversed nun and the paragraph marks stand between words.
QString readingMarks(const QString& after) {
  // Keeps only those three marks, in their order; everything else after the word is dropped.
  QString marks;
  for (QChar c : after)
    if (c == QChar(0x05BE) || c == QChar(0x05C0) || c == QChar(0x05C3)) marks += c;
  return marks;
}

// The whole form of a word as shown: what stands before it, the word, and the punctuation
// after it (blanks dropped).
QString withPunctuation(const QString& before, const QString& word, const QString& after) {
  // Blanks inside the word go too, e.g. "(" + "logos" + ", " gives "(logos,".
  QString s = before + word + after;
  s.remove(QLatin1Char(' '));
  return s;
}

// The verse a source verse's words go to: a new one, or the one before when the two share a KJV
// number (the source counts them apart, the KJV as one).
template <class SourceVerse>
IlVerse& kjvVerse(IlBook& b, const SourceVerse& sv, ConversionReport& r) {
  // A zero KJV chapter or verse means the source number stands. Only the last verse is compared,
  // so source verses are joined only when they come one after another: two source verses that both
  // map to KJV 2:25 give one verse {2, 25}, and joinedVerses rises by one.
  const int ch = sv.kjvChapter ? sv.kjvChapter : sv.chapter;
  const int vs = sv.kjvVerse ? sv.kjvVerse : sv.verse;
  if (!b.verses.empty() && b.verses.back().chapter == ch && b.verses.back().verse == vs)
    ++r.joinedVerses;
  else
    b.verses.push_back({ch, vs, {}});
  // The reference stays good only until the next verse is pushed into b.verses.
  return b.verses.back();
}

ListHeader header(const QString& id, const QString& description, const QString& rights, const QString& lng,
                  const QString& type = {}, bool rtl = false) {
  ListHeader h;
  h.id = id;
  h.description = description;
  h.rights = rights;
  h.lng = lng;
  h.type = type;
  h.rtl = rtl;
  return h;
}

}  // namespace

// Characters below 0x80 pass through unchanged. Others are looked up by a linear scan of the bytes
// from 0xC0 up to next_; a character not seen yet takes next_, so the first new character gets one
// byte and the next new one the byte after it. The map lasts across calls, so a character always
// gets the same byte in every word. Once next_ is past 0xFF, each unseen character is left out,
// overflow_ is set, and the character is recorded if leftOut is given.
std::string DynamicCharTable::encode(const QString& text, LeftOutCharacters* leftOut, const QString& where) {
  std::string out;
  out.reserve(std::size_t(text.size()));
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if (u < 0x80) {
      out.push_back(char(u));
      continue;
    }
    int byte = -1;
    for (int b = 0xC0; b < next_; ++b)
      if (map_[std::size_t(b)] == u) byte = b;
    if (byte < 0) {
      if (next_ > 0xFF) {
        overflow_ = true;
        if (leftOut) leftOut->add(u, where);
        continue;
      }
      byte = next_++;
      map_[std::size_t(byte)] = u;
    }
    out.push_back(char(byte));
  }
  return out;
}

// Pairs each assigned byte, written as the character with that code, with its Unicode character,
// in byte order. Zero entries are skipped, and remap is set only when there is at least one pair.
ListHeader DynamicCharTable::withTable(ListHeader h) const {
  h.chartableLabel1 = QStringLiteral("Transliteration");
  h.chartableLabel2 = QStringLiteral("Unicode");
  for (int b = 0xC0; b < next_; ++b) {
    if (!map_[std::size_t(b)]) continue;
    h.chartableSource += QChar(char16_t(b));
    h.chartableTarget += QChar(map_[std::size_t(b)]);
  }
  h.chartableCount = int(h.chartableSource.size());
  if (h.chartableCount > 0) h.remap = 1;
  return h;
}

// The same rights text goes into the header of the main list and of every sublinear.
QString hebrewRights() {
  return QStringLiteral(
      "Westminster Leningrad Codex: public domain. Lemma and morphology: Open Scriptures Hebrew Bible, "
      "https://github.com/openscriptures/morphhb (CC BY 4.0), converted to these lists with a few "
      "corrections. "
      "Glosses from Strong's Hebrew dictionary (public domain).");
}

QString greekRights() {
  return QStringLiteral(
      "Nestle 1904: public domain. Morphology, lemmas, Strong numbers: MACULA Greek Linguistic Datasets, "
      "available at https://github.com/Clear-Bible/macula-greek/ (CC BY 4.0), converted to these lists. "
      "Glosses: Berean Interlinear Bible, public domain. Text-Fabric packaging: Copyright (c) 2023 Eep "
      "Talstra "
      "Centre for Bible and Computer, MIT licence.");
}

// Three lookups keyed by Strong number come first: the short gloss, the verb glosses (only when
// non-empty) and the coded lemma (only when coding succeeds). A word is still added when its form,
// parsing or Strong number fails, so the word count and the verse contents stay in step.
IlText hebrewText(const std::vector<HebrewBook>& books, const std::vector<StrongEntry>& dictionary,
                  const BookNames& names, ConversionReport& report) {
  QHash<int, QString> shortGlosses;
  QHash<int, VerbGlosses> verbGlosses;
  QHash<int, std::string> lemmaCodes;
  for (const StrongEntry& e : dictionary) {
    shortGlosses.insert(e.number, e.shortGloss);
    if (VerbGlosses v = verbGlossesOf(e.outline, e.shortGloss); !v.empty()) verbGlosses.insert(e.number, v);
    const CodeResult c = hebrewToCode(e.lemma, HebrewForm{});
    if (c.ok()) lemmaCodes.insert(e.number, c.code);
  }
  // Points and the marks after a word kept; accents, meteg and morpheme marks dropped, so the main
  // list stays below 64000 forms (62,152; with meteg 65,084, with the accents 112,809).
  HebrewForm mainForm;
  mainForm.meteg = false;
  // The bytes each list's words use, for its char-table header.
  std::array<bool, 256> usedMain{}, usedLemma{};
  DynamicCharTable translit;

  IlText t;
  t.name = QStringLiteral("WLC");
  t.oldTestament = true;
  t.ont = QStringLiteral("OT");
  t.variants = {{QStringLiteral("K"), QStringLiteral("Ketiv (as written)"), {}},
                {QStringLiteral("Q"), QStringLiteral("Qere (as read)"), {}}};
  for (const HebrewBook& hb : books) {
    IlBook b = bookShell(hb.code, names, report);
    for (const HebrewVerse& hv : hb.verses) {
      IlVerse& v = kjvVerse(b, hv, report);
      for (const HebrewWord& w : hv.words) {
        ++report.words;
        IlWord iw;
        iw.variant = int(w.variant);
        QString shown = w.text;
        // The text without slashes is also what gets transliterated and what the dropped-number
        // report shows.
        shown.remove(QLatin1Char('/'));
        // On failure the word keeps whatever code the result holds, and the error is recorded as a
        // problem.
        CodeResult form = hebrewToCode(shown + readingMarks(w.after), mainForm);
        if (!form.ok()) {
          ++report.formsWithoutCode;
          problem(report,
                  QStringLiteral("%1 %2:%3: %4").arg(hb.code).arg(hv.chapter).arg(hv.verse).arg(form.error));
        }
        iw.form = form.code;
        CharTable::markUsed(usedMain, iw.form);

        // The lemma and morph the check returns, which may be corrected, are the ones used from
        // here on.
        const SuffixNumberCheck checked = checkSuffixNumbers(w.lemma, w.morph);
        if (checked.dropped) {
          report.droppedNumbers << QStringLiteral("%1 %2:%3 %4 %5 %6: H%7%8")
                                       .arg(hb.code)
                                       .arg(hv.chapter)
                                       .arg(hv.verse)
                                       .arg(shown, w.lemma, w.morph)
                                       .arg(checked.number)
                                       .arg(checked.reviewed ? QString() : QStringLiteral(" (not reviewed)"));
        } else if (checked.number) {
          ++report.suffixNumbersKept;
        }
        if (checked.morphFixed) ++report.morphsCorrected;
        const QString& lemmaText = checked.lemma;
        const QString& morphText = checked.morph;
        // A failed parsing is counted, and m.code is still stored as the rendering.
        const MorphResult m = convertHebrewMorph(morphText);
        if (!m.error.isEmpty()) {
          ++report.parsingFailed;
          problem(report,
                  QStringLiteral("%1 %2:%3: %4").arg(hb.code).arg(hv.chapter).arg(hv.verse).arg(m.error));
        } else if (m.lossy) {
          ++report.parsingLossy;
        }
        const QString strong = hebrewStrongText(lemmaText);
        int number = 0;
        // Takes the number after 'H' from the last '/' part, e.g. "H12/34" gives 34. A text
        // without 'H', or with no number there, leaves 0, and the lookup then gives an empty lemma
        // unless the dictionary has a number 0.
        if (strong.startsWith(QLatin1Char('H'))) number = strong.mid(1).section(QLatin1Char('/'), -1).toInt();
        std::string lemma = lemmaCodes.value(number);
        CharTable::markUsed(usedLemma, lemma);
        const QString where = placeOf(hb.code, hv.chapter, hv.verse);
        // This order (gloss, Strong, transliteration, parsing, lemma) must match the order of
        // t.sublinears below.
        iw.renderings = {
            latin1For(hebrewWordGloss(lemmaText, morphText, shortGlosses, &verbGlosses), report, where),
            strong.toStdString(), translit.encode(transliterateHebrew(shown), &report.leftOut, where), m.code,
            lemma};
        v.words.push_back(std::move(iw));
      }
    }
    t.books.push_back(std::move(b));
  }
  const QString rights = hebrewRights();
  ListHeader main =
      header(QStringLiteral("WLC"), QStringLiteral("Westminster Leningrad Codex, pointed Hebrew"), rights,
             QStringLiteral("hebrew"), QStringLiteral("ORG"), true);
  // The main and lemma lists are marked right-to-left and typed "ORG"; the others use the
  // defaults.
  t.mainXml = listHeaderXml(fromTable(main, CharTable::hebrew(), usedMain));
  ListHeader gloss =
      header(QStringLiteral("Gloss"), QStringLiteral("English gloss"), rights, QStringLiteral("english"));
  ListHeader strongH =
      header(QStringLiteral("Strong"), QStringLiteral("Strong numbers"), rights, QStringLiteral("english"));
  ListHeader tr = header(QStringLiteral("Translit"), QStringLiteral("Transliteration"), rights,
                         QStringLiteral("english"));
  ListHeader parsing =
      header(QStringLiteral("P_WHM"), QStringLiteral("Parsing codes"), rights, QStringLiteral("english"));
  ListHeader lemmaH = header(QStringLiteral("Lemma"), QStringLiteral("Lemma (Strong's dictionary)"), rights,
                             QStringLiteral("hebrew"), QStringLiteral("ORG"), true);
  // The transliteration header is built here, after every word has been encoded, so its table
  // lists every byte handed out.
  t.sublinears = {
      {QStringLiteral("Gloss.wl"), listHeaderXml(gloss)},
      {QStringLiteral("strong.wl"), listHeaderXml(strongH)},
      {QStringLiteral("Transliteration.wl"), listHeaderXml(translit.withTable(tr))},
      {QStringLiteral("P_WHM.wl"), listHeaderXml(parsing)},
      {QStringLiteral("Lemma.wl"), listHeaderXml(fromTable(lemmaH, CharTable::hebrew(), usedLemma))}};
  return t;
}

// Works like hebrewText, but the dictionary lemma is used only when the word's own lemma cannot be
// coded, and there is no gloss or suffix-number lookup.
IlText greekText(const std::vector<GreekBook>& books, const std::vector<StrongEntry>& dictionary,
                 const BookNames& names, ConversionReport& report) {
  QHash<int, std::string> lemmaCodes;
  for (const StrongEntry& e : dictionary) {
    const CodeResult c = greekToCode(e.lemma);
    if (c.ok()) lemmaCodes.insert(e.number, c.code);
  }
  std::array<bool, 256> usedMain{}, usedLemma{};
  DynamicCharTable translit;
  IlText t;
  t.name = QStringLiteral("N1904");
  t.oldTestament = false;
  t.ont = QStringLiteral("NT");
  for (const GreekBook& gb : books) {
    IlBook b = bookShell(gb.code, names, report);
    for (const GreekVerse& gv : gb.verses) {
      // Mark's shorter ending (stored as 16:99) is kept after verse 20 under its own number.
      IlVerse& v = kjvVerse(b, gv, report);
      for (const GreekWord& w : gv.words) {
        ++report.words;
        IlWord iw;
        CodeResult form = greekToCode(withPunctuation(w.before, w.text, w.after));
        // The bare word is tried when the form with punctuation cannot be coded; only when both
        // fail is the word counted as a problem.
        if (!form.ok()) form = greekToCode(w.text);
        if (!form.ok()) {
          ++report.formsWithoutCode;
          problem(report,
                  QStringLiteral("%1 %2:%3: %4").arg(gb.code).arg(gv.chapter).arg(gv.verse).arg(form.error));
        }
        iw.form = form.code;
        CharTable::markUsed(usedMain, iw.form);
        CodeResult lemma = greekToCode(w.lemma);
        // Falls back to the dictionary lemma by Strong number; an unknown number gives an empty
        // lemma.
        if (!lemma.ok()) lemma.code = lemmaCodes.value(w.strong);
        CharTable::markUsed(usedLemma, lemma.code);
        const QString where = placeOf(gb.code, gv.chapter, gv.verse);
        // A Strong number of 0 or less gives an empty rendering, otherwise e.g. "G2316".
        iw.renderings = {latin1For(w.gloss, report, where),
                         w.strong > 0 ? "G" + std::to_string(w.strong) : std::string(),
                         translit.encode(transliterateGreek(w.text), &report.leftOut, where),
                         latin1For(w.morph, report, where), lemma.code};
        v.words.push_back(std::move(iw));
      }
    }
    t.books.push_back(std::move(b));
  }
  const QString rights = greekRights();
  ListHeader main = header(QStringLiteral("N1904"), QStringLiteral("Nestle 1904 Greek New Testament"), rights,
                           QStringLiteral("greek"), QStringLiteral("ORG"));
  t.mainXml = listHeaderXml(fromTable(main, CharTable::greek(), usedMain));
  ListHeader gloss =
      header(QStringLiteral("Gloss"), QStringLiteral("English gloss"), rights, QStringLiteral("english"));
  ListHeader strongG =
      header(QStringLiteral("Strong"), QStringLiteral("Strong numbers"), rights, QStringLiteral("english"));
  ListHeader tr = header(QStringLiteral("Translit"), QStringLiteral("Transliteration"), rights,
                         QStringLiteral("english"));
  ListHeader rob = header(QStringLiteral("ROB"), QStringLiteral("Parsing codes (Robinson)"), rights,
                          QStringLiteral("english"));
  ListHeader lemmaG = header(QStringLiteral("Lemma"), QStringLiteral("Lemma"), rights,
                             QStringLiteral("greek"), QStringLiteral("ORG"));
  // Same order as the renderings above, with Robinson.wl in the parsing place.
  t.sublinears = {
      {QStringLiteral("Gloss.wl"), listHeaderXml(gloss)},
      {QStringLiteral("strong.wl"), listHeaderXml(strongG)},
      {QStringLiteral("Transliteration.wl"), listHeaderXml(translit.withTable(tr))},
      {QStringLiteral("Robinson.wl"), listHeaderXml(rob)},
      {QStringLiteral("Lemma.wl"), listHeaderXml(fromTable(lemmaG, CharTable::greek(), usedLemma))}};
  return t;
}

// Merges a book's verses with the translation's list, with both taken as sorted by chapter and
// verse. Text verses that come earlier are copied first, a matching verse is copied, and otherwise
// an empty verse is inserted and counted. E.g. text 1:1, 1:3 against list 1:1, 1:2, 1:3 gives 1:1,
// an empty 1:2, then 1:3, and returns 1. Books missing from the list are left as they are.
int addMissingVerses(IlText& text, const std::vector<TranslationBook>& versification) {
  int added = 0;
  for (IlBook& book : text.books) {
    const auto tb = std::find_if(versification.begin(), versification.end(),
                                 [&](const TranslationBook& b) { return b.code.toStdString() == book.code; });
    if (tb == versification.end()) continue;
    std::vector<IlVerse> merged;
    merged.reserve(book.verses.size() + 16);
    std::size_t i = 0;
    // Orders by chapter, then by verse.
    const auto before = [](int c1, int v1, int c2, int v2) { return c1 < c2 || (c1 == c2 && v1 < v2); };
    for (const TranslationVerse& tv : tb->verses) {
      while (i < book.verses.size() &&
             before(book.verses[i].chapter, book.verses[i].verse, tv.chapter, tv.verse))
        merged.push_back(std::move(book.verses[i++]));
      if (i < book.verses.size() && book.verses[i].chapter == tv.chapter &&
          book.verses[i].verse == tv.verse) {
        merged.push_back(std::move(book.verses[i++]));
      } else {
        merged.push_back({tv.chapter, tv.verse, {}});
        ++added;
      }
    }
    while (i < book.verses.size()) merged.push_back(std::move(book.verses[i++]));
    book.verses = std::move(merged);
  }
  return added;
}

// Lists as "BOOK c:v", in text order, the text's verses the translation lacks; a book the list
// lacks has all its verses listed.
QStringList versesNotIn(const IlText& text, const std::vector<TranslationBook>& versification) {
  QSet<QString> known;
  for (const TranslationBook& b : versification)
    for (const TranslationVerse& v : b.verses)
      known.insert(QStringLiteral("%1 %2:%3").arg(b.code).arg(v.chapter).arg(v.verse));
  QStringList missing;
  for (const IlBook& b : text.books)
    for (const IlVerse& v : b.verses) {
      const QString ref =
          QStringLiteral("%1 %2:%3").arg(QString::fromStdString(b.code)).arg(v.chapter).arg(v.verse);
      if (!known.contains(ref)) missing << ref;
    }
  return missing;
}

// The header takes the description as its book name, the first five characters of name as its
// abbreviation and the first three, upper-cased, as its code, e.g. "abcdefg" gives "abcde" and
// "ABC".
bool writeTranslation(const QString& prgDir, const QString& name, const QString& description,
                      const std::vector<TranslationBook>& books, const BookNames& names, QString* error,
                      LeftOutCharacters* leftOut) {
  BookTable table;
  table.headerLines << QStringLiteral("*") + description;
  table.header.bookName = latin1Text(description, leftOut, name + QStringLiteral(" description"));
  table.header.bookAbbrev = name.left(5).toStdString();
  table.header.bookCode = name.left(3).toUpper().toStdString();
  std::vector<TranslationWriterVerse> verses;
  for (const TranslationBook& b : books) {
    BookRecord rec;
    rec.bookCode = b.code.toStdString();
    const QString display = names.displayNameOf(rec.bookCode);
    rec.bookName =
        latin1Text(display.isEmpty() ? b.name : display, leftOut, b.code + QStringLiteral(" book name"));
    rec.bookAbbrev = abbreviationOf(rec.bookCode);
    // Books are testament 'A' until MAT; MAT and every book after it are 'B', since each follows
    // the book before it.
    rec.testament =
        b.code == QStringLiteral("MAT") || (!table.books.empty() && table.books.back().testament == 'B')
            ? 'B'
            : 'A';
    int chapters = 0;
    for (const TranslationVerse& v : b.verses) {
      chapters = std::max(chapters, v.chapter);
      verses.push_back({rec.bookCode, v.chapter, v.verse, 0, splitVerseText(v.text)});
    }
    // The chapter count is the highest chapter seen, capped at 255.
    rec.chapters = std::uint8_t(std::min(chapters, 255));
    table.books.push_back(rec);
  }
  // Written into the folder "<name>.t/" inside the program folder.
  return writeTranslationData(withTrailingSlash(prgDir) + name + QStringLiteral(".t/"), name, verses, table,
                              error);
}

// The first line holds the lemma between "\@" marks, then the transliteration and the bracketed
// pronunciation when present. Empty fields add no line, outline lines are trimmed and empty ones
// skipped, and usage gets a "KJV: " prefix.
QStringList strongNoteLines(const StrongEntry& e) {
  QStringList lines;
  QString head = QStringLiteral("\\@") + e.lemma + QStringLiteral("\\@");
  if (!e.translit.isEmpty()) head += QStringLiteral("  ") + e.translit;
  if (!e.pronunciation.isEmpty()) head += QStringLiteral("  [") + e.pronunciation + QLatin1Char(']');
  lines << head;
  if (!e.shortGloss.isEmpty()) lines << e.shortGloss;
  if (!e.definition.isEmpty()) lines << e.definition;
  for (const QString& l : e.outline.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) lines << l.trimmed();
  if (!e.derivation.isEmpty()) lines << e.derivation;
  if (!e.kjvUsage.isEmpty()) lines << QStringLiteral("KJV: ") + e.kjvUsage;
  return lines;
}

// Entries are ordered by language, then by number, through pointers into entries, so those entries
// must outlive the loop. Each note is its marker followed by its lines, all ending in CRLF and
// appended to the buffer of the file that holds its number. The map writes files in path order;
// the first failure stops the writing, and files already written stay.
bool writeStrongNotes(const QString& prgDir, const QString& name, const std::vector<StrongEntry>& entries,
                      QString* error) {
  // Files hold the notes of 50 keys each; build them whole and write each once.
  std::map<QString, QByteArray> files;
  MemoNote g, h;
  g.setStrongCollection(prgDir, name, 'G');
  h.setStrongCollection(prgDir, name, 'H');
  std::vector<const StrongEntry*> sorted;
  sorted.reserve(entries.size());
  for (const StrongEntry& e : entries) sorted.push_back(&e);
  std::stable_sort(sorted.begin(), sorted.end(), [](const StrongEntry* a, const StrongEntry* b) {
    return a->language != b->language ? a->language < b->language : a->number < b->number;
  });
  for (const StrongEntry* e : sorted) {
    // Any language other than 'G' goes into the H collection.
    const MemoNote& memo = e->language == QLatin1Char('G') ? g : h;
    QByteArray& data = files[memo.fileFor(e->number)];
    data += memo.markerFor(e->number).toUtf8() + "\r\n";
    for (const QString& l : strongNoteLines(*e)) {
      // A note line that reads as a marker would start another note.
      const QString line = memo.markerKey(l) >= 0 ? QLatin1Char(' ') + l : l;
      data += line.toUtf8() + "\r\n";
    }
  }
  for (const auto& [path, data] : files) {
    // A failed folder creation reports the path and ends the writing.
    if (!QDir().mkpath(QFileInfo(path).path())) {
      if (error) *error = path + QStringLiteral(": cannot create the folder");
      return false;
    }
    if (!writeFileAtomic(path, data, error)) return false;
  }
  return true;
}

}  // namespace kov::import
