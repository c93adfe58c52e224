#include "Strongs.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include "kov-import/Transliterate.h"

namespace kov::import {

namespace {

QString squeeze(const QString& s) { return s.simplified(); }

void addRef(StrongEntry& e, const QString& ref) {
  if (!ref.isEmpty() && !e.references.contains(ref)) e.references += ref;
}

// "G:1118" / "433" / "00427" -> number; 0 when none.
int refNumber(QStringView s) {
  if (const auto colon = s.indexOf(u':'); colon >= 0) s = s.mid(colon + 1);
  bool ok = false;
  const int n = s.toInt(&ok);
  return ok ? n : 0;
}

// Reads the mixed content of the current element as text; inline words become their lemma, references
// "H433"/"G427". Returns the first <hi> text through firstHi.
QString mixedText(QXmlStreamReader& x, StrongEntry& e, QString* firstHi = nullptr) {
  QString out;
  int depth = 1;
  while (depth > 0 && !x.atEnd()) {
    const auto t = x.readNext();
    if (t == QXmlStreamReader::Characters) {
      out += x.text();
    } else if (t == QXmlStreamReader::StartElement) {
      ++depth;
      const auto a = x.attributes();
      const auto name = x.name();
      if (name == u"w" || name == u"greek") {
        const QString word =
            a.value(name == u"w" ? QLatin1String("lemma") : QLatin1String("unicode")).toString();
        out += word;
        if (a.hasAttribute(QLatin1String("src"))) {
          const QString ref = QStringLiteral("H") + QString::number(refNumber(a.value(QLatin1String("src"))));
          out += QStringLiteral(" (") + ref + u')';
          addRef(e, ref);
        }
      } else if (name == u"strongsref") {
        const QString ref =
            (a.value(QLatin1String("language")) == u"HEBREW" ? QStringLiteral("H") : QStringLiteral("G")) +
            QString::number(refNumber(a.value(QLatin1String("strongs"))));
        out += ref;
        addRef(e, ref);
      } else if (name == u"hi" && firstHi && firstHi->isEmpty()) {
        *firstHi = x.readElementText(QXmlStreamReader::IncludeChildElements);
        out += *firstHi;
        --depth;
      }
    } else if (t == QXmlStreamReader::EndElement) {
      --depth;
    }
  }
  return squeeze(out);
}

}  // namespace

namespace {

constexpr int kMaxGlossWords = 3;

int wordCount(const QString& s) { return int(s.split(u' ', Qt::SkipEmptyParts).size()); }

// More than a lone article or "be".
bool hasContentWord(const QString& s) {
  for (const QString& w : s.split(u' ', Qt::SkipEmptyParts))
    if (w.size() >= 3) return true;
  return false;
}

bool usableGloss(const QString& s) { return wordCount(s) <= kMaxGlossWords && hasContentWord(s); }

QString withoutParentheses(QString s) {
  static const QRegularExpression inner(QStringLiteral("\\([^()]*\\)"));
  for (qsizetype before = -1; before != s.size();) {
    before = s.size();
    s.remove(inner);
  }
  return s.simplified();
}

QString withoutTo(const QString& s) { return s.startsWith(QStringLiteral("to ")) ? s.mid(3) : s; }

QString withoutArticle(QString s) {
  static const QRegularExpression article(QStringLiteral("^(a|an|the)\\s+"));
  return s.remove(article);
}

// The comma- and semicolon-separated terms of a sense, its label and remarks in parentheses removed.
QStringList senseTerms(const QString& sense) {
  static const QRegularExpression label(QStringLiteral("^\\s*\\d+[a-z0-9]*\\)\\s*"));
  static const QRegularExpression separator(QStringLiteral("[,;]"));
  QString s = sense;
  s.remove(label);
  QStringList terms;
  for (const QString& t : withoutParentheses(s).split(separator)) terms << t.simplified();
  return terms;
}

// A term as a gloss: "to create" -> "create"; "a kind of locust" -> "locust" (the word's own prefixes
// say "the": "the a lying down" otherwise).
QString plainTerm(const QString& term) {
  static const QRegularExpression kindOf(QStringLiteral("^(kind|species|type|sort) of "));
  return withoutArticle(withoutTo(term.simplified())).remove(kindOf);
}

// A definition-like term made short: "cubit-a measure of distance" -> "cubit", "be or become weak" ->
// "become weak", "pass over or by or through" -> "pass over".
QString shortenedTerm(const QString& term) {
  static const QRegularExpression hedge(QStringLiteral("^(also|perhaps|probably) "));
  QString t = plainTerm(plainTerm(term).remove(hedge));
  // A dash that opens a definition: "balsam tree-a shrub which drips sap".
  static const QRegularExpression dashDefinition(QStringLiteral("^(\\w[^-]*?)-(a|an|the) "));
  if (const auto m = dashDefinition.match(t); m.hasMatch()) t = m.captured(1);
  // One-word alternatives joined by "or" keep their first (the second after "be").
  const QStringList words = t.split(u' ', Qt::SkipEmptyParts);
  static const QStringList opensPhrase = {QStringLiteral("with"), QStringLiteral("a"), QStringLiteral("an"),
                                          QStringLiteral("the"), QStringLiteral("to")};
  QStringList out;
  for (qsizetype i = 0; i < words.size(); ++i) {
    QStringList chain{words[i]};
    while (i + 2 < words.size() && words[i + 1] == u"or" && !opensPhrase.contains(words[i + 2])) {
      chain << words[i + 2];
      i += 2;
    }
    out << (chain.size() > 1 && chain[0] == u"be" ? chain[1] : chain[0]);
  }
  return out.join(u' ');
}

// 'Joshua or Jehoshua = "Jehovah is salvation"' -> "Joshua"; empty when the line names nothing.
QString nameOf(const QString& firstItem) {
  static const QRegularExpression nameLine(QStringLiteral("^([^\\d=][^=]*?)\\s*=\\s*(\".*|see.*)?$"));
  static const QRegularExpression kindOfName(QStringLiteral("^n pr (m|f|loc|dei) "));
  static const QRegularExpression orWord(QStringLiteral("\\s+or\\s+"));
  const auto m = nameLine.match(firstItem.simplified().remove(kindOfName));
  if (!m.hasMatch()) return {};
  for (const QString& a : m.captured(1).split(orWord))
    if (QString name = withoutParentheses(a); !name.isEmpty()) return name;
  return {};
}

QString capitalised(QString s) {
  if (!s.isEmpty()) s[0] = s[0].toUpper();
  return s;
}

// Glosses checked by hand against their entries, for frequent words whose first sense describes
// rather than renders them, or whose first term is rare in the Bible's use of the word.
struct ReviewedGloss {
  int number;
  const char* gloss;
};
constexpr ReviewedGloss kReviewedGlosses[] = {
    {853, "[obj]"},
    {3487, "[obj]"},  // its Aramaic counterpart
    {3068, "LORD"},
    {3069, "GOD"},  // the name after "Lord", read as Elohim
    {430, "God"},
    {7225, "beginning"},
    {776, "earth"},
    {113, "lord"},             // "firm, strong, lord"
    {136, "Lord"},             // "my lord, lord"
    {310, "after"},            // "after the following part, behind"
    {639, "anger"},            // "nostril, nose, face"
    {894, "Babylon"},          // the city, not the tower's name
    {935, "come"},             // "to go in, enter, come"
    {1697, "word"},            // "speech, word"
    {2022, "mountain"},        // "hill, mountain"
    {2320, "month"},           // "the new moon, month"
    {2617, "lovingkindness"},  // "goodness, kindness"
    {3627, "vessel"},          // "article, vessel"
    {3820, "heart"},           // "inner man, mind, will, heart"
    {3824, "heart"},           // likewise
    {3966, "very"},            // "exceedingly, much"
    {4725, "place"},           // "standing place, place"
    {5030, "prophet"},         // "spokesman"
    {5439, "around"},          // "places round about"
    {5647, "serve"},           // "to work, serve"
    {5650, "servant"},         // "slave, servant"
    {5704, "until"},           // "as far as"
    {5769, "forever"},         // "long duration"
    {5930, "burnt offering"},  // "whole burnt offering"
    {5971, "people"},          // "nation, people"
    {6629, "flock"},           // "small cattle"
    {6944, "holiness"},        // "apartness"
    {7307, "spirit"},          // "wind, breath, mind, spirit"
    {8478, "under"},           // "the under part"
    {4210, "psalm"},           // "melody, psalm": the titles of the Psalms
    // where the KJV's renderings point to another sense (below): the word's main one
    {176, "or"},         // not "whether"
    {436, "oak"},        // not "plain"
    {441, "chief"},      // not "tame" or "friend"
    {865, "yesterday"},  // not "before"
    {2400, "sinner"},    // not "sinful"
    {3713, "bowl"},      // not "hoar frost" (3 of 12 words)
    {7203, "seer"},      // not "vision"
    {7991, "officer"},   // not "third part" (3 of 20 words)
};

// The words of a text that can tell two senses apart (lower case, three letters or more).
QSet<QString> senseWords(const QString& text) {
  static const QRegularExpression word(QStringLiteral("[a-z]{3,}"));
  static const QSet<QString> common = {
      QStringLiteral("the"),    QStringLiteral("and"), QStringLiteral("one"), QStringLiteral("make"),
      QStringLiteral("become"), QStringLiteral("for"), QStringLiteral("with")};
  QSet<QString> out;
  for (auto it = word.globalMatch(text.toLower()); it.hasNext();)
    if (QString w = it.next().captured(); !common.contains(w)) out.insert(w);
  return out;
}

}  // namespace

QString glossSense(const HebrewGlossSources& src) {
  if (src.senses.size() < 2 || src.kjvUsage.isEmpty()) return src.firstSense;
  const QSet<QString> kjv = senseWords(src.kjvUsage);
  const auto rendered = [&](const QString& sense) {
    return senseWords(withoutParentheses(senseTerms(sense).join(u' '))).intersects(kjv);
  };
  if (rendered(src.senses.first())) return src.firstSense;
  for (const QString& s : src.senses.mid(1))
    if (rendered(s)) return s;
  return src.firstSense;
}

QString hebrewShortGloss(const HebrewGlossSources& src) {
  for (const ReviewedGloss& r : kReviewedGlosses)
    if (r.number == src.number) return QString::fromUtf8(r.gloss);
  QString highlight = withoutTo(withoutArticle(src.firstHighlight.simplified()));
  const bool name = src.partOfSpeech.startsWith(QStringLiteral("n-pr"));
  // Names, peoples, months and named things open their outline with the name itself, the English
  // spelling first ("Joshua or Jehoshua").
  if (QString n = nameOf(src.firstItem); !n.isEmpty()) return n;
  const QString sense = glossSense(src);
  const QStringList terms = sense.isEmpty() ? QStringList() : senseTerms(sense);
  QString first = terms.isEmpty() ? QString() : plainTerm(terms.first());
  if (!first.isEmpty() && wordCount(first) <= kMaxGlossWords) return first;
  const bool nameLike = highlight.size() > 0 && highlight[0].isUpper();
  if (first.isEmpty() && (!name || nameLike) && usableGloss(highlight)) return highlight;
  // The first term is a definition (or there is none).
  if (name) {
    if (nameLike && usableGloss(highlight)) return highlight;
    const QString spoken = capitalised(transliterateHebrew(src.lemma));
    return spoken.isEmpty() ? first : spoken;
  }
  QStringList candidates;
  for (const QString& t : terms) candidates << shortenedTerm(t);
  for (const QString& c : candidates)
    if (usableGloss(c)) return c;
  if (usableGloss(highlight)) return highlight;
  candidates << highlight;
  QString shortest;
  for (const QString& c : candidates)
    if (hasContentWord(c) && (shortest.isEmpty() || wordCount(c) < wordCount(shortest))) shortest = c;
  return shortest.isEmpty() ? first : shortest;
}

bool readStrongsHebrew(QIODevice& in, const QString& fileName, std::vector<StrongEntry>& entries,
                       SourceError& error) {
  QXmlStreamReader x(&in);
  entries.clear();
  StrongEntry* e = nullptr;
  QString firstSense, firstHi, firstItem;
  QStringList senses;
  bool inForeign = false;
  auto finish = [&] {
    if (e)
      e->shortGloss = hebrewShortGloss(
          {e->number, firstItem, firstSense, firstHi, e->partOfSpeech, e->lemma, senses, e->kjvUsage});
  };
  while (!x.atEnd()) {
    const auto t = x.readNext();
    if (t == QXmlStreamReader::EndElement && x.name() == u"foreign") inForeign = false;
    if (t != QXmlStreamReader::StartElement) continue;
    const auto name = x.name();
    const auto a = x.attributes();
    if (name == u"div" && a.value(QLatin1String("type")) == u"entry") {
      finish();
      bool ok = false;
      const int n = a.value(QLatin1String("n")).toInt(&ok);
      if (!ok || n <= 0) {
        error = {fileName, x.lineNumber(), QStringLiteral("entry without a number")};
        return false;
      }
      entries.push_back({});
      e = &entries.back();
      e->language = u'H';
      e->number = n;
      firstSense.clear();
      firstHi.clear();
      firstItem.clear();
      senses.clear();
    } else if (!e) {
      continue;
    } else if (name == u"foreign") {
      inForeign = true;
    } else if (name == u"w" && inForeign) {
      if (const int n = refNumber(a.value(QLatin1String("gloss"))); n > 0)
        addRef(*e, QStringLiteral("G") + QString::number(n));
    } else if (name == u"w" && e->lemma.isEmpty()) {
      e->lemma = a.value(QLatin1String("lemma")).toString();
      e->translit = a.value(QLatin1String("xlit")).toString();
      e->pronunciation = a.value(QLatin1String("POS")).toString();
      e->partOfSpeech = a.value(QLatin1String("morph")).toString();
      x.skipCurrentElement();
    } else if (name == u"item") {
      const QString item = x.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
      if (!e->outline.isEmpty()) e->outline += u'\n';
      e->outline += item;
      if (firstItem.isEmpty()) firstItem = item;
      static const QRegularExpression topSense(QStringLiteral("^\\d+\\)"));
      if (item.contains(topSense)) {
        if (firstSense.isEmpty()) firstSense = item;
        senses << item;
      }
    } else if (name == u"note") {
      const auto type = a.value(QLatin1String("type")).toString();
      QString hi;
      const QString text = mixedText(x, *e, &hi);
      if (type == u"exegesis")
        e->derivation = text;
      else if (type == u"explanation") {
        e->definition = text;
        firstHi = hi;
      } else if (type == u"translation")
        e->kjvUsage = text;
    }
  }
  finish();
  if (x.hasError()) {
    error = {fileName, x.lineNumber(), x.errorString()};
    return false;
  }
  if (entries.empty()) {
    error = {fileName, 0, QStringLiteral("no entries")};
    return false;
  }
  return true;
}

bool readStrongsGreek(QIODevice& in, const QString& fileName, std::vector<StrongEntry>& entries,
                      SourceError& error) {
  QXmlStreamReader x(&in);
  entries.clear();
  StrongEntry* e = nullptr;
  while (!x.atEnd()) {
    if (x.readNext() != QXmlStreamReader::StartElement) continue;
    const auto name = x.name();
    const auto a = x.attributes();
    if (name == u"entry") {
      bool ok = false;
      const int n = a.value(QLatin1String("strongs")).toInt(&ok);
      if (!ok || n <= 0) {
        error = {fileName, x.lineNumber(), QStringLiteral("entry without a number")};
        return false;
      }
      entries.push_back({});
      e = &entries.back();
      e->language = u'G';
      e->number = n;
    } else if (!e) {
      continue;
    } else if (name == u"greek" && e->lemma.isEmpty()) {
      e->lemma = a.value(QLatin1String("unicode")).toString();
      e->translit = a.value(QLatin1String("translit")).toString();
    } else if (name == u"pronunciation" && e->pronunciation.isEmpty()) {
      e->pronunciation = a.value(QLatin1String("strongs")).toString();
    } else if (name == u"strongs_def") {
      e->definition = mixedText(x, *e);
    } else if (name == u"strongs_derivation") {
      e->derivation = mixedText(x, *e);
    } else if (name == u"kjv_def") {
      QString k = mixedText(x, *e);
      if (k.startsWith(QStringLiteral("--"))) k = k.mid(2);
      if (k.endsWith(u'.')) k.chop(1);
      e->kjvUsage = k;
    } else if (name == u"strongsref" || name == u"see") {
      const QString ref =
          (a.value(QLatin1String("language")) == u"HEBREW" ? QStringLiteral("H") : QStringLiteral("G")) +
          QString::number(refNumber(a.value(QLatin1String("strongs"))));
      addRef(*e, ref);
    }
  }
  if (x.hasError()) {
    error = {fileName, x.lineNumber(), x.errorString()};
    return false;
  }
  if (entries.empty()) {
    error = {fileName, 0, QStringLiteral("no entries")};
    return false;
  }
  return true;
}

bool readStrongsFile(const QString& path, bool hebrew, std::vector<StrongEntry>& entries,
                     SourceError& error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    error = {path, 0, QStringLiteral("cannot open: %1").arg(f.errorString())};
    return false;
  }
  return hebrew ? readStrongsHebrew(f, path, entries, error) : readStrongsGreek(f, path, entries, error);
}

