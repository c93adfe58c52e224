/*
 * Builds a dialog that lists the applied sublinear table's slots in a choice box and shows the
 * chosen slot's edit log in a seven-column table. showLog fills the box starting at slot 1 and
 * loads the first entry. Picking an entry calls loadLog with the slot number stored as that
 * entry's data. loadLog reads the slot's log file line by line, splits each non-empty line with
 * splitEditLogLine and adds one row per line. The stream position is kept in a hidden column, and
 * clicking a row turns it into a positionChosen signal.
 */
#include "ui/editing/LogView.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "db/EditLog.h"
#include "db/InterlinearText.h"
#include "db/RenderingEditor.h"
#include "db/SublinearText.h"
#include "ui/editing/PlaceTable.h"

namespace kov {

namespace {

// The hidden column holding the stream position; the click handler reads it back from this index.
constexpr int kPositionColumn = 2;

}  // namespace

LogView::LogView(InterlinearText& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(QStringLiteral("frmLogView"));
  setWindowTitle(tr("Log View"));
  label_ = new QLabel(QStringLiteral("*.log"), this);
  lines_ = new QComboBox(this);
  lines_->setObjectName(QStringLiteral("ComboBox1"));
  table_ = placeTable(7, this);
  table_->setHorizontalHeaderLabels({tr("Date"), tr("Time"), QString(), tr("Passage"), tr("EditType"), tr("Old"),
                                     tr("New")});
  table_->setColumnHidden(kPositionColumn, true);
  table_->verticalHeader()->hide();
  auto* corrections = new QPushButton(tr("Correction list..."), this);
  connect(corrections, &QPushButton::clicked, this, &LogView::correctionsRequested);
  auto* top = new QHBoxLayout;
  top->addWidget(label_);
  top->addWidget(lines_, 1);
  top->addWidget(corrections);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(table_, 1);
  connect(lines_, &QComboBox::activated, this, [this](int index) { loadLog(lines_->itemData(index).toInt()); });
  connect(table_, &QTableWidget::cellClicked, this, [this](int row, int) {
    const QTableWidgetItem* it = table_->item(row, kPositionColumn);
    bool ok = false;
    // A missing item or non-numeric text leaves ok false, and zero or negative positions are not
    // emitted. For example, " 1234 " trims to 1234 and is emitted.
    const int position = it ? it->text().trimmed().toInt(&ok) : 0;
    if (ok && position > 0) emit positionChosen(position);
  });
  resize(900, 500);
}

void LogView::showLog() {
  lines_->clear();
  const SublinearTable& table = db_.appliedTable();
  // Slot 0 is skipped, so box index i holds slot i+1, and the item data carries that slot number
  // back to loadLog.
  for (int slot = 1; slot < table.slotCount; ++slot) lines_->addItem(table.slot(slot).fileName, slot);
  if (lines_->count() == 0) return;
  lines_->setCurrentIndex(0);
  loadLog(lines_->itemData(0).toInt());
}

void LogView::loadLog(int slot) {
  if (slot < 1 || slot >= db_.appliedTable().slotCount) return;
  QFile f(RenderingEditor(db_).logPath(slot));
  if (!f.exists() || !f.open(QIODevice::ReadOnly)) return;
  const SublinearSlot& line = db_.appliedTable().slot(slot);
  // Rows are cleared only after the file has opened, so a failed open keeps the previous rows.
  table_->setRowCount(0);
  int row = 0;
  while (!f.atEnd()) {
    // A log is read as the 8-bit text it was written in; the texts in the line's own letters.
    const QByteArray raw = f.readLine().trimmed();
    if (raw.isEmpty()) continue;
    const EditLogItem item = splitEditLogLine(raw.toStdString());
    table_->insertRow(row);
    const QString fields[7] = {QString::fromLatin1(item.date),     QString::fromLatin1(item.time),
                               QString::fromLatin1(item.position), QString::fromLatin1(item.passage),
                               QString::fromLatin1(item.type),     sublinearText(line, item.oldText),
                               sublinearText(line, item.newText)};
    // The field order matches the header labels, which puts the position in hidden column 2.
    for (int c = 0; c < 7; ++c) table_->setItem(row, c, new QTableWidgetItem(fields[c]));
    ++row;
  }
  table_->resizeColumnsToContents();
}

}  // namespace kov
