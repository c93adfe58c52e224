/*
 * Shows any tab-separated file as a table and turns a clicked row into a verse reference.
 * readFile() rebuilds the table line by line, widening it when a line has more fields; chooseRow()
 * reads book, chapter and verse from the first three columns and emits verseChosen. The book code
 * found is kept in bookCode_, so a later row whose number is outside the book table reuses it.
 */
#include "ui/editing/CorrectionEditor.h"

#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/AppState.h"
#include "db/InterlinearText.h"
#include "ui/app/UserPrompts.h"
#include "ui/editing/PlaceTable.h"

namespace kov {

namespace {

constexpr int kColumns = 6;

}  // namespace

CorrectionEditor::CorrectionEditor(InterlinearText& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(QStringLiteral("FrmCorrectionEdit"));
  setWindowTitle(tr("Correction edit"));
  label_ = new QLabel(QStringLiteral("-"), this);
  label_->setObjectName(QStringLiteral("Label1"));
  // Wide enough for a five-digit row number, so the label keeps its width as row numbers grow.
  label_->setMinimumWidth(label_->fontMetrics().horizontalAdvance(QStringLiteral("00000")));
  edit_ = new QLineEdit(this);
  edit_->setObjectName(QStringLiteral("Edit1"));
  auto* read = new QPushButton(tr("read cor. file"), this);
  table_ = placeTable(kColumns, this);
  table_->setAlternatingRowColors(true);
  auto* top = new QHBoxLayout;
  top->addWidget(label_);
  top->addWidget(edit_, 1);
  top->addWidget(read);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(table_, 1);
  connect(read, &QPushButton::clicked, this, [this] {
    const QString path = QFileDialog::getOpenFileName(this, tr("read cor. file"), theApp().prgDir);
    if (!path.isEmpty()) readFile(path);
  });
  connect(table_, &QTableWidget::cellClicked, this, [this](int row, int) { chooseRow(row); });
  resize(700, 500);
}

bool CorrectionEditor::readFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    // The failure is reported with the path and Qt's reason, and the table is left as it was.
    UserPrompts::program().error(this, path + QStringLiteral(": ") + f.errorString());
    return false;
  }
  table_->setRowCount(0);
  int row = 0;
  while (!f.atEnd()) {
    const QByteArray line = f.readLine();
    QByteArray trimmed = line;
    while (trimmed.endsWith('\n') || trimmed.endsWith('\r')) trimmed.chop(1);
    const QList<QByteArray> fields = trimmed.split('\t');
    table_->insertRow(row);
    // Columns only grow: a short line leaves its later cells empty, and a longer one widens the
    // table for every row.
    if (fields.size() > table_->columnCount()) table_->setColumnCount(int(fields.size()));
    for (int c = 0; c < fields.size(); ++c)
      table_->setItem(row, c, new QTableWidgetItem(QString::fromLatin1(fields[c])));
    ++row;
  }
  return true;
}

void CorrectionEditor::chooseRow(int row) {
  label_->setText(QString::number(row + 1));
  const auto text = [&](int c) {
    const QTableWidgetItem* it = table_->item(row, c);
    return it ? it->text().trimmed() : QString();
  };
  // Rows with an empty second column do nothing, not even show an error.
  if (text(1).isEmpty()) return;
  bool number = false;
  // A number is a 1-based index into the book table; any other text is used as the book code
  // unchanged.
  const int book = text(0).toInt(&number);
  if (number) {
    const ReferencePositions& calc = db_.calc();
    if (book >= 1 && book <= calc.bookCount()) bookCode_ = calc.book(book).bookCode;
  } else {
    bookCode_ = text(0).toStdString();
  }
  bool chapterOk = false, verseOk = false;
  const int chapter = text(1).toInt(&chapterOk);
  const int verse = text(2).toInt(&verseOk);
  // The chapter must fit the 8-bit field, 0 to 255; the verse must be a non-negative number.
  if (!chapterOk || !verseOk || chapter < 0 || chapter > 255 || verse < 0) {
    UserPrompts::program().error(
        this, tr("'%1' is not a valid chapter and verse").arg(text(1) + QLatin1Char(':') + text(2)));
    return;
  }
  VerseRef ref;
  ref.bookCode = bookCode_;
  ref.chapter = std::uint8_t(chapter);
  ref.verse = std::int16_t(verse);
  emit verseChosen(ref);
  // Focus goes back to the table so keys keep moving through its rows.
  table_->setFocus();
}

}  // namespace kov