namespace {

QString prefixGloss(QStringView p) {
  if (p == u"b") return QStringLiteral("in");
  if (p == u"c") return QStringLiteral("and");
  if (p == u"d") return QStringLiteral("the");
  if (p == u"l") return QStringLiteral("to");
  if (p == u"m") return QStringLiteral("from");
  if (p == u"k") return QStringLiteral("like");
  if (p == u"i") return QStringLiteral("?");
  if (p == u"s") return QStringLiteral("which");
  return {};
}

QString suffixGloss(QStringView pgn, bool possessive) {
  // person, gender, number -> English pronoun
  const QChar p = pgn.size() > 0 ? pgn[0] : QChar();
  const QChar g = pgn.size() > 1 ? pgn[1] : QChar();
  const QChar n = pgn.size() > 2 ? pgn[2] : QChar();
  const bool pl = n == u'p';
  if (p == u'1')
    return possessive ? (pl ? QStringLiteral("our") : QStringLiteral("my"))
                      : (pl ? QStringLiteral("us") : QStringLiteral("me"));
  if (p == u'2') return possessive ? QStringLiteral("your") : QStringLiteral("you");
  if (p == u'3') {
    if (pl) return possessive ? QStringLiteral("their") : QStringLiteral("them");
    if (g == u'f') return QStringLiteral("her");
    return possessive ? QStringLiteral("his") : QStringLiteral("him");
  }
  return {};
}

}  // namespace

