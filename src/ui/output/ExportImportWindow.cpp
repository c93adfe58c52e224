#include "ui/output/ExportImportWindow.h"

#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "ui/widgets/RangePanel.h"

namespace kov {

ExportImportWindow::ExportImportWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmExImport"));
  setWindowTitle(tr("Export/Import"));
  tabs_ = new QTabWidget(this);

  auto* exportPage = new QWidget(tabs_);
  range_ = new RangePanel(exportPage);
  lines_ = new QListWidget(exportPage);
  lines_->setObjectName(QStringLiteral("LBInterlinear"));
  exportText_ = new QPushButton(tr("Export Text"), exportPage);
  exportText_->setObjectName(QStringLiteral("BtnExportText"));
  exportWords_ = new QPushButton(tr("Export WordList"), exportPage);
  exportWords_->setObjectName(QStringLiteral("BtnExportWordList"));
  auto* el = new QVBoxLayout(exportPage);
  el->addWidget(range_);
  el->addWidget(lines_, 1);
  auto* eb = new QHBoxLayout;
  eb->addWidget(exportText_);
  eb->addWidget(exportWords_);
  el->addLayout(eb);
  tabs_->addTab(exportPage, tr("Export Interlinear"));

  auto* importPage = new QWidget(tabs_);
  files_ = new QListWidget(importPage);
  files_->setObjectName(QStringLiteral("FileListBox1"));
  auto* refresh = new QPushButton(tr("refresh"), importPage);
  auto* folder = new QPushButton(QStringLiteral("..."), importPage);
  folder->setObjectName(QStringLiteral("BtnFolder"));
  offset_ = new QSpinBox(importPage);
  offset_->setObjectName(QStringLiteral("Edit1"));
  offset_->setRange(-99, 99);
  check_ = new QCheckBox(tr("Org.Text Check"), importPage);
  check_->setChecked(true);
  empty_ = new QCheckBox(tr("report if 'empty'"), importPage);
  import_ = new QPushButton(tr("Import"), importPage);
  import_->setObjectName(QStringLiteral("BtnImport"));
  auto* il = new QVBoxLayout(importPage);
  auto* fr = new QHBoxLayout;
  fr->addWidget(files_, 1);
  auto* fb = new QVBoxLayout;
  fb->addWidget(refresh);
  fb->addWidget(folder);
  fb->addStretch();
  fr->addLayout(fb);
  il->addLayout(fr, 1);
  auto* form = new QFormLayout;
  form->addRow(tr("+ or - book #"), offset_);
  il->addLayout(form);
  il->addWidget(check_);
  il->addWidget(empty_);
  il->addWidget(import_);
  tabs_->addTab(importPage, tr("Import Interlinear"));

  log_ = new QTextEdit(this);
  log_->setObjectName(QStringLiteral("RichEdit1"));
  log_->setReadOnly(true);
  log_->setLineWrapMode(QTextEdit::NoWrap);
  auto* top = new QHBoxLayout(this);
  top->addWidget(tabs_);
  top->addWidget(log_, 1);
  resize(900, 500);

  connect(exportText_, &QPushButton::clicked, this, &ExportImportWindow::exportTextRequested);
  connect(exportWords_, &QPushButton::clicked, this, &ExportImportWindow::exportWordListRequested);
  connect(import_, &QPushButton::clicked, this, &ExportImportWindow::importRequested);
  connect(folder, &QPushButton::clicked, this, &ExportImportWindow::chooseFolderRequested);
  connect(refresh, &QPushButton::clicked, this, &ExportImportWindow::refreshFiles);
  connect(lines_, &QListWidget::itemChanged, this, [this] { updateButtons(rangeValid_); });
  connect(files_, &QListWidget::currentRowChanged, this, [this] { import_->setEnabled(!selectedImportFile().isEmpty()); });
  import_->setEnabled(false);
  updateButtons(false);
}

void ExportImportWindow::showTab(Tab tab) {
  tabs_->setCurrentIndex(int(tab));
  show();
  raise();
  activateWindow();
}

void ExportImportWindow::setSublinears(const QStringList& names) {
  lines_->clear();
  for (const QString& n : names) {
    auto* item = new QListWidgetItem(n, lines_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  updateButtons(rangeValid_);
}

QList<int> ExportImportWindow::checkedSublinears() const {
  QList<int> out;
  for (int i = 0; i < lines_->count(); ++i)
    if (lines_->item(i)->checkState() == Qt::Checked) out << i + 1;
  return out;
}

void ExportImportWindow::setImportFolder(const QString& folder) {
  folder_ = folder;
  refreshFiles();
}

void ExportImportWindow::refreshFiles() {
  const QString current = files_->currentItem() ? files_->currentItem()->text() : QString();
  files_->clear();
  files_->addItems(QDir(folder_).entryList({QStringLiteral("*.exp")}, QDir::Files, QDir::Name));
  if (!current.isEmpty()) selectImportFile(current);
  import_->setEnabled(!selectedImportFile().isEmpty());
}

QString ExportImportWindow::selectedImportFile() const {
  return files_->currentItem() ? QDir(folder_).filePath(files_->currentItem()->text()) : QString();
}

void ExportImportWindow::selectImportFile(const QString& name) {
  const QList<QListWidgetItem*> found = files_->findItems(name, Qt::MatchExactly);
  if (!found.isEmpty()) files_->setCurrentItem(found.front());
}

int ExportImportWindow::bookOffset() const { return offset_->value(); }
bool ExportImportWindow::checkWords() const { return check_->isChecked(); }
bool ExportImportWindow::reportEmpty() const { return empty_->isChecked(); }

void ExportImportWindow::clearLog() { log_->clear(); }
void ExportImportWindow::log(const QString& line) { log_->append(line.toHtmlEscaped()); }
QString ExportImportWindow::logText() const { return log_->toPlainText(); }

void ExportImportWindow::updateButtons(bool rangeValid) {
  rangeValid_ = rangeValid;
  const int checked = int(checkedSublinears().size());
  exportText_->setEnabled(rangeValid && checked > 0);
  exportWords_->setEnabled(checked == 1);
}

}  // namespace kov
