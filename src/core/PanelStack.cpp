#include "core/PanelStack.h"

#include <algorithm>
#include <cstddef>

namespace kov {

namespace {

constexpr int kBar = kTitleBarHeight;

// The first panel's top is the dock's top: what it gives or takes back is its bottom.
int edge(const std::vector<StackEntry>& e, std::size_t i) { return i == 0 ? e[1].top : e[i].top; }
void setEdge(std::vector<StackEntry>& e, std::size_t i, int v) { (i == 0 ? e[1].top : e[i].top) = v; }

// Every panel above the maximised one is a bar below the one before; every panel below it is a
// bar above the one after. The maximised panel takes what is left.
void stackMaximized(std::vector<StackEntry>& e, std::size_t n, std::size_t m) {
  for (std::size_t i = 0; i < m; ++i) e[i + 1].top = e[i].top + kBar;
  for (std::size_t i = n - 1; i > m; --i) e[i].top = e[i + 1].top - kBar;
}

// Minimised panels at the top are bars one below the other; from the bottom up, every other
// minimised panel is a bar above the next one, and no panel reaches lower than a bar's height
// above the next one. The first panel's top stays the dock's top.
void settle(std::vector<StackEntry>& e, std::size_t n) {
  for (std::size_t i = 0; i + 1 < n && e[i].minimized; ++i) e[i + 1].top = e[i].top + kBar;
  for (std::size_t i = n - 1; i >= 1; --i)
    if (e[i].minimized || e[i].top > e[i + 1].top - kBar) e[i].top = e[i + 1].top - kBar;
}

}  // namespace

StackResult arrangeStack(std::vector<StackEntry> e, int dockHeight, int tag, StackOperation op, int value) {
  StackResult result;
  std::stable_sort(e.begin(), e.end(), [](const StackEntry& a, const StackEntry& b) { return a.top < b.top; });
  const std::size_t n = e.size();
  const auto found = std::find_if(e.begin(), e.end(), [tag](const StackEntry& x) { return x.tag == tag; });
  if (found == e.end()) return result;
  const auto k = std::size_t(found - e.begin());
  StackEntry closing;
  closing.top = dockHeight;
  e.push_back(closing);
  const auto maximized = [&]() -> std::size_t {
    for (std::size_t i = 0; i < n; ++i)
      if (e[i].maximized) return i;
    return n;
  };

  switch (op) {
    case StackOperation::SetHeight:
      if (k == 0 && n > 1)
        e[1].top = value;
      else if (k > 0)
        e[k].top = value;
      [[fallthrough]];
    case StackOperation::Restack:
      if (const std::size_t m = maximized(); m < n) {
        stackMaximized(e, n, m);
      } else {
        if (e[0].minimized && n > 1) e[1].top = e[0].top + kBar;
        for (std::size_t i = n - 1; i >= 1; --i)
          if (e[i].minimized) e[i].top = e[i + 1].top - kBar;
      }
      break;
    case StackOperation::Maximize:
      for (std::size_t i = 0; i < n; ++i) {
        if (!e[i].minimized) e[i].restoreTop = edge(e, i);
        e[i].maximized = false;
      }
      e[k].maximized = true;
      stackMaximized(e, n, k);
      break;
    case StackOperation::RestoreMaximized:
      for (std::size_t i = 0; i < n; ++i)
        if (!e[i].minimized) setEdge(e, i, e[i].restoreTop);
      e[k].maximized = false;
      settle(e, n);
      break;
    case StackOperation::Minimize: {
      const auto open = std::count_if(e.begin(), e.begin() + std::ptrdiff_t(n),
                                      [](const StackEntry& x) { return !x.minimized; });
      // The last open panel of a dock stays open.
      if (open >= 2 && !e[k].minimized) {
        e[k].minimized = true;
        e[k].restoreTop = edge(e, k);
      }
      settle(e, n);
      break;
    }
    case StackOperation::RestoreMinimized:
      if (e[k].minimized) {
        e[k].minimized = false;
        setEdge(e, k, e[k].restoreTop);
      }
      settle(e, n);
      break;
  }

  for (std::size_t i = 0; i < n; ++i) {
    if (e[i + 1].top < e[i].top + kBar) e[i + 1].top = e[i].top + kBar;
    result.heights.push_back(e[i + 1].top - e[i].top);
    if (op != StackOperation::Maximize) e[i].maximizedMin = e[i].minimized;
  }
  e.pop_back();
  result.entries = std::move(e);
  result.arranged = true;
  return result;
}

}  // namespace kov
