#include "ui/editing/EditingWindows.h"

#include <QAction>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

#include "core/IniFile.h"
#include "core/KeyTreeStore.h"
#include "core/Settings.h"
#include "db/InterlinearText.h"
#include "search/ProgramTexts.h"
#include "ui/app/Commands.h"
#include "ui/app/MainWindow.h"
#include "ui/editing/EditDialog.h"
#include "ui/interlinear/InterlinearView.h"
#include "ui/interlinear/WordActions.h"
#include "ui/search/SearchWindows.h"

namespace kov {

namespace {

const char* const kEditKey = "Edit";

// The edit dialog's "Sort" box, kept in the registry beside the edit statistics.
bool readSortFlag(const KeyTreeStore& registry) {
  IniFile ini;
  if (!registry.open(QString::fromLatin1(kEditKey), ini)) return false;
  return ini.readBool(QStringLiteral("Edit"), QStringLiteral("Sort"), false);
}

void writeSortFlag(const KeyTreeStore& registry, bool on) {
  IniFile ini;
  if (!registry.open(QString::fromLatin1(kEditKey), ini)) return;
  ini.writeBool(QStringLiteral("Edit"), QStringLiteral("Sort"), on);
  ini.save();
}

}  // namespace

EditingWindows::EditingWindows(const Context& context, MainWindow& main, WordActions& actions,
                               SearchWindows* search)
    : ctx_(context), main_(&main), actions_(&actions), search_(search) {
  InterlinearText& db = ctx_.texts.interlinear();
  edit_ = new EditDialog(db, &ctx_.settings.registry(), &main);
  edit_->setSorted(readSortFlag(ctx_.settings.registry()));
  const WindowRect& r = ctx_.settings.window(WindowSlot::EditDialog);
  if (r.width > 100 && r.height > 100) edit_->setGeometry(r.left, r.top, r.width, r.height);
  connect(edit_, &EditDialog::sortChanged, this,
          [this](bool on) { writeSortFlag(ctx_.settings.registry(), on); });
  connect(edit_, &EditDialog::applied, this, &EditingWindows::redrawViews);
  connect(edit_, &EditDialog::helpRequested, &main, &MainWindow::openHelpTopic);
  connect(edit_, &QDialog::finished, this, [this] {
    const QRect g = edit_->geometry();
    ctx_.settings.window(WindowSlot::EditDialog) = {g.left(), g.top(), g.width(), g.height()};
  });
  connect(&actions, &WordActions::editRequested, this, &EditingWindows::openEdit);
  wireCommands();
}

EditingWindows::~EditingWindows() = default;

EditDialog* EditingWindows::editDialog() const { return edit_; }

void EditingWindows::wireCommands() {}

void EditingWindows::openEdit(const SelectedWord& word) {
  InterlinearText& db = ctx_.texts.interlinear();
  const int slot = word.sublinear;
  if (!edit_ || slot < 1 || slot >= db.appliedTable().slotCount || !cell::isWord(word.code)) return;
  const double zoom = main_ && main_->interlinear() ? main_->interlinear()->shared().zoom : 1.0;
  edit_->prepare(slot, word.code, word.selector, word.streamPos, EditDialog::Mode::AddEdit, zoom);
  edit_->show();
  edit_->raise();
  edit_->activateWindow();
  edit_->entry()->setFocus();
}

void EditingWindows::redrawViews() {
  if (main_ && main_->interlinear()) main_->interlinear()->refresh(InterlinearView::Refresh::Rebuild);
}

}  // namespace kov