QString hebrewStrongText(const QString& lemma) {
  QStringList out;
  for (const auto& part : lemma.split(u'/')) {
    static const QRegularExpression num(QStringLiteral("^(\\d+)"));
    const auto m = num.match(part.trimmed());
    if (m.hasMatch()) out += QStringLiteral("H") + QString::number(m.captured(1).toInt());
  }
  return out.join(u'/');
}

namespace {

// The stem names of the outlines and the stem letters of the Hebrew morphology.
QChar stemLetter(QStringView name) {
  static const QHash<QString, QChar> letters = {
      {QStringLiteral("Niphal"), u'N'},     {QStringLiteral("Niph"), u'N'},
      {QStringLiteral("Piel"), u'p'},       {QStringLiteral("Pual"), u'P'},
      {QStringLiteral("Hiphil"), u'h'},     {QStringLiteral("Hiph"), u'h'},
      {QStringLiteral("Hophal"), u'H'},     {QStringLiteral("Hoph"), u'H'},
      {QStringLiteral("Hithpael"), u't'},   {QStringLiteral("Polel"), u'o'},
      {QStringLiteral("Polal"), u'O'},      {QStringLiteral("Hithpolel"), u'r'},
      {QStringLiteral("Poel"), u'm'},       {QStringLiteral("Poal"), u'M'},
      {QStringLiteral("Palel"), u'k'},      {QStringLiteral("Pulal"), u'K'},
      {QStringLiteral("Pilpel"), u'l'},     {QStringLiteral("Polpal"), u'L'},
      {QStringLiteral("Hithpalpel"), u'f'}, {QStringLiteral("Nithpael"), u'D'},
      {QStringLiteral("Pilel"), u'i'},
  };
  return letters.value(name.toString());
}

// Stem glosses checked by hand where the outline's first sense of the stem is not its usual rendering.
struct ReviewedStemGloss {
  int number;
  char16_t stem;
  const char* gloss;
};
constexpr ReviewedStemGloss kReviewedStemGlosses[] = {
    {6680, u'p', "command"},  // "(Piel) to lay charge upon"; the verb is used in the Piel only
    {935, u'h', "bring"},     // "(Hiphil) to lead in"
};

// A sense's text as a gloss, by the short-gloss rule.
QString senseGloss(QString text) {
  text.replace(QStringLiteral("tolook"), QStringLiteral("to look"));  // a slip of the dictionary (H5027)
  HebrewGlossSources g;
  g.firstSense = g.firstItem = QStringLiteral("1) ") + text;
  g.partOfSpeech = QStringLiteral("v");
  return hebrewShortGloss(g);
}

}  // namespace

