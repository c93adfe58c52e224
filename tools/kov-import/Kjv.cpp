/*
 * Turns a SWORD module's raw OSIS verse entries into Latin-1 verse texts with italic switches and
 * Strong-number spans. readSwordModule walks every key of the module and keeps the titles of a
 * chapter's introduction as a pending heading. It passes that heading plus the entry to
 * osisVerseText. osisVerseText first rewrites the other markup's divine-name markers into tags,
 * then splits the entry into text runs and tags and feeds them in order to a VerseTextBuilder. The
 * builder's stack of open elements decides whether each character is dropped, capitalised or
 * written, and where the italic byte and span edges go.
 */
#include "kov-import/Kjv.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include "kov-import/Oshb.h"

#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>

#include <algorithm>
#include <memory>

namespace kov::import {

namespace {

// The same byte both opens and closes an italic run in the translation text.
constexpr char kItalic = 25;

// Strips only the blank character at either end; text() folds every whitespace character into a
// blank, so no tabs or newlines reach the output.
std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  std::size_t start = 0;
  while (start < s.size() && s[start] == ' ') ++start;
  return s.substr(start);
}

// Some entries carry the divine name in another markup's notation: "\nd " opens it and
// "\+nd*" (or "\nd*") closes it, mixed with OSIS tags ("\nd <w>LORD</w></divineName>").
QString withDivineNameTags(QString osis, int* markers, int* inNotes) {
  static const struct {
    QLatin1String marker;
    QLatin1String tag;
  } kMarkers[] = {{QLatin1String("\\+nd*"), QLatin1String("</divineName>")},
                  {QLatin1String("\\nd*"), QLatin1String("</divineName>")},
                  {QLatin1String("\\+nd "), QLatin1String("<divineName>")},
                  {QLatin1String("\\nd "), QLatin1String("<divineName>")}};
  // After a replacement the search resumes one past the start of the inserted tag, which holds no
  // backslash, so a replaced marker is never matched again.
  for (qsizetype i = osis.indexOf(QLatin1Char('\\')); i >= 0; i = osis.indexOf(QLatin1Char('\\'), i + 1)) {
    for (const auto& m : kMarkers) {
      if (!QStringView(osis).mid(i).startsWith(m.marker)) continue;
      // A marker is inside a note when the nearest "<note" before it comes after the nearest
      // "</note>" before it; with neither present both searches give -1 and it counts as verse
      // text. The marker is replaced either way; only the counter differs.
      const bool inNote = osis.lastIndexOf(QLatin1String("<note"), i) > osis.lastIndexOf(QLatin1String("</note>"), i);
      ++*(inNote ? inNotes : markers);
      osis.replace(i, m.marker.size(), m.tag);
      break;
    }
  }
  return osis;
}

QString decodeEntities(QStringView text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    // An ampersand is taken as an entity only when a semicolon follows within 10 characters;
    // otherwise it is copied like any other character.
    const qsizetype semi = text[i] == QLatin1Char('&') ? text.indexOf(QLatin1Char(';'), i) : -1;
    if (semi < 0 || semi - i > 10) {
      out += text[i];
      continue;
    }
    const QStringView name = text.mid(i + 1, semi - i - 1);
    char32_t c = 0;
    if (name == QLatin1String("amp")) c = '&';
    else if (name == QLatin1String("lt")) c = '<';
    else if (name == QLatin1String("gt")) c = '>';
    else if (name == QLatin1String("quot")) c = '"';
    else if (name == QLatin1String("apos")) c = '\'';
    else if (name.startsWith(QLatin1String("#x"))) c = name.mid(2).toUInt(nullptr, 16);
    else if (name.startsWith(QLatin1Char('#'))) c = name.mid(1).toUInt();
    // Unknown names such as "&nbsp;" and numbers that parse to 0 keep the ampersand, and the rest
    // of the entity is then copied character by character. Example: "&#x41;" parses 41 as hex,
    // giving 'A', and i jumps to the semicolon.
    if (c == 0) {
      out += text[i];
      continue;
    }
    out += QString::fromUcs4(&c, 1);
    i = semi;
  }
  return out;
}

// The verse text as the tags come: which elements are open decides what the characters become.
class VerseTextBuilder {
 public:
  // where is held by reference, so the string passed in must outlive the builder; osisVerseText
  // keeps its parameter alive for the whole build.
  VerseTextBuilder(OsisRepairs& repairs, LeftOutCharacters* leftOut, const QString& where)
      : repairs_(repairs), leftOut_(leftOut), where_(where) {}

