#pragma once
// Links from the KJV's Strong-tagged words to the words of the original texts that carry the same
// number in the same verse, written as the translation's link files.
#include <QString>
#include <QStringList>
#include <vector>

#include "kov-import/InterlinearWriter.h"
#include "kov-import/Kjv.h"
#include "texts/TranslationLinks.h"

namespace kov::import {

// What linking found, for the build summary.
struct KjvLinkReport {
  int tags = 0;           // Strong numbers on KJV words in the verses of the text
  int links = 0;          // of them linked
  int noVerse = 0;        // the text has no words in that verse (versification)
  int notInVerse = 0;     // no word of the verse carries the number (the source numbers it differently)
  int moreThanWords = 0;  // the KJV tags the number more often than the verse has such words
  int noTag = 0;          // the verse ran out of tags
  QStringList examples;   // a few "GEN 1:1 H853" of the unlinked
  int unlinked() const { return noVerse + notInVerse + moreThanWords + noTag; }
};

// A link set over every KJV verse (in the module's order) for the verses of `text`. Each tagged
// KJV word goes to the first word of the verse with its number not linked yet, so words that
// share a number pair off in order.
TranslationLinks kjvLinks(const std::vector<TranslationBook>& kjv, const IlText& text, KjvLinkReport& report);

// The 0-based place of each KJV verse in the module's order: the verse index of the link files.
int kjvVerseCount(const std::vector<TranslationBook>& kjv);

}  // namespace kov::import
