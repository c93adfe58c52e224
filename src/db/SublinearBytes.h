#pragma once
#include <QString>

#include <optional>
#include <string>

#include "db/WordList.h"

namespace kov {

// Text typed for a sublinear as the list stores it: each character through the list's character
// map backwards (a character the map does not name is stored as itself when it fits a byte);
// Greek final sigma is stored as the one sigma the lists keep. No value when some character has
// no byte in this list.
std::optional<std::string> sublinearBytes(const SublinearSlot& slot, const QString& text);

}  // namespace kov
