/*
 * Builds the Export/Import dialog: four tabs, added in the order of the Tab enum, beside a
 * read-only log and a Save As button, with getters that expose the chosen options. Buttons only
 * re-emit their clicks as signals, so whoever listens does the actual work. The window keeps two
 * pieces of state of its own. One is the import folder, whose .exp files fill the import list. The
 * other is the last range validity, which updateButtons reuses whenever a sublinear's check box
 * changes.
 */
#include "ui/output/ExportImportWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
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

#include "ui/output/RadioGroup.h"
#include "ui/widgets/RangePanel.h"

namespace kov {

ExportImportWindow::ExportImportWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmExImport"));
  setWindowTitle(tr("Export/Import"));
  tabs_ = new QTabWidget(this);
  tabs_->setUsesScrollButtons(false);  // every tab caption stays in view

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
  // The tab index must equal the Tab value, because showTab passes int(tab) straight to
  // setCurrentIndex; a tab inserted elsewhere would make showTab open the wrong page.
  tabs_->addTab(exportPage, tr("Export Interlinear"));

  auto* saveAs = new QPushButton(tr("Save As"), this);
  saveAs->setObjectName(QStringLiteral("BtnSaveAs"));

  auto* trnPage = new QWidget(tabs_);
  sources1_ = new QListWidget(trnPage);
  sources1_->setObjectName(QStringLiteral("LBTrnNote1"));
  range2_ = new RangePanel(trnPage);
  range2_->setObjectName(QStringLiteral("RangePanel2"));
  format1_ = new QButtonGroup(this);
  bookName_ = new QCheckBox(tr("bookname"), trnPage);
  chapter_ = new QCheckBox(tr("Chapter #"), trnPage);
  verse_ = new QCheckBox(tr("Verse #"), trnPage);
  // Verse numbers start on; book name, chapter number and point-to-new-line start off.
  verse_->setChecked(true);
  point_ = new QCheckBox(tr("point -> new line"), trnPage);
  exportRange_ = new QPushButton(tr("export Range"), trnPage);
  exportRange_->setObjectName(QStringLiteral("BtnExportRange"));
  auto* tl = new QVBoxLayout(trnPage);
  tl->addWidget(sources1_, 1);
  tl->addWidget(range2_);
  // htmlChosen treats checkedId 1 as HTML, so the ids these buttons get must follow the caption
  // order: Rich Text first, HTML Text second.
  tl->addWidget(radioGroup(trnPage, tr("Text Format"), format1_, {tr("Rich  Text"), tr("HTML Text")}, 0));
  for (QWidget* w : std::initializer_list<QWidget*>{bookName_, chapter_, verse_, point_, exportRange_}) tl->addWidget(w);
  tabs_->addTab(trnPage, tr("Export Translation/Note"));

  auto* resPage = new QWidget(tabs_);
  sources2_ = new QListWidget(resPage);
  sources2_->setObjectName(QStringLiteral("LBtrnNote2"));
  format2_ = new QButtonGroup(this);
  refFormat_ = new QButtonGroup(this);
  exportResults_ = new QPushButton(tr("export SearchResults"), resPage);
  exportResults_->setObjectName(QStringLiteral("BtnExportResults"));
  auto* rl = new QVBoxLayout(resPage);
  rl->addWidget(sources2_, 1);
  rl->addWidget(radioGroup(resPage, tr("Text Format"), format2_, {tr("Rich  Text"), tr("HTML Text")}, 0));
  // referenceFormat returns checkedId unchanged, and OutputWindows maps 0, 1 and 2 to these three
  // captions in this order.
  rl->addWidget(radioGroup(resPage, tr("Reference Format"), refFormat_,
                       {tr("Reference only "), tr("Ref. and text no LB"), tr("Ref. and text and LB")}, 2));
  rl->addWidget(exportResults_);
  tabs_->addTab(resPage, tr("Export Search Results"));

  auto* importPage = new QWidget(tabs_);
  files_ = new QListWidget(importPage);
  files_->setObjectName(QStringLiteral("FileListBox1"));
  auto* refresh = new QPushButton(tr("refresh"), importPage);
  auto* folder = new QPushButton(QStringLiteral("..."), importPage);
  folder->setObjectName(QStringLiteral("BtnFolder"));
  offset_ = new QSpinBox(importPage);
  offset_->setObjectName(QStringLiteral("Edit1"));
  // A signed shift of the book number, e.g. -2 or 5, handed unchanged to the import as
  // ImportOptions::bookOffset.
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
  // Read-only and unwrapped so each logged line stays one row; log() appends to it and Save As
  // lives beside it.
  log_->setReadOnly(true);
  log_->setLineWrapMode(QTextEdit::NoWrap);
  auto* top = new QHBoxLayout(this);
  top->addWidget(tabs_);
  auto* right = new QVBoxLayout;
  right->addWidget(log_, 1);
  right->addWidget(saveAs, 0, Qt::AlignRight);
  top->addLayout(right, 1);
  resize(1000, 520);

