/*
 * Moves values between the Settings and the interlinear view. The cell style is built from the
 * stored row-gap metric, the item heights and the search-tag color. The view's column count and
 * layout mode are read from, and written back to, the record of the current window layout. The
 * text's applied sublinear table and line options are copied into both the current and the pending
 * preset.
 */
#include "ui/interlinear/InterlinearSettings.h"

#include "db/InterlinearText.h"

#include <algorithm>

#include "core/Settings.h"
#include "ui/interlinear/InterlinearView.h"

namespace kov {

namespace {
constexpr int kRowGapMetric = 21;
constexpr int kVerseNumberItem = 0;
constexpr int kVerseMarkerItem = 1;

// The record of the window layout in use (layouts 1..5).
int currentLayoutIndex(const Settings& s) { return std::clamp(s.layoutNumber, 1, kLayoutCount) - 1; }
}  // namespace

CellStyle cellStyleFromSettings(const Settings& s) {
  CellStyle style;
  style.clSrchTag = s.color(ColorRole::SearchTag);
  for (std::size_t m = 0; m < std::size_t(kPresentations); ++m) {
    style.rowGap[m] = s.metricsBase[kRowGapMetric][m];
    if (const int h = s.itemHeights[kVerseNumberItem][m]; h != 0) style.verseNumberHeight[m] = h;
    if (const int size = s.itemHeights[kVerseMarkerItem][m]; size != 0) style.verseMarkerSize[m] = size;
  }
  return style;
}

void restoreInterlinearLayout(InterlinearView& view, const Settings& s) {
  const LayoutRecord& r = s.layouts[std::size_t(currentLayoutIndex(s))];
  // The stored count is clamped to 0..kMaxColumns, so an out-of-range record cannot ask for more
  // columns than the view has.
  view.setColumns(std::clamp(r.panels[LayoutRecord::Int].colCount, 0, InterlinearView::kMaxColumns));
  // A mode outside 1..4 leaves the view's layout as it was.
  if (r.intLayoutMode >= 1 && r.intLayoutMode <= 4)
    view.setLayout(InterlinearView::ColumnLayout(r.intLayoutMode));
}

void takeTextOptions(const InterlinearText& db, Settings& s) {
  storeToPreset(db.appliedTable(), s.table);
  s.lineOptions = db.appliedOptions();
  // The pending preset receives the same table and options, so it matches what was just taken from
  // the text.
  s.pendingPreset.table = s.table;
  s.pendingPreset.lineOptions = s.lineOptions;
}

void storeInterlinearLayout(const InterlinearView& view, Settings& s) {
  LayoutRecord& r = s.layouts[std::size_t(currentLayoutIndex(s))];
  r.panels[LayoutRecord::Int].colCount = view.columnCount();
  r.intLayoutMode = int(view.layout());
}

}  // namespace kov
