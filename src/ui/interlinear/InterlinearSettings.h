#pragma once
#include "display/CellDrawer.h"

namespace kov {

class InterlinearText;
class InterlinearView;
class Settings;

// Where the cell drawing's sizes and colors are kept in the settings, one value per
// presentation: the row gap is layout-metric row 21; the verse-number height and the
// verse-marker size are item heights 0 and 1 (a preset's 0 keeps the drawing's default);
// the search tag is the color "clSrchTag". The verse-marker and underline colors have no
// stored value and keep the drawing's.
CellStyle cellStyleFromSettings(const Settings& settings);

// The interlinear window takes its translation columns and its layout from the current window
// layout record, and gives them back to it.
void restoreInterlinearLayout(InterlinearView& view, const Settings& settings);
void storeInterlinearLayout(const InterlinearView& view, Settings& settings);

// The settings' sublinear table and display options, applied and pending, become what the text
// applies now: menu commands change the text's copy, and lists dropped at load are not named again.
void takeTextOptions(const InterlinearText& db, Settings& settings);

}  // namespace kov
