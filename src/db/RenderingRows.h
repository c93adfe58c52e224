#pragma once
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace kov {

class InterlinearText;
class RenderingEditor;

// One combination of renderings (a row of the concordant view) and what to do with every
// occurrence that shows it.
struct RowEdit {
  enum class Mode { Choose = 0, MarkWhite = 1, MarkGrey = 2 };
  std::uint16_t wordForm = 0;
  std::vector<int> columnSlots;  // the lines of the combination (0, the main text, is the form itself)
  std::vector<std::uint8_t> columnBytes;  // the rendering each line shows, by column
  int targetSlot = 0;                     // the sublinear changed (never the main text)
  Mode mode = Mode::Choose;
  std::string
      text;  // Choose: the rendering (8-bit) every occurrence gets, added to the form's renderings when new
};

struct RowEditResult {
  int changed = 0;  // occurrences changed
  QString error;    // empty when every change is on disk
};

// Changes every occurrence of a row's combination: chooses a rendering for it (each change in the
// edit log), or marks it white (a position without a rendering takes the first) or grey (no
// rendering). The text is walked as it is shown; the changed line's word list and selection file
// are written once at the end, atomically: a write that fails leaves the files as they were and
// says so, while the text in memory shows the change.
RowEditResult applyToRow(InterlinearText& db, RenderingEditor& editor, const RowEdit& edit);

}  // namespace kov
