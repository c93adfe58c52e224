#pragma once
// Readers of the Strong's Hebrew and Greek dictionaries (npm package "strongs") and the Hebrew gloss rule.
#include "Model.h"

#include <QHash>
#include <QIODevice>

namespace kov::import {

struct StrongEntry {
  QChar language;  // 'H' or 'G'
  int number = 0;
  QString lemma;     // pointed Hebrew / accented Greek
  QString translit;  // the dictionary's own transliteration
  QString pronunciation;
  QString shortGloss;    // Hebrew: by the rule in hebrewShortGloss; Greek: empty
  QString partOfSpeech;  // Hebrew: the dictionary's own, "n-m", "v", "n-pr-m" (a man's name)
  QString definition;    // Hebrew: the explanation; Greek: the definition; references written "H433"/"G427"
  QString outline;       // Hebrew: the numbered senses, one a line
  QString derivation;
  QString kjvUsage;
  QStringList references;  // "H433", "G1118", in order, without repeats
  QString key() const { return QString(language) + QString::number(number); }
};

bool readStrongsHebrew(QIODevice& in, const QString& fileName, std::vector<StrongEntry>& entries,
                       SourceError& error);
bool readStrongsGreek(QIODevice& in, const QString& fileName, std::vector<StrongEntry>& entries,
                      SourceError& error);
bool readStrongsFile(const QString& path, bool hebrew, std::vector<StrongEntry>& entries, SourceError& error);

// What a Hebrew entry offers for its short gloss.
struct HebrewGlossSources {
  int number = 0;
  QString firstItem;       // the outline's first line; a name's reads 'Israel = "God prevails"'
  QString firstSense;      // the first numbered sense, "1) to create, shape"
  QString firstHighlight;  // the explanation's first highlighted words
  QString partOfSpeech;    // "n-pr-m", "n-pr-loc" ... for names
  QString lemma;           // pointed Hebrew, transliterated for a name the dictionary spells nowhere
  // The top-level numbered senses ("1) ...", "2) ..."), and the KJV's renderings of the entry: a
  // first sense the KJV never renders gives way to a later one it does (see hebrewShortGloss).
  QStringList senses;
  QString kjvUsage;
};
// A gloss of at most three words (see README.md): a reviewed gloss for a few frequent words; a name is
// the name; otherwise the first term of the first sense (or of the first sense the KJV renders, when
// the entry merges homographs and puts the rare one first: "excitement" before "city"), shortened
// or replaced by a later term or the highlighted words when it is a definition.
QString hebrewShortGloss(const HebrewGlossSources& sources);

// The sense an entry's gloss is taken from: `firstSense`, unless the KJV renders none of its words
// and renders a later top-level sense.
QString glossSense(const HebrewGlossSources& sources);

// What an entry's outline says of a verb's derived stems: the gloss of each stem it names ("(Piel) to
// comfort, console" -> 'p' "comfort"; a stem line without a gloss takes its first sub-sense's), keyed by
// the stem letter of the source's morphology, and a participle used as a noun ("shepherd, herdsman
// (subst)"). Qal senses are left out: the entry's short gloss already renders them; so is a stem
// whose senses include `shortGloss` ("(Piel) to lay charge upon, give charge to, command").
struct VerbGlosses {
  QHash<QChar, QString> byStem;
  QString participle;
  bool empty() const { return byStem.isEmpty() && participle.isEmpty(); }
};
VerbGlosses verbGlossesOf(const QString& outline, const QString& shortGloss);

// The English gloss of an OSHB word: prefix glosses, a possessive or object suffix, and the content word's
// short gloss, e.g. lemma "b/7225" -> "in beginning", "c/d/776" -> "and the earth". With `verbs`, a
// Hebrew verb of a derived stem takes that stem's gloss and a participle its noun sense when the entry
// gives them; a participle (like a noun) reads its suffix as a possessive ("my shepherd").
QString hebrewWordGloss(const QString& lemma, const QString& morph, const QHash<int, QString>& shortGlosses,
                        const QHash<int, VerbGlosses>* verbs = nullptr);

// The Strong number text of an OSHB lemma: "b/7225" -> "H7225", "c/d/776" -> "H776"; "" when none.
QString hebrewStrongText(const QString& lemma);

}  // namespace kov::import
