/*
 * A tool window that stays on top and collects a find text, a replacement, and whole-word and case
 * choices. Each of its eight operation buttons emits operationRequested with its operation, and
 * "copy" emits copyRequested. The owner applies the operation cell by cell, using finds to test a
 * cell and transformed to compute its new text from the fields' values at that moment.
 */
#include "ui/study/FindReplaceDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace kov {

FindReplaceDialog::FindReplaceDialog(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("FrmFindReplace"));
  setWindowTitle(tr("Find & Replace"));
  find_ = new QLineEdit(this);
  find_->setObjectName(QStringLiteral("EdFind"));
  replace_ = new QLineEdit(this);
  replace_->setObjectName(QStringLiteral("EdReplace"));
  whole_ = new QCheckBox(tr("Whole Word Match"), this);
  whole_->setObjectName(QStringLiteral("CBWholeWord"));
  case_ = new QCheckBox(tr("CaseSens."), this);
  case_->setObjectName(QStringLiteral("CBCaseSens"));
  progress_ = new QProgressBar(this);
  progress_->setTextVisible(false);

  auto* fields = new QFormLayout;
  fields->addRow(tr("Find"), find_);
  fields->addRow(tr("Replace"), replace_);
  auto* buttons = new QGridLayout;
  // Each entry ties a button's object name and label to its operation; "&&" shows a literal
  // ampersand instead of marking a shortcut key.
  const struct {
    const char* name;
    const char* text;
    Operation op;
  } ops[] = {{"BnPreviewFind", "Preview Find", Operation::PreviewFind},
             {"BnPreviewFR", "Preview F&&R", Operation::PreviewReplace},
             {"BnFindReplace", "Find && Replace", Operation::FindReplace},
             {"BnReplace", "Replace", Operation::Replace},
             {"BnInsertBefore", "Insert before", Operation::InsertBefore},
             {"BnInsertAfter", "Insert after", Operation::InsertAfter},
             {"BnMakeWhite", "Make White", Operation::MakeWhite},
             {"BnMakeGray", "Make Gray", Operation::MakeGrey}};
  int i = 0;
  for (const auto& o : ops) {
    auto* b = new QPushButton(tr(o.text), this);
    b->setObjectName(QString::fromLatin1(o.name));
    // With autoDefault off, Enter in a field presses no button.
    b->setAutoDefault(false);
    const Operation op = o.op;
    connect(b, &QPushButton::clicked, this, [this, op] { emit operationRequested(op); });
    // Three buttons a row: entry i goes to row i/3, column i%3, so the eight operations fill
    // positions 0 to 7 and "copy" takes i = 8, row 2, column 2.
    buttons->addWidget(b, i / 3, i % 3);
    ++i;
  }
  auto* copy = new QPushButton(tr("copy"), this);
  copy->setObjectName(QStringLiteral("BnCopy"));
  copy->setAutoDefault(false);
  connect(copy, &QPushButton::clicked, this, &FindReplaceDialog::copyRequested);
  buttons->addWidget(copy, i / 3, i % 3);

  auto* options = new QHBoxLayout;
  options->addWidget(whole_);
  options->addWidget(case_);
  options->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(options);
  layout->addLayout(buttons);
  layout->addWidget(progress_);
}

QString FindReplaceDialog::findText() const { return find_->text(); }
QString FindReplaceDialog::replaceText() const { return replace_->text(); }
void FindReplaceDialog::setReplaceText(const QString& text) { replace_->setText(text); }
bool FindReplaceDialog::wholeWords() const { return whole_->isChecked(); }
bool FindReplaceDialog::caseSensitive() const { return case_->isChecked(); }

QRegularExpression FindReplaceDialog::findPattern() const {
  // The find text is escaped, so it matches literally: "a.b" matches only "a.b", never "axb".
  // Whole Word wraps it in \b, and Unicode properties make \b and case folding follow Unicode
  // letters.
  QString p = QRegularExpression::escape(find_->text());
  if (whole_->isChecked()) p = QStringLiteral("\\b%1\\b").arg(p);
  return QRegularExpression(p, case_->isChecked() ? QRegularExpression::UseUnicodePropertiesOption
                                                  : QRegularExpression::CaseInsensitiveOption |
                                                        QRegularExpression::UseUnicodePropertiesOption);
}

bool FindReplaceDialog::finds(const QString& text) const {
  // An empty find text never counts as found, although an empty pattern would match anywhere.
  return !find_->text().isEmpty() && findPattern().match(text).hasMatch();
}

QString FindReplaceDialog::transformed(const QString& text, Operation op, bool* changed) const {
  QString out = text;
  switch (op) {
    case Operation::PreviewFind:
    case Operation::MakeWhite:
    case Operation::MakeGrey:
      break;
    case Operation::PreviewReplace:
    case Operation::FindReplace:
      // Every match is replaced; an empty find text leaves the text unchanged.
      if (!find_->text().isEmpty()) out.replace(findPattern(), replace_->text());
      break;
    case Operation::Replace:
      // Replace puts the replacement text in whole, whatever the cell held.
      out = replace_->text();
      break;
    case Operation::InsertBefore:
      out = replace_->text() + text;
      break;
    case Operation::InsertAfter:
      out = text + replace_->text();
      break;
  }
  // changed compares the result with the input, so Replace with the cell's own text reports false.
  if (changed) *changed = out != text;
  return out;
}

}  // namespace kov
