/*
 * Applies one row edit of the concordant view to every shown occurrence of a word form. A stream
 * walk under the applied display options finds each occurrence, the row's column bytes filter it,
 * and the mode changes the target slot's selection, directly or through
 * RenderingEditor::setCellText. Saving waits until the walk is over.
 */
#include "db/RenderingRows.h"

#include <QScopedValueRollback>

#include "db/InterlinearText.h"
#include "db/RenderingEditor.h"
#include "db/StreamWalker.h"

namespace kov {

RowEditResult applyToRow(InterlinearText& db, RenderingEditor& editor, const RowEdit& edit) {
  RowEditResult result;
  const int target = edit.targetSlot;
  if (target < 1 || target >= InterlinearText::kLists || target >= db.appliedTable().slotCount) {
    result.error = QStringLiteral("No column selected");
    return result;
  }
  if (edit.columnSlots.size() != edit.columnBytes.size()) {
    result.error = QStringLiteral("the row's renderings do not match its lines");
    return result;
  }
  // Edits are saved once, after the walk.
  const QScopedValueRollback<bool> deferred(db.deferSave, true);
  const QScopedValueRollback<bool> batch(editor.batch, true);
  RenderingSelection& chosen = db.selection(target);
  std::vector<const RenderingSelection*> lines;
  for (int slot : edit.columnSlots)
    lines.push_back(slot >= 1 && slot < InterlinearText::kLists ? &db.selection(slot) : nullptr);
  const auto byteAt = [](const RenderingSelection& sel, std::int32_t p) -> std::uint8_t {
    return p >= 0 && std::size_t(p) < sel.size() ? sel[std::size_t(p)] : 255;
  };

  StreamWalker walker;
  walker.setStream(&db.stream());
  walker.first = 0;
  walker.last = db.lastPosition();
  walker.start(db.appliedOptions());
  const std::uint16_t form = edit.wordForm;
  while (walker.nextWhere([form](std::uint16_t w) { return w == form; })) {
    const std::int32_t p = walker.valuePosition();
    bool shows = true;
    for (std::size_t k = 0; k < lines.size() && shows; ++k)
      shows = !lines[k] || byteAt(*lines[k], p) == edit.columnBytes[k];
    if (!shows) continue;
    switch (edit.mode) {
      case RowEdit::Mode::Choose:
        // A failure stops the walk at once: earlier changes stay in memory and no file is saved.
        if (!editor.setCellText(edit.text, FocusedCell{target, p})) {
          result.error = editor.error();
          return result;
        }
        break;
      case RowEdit::Mode::MarkWhite:
        // Only a position without a rendering (255) takes the first, 0; the others are not
        // counted.
        if (std::size_t(p) >= chosen.size() || chosen[std::size_t(p)] != 255) continue;
        chosen[std::size_t(p)] = 0;
        break;
      case RowEdit::Mode::MarkGrey:
        if (std::size_t(p) >= chosen.size()) continue;
        chosen[std::size_t(p)] = 255;
        break;
    }
    ++result.changed;
  }
  if (result.changed == 0) return result;
  // Only Choose changes the word list; when it fails to save, the selection file is not written.
  if ((edit.mode == RowEdit::Mode::Choose && !editor.saveList(target)) || !editor.saveSelection(target))
    result.error = editor.error();
  return result;
}

}  // namespace kov
