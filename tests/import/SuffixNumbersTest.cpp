// Strong numbers on pronoun suffixes: which are dropped, kept or re-parsed, and what the gloss says.
#include "kov-import/SuffixNumbers.h"

#include <gtest/gtest.h>

#include <QHash>

#include "kov-import/Strongs.h"

namespace kov::import {
namespace {

TEST(SuffixNumbers, DropsStrayNumbersKeepsReviewedOnes) {
  struct Case {
    const char* lemma;
    const char* morph;
    const char* lemmaAfter;
    const char* morphAfter;
    int number;
    bool dropped;
    bool reviewed;
  } cases[] = {
      // Josh 9:7 "to you" with "cut" on its suffix; 1 Sam 2:3 the qere with the ketiv's "not"
      {"l/3772", "HR/Sp2ms", "l", "HR/Sp2ms", 3772, true, true},
      {"c/l/3808", "HC/R/Sp3ms", "c/l", "HC/R/Sp3ms", 3808, true, true},
      {"l/3588 a", "HR/Sp2fs", "l", "HR/Sp2fs", 3588, true, true},
      // "from you": the preposition's own number stays
      {"m/4480 a", "HR/Sp2mp", "m/4480 a", "HR/Sp2mp", 4480, false, true},
      {"b/2004", "HR/Sp3fp", "b/2004", "HR/Sp3fp", 2004, false, true},
      // the morphology is the slip: the verb of Jer 49:37, the pronoun of Song 6:5
      {"c/7971", "HR/Sp3mp", "c/7971", "HC/Vpq1cs", 7971, false, true},
      {"s/1992", "HTr/Sp3mp", "s/1992", "HTr/Pp3mp", 1992, false, true},
      // a number in no row of the table is dropped and reported as not reviewed
      {"l/9999", "HR/Sp3ms", "l", "HR/Sp3ms", 9999, true, false},
      // numbers on other parts, and forms without numbers, stay as they are
      {"4480 a", "HR/Sp1cs", "4480 a", "HR/Sp1cs", 0, false, true},
      {"b/7225", "HR/Ncfsa", "b/7225", "HR/Ncfsa", 0, false, true},
      {"l", "HR/Sp3ms", "l", "HR/Sp3ms", 0, false, true},
      {"s/1992", "HTr/Pp3mp", "s/1992", "HTr/Pp3mp", 0, false, true},
      // hostile input
      {"", "", "", "", 0, false, true},
      {"1/2/3", "H", "1/2/3", "H", 0, false, true},
      {"l//7592", "HR/Sp3ms/Sp3ms", "l/", "HR/Sp3ms/Sp3ms", 7592, true, true},
  };
  for (const Case& c : cases) {
    const SuffixNumberCheck r =
        checkSuffixNumbers(QString::fromLatin1(c.lemma), QString::fromLatin1(c.morph));
    EXPECT_EQ(r.lemma, QString::fromLatin1(c.lemmaAfter)) << c.lemma << " " << c.morph;
    EXPECT_EQ(r.morph, QString::fromLatin1(c.morphAfter)) << c.lemma << " " << c.morph;
    EXPECT_EQ(r.number, c.number) << c.lemma << " " << c.morph;
    EXPECT_EQ(r.dropped, c.dropped) << c.lemma << " " << c.morph;
    EXPECT_EQ(r.reviewed, c.reviewed) << c.lemma << " " << c.morph;
  }
}

TEST(SuffixNumbers, GlossSaysThePronounOnce) {
  const QHash<int, QString> glosses = {
      {4480, QStringLiteral("from")}, {2004, QStringLiteral("they")}, {3772, QStringLiteral("cut")}};
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"m/4480 a", "HR/Sp2mp", "from you"},  // the kept number sits on the suffix
      {"4480 a", "HR/Sp1cs", "from me"},     // the same preposition written the usual way
      {"b/2004", "HR/Sp3fp", "in them"},
      {"l", "HR/Sp2ms", "to you"},
  };
  for (const auto& [lemma, morph, gloss] : cases)
    EXPECT_EQ(hebrewWordGloss(QString::fromLatin1(lemma), QString::fromLatin1(morph), glosses),
              QString::fromLatin1(gloss))
        << lemma;
}

}  // namespace
}  // namespace kov::import
