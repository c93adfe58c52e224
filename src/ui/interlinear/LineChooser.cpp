/*
 * A tool window that lists the lines of one word in a table: the line's name, the word's text in
 * that line, and a counter column when some line has several renderings. setLines fills the table
 * and sizes the window so that every row and column shows without scroll bars. placeOver then
 * moves the window so the chosen row sits under a screen point, and keeps it on that screen. A
 * click, or Enter on the current row, emits chosen. Moving the mouse over a counter emits
 * subListRequested. Unpinned, the window is translucent and goes after a choice or when the mouse
 * leaves it; pinned, it is opaque and stays. prepareChoiceTable is the table setup this window
 * shares with SubListPopup.
 */
#include "ui/interlinear/LineChooser.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kov {

namespace {
// About 69 % opaque, so the words under the window show through.
constexpr double kOverTextOpacity = 175.0 / 255.0;
}  // namespace

// With both headers hidden, the rows' heights alone make up the table's height, which setLines
// relies on when it sizes the window.
void prepareChoiceTable(QTableWidget* table, const QString& name, int columns) {
  table->setObjectName(name);
  table->setColumnCount(columns);
  table->horizontalHeader()->hide();
  table->verticalHeader()->hide();
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
}

LineChooser::LineChooser(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), table_(new QTableWidget(this)) {
  setObjectName(QStringLiteral("FrmAllCellView"));
  setWindowOpacity(kOverTextOpacity);
  // The table starts two columns wide; setLines widens it to three when any line has a counter.
  prepareChoiceTable(table_, QStringLiteral("LineGrid"), 2);
  // No scroll bars: setLines sizes the window to fit every row and column.
  table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->addWidget(table_);
  // A click in any column chooses the whole row.
  connect(table_, &QTableWidget::cellClicked, this, [this](int row, int) { choose(row); });
  // Mouse tracking makes cellEntered fire while no button is held, which the counter hover below
  // needs.
  table_->setMouseTracking(true);
  connect(table_, &QTableWidget::cellEntered, this, [this](int row, int column) {
    // Only the counter column (index 2) of a row that has a counter asks for a sub-list.
    if (column != 2 || row < 0 || std::size_t(row) >= lines_.size() ||
        lines_[std::size_t(row)].counter.isEmpty())
      return;
    const QRect cell = table_->visualItemRect(table_->item(row, column));
    // The point is 4 px right of the counter cell's top right, in global coordinates, so the
    // sub-list opens beside the chooser.
    emit subListRequested(lines_[std::size_t(row)].slot, lines_[std::size_t(row)].entry,
                          table_->viewport()->mapToGlobal(cell.topRight() + QPoint(4, 0)));
  });
}

void LineChooser::setLines(std::vector<Line> lines) {
  lines_ = std::move(lines);
  // clearContents deletes the old items but keeps the row count; the count is set again just
  // below.
  table_->clearContents();
  // One line with a counter is enough to add the third column; lines without a counter leave that
  // cell empty.
  const bool counters =
      std::any_of(lines_.begin(), lines_.end(), [](const Line& l) { return !l.counter.isEmpty(); });
  table_->setColumnCount(counters ? 3 : 2);
  table_->setRowCount(int(lines_.size()));
  for (int r = 0; r < int(lines_.size()); ++r) {
    const Line& l = lines_[std::size_t(r)];
    auto* name = new QTableWidgetItem(l.name);
    name->setForeground(Qt::darkGray);
    auto* text = new QTableWidgetItem(l.text);
    text->setFont(l.font);
    text->setTextAlignment(Qt::AlignVCenter | (l.rtl ? Qt::AlignRight : Qt::AlignLeft));
    table_->setItem(r, 0, name);
    table_->setItem(r, 1, text);
    if (counters) {
      auto* counter = new QTableWidgetItem(l.counter);
      counter->setForeground(Qt::gray);
      counter->setTextAlignment(Qt::AlignVCenter | Qt::AlignRight);
      table_->setItem(r, 2, counter);
    }
  }
  table_->resizeColumnsToContents();
  table_->resizeRowsToContents();
  // Frame plus every row's height. Example: frame 1 and three rows of 20 px give 62.
  int height = 2 * table_->frameWidth();
  for (int r = 0; r < table_->rowCount(); ++r) height += table_->rowHeight(r);
  // The text column is at least 80 px wide, and the same floor is applied to the column itself
  // just below. Example: frame 1, names 40 px, texts 50 px and no counter give 2 + 40 + 80 = 122.
  const int width = 2 * table_->frameWidth() + table_->columnWidth(0) + std::max(table_->columnWidth(1), 80) +
                    (counters ? table_->columnWidth(2) : 0);
  table_->setColumnWidth(1, std::max(table_->columnWidth(1), 80));
  resize(width, height);
}

int LineChooser::rowOf(int slot) const {
  for (std::size_t r = 0; r < lines_.size(); ++r)
    if (lines_[r].slot == slot) return int(r);
  return -1;
}

void LineChooser::placeOver(int row, const QPoint& screenPoint) {
  // For a row out of range, nothing is selected and the row height counts as 0.
  if (row >= 0 && row < table_->rowCount()) table_->selectRow(row);
  int top = table_->frameWidth();
  for (int r = 0; r < row; ++r) top += table_->rowHeight(r);
  const int rowHeight = row >= 0 && row < table_->rowCount() ? table_->rowHeight(row) : 0;
  // x puts the point on the left edge of the text column, so the names sit to its left; y puts it
  // on the row's middle. Example: frame 1, 20 px rows and row 2 give top 41, so y = point.y − 51.
  QPoint at(screenPoint.x() - table_->columnWidth(0) - table_->frameWidth(),
            screenPoint.y() - top - rowHeight / 2);
  // Kept on the screen the point is on.
  if (const QScreen* s = QGuiApplication::screenAt(screenPoint)) {
    const QRect area = s->availableGeometry();
    // The max() keeps clamp's upper bound no lower than its lower bound when the window is wider
    // or taller than the screen; the window is then pinned to the left or top edge.
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - height())));
  }
  move(at);
}

const LineChooser::Line* LineChooser::current() const {
  const int row = table_->currentRow();
  return row >= 0 && std::size_t(row) < lines_.size() ? &lines_[std::size_t(row)] : nullptr;
}

void LineChooser::choose(int row) {
  if (row < 0 || std::size_t(row) >= lines_.size()) return;
  // A copy, so slot and entry stay valid whatever a receiver of chosen does to the lines.
  const Line line = lines_[std::size_t(row)];
  if (!pinned_) hide();
  emit chosen(line.slot, line.entry);
}

void LineChooser::setPinned(bool pinned) {
  pinned_ = pinned;
  // Over the text it lets the words under it show through; pinned beside the text it is solid.
  setWindowOpacity(pinned ? 1.0 : kOverTextOpacity);
}

void LineChooser::leaveEvent(QEvent* e) {
  // Hides only when unpinned and shown, with no pop-up active in the application, and with the
  // cursor truly outside the window's global rectangle.
  if (!pinned_ && isVisible() && !QApplication::activePopupWidget() && !geometry().contains(QCursor::pos()))
    hide();
  QWidget::leaveEvent(e);
}

void LineChooser::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    // Esc hides the window even when it is pinned.
    case Qt::Key_Escape:
      hide();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter acts on the current row just as a click does; any other key goes to the base class.
      choose(table_->currentRow());
      return;
    default:
      QWidget::keyPressEvent(e);
  }
}

}  // namespace kov
