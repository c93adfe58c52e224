/*
 * Checks the suffix parts of an OSHB lemma that carry a Strong number against a reviewed rule
 * table. The lemma and the morphology (minus its leading language letter) are split on '/' and
 * paired index for index. For each suffix part with a leading number, the first matching rule
 * decides whether it is kept, possibly replacing the whole morphology. Anything else is removed
 * and the lemma is rejoined.
 */
#include "kov-import/SuffixNumbers.h"

#include <QRegularExpression>
#include <QStringList>

namespace kov::import {

// Order matters: lookup takes the first rule whose number and optional wrongMorph match.
const std::vector<SuffixNumberRule>& suffixNumberRules() {
  // Every number morphhb 2.0.2 puts on a suffix part (78 words), with the verses that show it.
  static const std::vector<SuffixNumberRule> rules = {
      // The word's own preposition or pronoun: kept.
      {4480, true, nullptr, nullptr, R"(min "from": "from you" is written m/4480 (46 words))"},
      {4481, true, nullptr, nullptr, "Aramaic min \"from\" (Dan 3:29)"},
      {2004, true, nullptr, nullptr, "the pronoun hen written as the suffix (13 words, Gen 19:29)"},
      {2007, true, nullptr, nullptr, "the pronoun hennah written as the suffix (Zech 5:9)"},
      {7945, true, nullptr, nullptr, "the particle shel, which + to (2 Kgs 6:11, Jonah 1:12)"},
      // Kept, and the morphology is the slip: the same forms are parsed as the pronoun or the verb
      // everywhere else.
      {1992, true, "HTr/Sp3mp", "HTr/Pp3mp", "the pronoun hem (Song 6:5)"},
      {1992, true, "HR/Sp3mp", "HR/Pp3mp", "the pronoun hem (Jer 36:32)"},
      {1994, true, "ASp3mp", "APp3mp", "Aramaic him \"them\" (Dan 2:35)"},
      {7971, true, "HR/Sp3mp", "HC/Vpq1cs", "the verb \"send\", and I will send (Jer 49:37)"},
      // Another word's number on a preposition with a suffix: dropped.
      {7592, false, nullptr, nullptr, R"("ask" on "to him" (1 Chr 18:10, 1 Sam 22:15))"},
      {3772, false, nullptr, nullptr, R"("cut" on "to you" (Josh 9:7))"},
      {8055, false, nullptr, nullptr, R"("rejoice" on "in him" (Prov 23:24))"},
      {5221, false, nullptr, nullptr, R"("strike", the verb before, on "in it" (2 Kgs 3:24))"},
      {3789, false, nullptr, nullptr, R"("write", the verb before, on "to him" (Hos 8:12))"},
      {5456, false, nullptr, nullptr, R"("bow down", the verb before, on "to him" (Isa 44:17))"},
      {7121, false, nullptr, nullptr, R"("call", the verb before, on "to me" (Jer 3:19))"},
      {5545, false, nullptr, nullptr, R"("forgive", the verb before, on "to you" (Jer 5:7))"},
      {3808, false, nullptr, nullptr, R"("not" of the ketiv on the qere "and to him" (1 Sam 2:3))"},
      {3588, false, nullptr, nullptr, R"("that" read into the ketiv's ending of "to you" (2 Kgs 4:2))"},
  };
  return rules;
}

SuffixNumberCheck checkSuffixNumbers(const QString& lemma, const QString& morph) {
  SuffixNumberCheck c;
  c.lemma = lemma;
  c.morph = morph;
  // A morphology too short to hold a part past the language letter leaves the check empty, with
  // number 0.
  if (morph.size() < 2) return c;
  static const QRegularExpression number(QStringLiteral("^\\s*(\\d+)"));
  // e.g. "HR/Sp3ms" gives ["R","Sp3ms"], so morphs[i] describes parts[i] of "l/7592".
  const QStringList morphs = morph.mid(1).split(u'/');
  QStringList parts = lemma.split(u'/');
  // Walking backwards keeps removeAt from shifting parts not yet visited.
  for (qsizetype i = parts.size() - 1; i >= 0; --i) {
    if (i >= morphs.size() || !morphs[i].startsWith(u'S')) continue;
    const auto m = number.match(parts[i]);
    if (!m.hasMatch()) continue;
    c.number = m.captured(1).toInt();
    const SuffixNumberRule* rule = nullptr;
    for (const SuffixNumberRule& r : suffixNumberRules())
      if (r.number == c.number && (!r.wrongMorph || morph == QLatin1String(r.wrongMorph))) {
        rule = &r;
        break;
      }
    // An unlisted number still falls through to removal, but reviewed stays false.
    c.reviewed = rule != nullptr;
    if (rule && rule->keep) {
      if (rule->rightMorph) {
        c.morph = QString::fromLatin1(rule->rightMorph);
        c.morphFixed = true;
      }
      continue;
    }
    // Traced: "l/7592" with "HR/Sp3ms" matches the dropping rule, leaving lemma "l".
    parts.removeAt(i);
    c.dropped = true;
  }
  // The lemma is rebuilt only when something was removed.
  if (c.dropped) c.lemma = parts.join(u'/');
  return c;
}

}  // namespace kov::import