  connect(exportText_, &QPushButton::clicked, this, &ExportImportWindow::exportTextRequested);
  connect(exportWords_, &QPushButton::clicked, this, &ExportImportWindow::exportWordListRequested);
  connect(import_, &QPushButton::clicked, this, &ExportImportWindow::importRequested);
  connect(exportRange_, &QPushButton::clicked, this, &ExportImportWindow::exportRangeRequested);
  connect(exportResults_, &QPushButton::clicked, this, &ExportImportWindow::exportResultsRequested);
  connect(saveAs, &QPushButton::clicked, this, &ExportImportWindow::saveAsRequested);
  connect(folder, &QPushButton::clicked, this, &ExportImportWindow::chooseFolderRequested);
  // refreshFiles is private, but a member-function pointer can still be connected to.
  connect(refresh, &QPushButton::clicked, this, &ExportImportWindow::refreshFiles);
  // Checking or unchecking a sublinear re-runs updateButtons with the range validity last
  // reported, since the list cannot judge the range itself.
  connect(lines_, &QListWidget::itemChanged, this, [this] { updateButtons(rangeValid_); });
  // Import is enabled exactly while a file row is current; a cleared list gives row -1 and an
  // empty path.
  connect(files_, &QListWidget::currentRowChanged, this, [this] { import_->setEnabled(!selectedImportFile().isEmpty()); });
  import_->setEnabled(false);
  // Nothing is checked yet and no range is known, so both export buttons start disabled.
  updateButtons(false);
}

void ExportImportWindow::showTab(Tab tab) {
  // The page index is the enum value; show, raise and activate bring a hidden or covered window
  // forward on that page.
  tabs_->setCurrentIndex(int(tab));
  show();
  raise();
  activateWindow();
}

void ExportImportWindow::setSublinears(const QStringList& names) {
  // The list is rebuilt from scratch, so all earlier checks are lost; each new item is
  // user-checkable and starts unchecked.
  lines_->clear();
  for (const QString& n : names) {
    auto* item = new QListWidgetItem(n, lines_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  // Re-evaluates the buttons now that nothing is checked, keeping the stored range validity.
  updateButtons(rangeValid_);
}

QList<int> ExportImportWindow::checkedSublinears() const {
  QList<int> out;
  // Row i maps to slot i + 1: rows 0 and 2 checked give {1, 3}. OutputWindows fills the list
  // starting at slot 1, which keeps the two in step.
  for (int i = 0; i < lines_->count(); ++i)
    if (lines_->item(i)->checkState() == Qt::Checked) out << i + 1;
  return out;
}

void ExportImportWindow::setImportFolder(const QString& folder) {
  folder_ = folder;
  refreshFiles();
}

void ExportImportWindow::refreshFiles() {
  // Remembers the current file's name so a refresh keeps the selection when that file still
  // exists.
  const QString current = files_->currentItem() ? files_->currentItem()->text() : QString();
  files_->clear();
  // Only plain files matching *.exp, sorted by name; a folder that does not exist yields an empty
  // list.
  files_->addItems(QDir(folder_).entryList({QStringLiteral("*.exp")}, QDir::Files, QDir::Name));
  if (!current.isEmpty()) selectImportFile(current);
  // Import stays disabled if the previous file is gone or nothing was selected.
  import_->setEnabled(!selectedImportFile().isEmpty());
}

QString ExportImportWindow::selectedImportFile() const {
  // Joins the import folder with the row's text into the path the import receives.
  return files_->currentItem() ? QDir(folder_).filePath(files_->currentItem()->text()) : QString();
}

void ExportImportWindow::selectImportFile(const QString& name) {
  const QList<QListWidgetItem*> found = files_->findItems(name, Qt::MatchExactly);
  // A name not in the list leaves the current selection as it was.
  if (!found.isEmpty()) files_->setCurrentItem(found.front());
}

int ExportImportWindow::bookOffset() const { return offset_->value(); }
bool ExportImportWindow::checkWords() const { return check_->isChecked(); }
bool ExportImportWindow::reportEmpty() const { return empty_->isChecked(); }

void ExportImportWindow::setSources(const QStringList& lines) {
  for (QListWidget* l : {sources1_, sources2_}) {
    l->clear();
    l->addItems(lines);
    // Both lists get the same lines and the first entry is preselected; with no lines the current
    // row stays -1, which translationSource and resultsSource turn into 0.
    if (l->count() > 0) l->setCurrentRow(0);
  }
}

// Rows are 0-based and entries 1-based: row 2 is entry 3, and no selection (-1) gives 0.
int ExportImportWindow::translationSource() const { return sources1_->currentRow() + 1; }
int ExportImportWindow::resultsSource() const { return sources2_->currentRow() + 1; }
bool ExportImportWindow::htmlChosen(Tab tab) const {
  // Only the search-results tab has its own format group; any other tab reads the translation
  // tab's group.
  return (tab == ExportResults ? format2_ : format1_)->checkedId() == 1;
}
bool ExportImportWindow::bookName() const { return bookName_->isChecked(); }
bool ExportImportWindow::chapterNumber() const { return chapter_->isChecked(); }
bool ExportImportWindow::verseNumber() const { return verse_->isChecked(); }
bool ExportImportWindow::pointNewLine() const { return point_->isChecked(); }
int ExportImportWindow::referenceFormat() const { return refFormat_->checkedId(); }

void ExportImportWindow::clearLog() { log_->clear(); }
// append may read the line as rich text, so it is escaped first and a line holding "<b>" shows
// those characters instead of bold text.
void ExportImportWindow::log(const QString& line) { log_->append(line.toHtmlEscaped()); }
QString ExportImportWindow::logText() const { return log_->toPlainText(); }

void ExportImportWindow::updateButtons(bool rangeValid) {
  // Stored for the itemChanged handler, which has no range of its own to check.
  rangeValid_ = rangeValid;
  const int checked = int(checkedSublinears().size());
  // Export Text needs a valid range and at least one checked sublinear, Export WordList ignores
  // the range and needs exactly one: two checked with a valid range enable only Export Text.
  exportText_->setEnabled(rangeValid && checked > 0);
  exportWords_->setEnabled(checked == 1);
}

}  // namespace kov