  void open(QStringView name, QStringView attributes) {
    Element e{name.toString(), false, -1};
    // A span starts at the current output length, 0-based, and is finished by closeSpan when its
    // element closes. w elements inside notes get none, since their text is never written.
    if (name == QLatin1String("w") && inNote_ == 0) {
      QStringList numbers = strongNumbers(attributes);
      if (!numbers.isEmpty()) {
        e.span = int(spans_.size());
        spans_.push_back({int(out_.size()), 0, std::move(numbers)});
      }
    }
    if (name == QLatin1String("transChange")) {
      e.added = attributes.contains(QLatin1String("type=\"added\""));
      // Only the outermost added transChange writes the switch, so a nested one does not toggle
      // italic back off. Inside a note e.added is still set, but closeLast returns there before
      // touching italic_.
      if (e.added && inNote_ == 0 && italic_++ == 0) out_.push_back(kItalic);
    }
    if (name == QLatin1String("note")) ++inNote_;
    if (name == QLatin1String("divineName")) {
      ++divineName_;
      afterApostrophe_ = false;
    }
    open_.push_back(std::move(e));
  }

  void close(QStringView name) {
    auto it = std::find_if(open_.rbegin(), open_.rend(), [&](const Element& e) { return e.name == name; });
    if (it == open_.rend()) {
      ++repairs_.unbalanced;  // an end tag without its start: nothing to close
      return;
    }
    // Elements opened inside this one and never closed end with it.
    const std::size_t keep = std::size_t(open_.rend() - it) - 1;
    // keep is the matched element's 0-based position. With open_ = [a, b, c], closing b gives rend
    // - it = 2, so keep = 1, and c then b are closed. Elements left above the match count as one
    // repair together.
    if (keep + 1 < open_.size()) ++repairs_.unbalanced;
    while (open_.size() > keep) closeLast();
  }

  void text(QStringView text) {
    if (inNote_ > 0) return;
    // While out_ is empty, leading whitespace is dropped; after that, runs of whitespace become
    // one blank.
    for (const char32_t c : decodeEntities(text).toUcs4()) {
      if (QChar::isSpace(c)) {
        afterApostrophe_ = false;
        if (!out_.empty() && out_.back() != ' ') out_.push_back(' ');
        continue;
      }
      char32_t shown = c;
      if (divineName_ > 0) {
        // "Lord" written in a nested divine name is LORD; "LORD's" keeps its small s.
        if (c == U'\'' || c == U'\x2019') afterApostrophe_ = true;
        // Once an apostrophe is seen, letters stay as written until the next whitespace or a newly
        // opened divine name.
        if (!afterApostrophe_) shown = QChar::toUpper(c);
      }
      if (const auto s = latin1Substitute(shown))
        out_ += *s;
      else if (leftOut_)
        leftOut_->add(c, where_);
    }
  }

  std::string finish(std::vector<StrongSpan>* strongs) {
    // However many elements are still open, this counts as a single repair.
    if (!open_.empty()) ++repairs_.unbalanced;
    while (!open_.empty()) closeLast();
    std::string text = trimmed(out_);
    if (strongs) {
      // lead is the number of blanks trimmed from the front (0 when out_ is all blanks). Spans
      // were made 1-based against out_, so subtracting lead aligns them with text. Example: in "
      // And God" the span for God has start 6 and length 3; after subtracting lead 1 it has start
      // 5.
      const int lead = int(out_.find_first_not_of(' ') == std::string::npos ? 0 : out_.find_first_not_of(' '));
      for (StrongSpan& s : spans_) {
        s.start -= lead;
        // Empty spans, from a w element that wrote no letters, and spans reaching past the trimmed
        // end are not passed on.
        if (s.length > 0 && s.start >= 1 && s.start + s.length - 1 <= int(text.size())) strongs->push_back(s);
      }
    }
    return text;
  }

 private:
  struct Element {
    QString name;
    bool added;  // a transChange of words the translators added
    int span;    // its entry in spans_, or -1
  };

  // "strong:H0430 strong:H0853" of a lemma attribute as "H430", "H853".
  static QStringList strongNumbers(QStringView attributes) {
    // Every match in the attributes is taken, so a lemma with several numbers yields several
    // entries in their order.
    static const QRegularExpression re(QStringLiteral("strong:([HG])0*(\\d+)"));
    QStringList out;
    for (auto it = re.globalMatch(attributes); it.hasNext();) {
      const auto m = it.next();
      out << m.captured(1) + m.captured(2);
    }
    return out;
  }

