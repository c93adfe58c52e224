#pragma once
// Strong numbers that the Hebrew source puts on a part its morphology calls a pronoun suffix.
//
// A preposition with a suffix ("לו", "to him") normally has the lemma "l" alone, but in a few places
// the source carries a number on the suffix part ("l/3772", morph "HR/Sp2ms"): most are stray numbers
// of another word, some name the word's own preposition or pronoun. Each number found there was
// reviewed; the decisions are the table below. A number not in the table is dropped and reported.
#include <QString>
#include <vector>

namespace kov::import {

struct SuffixNumberRule {
  int number = 0;
  bool keep = false;                 // false: the number is dropped from the lemma
  const char* wrongMorph = nullptr;  // when the word has this morphology, it is the slip ...
  const char* rightMorph = nullptr;  // ... and is read as this one
  const char* why = "";
};
const std::vector<SuffixNumberRule>& suffixNumberRules();

struct SuffixNumberCheck {
  QString lemma;         // the lemma to use: the source's, or without the dropped number
  QString morph;         // the morphology to use: the source's, or the table's correction
  int number = 0;        // the number found on a suffix part (0: none, the word is unchanged)
  bool dropped = false;  // the number was removed from the lemma
  bool reviewed = true;  // false: the number is not in the table (dropped by default)
  bool morphFixed = false;
};

// Compares the lemma's parts ("c/l/3808") with the morphology's ("HC/R/Sp3ms", language letter first)
// part by part and applies the table to a number that stands on a suffix part.
SuffixNumberCheck checkSuffixNumbers(const QString& lemma, const QString& morph);

}  // namespace kov::import
