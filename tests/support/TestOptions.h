#pragma once
#include <initializer_list>

#include "core/PresetRecords.h"

namespace kov::test {

// Display options with the given flags (LineOptions offsets) on and every other byte 0.
LineOptions lineOptions(std::initializer_list<int> on);

}  // namespace kov::test