VerbGlosses verbGlossesOf(const QString& outline, const QString& shortGloss) {
  static const QRegularExpression line(QStringLiteral("^(\\d+[a-z0-9]*)\\)\\s*(?:\\((\\w+)\\)\\s*)?(.*)$"));
  VerbGlosses v;
  QString stemLabel;  // the label of the stem line whose sub-senses follow ("1b")
  QChar stem;
  bool stemGlossed = false;
  QHash<QChar, QString> stemTexts;  // every sense of each stem's first block
  for (const QString& item : outline.split(u'\n', Qt::SkipEmptyParts)) {
    const auto m = line.match(item.simplified());
    if (!m.hasMatch()) continue;
    const QString label = m.captured(1), name = m.captured(2), text = m.captured(3).trimmed();
    const bool inStem = !stemLabel.isEmpty() && label.startsWith(stemLabel) && label != stemLabel;
    if (!name.isEmpty() && (name == u"Qal" || !stemLetter(name).isNull())) {
      stemLabel = label;
      stem = name == u"Qal" ? QChar(u'q') : stemLetter(name);
      stemGlossed = false;
    } else if (!inStem) {
      stemLabel.clear();
      stem = QChar();
      continue;
    }
    if (stem.isNull() || text.isEmpty()) continue;
    if (text.endsWith(QStringLiteral("(subst)"))) {
      const QString g = senseGloss(text.chopped(7).trimmed());
      if (v.participle.isEmpty() && stem == u'q' && wordCount(g) <= kMaxGlossWords) v.participle = g;
      continue;
    }
    if (!stemGlossed) stemTexts[stem] += text + u',';
    // The first sense of a stem is its gloss; a later homograph's sense of the same stem is not.
    if (stemGlossed || stem == u'q' || v.byStem.contains(stem)) continue;
    // A definition too long for a gloss ("lead to a watering-place and cause to rest there") leaves
    // the entry's own gloss.
    if (const QString g = senseGloss(text); !g.isEmpty() && wordCount(g) <= kMaxGlossWords) {
      v.byStem.insert(stem, g);
      stemGlossed = true;
    }
  }
  // A stem whose first senses give the entry's own gloss as a term keeps it ("(Hiphil) to smite,
  // strike" keeps "strike").
  for (auto it = v.byStem.begin(); it != v.byStem.end();) {
    bool own = false;
    for (const QString& t : senseTerms(stemTexts.value(it.key()))) own = own || plainTerm(t) == shortGloss;
    if (own)
      it = v.byStem.erase(it);
    else
      ++it;
  }
  return v;
}

