#pragma once
#include <vector>

namespace kov {

// The panels of one dock stand one above the other; a minimised panel shows only its title bar,
// a maximised one takes all room but the title bars of the others. The arithmetic of that
// stacking works on the panels' tops and is kept apart from the widgets so it can be checked
// on its own.

constexpr int kTitleBarHeight = 21;

struct StackEntry {
  int top = 0;         // from the dock's top
  int restoreTop = 0;  // where it stood before it was minimised or maximised
  int tag = -1;        // the panel; -1 for the closing entry
  bool minimized = false;
  bool maximized = false;
  bool maximizedMin = false;  // minimised before the maximise: the state a restore returns to
};

enum class StackOperation {
  Minimize = 1,
  Maximize = 2,
  RestoreMinimized = 3,
  RestoreMaximized = 4,
  SetHeight = 5,  // the first panel's height, or another panel's top
  Restack = 6,
};

// The panels of a dock in their order from the top, each with its height after an operation.
struct StackResult {
  bool arranged = false;  // false when the panel was not in the stack: nothing changed
  std::vector<StackEntry> entries;  // without the closing entry
  std::vector<int> heights;         // per entry, at least the title bar
};

// Arranges the panels `entries` (in any order; their tops say where they stand) of a dock
// `dockHeight` high after `operation` on the panel `tag`. `value` is the height or top that
// SetHeight gives.
StackResult arrangeStack(std::vector<StackEntry> entries, int dockHeight, int tag, StackOperation operation,
                         int value = 0);

}  // namespace kov
