#pragma once
#include <QString>

#include <vector>

#include "core/PresetRecords.h"

namespace kov {

// What a display option command asks to be refreshed after the change.
enum class OptionRefresh { None, View, ViewAndSearchDialog, ViewSearchDialogAndConcordance };

// One display option of the View and File menus: the byte of the line options it flips, the
// key it is stored under in the preset's "LineOption" section (empty: kept elsewhere) and
// what must be refreshed.
struct DisplayOption {
  const char* name;     // the command's name, used as the action's object name
  const char* caption;  // the menu text
  int offset;
  const char* presetKey;
  OptionRefresh refresh;
};

// The toggled display options in menu order.
const std::vector<DisplayOption>& displayOptions();
const DisplayOption* findDisplayOption(int offset);

// The two "If Same Rendering Blank" options exclude each other: switching one on switches the
// other off. Returns the offsets whose value changed.
std::vector<int> setBlankIfSame(LineOptions& options, int offset, bool on);

// Variant readings: `checked` holds the check marks of the database's `variantCount` readings
// after the user flipped `flipped` (0-based). At least one stays on: with none left the first is
// checked again, except that with exactly two readings, unchecking the first checks the second.
void keepOneVariant(std::vector<bool>& checked, int flipped);

}  // namespace kov
