/*
 * Builds an information dialog that shows the Hebrew notice lines in a frameless, read-only text
 * box sized to fit them. The dialog also holds the standard information icon, a skip check box, a
 * help button and an OK button. The help button emits helpRequested with the help page's path. OK
 * goes through accept, which stores the skip choice in the settings before the dialog closes.
 */
#include "ui/app/LanguageNoticeDialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

#include "core/Settings.h"
#include "ui/app/UserPrompts.h"

namespace kov {

QString LanguageNoticeDialog::helpTopic() { return QStringLiteral("AddHebrewSupport/index.html"); }

QStringList LanguageNoticeDialog::lines() {
  // The four pieces are kept apart so that the box can be sized by its widest line; the
  // constructor joins them with newlines to make the shown text.
  return {tr("Input fields displaying Hebrew text with vowel signs will not "), tr("display correctly."),
          tr("To resolve this, install the files for complex script and right-"), tr("to-left languages.")};
}

LanguageNoticeDialog::LanguageNoticeDialog(Settings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
  setWindowTitle(tr("Information"));
  // Stays above other windows; the context-help title button is removed.
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  auto* picture = new QLabel(this);
  const int icon = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this).pixmap(icon));
  picture->setAlignment(Qt::AlignTop);

  auto* text = new QTextEdit(this);
  text->setReadOnly(true);
  text->setFrameShape(QFrame::NoFrame);
  // Without wrapping, each entry of lines() is exactly one visual line, which the fixed height
  // below relies on.
  text->setLineWrapMode(QTextEdit::NoWrap);
  text->setPlainText(lines().join(QLatin1Char('\n')));
  QPalette pal = text->palette();
  // The base colour takes the dialog's window colour, so the box looks like part of the dialog
  // rather than an input field.
  pal.setColor(QPalette::Base, palette().color(QPalette::Window));
  text->setPalette(pal);
  const QFontMetrics fm(text->font());
  int widest = 0;
  for (const QString& l : lines()) widest = std::max(widest, fm.horizontalAdvance(l));
  // The 20 and 12 pixels add slack beyond the measured text. For example, four lines with a
  // spacing of 14 give a height of 4 × 14 + 12 = 68.
  text->setMinimumWidth(widest + 20);
  text->setFixedHeight(fm.lineSpacing() * int(lines().size()) + 12);

  skip_ = new QCheckBox(tr("Do not show this message next time."), this);
  auto* help = new QPushButton(tr("Help Instructions"), this);
  auto* ok = new QPushButton(tr("OK"), this);
  ok->setDefault(true);
  connect(help, &QPushButton::clicked, this, [this] { emit helpRequested(helpTopic()); });
  connect(ok, &QPushButton::clicked, this, &LanguageNoticeDialog::accept);

  auto* top = new QHBoxLayout;
  top->addWidget(picture);
  top->addWidget(text, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(skip_);
  buttons->addStretch();
  buttons->addWidget(help);
  buttons->addWidget(ok);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addLayout(buttons);
}

bool LanguageNoticeDialog::skipNextTime() const { return skip_->isChecked(); }

void LanguageNoticeDialog::accept() {
  QString error;
  // The skip setting is written, as the value 1, only when the box is checked. A failed write
  // shows the error, but the dialog still closes.
  if (skipNextTime() && !settings_.writeSkipLngMsg(1, &error)) UserPrompts::program().error(this, error);
  QDialog::accept();
}

}  // namespace kov
