/*
 * Builds the print dialog from a range panel, two radio groups, a stop-at-end-verse box, a paper
 * list, a progress bar with a page label and a column of action buttons, and turns the controls'
 * state into values its owner reads. Each action button only emits actionRequested with its
 * Action, and the dialog prints nothing itself. buttons_ is indexed by the Action's underlying
 * value, which button() and setRangeValid rely on, and the loop fills one entry per Action. The
 * owner reports a job's progress back through showProgress and the chosen printer through
 * setPrinterName.
 */
#include "ui/output/PrintDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/output/RadioGroup.h"
#include "ui/widgets/RangePanel.h"

namespace kov {

PrintDialog::PrintDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmPrint"));
  setWindowTitle(tr("Print"));
  range_ = new RangePanel(this);
  pages_ = new QButtonGroup(this);
  presets_ = new QButtonGroup(this);
  // Pages are numbered 0 Even, 1 Uneven and 2 Both in the group, which parity() maps back; Both
  // starts checked. Preset A is id 0 and starts checked.
  auto* pagesBox = radioGroup(this, tr("Pages"), pages_, {tr("Even"), tr("Uneven"), tr("Both")}, 2);
  pagesBox->setObjectName(QStringLiteral("RadioGroup1"));
  auto* presetBox = radioGroup(this, tr("Print preset"), presets_, {tr("A"), tr("B")}, 0);
  presetBox->setObjectName(QStringLiteral("RadioGroup2"));
  stopEnd_ = new QCheckBox(tr("Stop end verse"), this);
  stopEnd_->setObjectName(QStringLiteral("CheckBox1"));
  stopEnd_->setChecked(true);
  paper_ = new QComboBox(this);
  paper_->setObjectName(QStringLiteral("Paper"));
  // Each entry carries its QPageSize id as an int, which paper() converts back.
  paper_->addItem(QStringLiteral("A4"), int(QPageSize::A4));
  paper_->addItem(QStringLiteral("Letter"), int(QPageSize::Letter));
  progress_ = new QProgressBar(this);
  progress_->setRange(0, 100);
  progress_->setValue(0);
  pageLabel_ = new QLabel(this);
  pageLabel_->setObjectName(QStringLiteral("PageLabel"));

  const struct {
    Action action;
    const char* caption;
    const char* name;
  } buttons[] = {{Action::Setup, "&Setup", "BtnSetup"},      {Action::Preview, "Pre&view", "BtnPreview"},
                 {Action::Print, "&Print", "BtnPrint"},      {Action::PdfFile, "PDF &file", "BtnPdfFile"},
                 {Action::PdfBatch, "Pdf", "BtnPdf"},         {Action::PngFiles, "P&NG files", "BtnPng"}};
  auto* buttonRow = new QVBoxLayout;
  for (const auto& b : buttons) {
    auto* button = new QPushButton(tr(b.caption), this);
    button->setObjectName(QString::fromLatin1(b.name));
    buttons_[std::size_t(b.action)] = button;
    buttonRow->addWidget(button);
    // Copied because the buttons table is local to the constructor and gone by the time a click
    // arrives.
    const Action a = b.action;
    connect(button, &QPushButton::clicked, this, [this, a] { emit actionRequested(a); });
  }
  auto* cancel = new QPushButton(tr("&Cancel "), this);
  cancel->setObjectName(QStringLiteral("BtnCancel"));
  // The signal goes out before the dialog hides, so the owner hears of the cancel while the dialog
  // is still shown.
  connect(cancel, &QPushButton::clicked, this, [this] {
    emit cancelRequested();
    hide();
  });
  buttonRow->addWidget(cancel);
  buttonRow->addStretch();

  auto* left = new QVBoxLayout;
  left->addWidget(range_);
  auto* groups = new QHBoxLayout;
  groups->addWidget(pagesBox);
  groups->addWidget(presetBox);
  left->addLayout(groups);
  left->addWidget(stopEnd_);
  auto* paperRow = new QHBoxLayout;
  paperRow->addWidget(new QLabel(tr("Paper"), this));
  paperRow->addWidget(paper_, 1);
  left->addLayout(paperRow);
  left->addWidget(progress_);
  left->addWidget(pageLabel_);
  auto* top = new QHBoxLayout(this);
  top->addLayout(left, 1);
  top->addLayout(buttonRow);
  // The buttons that need a range start disabled until the owner declares the range valid.
  setRangeValid(false);
}

// Ids 0 and 1 give Even and Odd; id 2 gives Both, and so does -1, the id when no button is
// checked.
PageParity PrintDialog::parity() const {
  switch (pages_->checkedId()) {
    case 0:
      return PageParity::Even;
    case 1:
      return PageParity::Odd;
    default:
      return PageParity::Both;
  }
}

// Group id 1 (B) gives preset 2; id 0, or no checked button, gives 1.
int PrintDialog::preset() const { return presets_->checkedId() == 1 ? 2 : 1; }

bool PrintDialog::stopAtEndVerse() const { return stopEnd_->isChecked(); }

QPageSize PrintDialog::paper() const { return QPageSize(QPageSize::PageSizeId(paper_->currentData().toInt())); }

// Setup and PdfBatch stay enabled whatever the range.
void PrintDialog::setRangeValid(bool valid) {
  for (const Action a : {Action::Preview, Action::Print, Action::PdfFile, Action::PngFiles})
    buttons_[std::size_t(a)]->setEnabled(valid);
}

void PrintDialog::setPrinterName(const QString& name) {
  setWindowTitle(name.isEmpty() ? tr("Print") : tr("Print") + QStringLiteral(" - ") + name);
}

// A page of 0 or less empties the label while the bar still shows the percent.
void PrintDialog::showProgress(int percent, int page) {
  progress_->setValue(percent);
  pageLabel_->setText(page > 0 ? QString::number(page) : QString());
}

QPushButton* PrintDialog::button(Action a) const { return buttons_[std::size_t(a)]; }

}  // namespace kov
