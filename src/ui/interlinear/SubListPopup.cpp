/*
 * A frameless tool window that lists every rendering of one word in one line, each with its count,
 * in a two-column table. showRows copies the rows, fills the table and places the window at a
 * point while keeping it on screen. The window is shown without taking focus, so keyboard focus
 * stays where it was. The row under the mouse is selected. A click hides the list and emits the
 * rendering's entry rather than the row number; leaving the window hides it too.
 */
#include "ui/interlinear/SubListPopup.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/interlinear/LineChooser.h"

namespace kov {

SubListPopup::SubListPopup(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      table_(new QTableWidget(this)) {
  setObjectName(QStringLiteral("FrmSubList"));
  // Shown without activation, so the chooser beside it keeps the keyboard.
  setAttribute(Qt::WA_ShowWithoutActivating);
  prepareChoiceTable(table_, QStringLiteral("SubListGrid"), 2);
  table_->setMouseTracking(true);
  table_->setStyleSheet(QStringLiteral("QTableWidget { background: white; }"));
  // The row under the mouse is the one a click takes.
  connect(table_, &QTableWidget::cellEntered, table_, [this](int row, int) { table_->selectRow(row); });
  connect(table_, &QTableWidget::cellClicked, this, [this](int row, int) {
    if (row < 0 || std::size_t(row) >= rows_.size()) return;
    // The entry comes from the stored row, not the table position, so the receiver gets the index
    // in the word's own list.
    const int entry = rows_[std::size_t(row)].entry;
    hide();
    emit chosen(entry);
  });
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(1, 1, 1, 1);
  box->addWidget(table_);
}

void SubListPopup::showRows(const QString& lineFile, const std::vector<Row>& rows, const QFont& font,
                            const QPoint& at) {
  // Kept here because the click handler maps a row to its entry after the caller's vector is gone.
  rows_ = rows;
  setWindowTitle(QStringLiteral("SubList of ") + lineFile);
  table_->clearContents();
  table_->setRowCount(int(rows_.size()));
  for (int r = 0; r < int(rows_.size()); ++r) {
    auto* text = new QTableWidgetItem(rows_[std::size_t(r)].text);
    text->setFont(font);
    auto* count = new QTableWidgetItem(QString::number(rows_[std::size_t(r)].count));
    count->setForeground(Qt::gray);
    count->setTextAlignment(Qt::AlignVCenter | Qt::AlignRight);
    table_->setItem(r, 0, text);
    table_->setItem(r, 1, count);
  }
  table_->resizeRowsToContents();
  table_->resizeColumnsToContents();
  // The text column fills the fixed 300 px width less the count column and 4 px. Example: a 40 px
  // count column leaves the text column at least 256 px.
  table_->setColumnWidth(0, std::max(table_->columnWidth(0), 300 - table_->columnWidth(1) - 4));
  // The extra 2 px match the layout's 1 px margins at the top and bottom.
  int height = 2 * table_->frameWidth() + 2;
  for (int r = 0; r < table_->rowCount(); ++r) height += table_->rowHeight(r);
  const QScreen* screen = QGuiApplication::screenAt(at);
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
  // The width is fixed at 300 px; the height is capped at the screen's usable height.
  const QSize size(300, std::min(height, area.height()));
  // Moved left or up to stay on the screen.
  const QPoint corner(std::min(at.x(), area.right() + 1 - size.width()),
                      std::min(at.y(), area.bottom() + 1 - size.height()));
  setGeometry(QRect(corner, size));
  show();
  raise();
}

void SubListPopup::leaveEvent(QEvent* e) {
  // Any leave hides the list, with no check for pop-ups or cursor position.
  hide();
  QWidget::leaveEvent(e);
}

}  // namespace kov
