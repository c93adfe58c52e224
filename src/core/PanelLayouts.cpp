/*
 * Builds the built-in factory value of each of the five panel layouts and binds every layout field
 * to its settings-store key. resetLayoutRecord joins the two: it lays the built-in value over the
 * held record, then lets a factory settings file override it through the same key table that
 * panelLayoutKeys produces.
 */
#include "core/PanelLayouts.h"

#include "core/IniFile.h"

namespace kov {

LayoutRecord factoryLayout(int n, LayoutRecord r) {
  // Dock tags as stored under "dockTag".
  enum { Client = 1, Right = 2 };
  static const int restoreTops[4] = {0, 300, 500, 700};
  for (int p = 0; p < 4; ++p) {
    PanelLayout& pl = r.panels[p];
    pl.dock = Client;
    pl.visible = true;
    pl.minimized = false;
    pl.height = 300;
    pl.restoreTop = restoreTops[p];
  }
  r.panels[LayoutRecord::Int].ratio = 0.2;
  r.panels[LayoutRecord::SR].ratio = 0.2;
  // Layout 5 gets mode 4 and the others mode 2.
  r.intLayoutMode = n == 5 ? 4 : 2;
  auto& trn = r.panels[LayoutRecord::Trn];
  auto& cv = r.panels[LayoutRecord::CV];
  auto& sr = r.panels[LayoutRecord::SR];
  switch (n) {
    case 1: {
      // Layout 1 docks the translations on the right, one column 250 wide, beside the other three
      // panels stacked at 0, 300 and 600.
      trn.dock = Right;
      trn.colCount = 1;
      trn.width = 250;
      const int pos[4] = {0, 0, 300, 600};
      for (int p = 0; p < 4; ++p) r.panels[p].dockPos = pos[p];
      break;
    }
    case 2:
      cv.minimized = sr.minimized = true;
      break;
    case 3:
      sr.minimized = true;
      trn.dock = Right;
      trn.visible = false;
      break;
    case 4:
      cv.minimized = true;
      trn.visible = false;
      break;
    // Layout 5, and any number other than 1 to 4.
    default:
      cv.minimized = sr.minimized = true;
      trn.visible = false;
      break;
  }
  if (n != 1) {
    // The open panels of the middle first, its bars below them: a bar between the interlinear
    // panel and the next open one would keep the interlinear panel from taking its height.
    const int pos[4] = {0, cv.minimized ? 600 : 300, sr.minimized ? 700 : 300, cv.minimized ? 300 : 700};
    for (int p = 0; p < 4; ++p) r.panels[p].dockPos = pos[p];
  }
  return r;
}

PanelLayouts factoryLayouts() {
  PanelLayouts layouts;
  for (int n = 1; n <= kLayoutCount; ++n) layouts[n - 1] = factoryLayout(n);
  return layouts;
}

LayoutRecord resetLayoutRecord(const PanelLayouts& held, int n, const QString& factoryFile) {
  PanelLayouts layouts = held;
  LayoutRecord& r = layouts[std::size_t(n - 1)];
  // Laid over the held record, so fields the factory value does not set, such as maximized or
  // width outside layout 1, keep what `held` had.
  r = factoryLayout(n, r);
  IniFile factory(factoryFile);
  // A missing key keeps the factory value just given; the other layouts read are dropped.
  if (factory.load()) readKeys(factory, panelLayoutKeys(layouts));
  return r;
}

IniKeyTable panelLayoutKeys(PanelLayouts& layouts) {
  static const char* const sections[4] = {"PanelInt", "PanelCV", "PanelSR", "PanelTrn"};
  IniKeyTable t;
  for (int n = 1; n <= kLayoutCount; ++n) {
    LayoutRecord& r = layouts[n - 1];
    for (int p = 0; p < 4; ++p) {
      // Each section carries its layout number, e.g. "PanelSR3".
      const QString sec = QString::fromLatin1(sections[p]) + QString::number(n);
      PanelLayout& pl = r.panels[p];
      t.push_back(fieldKey(sec, "dockTag", pl.dock));
      t.push_back(fieldKey(sec, "DockPos", pl.dockPos));
      // Heights are capped at 9999 with no lower bound.
      t.push_back(fieldKey(sec, "SplitHeight", pl.height).within(std::numeric_limits<qint32>::min(), 9999));
      t.push_back(fieldKey(sec, "restoreTop", pl.restoreTop));
      t.push_back(fieldKey(sec, "visible", pl.visible));
      t.push_back(fieldKey(sec, "Minimized", pl.minimized));
      t.push_back(fieldKey(sec, "Maximized", pl.maximized));
      t.push_back(fieldKey(sec, "MaximizedMin", pl.maximizedMin));
      // The concordant view has no translation columns.
      if (p == LayoutRecord::Trn)
        t.push_back(fieldKey(sec, "TNcolCnt", pl.colCount).within(1, 10));
      else if (p != LayoutRecord::CV)
        t.push_back(fieldKey(sec, "TNcolCnt", pl.colCount).within(std::numeric_limits<qint32>::min(), 10));
      t.push_back(fieldKey(sec, "Width", pl.width));
      // Stored in thousandths: a ratio of 0.2 is written as 200.
      if (p == LayoutRecord::Int || p == LayoutRecord::SR) t.push_back(perMilleKey(sec, "ttline", pl.ratio));
    }
    // The layout mode lives in the layout's interlinear section, e.g. "PanelInt3".
    t.push_back(fieldKey("PanelInt" + QString::number(n), "nIntLayoutMode", r.intLayoutMode));
  }
  return t;
}

}  // namespace kov
