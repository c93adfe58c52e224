#pragma once
#include <functional>

#include "core/StoredColor.h"

namespace kov {

// Turns a system color into its current $BBGGRR value.
using SystemColorResolver = std::function<StoredColor(StoredColor)>;

inline bool isSystemColor(StoredColor c) { return (c & 0xFF000000u) != 0; }

// Moves c1 toward c2 by the fraction f, channel by channel, rounding halves to even:
// f = 0 gives c1, f = 1 gives c2. System colors go through resolve first; without a
// resolver only their low 24 bits are used. The result is a plain $BBGGRR color.
StoredColor blendColor(StoredColor c1, StoredColor c2, double f, const SystemColorResolver& resolve = {});

}  // namespace kov
