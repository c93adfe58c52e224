/*
 * Shows the word information popup for a cell of the concordant view's parsing column once the
 * mouse rests on it. The popup's own timers drive the checks: hoverCheckDue calls hoverAt() with
 * the cursor position, and hideCheckDue hides the popup unless the last check found a cell. found_
 * and last_ carry each check's outcome and position into the next.
 */
#include "ui/study/ConcordanceHover.h"

#include <QApplication>
#include <QCursor>
#include <QTableView>

#include <cstdlib>

#include "db/InterlinearText.h"
#include "search/Concordance.h"
#include "ui/interlinear/WordInfoPopup.h"
#include "ui/study/ConcordantView.h"

namespace kov {

ConcordanceHover::ConcordanceHover(InterlinearText& db, const ParsingDecoder& parsing, TextRenderer& render,
                                   const Concordance& concordance, ConcordantView& view)
    : db_(db),
      concordance_(concordance),
      view_(&view),
      info_(std::make_unique<WordInfoPopup>(db, parsing, render)) {
  info_->parsingSlot = db_.known().parsing;
  connect(info_.get(), &WordInfoPopup::hoverCheckDue, this, [this] { hoverAt(QCursor::pos()); });
  connect(info_.get(), &WordInfoPopup::hideCheckDue, this, [this] {
    if (!found_) info_->hideWordInfo();
  });
}

ConcordanceHover::~ConcordanceHover() = default;

void ConcordanceHover::hoverAt(const QPoint& globalPos) {
  // Another text may have another parsing line, or none.
  const int slot = db_.known().parsing;
  info_->parsingSlot = slot;
  // Within 4 pixels on both axes of the previous check counts as resting, so a freshly moved mouse
  // needs a second check before anything shows.
  const bool rested = std::abs(globalPos.x() - last_.x()) <= 4 && std::abs(globalPos.y() - last_.y()) <= 4;
  last_ = globalPos;
  found_ = false;
  QTableView* grid = view_ ? view_->grid() : nullptr;
  QWidget* port = grid ? grid->viewport() : nullptr;
  // widgetAt must return the viewport itself, so a window covering it stops the popup.
  if (rested && slot > 0 && port && port->isVisible() && !port->window()->isMinimized() &&
      QApplication::widgetAt(globalPos) == port) {
    const QModelIndex cell = grid->indexAt(port->mapFromGlobal(globalPos));
    const std::vector<int>& lineSlots = concordance_.columnSlots();
    // Column k + 1 shows line k; only the column whose line is the text's parsing line gets a
    // popup.
    const int k = cell.column() - 1;  // the count comes first
    if (cell.isValid() && k >= 0 && std::size_t(k) < lineSlots.size() && lineSlots[std::size_t(k)] == slot) {
      const std::vector<int>& items = view_->model().itemsOf(cell.row());
      // A blanked cell stands for the same rendering as the row above it: every row has its items.
      if (!items.empty() && std::size_t(items.front()) < concordance_.items().size()) {
        const Concordance::Item& item = concordance_.items()[std::size_t(items.front())];
        const std::uint8_t selection = item.bytes[std::size_t(k)];
        // A byte of 255 gives no popup for that cell.
        if (selection != 255) {
          found_ = true;
          info_->showWordInfo(slot, item.wordForm, selection, port->mapToGlobal(QPoint(0, 0)),
                              grid->visualRect(cell));
        }
      }
    }
  }
  // Without a cell the popup is not hidden at once; the hide timer starts and hideCheckDue decides
  // later.
  if (!found_) info_->startHideTimer();
}

}  // namespace kov
