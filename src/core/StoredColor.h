#pragma once
#include <cstdint>

namespace kov {

// A color as the stores keep it: $BBGGRR, red in the low byte. A value with its high
// byte set names a system color (0xFF000000 | index), whose RGB only the display knows.
using StoredColor = std::uint32_t;

}  // namespace kov