QString hebrewWordGloss(const QString& lemma, const QString& morph, const QHash<int, QString>& shortGlosses,
                        const QHash<int, VerbGlosses>* verbs) {
  // Lemma parts are the prefixes and the content word; morph parts add the suffixes after them.
  QStringList words;
  QString content;
  bool contentIsNominal = false;
  const QStringList morphs = morph.mid(1).split(u'/');
  const QStringList parts = lemma.split(u'/');
  for (int i = 0; i < parts.size(); ++i) {
    const QString part = parts[i].trimmed();
    static const QRegularExpression num(QStringLiteral("^(\\d+)"));
    const auto m = num.match(part);
    if (m.hasMatch()) {
      const QString cm = i < morphs.size() ? morphs[i] : QString();
      // A number on a suffix part names the preposition or pronoun that the words already say.
      if (cm.startsWith(u'S')) continue;
      const int number = m.captured(1).toInt();
      content = shortGlosses.value(number);
      const bool verb = cm.startsWith(u'V') && cm.size() > 2;
      const bool participle = verb && (cm[2] == u'r' || cm[2] == u's');
      // Only the Hebrew stems: the Aramaic ones share letters with other names.
      if (verb && verbs && morph.startsWith(u'H')) {
        const auto it = verbs->constFind(number);
        if (it != verbs->cend()) {
          if (participle && cm[1] == u'q' && !it->participle.isEmpty())
            content = it->participle;
          else if (const QString g = it->byStem.value(cm[1]); !g.isEmpty())
            content = g;
        }
        for (const ReviewedStemGloss& r : kReviewedStemGlosses)
          if (r.number == number && r.stem == cm[1].unicode()) content = QString::fromUtf8(r.gloss);
      }
      contentIsNominal =
          cm.startsWith(u'N') || cm.startsWith(u'A') || (verb && (cm[2] == u'c' || participle));
    } else {
      const QString g = prefixGloss(part);
      if (!g.isEmpty()) words += g;
    }
  }
  QString suffix;
  for (const auto& m : morphs)
    if (m.startsWith(QStringLiteral("Sp"))) suffix = suffixGloss(QStringView(m).mid(2), contentIsNominal);
  if (!suffix.isEmpty() && contentIsNominal) words += suffix;
  if (!content.isEmpty()) words += content;
  if (!suffix.isEmpty() && !contentIsNominal) words += suffix;
  return words.join(u' ');
}

}  // namespace kov::import
