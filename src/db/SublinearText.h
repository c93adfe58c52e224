#pragma once
#include <QString>

#include <string>

#include "db/WordList.h"

namespace kov {

// A sublinear's 8-bit text as characters: each byte through the list's character map (a byte
// without an entry is itself), composed to NFC so that pointed letters compare as typed, Greek
// with its final sigmas.
QString sublinearText(const SublinearSlot& slot, const std::string& text8);

// The lists store Greek with one sigma (so that a search finds a word whichever sigma is typed);
// shown, a sigma that ends a word takes its final form ς: one with a letter or mark before it and
// neither after it ("λογοσ," -> "λογος,"; a lone "σ" stays).
void makeFinalSigmas(QString& text);

}  // namespace kov
