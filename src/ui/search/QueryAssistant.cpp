/*
 * A dialog that builds a search pattern from the wizard file that goes with a sublinear's word
 * list. The first list holds the wizard's categories. Choosing a category fills up to kMaxLists
 * further lists with that category's options. Each choice stores its code, cut to kMaxCode
 * characters, in a slot, and showComposed joins the filled slots into the pattern line. Wizards
 * are read once per path and kept in loaded_. Choices do nothing until openFor has set wizard_.
 */
#include "ui/search/QueryAssistant.h"

#include <utility>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/FileLookup.h"
#include "search/SearchQuery.h"

namespace kov {

namespace {
constexpr int kListWidth = 160;
constexpr int kRowHeight = 18;
}  // namespace

// List 0 is the category list, and lists 1 to kMaxLists hold options; each list sits in a grid
// column under its title label.
QueryAssistant::QueryAssistant(QString textFolder, QWidget* parent, QString fallbackFolder)
    : QDialog(parent, Qt::Tool), textFolder_(std::move(textFolder)), fallbackFolder_(std::move(fallbackFolder)) {
  setObjectName(QStringLiteral("FrmAssist"));
  setWindowTitle(tr("Assist search query"));
  auto* grid = new QGridLayout;
  for (int i = 0; i <= WizardFile::kMaxLists; ++i) {
    titles_[std::size_t(i)] = new QLabel(this);
    lists_[std::size_t(i)] = new QListWidget(this);
    lists_[std::size_t(i)]->setObjectName(QStringLiteral("List%1").arg(i));
    grid->addWidget(titles_[std::size_t(i)], 0, i);
    grid->addWidget(lists_[std::size_t(i)], 1, i);
  }
  connect(lists_[0], &QListWidget::currentRowChanged, this, &QueryAssistant::chooseCategory);
  for (int i = 1; i <= WizardFile::kMaxLists; ++i)
    connect(lists_[std::size_t(i)], &QListWidget::currentRowChanged, this,
            [this, i](int row) { chooseOption(i, row); });
  line_ = new QLineEdit(this);
  line_->setObjectName(QStringLiteral("PatternLine"));
  help_ = new QLabel(this);
  help_->setWordWrap(true);
  message_ = new QLabel(this);
  message_->setObjectName(QStringLiteral("AssistMessage"));
  message_->setWordWrap(true);
  message_->hide();
  // The search would refuse the pattern with this message; say it where the pattern is made.
  connect(line_, &QLineEdit::textChanged, this, [this](const QString& text) {
    message_->setText(queryBalanceError(text, false));
    message_->setVisible(!message_->text().isEmpty());
  });
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BnOK"));
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    // OK is ignored while a message shows, so a pattern the search would refuse never leaves the
    // dialog.
    if (!message_->text().isEmpty()) return;
    emit composed(line_->text());
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* top = new QVBoxLayout(this);
  top->addWidget(help_);
  top->addLayout(grid, 1);
  top->addWidget(line_);
  top->addWidget(message_);
  top->addWidget(buttons);
}

// The file name's complete base name plus ".wzd" is looked up through findNoCase, first in the
// text folder and then in the fallback; an empty folder is skipped. The first wizard found wins,
// so the text folder's wizard shadows the program's. For example, "strong.wl" looks for
// "strong.wzd".
const WizardFile* QueryAssistant::wizardFor(const QString& listFileName) {
  const QString name = QFileInfo(listFileName).completeBaseName() + QStringLiteral(".wzd");
  for (const QString& folder : {textFolder_, fallbackFolder_}) {
    if (folder.isEmpty()) continue;
    const QString path = findNoCase(folder, name);
    auto it = loaded_.find(path);
    if (it == loaded_.end()) {
      // A wizard not there yet is looked for again next time: the user may add one while the program runs.
      auto wizard = WizardFile::read(path);
      // A failed read stores nothing, and the next folder is tried.
      if (!wizard) continue;
      it = loaded_.emplace(path, std::move(wizard)).first;
    }
    if (it->second) return &*it->second;
  }
  return nullptr;
}

// Clears every code slot and refills the category list with its signals blocked, so no category is
// chosen yet. All option lists stay hidden until a category is picked. The window is sized from
// the wizard's column count (at least 2) and row count; for example, 3 columns and 10 rows give
// 480 by 300 pixels.
bool QueryAssistant::openFor(const QString& listFileName) {
  wizard_ = wizardFor(listFileName);
  if (!wizard_) return false;
  codes_.fill(QString());
  titles_[0]->setText(wizard_->title());
  help_->setText(wizard_->help());
  help_->setVisible(!wizard_->help().isEmpty());
  {
    const QSignalBlocker block(lists_[0]);
    lists_[0]->clear();
    for (const auto& [caption, code] : wizard_->categories()) lists_[0]->addItem(caption);
  }
  for (int i = 1; i <= WizardFile::kMaxLists; ++i) {
    lists_[std::size_t(i)]->clear();
    titles_[std::size_t(i)]->clear();
    lists_[std::size_t(i)]->hide();
    titles_[std::size_t(i)]->hide();
  }
  resize(std::max(2, wizard_->cols()) * kListWidth, wizard_->rows() * kRowHeight + 120);
  showComposed();
  show();
  raise();
  return true;
}

// Resets all codes and puts the category's code in slot 0. Each option list is then rebuilt from
// the list name that listsOf gives for the caption, and an empty name hides that list. The names
// are kept in listNames_ so that chooseOption can find the options again. Signals are blocked so
// that clearing a list does not pick an option.
void QueryAssistant::chooseCategory(int row) {
  if (!wizard_ || row < 0 || row >= int(wizard_->categories().size())) return;
  const auto& [caption, code] = wizard_->categories()[std::size_t(row)];
  codes_.fill(QString());
  codes_[0] = code.left(kMaxCode);
  const std::vector<QString> lists = wizard_->listsOf(caption);
  for (int i = 1; i <= WizardFile::kMaxLists; ++i) {
    QListWidget* list = lists_[std::size_t(i)];
    const QSignalBlocker block(list);
    list->clear();
    listNames_[std::size_t(i)] = lists[std::size_t(i)];
    const bool used = !lists[std::size_t(i)].isEmpty();
    titles_[std::size_t(i)]->setText(lists[std::size_t(i)]);
    titles_[std::size_t(i)]->setVisible(used);
    list->setVisible(used);
    if (used)
      for (const auto& [option, optionCode] : wizard_->options(lists[std::size_t(i)])) list->addItem(option);
  }
  showComposed();
}

// The option's code fills the slot with the same number as the list, replacing any earlier choice
// in that list.
void QueryAssistant::chooseOption(int list, int row) {
  if (!wizard_ || list < 1 || list > WizardFile::kMaxLists || row < 0) return;
  const WizardFile::Entries& options = wizard_->options(listNames_[std::size_t(list)]);
  if (row >= int(options.size())) return;
  codes_[std::size_t(list)] = options[std::size_t(row)].second.left(kMaxCode);
  showComposed();
}

QString QueryAssistant::composedText() const { return line_->text(); }

QString QueryAssistant::message() const { return message_->text(); }

// The filled slots in order, each followed by a blank.
void QueryAssistant::showComposed() {
  QString text;
  // Slots are read in array order, with the category first. Each filled slot gets a trailing
  // blank, so slots "a" and "b" give "a b ".
  for (const QString& code : codes_)
    if (!code.isEmpty()) text += code + QLatin1Char(' ');
  // Setting the text emits textChanged, which renews the balance message.
  line_->setText(text);
}

}  // namespace kov
