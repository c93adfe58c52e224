#pragma once
#include <QtGlobal>

#include <array>

#include "core/IniKeyTable.h"

namespace kov {

// One dockable panel's place in a stored layout.
struct PanelLayout {
  qint32 dock = 0;
  qint32 dockPos = 0;
  qint32 height = 0;
  qint32 restoreTop = 0;
  bool minimized = false;
  bool maximized = false;
  bool maximizedMin = false;
  bool visible = false;
  qint32 colCount = 0;
  qint32 width = 0;
  double ratio = 0;  // interlinear and search-results panels: share of the translation columns
  bool operator==(const PanelLayout&) const = default;
};

// One of the five named layouts. Panels by tag - 1: interlinear, concordant view,
// search results, translations.
struct LayoutRecord {
  enum Panel { Int = 0, CV = 1, SR = 2, Trn = 3 };
  std::array<PanelLayout, 4> panels{};
  qint32 intLayoutMode = 0;
  bool operator==(const LayoutRecord&) const = default;
};
constexpr int kLayoutCount = 5;
using PanelLayouts = std::array<LayoutRecord, kLayoutCount>;  // layout n at index n - 1

// The factory value of layout n (1..5) laid over `base` (fields it does not name stay).
LayoutRecord factoryLayout(int n, LayoutRecord base = {});
PanelLayouts factoryLayouts();

// What a reset gives layout n (1..5): its factory value, overlaid by what the factory settings
// file `factory` says of it (nothing when the file cannot be read). `held` keeps the fields the
// factory value does not name.
LayoutRecord resetLayoutRecord(const PanelLayouts& held, int n, const QString& factoryFile);

// The settings-store keys of the five layouts ("PanelInt1".."PanelTrn5"), bound to
// `layouts`. A missing value keeps what the layout holds.
IniKeyTable panelLayoutKeys(PanelLayouts& layouts);

}  // namespace kov
