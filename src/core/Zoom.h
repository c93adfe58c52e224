#pragma once
#include <algorithm>

namespace kov {

// The zoom every window shares, as a step index: 0 is the settings' own sizes, each step adds
// a sixteenth, 32 doubles them.
inline constexpr int kMaxZoomIndex = 32;
inline constexpr int kStartZoomIndex = 8;  // a first start: room to zoom both ways

constexpr int clampZoomIndex(int index) { return std::clamp(index, 0, kMaxZoomIndex); }
constexpr double zoomOfIndex(int index) { return 1.0 + clampZoomIndex(index) / 16.0; }

}  // namespace kov
