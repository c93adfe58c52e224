#pragma once
#include <cstddef>
#include <cstdint>

#include "core/PresetRecords.h"

namespace kov {

// The two sets of cell tables: the interlinear window (also printing) and the search results panel.
enum class ViewKind : std::uint8_t { InterlinearWindow = 0, SearchResults = 1 };

// Where a pass draws: the screen or one of the two print presets. The number indexes the
// per-presentation settings.
enum class Presentation : std::uint8_t { Screen = 0, PrintA = 1, PrintB = 2 };

inline std::size_t presentationIndex(Presentation p) {
  const auto i = std::size_t(p);
  return i < std::size_t(kPresentations) ? i : std::size_t(kPresentations - 1);
}

// How a view marks its verse markers: chapter:verse labels, small triangles, or neither.
enum class VerseLabelMode : std::uint8_t { Labels, NarrowMarkers, Off };

// How the first line shows the text variants (the stored "ShowVarMode" 0..2): side by side, or
// stacked once per shown variant; VerticalGrey draws member words grey and words of all or no
// variants only on the last variant's row.
enum class VariantLayout : std::uint8_t { Horizontal = 0, Vertical = 1, VerticalGrey = 2 };

inline VariantLayout variantLayoutOf(const LineOptions& options) {
  switch (options.showVarMode()) {
    case 1:
      return VariantLayout::Vertical;
    case 2:
      return VariantLayout::VerticalGrey;
    default:
      return VariantLayout::Horizontal;
  }
}

// The verse-column sets of the three views that show verse columns.
enum class ColumnSet : std::uint8_t { InterlinearWindow = 1, TranslationsWindow = 2, SearchResults = 3 };

}  // namespace kov