  // The span of a Strong-tagged element: its characters without the blanks and italic
  // switches at either end (0-based [from, to) while open, 1-based start when closed).
  void closeSpan(StrongSpan& s) {
    int from = s.start, to = int(out_.size());
    // Blanks and italic switches at either end are trimmed so the span covers letters only; an
    // element with no letters ends with length 0.
    auto edge = [&](int i) { return out_[std::size_t(i)] == ' ' || out_[std::size_t(i)] == kItalic; };
    while (from < to && edge(from)) ++from;
    while (to > from && edge(to - 1)) --to;
    s.start = from + 1;
    s.length = to - from;
  }

  void closeLast() {
    const Element e = std::move(open_.back());
    open_.pop_back();
    if (e.span >= 0) closeSpan(spans_[std::size_t(e.span)]);
    // Only elements outside notes reach the italic and title cases; closing one inside a note
    // leaves the output unchanged.
    if (e.name == QLatin1String("note")) {
      --inNote_;
    } else if (e.name == QLatin1String("divineName")) {
      --divineName_;
    } else if (inNote_ > 0) {
      return;
    } else if (e.added && --italic_ == 0) {
      // the blank before the switch stays outside the run
      const bool blank = !out_.empty() && out_.back() == ' ';
      if (blank) out_.pop_back();
      out_.push_back(kItalic);
      if (blank) out_.push_back(' ');
    } else if (e.name == QLatin1String("title")) {
      // The blank ends a title's text so it does not run into the verse text that follows a
      // prepended heading.
      out_.push_back(' ');
    }
  }

  OsisRepairs& repairs_;
  LeftOutCharacters* leftOut_;
  const QString& where_;
  // Open elements, innermost last; close() and finish() unwind it.
  std::vector<Element> open_;
  // Spans in the order their w elements opened; Element::span indexes into this, so entries are
  // only ever appended.
  std::vector<StrongSpan> spans_;
  std::string out_;
  // Nesting depths: any value above 0 means the current text lies inside such an element.
  int inNote_ = 0;
  int italic_ = 0;
  int divineName_ = 0;
  bool afterApostrophe_ = false;
};

// The titles of a chapter's introduction, as markup to put before its first verse.
QString chapterHeadings(const QString& intro) {
  // Each "<title" start is copied through its "</title>" (8 characters); the first title without
  // an end stops the scan.
  QString titles;
  for (qsizetype i = intro.indexOf(QLatin1String("<title")); i >= 0;
       i = intro.indexOf(QLatin1String("<title"), i + 1)) {
    const qsizetype end = intro.indexOf(QLatin1String("</title>"), i);
    if (end < 0) break;
    titles += intro.mid(i, end + 8 - i);
  }
  return titles;
}

}  // namespace

std::string osisVerseText(const QString& raw, OsisRepairs* repairs, LeftOutCharacters* leftOut,
                          const QString& where, std::vector<StrongSpan>* strongs) {
  // When the caller passes no repairs they are counted into a local, so the code below needs no
  // null checks.
  OsisRepairs local;
  OsisRepairs& r = repairs ? *repairs : local;
  const QString osis = withDivineNameTags(raw, &r.textMarkers, &r.noteMarkers);
  VerseTextBuilder b(r, leftOut, where);
  qsizetype i = 0;
  while (i < osis.size()) {
    const qsizetype lt = osis.indexOf(QLatin1Char('<'), i);
    const qsizetype gt = lt < 0 ? -1 : osis.indexOf(QLatin1Char('>'), lt);
    // If no '<' is left, the rest is text. If a '<' has no '>', the text before it is kept, the
    // cut-off tag is dropped and the entry counts as unbalanced.
    if (lt < 0 || gt < 0) {
      // the text to the end, but not a tag cut off (which the summary names)
      b.text(QStringView(osis).mid(i, lt < 0 ? -1 : lt - i));
      if (lt >= 0) ++r.unbalanced;
      break;
    }
    b.text(QStringView(osis).mid(i, lt - i));
    QStringView tag = QStringView(osis).mid(lt + 1, gt - lt - 1).trimmed();
    i = gt + 1;
    // Processing instructions, comments and declarations are skipped without touching the element
    // stack.
    if (tag.startsWith(QLatin1Char('?')) || tag.startsWith(QLatin1Char('!'))) continue;
    const bool end = tag.startsWith(QLatin1Char('/'));
    // A self-closing element such as <lb/> neither opens nor closes anything and so adds no text.
    const bool empty = !end && tag.endsWith(QLatin1Char('/'));
    if (end) tag = tag.mid(1);
    if (empty) tag.chop(1);
    // The name ends at the first whitespace; what follows is passed on as attributes, where the
    // Strong numbers and transChange type are read.
    qsizetype nameEnd = 0;
    while (nameEnd < tag.size() && !tag[nameEnd].isSpace()) ++nameEnd;
    const QStringView name = tag.left(nameEnd);
    if (end)
      b.close(name);
    else if (!empty)
      b.open(name, tag.mid(nameEnd));
  }
  return b.finish(strongs);
}

