#pragma once
#include <QFont>

namespace kov {

struct SublinearSlot;

// The screen font of a line (a word list's first font, "Arial" 12 when it names none), at a
// zoom, for the screen's dots per inch: what query grids and tables show a line's words in.
QFont lineFont(const SublinearSlot& slot, double zoom, double dpi);

}  // namespace kov
