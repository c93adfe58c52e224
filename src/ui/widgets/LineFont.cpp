/*
 * Works out the pixel size of a line's first font: points scaled by zoom and by dpi over 72, never
 * below 6 pixels.
 */
#include "ui/widgets/LineFont.h"

#include <algorithm>
#include <cmath>

#include "db/WordList.h"

namespace kov {

QFont lineFont(const SublinearSlot& slot, double zoom, double dpi) {
  QFont f(slot.fonts[0].fontName.isEmpty() ? QStringLiteral("Arial") : slot.fonts[0].fontName);
  const int h = std::abs(slot.fonts[0].fontHeight) > 0 ? std::abs(slot.fonts[0].fontHeight) : 12;
  // Zoom 1, height 12 at 96 dpi gives 12·96/72 = 16 px.
  f.setPixelSize(std::max(6, int(std::lround(zoom * h * dpi / 72.0))));
  return f;
}

}  // namespace kov