QString usfmFromOsis(const QString& osisBook) {
  // Built once, on the first call: Old Testament codes come from oshbBooks(), then the New
  // Testament list. An unknown OSIS name yields an empty string, which readSwordModule treats as
  // an error.
  static const QHash<QString, QString> map = [] {
    // The Old Testament's names are the Hebrew reader's; the New Testament's follow.
    static const BookName nt[] = {{"Matt", "MAT"},   {"Mark", "MRK"},   {"Luke", "LUK"},  {"John", "JHN"},
                                  {"Acts", "ACT"},   {"Rom", "ROM"},    {"1Cor", "1CO"},  {"2Cor", "2CO"},
                                  {"Gal", "GAL"},    {"Eph", "EPH"},    {"Phil", "PHP"},  {"Col", "COL"},
                                  {"1Thess", "1TH"}, {"2Thess", "2TH"}, {"1Tim", "1TI"},  {"2Tim", "2TI"},
                                  {"Titus", "TIT"},  {"Phlm", "PHM"},   {"Heb", "HEB"},   {"Jas", "JAS"},
                                  {"1Pet", "1PE"},   {"2Pet", "2PE"},   {"1John", "1JN"}, {"2John", "2JN"},
                                  {"3John", "3JN"},  {"Jude", "JUD"},   {"Rev", "REV"}};
    QHash<QString, QString> m;
    for (const BookName& b : oshbBooks()) m.insert(QString::fromLatin1(b.osis), QString::fromLatin1(b.usfm));
    for (const BookName& b : nt) m.insert(QString::fromLatin1(b.osis), QString::fromLatin1(b.usfm));
    return m;
  }();
  return map.value(osisBook);
}

bool readSwordModule(const QString& moduleName, std::vector<TranslationBook>& books, SourceError* error,
                     TranslationReport* report) {
  books.clear();
  // mod belongs to mgr and is used only while mgr lives, within this function.
  sword::SWMgr mgr;
  sword::SWModule* mod = mgr.getModule(moduleName.toUtf8().constData());
  if (!mod) {
    if (error)
      *error = {
          moduleName, 0,
          QStringLiteral("SWORD module not installed (Debian package sword-text-kjv provides engKJV2006eb)")};
    return false;
  }
  // createKey returns a new key that the caller owns, hence the unique_ptr.
  std::unique_ptr<sword::VerseKey> key(static_cast<sword::VerseKey*>(mod->createKey()));
  // With the introductions: a chapter's may hold a heading of its first verse.
  key->setIntros(true);
  key->setAutoNormalize(true);
  QString heading;
  // popError reports the step past the last entry, which ends the walk.
  for ((*key) = sword::TOP; !key->popError(); (*key)++) {
    // Module, testament and book introductions are skipped; chapter introductions (verse 0) are
    // handled below.
    if (key->getTestament() == 0 || key->getBook() == 0 || key->getChapter() == 0) continue;
    mod->setKey(*key);
    const QString osisBook = QString::fromUtf8(key->getOSISBookName());
    const QString code = usfmFromOsis(osisBook);
    if (code.isEmpty()) {
      if (error) *error = {moduleName, 0, QStringLiteral("unknown book ") + osisBook};
      return false;
    }
    const QString where = QStringLiteral("%1 %2:%3").arg(code).arg(key->getChapter()).arg(key->getVerse());
    const QString raw = QString::fromUtf8(mod->getRawEntry());
    // A chapter introduction contributes only its titles, held in heading until the next verse;
    // clearing heading after use means only the chapter's first verse gets them.
    if (key->getVerse() == 0) {
      heading = chapterHeadings(raw);
      continue;
    }
    // A new book entry starts whenever the USFM code differs from the last book's.
    if (books.empty() || books.back().code != code)
      books.push_back({code, QString::fromUtf8(key->getBookName()), {}});
    TranslationVerse v;
    v.book = code;
    v.chapter = key->getChapter();
    v.verse = key->getVerse();
    OsisRepairs repairs;
    v.text = osisVerseText(heading + raw, &repairs, report ? &report->leftOut : nullptr, where, &v.strongs);
    heading.clear();
    // A verse whose text needed repair is listed by place; one whose only repairs were markers
    // inside notes is just counted.
    if (report && repairs.textRepaired())
      report->repairedVerses << where;
    else if (report && repairs.noteMarkers > 0)
      ++report->repairedNotes;
    books.back().verses.push_back(std::move(v));
  }
  return true;
}

}  // namespace kov::import
