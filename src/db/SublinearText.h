#pragma once
#include <QString>

#include <string>

#include "db/WordList.h"

namespace kov {

// A sublinear's 8-bit text as characters: each byte through the list's character map (a byte
// without an entry is itself), composed to NFC so that pointed letters compare as typed.
QString sublinearText(const SublinearSlot& slot, const std::string& text8);

}  // namespace kov
