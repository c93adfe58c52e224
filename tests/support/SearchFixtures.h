#pragma once
// A small Greek text with Strong, lemma and gloss lines, for tests of searching.
#include "support/InterlinearFixtures.h"
#include "support/TranslationFixtures.h"

namespace kov::test {

// Rows of the text's table: 0 main text, 1 Strong numbers, 2 lemmas, 3 glosses.
constexpr int kSearchStrongRow = 1, kSearchLemmaRow = 2, kSearchGlossRow = 3;

// Verses of GEN 1 (word index: text):
//   1: 0 en  1 arche  2 ho  3 theos
//   2: 4 theos  5 en  6 arche
//   3: 7 arche  8 theos  9 logos
//   4: 10 arche  11 ho  12 logos  13 theou
//   5: 14 logou  15 thelei  16 theou  17 logos
// EXO 1:1: 18 arche 19 theos
inline InterlinearSpec searchFixtureText() {
  InterlinearSpec s;
  s.text =
      "#GEN 1: en arche ho theos 2: theos en arche 3: arche theos logos 4: arche ho logos theou"
      " 5: logou thelei theou logos #EXO 1: arche theos";
  s.sublinears = {
      sublinear(QStringLiteral("strong.wl"), {{"en", {"G1722"}},
                                              {"arche", {"G746"}},
                                              {"ho", {"G3588"}},
                                              {"theos", {"G2316"}},
                                              {"theou", {"G2316"}},
                                              {"logos", {"G3056", "G3057"}},
                                              {"logou", {"G3056"}},
                                              {"thelei", {"G2309"}}}),
      sublinear(QStringLiteral("Lemma.wl"), {{"en", {"en"}},
                                             {"arche", {"arche"}},
                                             {"ho", {"ho"}},
                                             {"theos", {"theos"}},
                                             {"theou", {"theos"}},
                                             {"logos", {"logos"}},
                                             {"logou", {"logos"}},
                                             {"thelei", {"thelo"}}}),
      // logos shows its second gloss only at word 12.
      sublinear(QStringLiteral("gloss.wl"), {{"logos", {"word", "speech"}}}, ". . . . . . . . . . . . 1"),
  };
  return s;
}

// A translation "KJV" of the text's verses in the program folder `prg` (ending in "/").
inline void writeSearchFixtureTranslation(const QString& prg) {
  testing::writeTranslation(prg + QStringLiteral("KJV.t/"), QStringLiteral("KJV"),
                            {testing::wordsVerse("GEN", 1, 1, {"In", "the", "beginning", "God"}),
                             testing::wordsVerse("GEN", 1, 2, {"God", "the", "end", "beginning"}),
                             testing::wordsVerse("GEN", 1, 3, {"the", "beginning", "of", "the", "beginning"}),
                             testing::wordsVerse("GEN", 1, 4, {"And", "God", "said"}),
                             testing::wordsVerse("EXO", 1, 1, {"Now", "these"})});
}

}  // namespace kov::test
