/*
 * Connects the settings dialog to the main window's commands and carries what it accepted into the
 * stored settings and every window. The constructor makes one dialog, binds F1 to help, runs
 * apply() on OK and saves the dialog's geometry whenever it closes. open() brings the settings up
 * to date from the text and restores that geometry before filling the dialog. apply() stores the
 * preset in use, applies the pending settings, writes the chosen preset and the settings, and
 * finally has the main window load that preset.
 */
#include "ui/settings/SettingsWindows.h"

#include <QAction>
#include <QShortcut>

#include "core/Settings.h"
#include "ui/app/Commands.h"
#include "ui/app/MainWindow.h"
#include "ui/app/UserPrompts.h"
#include "ui/interlinear/InterlinearSettings.h"

namespace kov {

SettingsWindows::SettingsWindows(const Context& context, MainWindow& main) : ctx_(context), main_(&main) {
  // The dialog is a child of the main window, so Qt deletes it with that window; dialog_ is a
  // QPointer and becomes null then.
  dialog_ = new SettingsDialog(ctx_.settings, ctx_.texts, main.logicalDpiY(), &main);
  dialog_->setWindowFlag(Qt::Dialog);
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), dialog_);
  connect(help, &QShortcut::activated, this, [this] {
    // main_ is a QPointer, so a help request after the main window is gone does nothing.
    if (main_) main_->openHelpTopic(QStringLiteral("settings.html"));
  });
  connect(dialog_, &QDialog::accepted, this, &SettingsWindows::apply);
  // finished comes for OK and Cancel alike, so the geometry is kept either way and open() restores
  // it next time.
  connect(dialog_, &QDialog::finished, this, [this] {
    const QRect g = dialog_->geometry();
    ctx_.settings.window(WindowSlot::SettingsDialog) = WindowRect{g.left(), g.top(), g.width(), g.height()};
  });
  const std::pair<Command, SettingsDialog::Page> openers[] = {{Command::SettingsTexts, SettingsDialog::Page::Texts},
                                                              {Command::Fonts, SettingsDialog::Page::Fonts},
                                                              {Command::Colors, SettingsDialog::Page::Colors},
                                                              {Command::SettingsNotes, SettingsDialog::Page::Notes}};
  // Each of the four commands is enabled with its tips cleared; the page is copied into its lambda
  // so each command opens its own page.
  for (const auto& [id, page] : openers) {
    QAction& a = main.command(id);
    a.setEnabled(true);
    a.setToolTip(QString());
    a.setStatusTip(QString());
    connect(&a, &QAction::triggered, this, [this, p = page] { open(p); });
  }
}

SettingsDialog* SettingsWindows::dialog() const { return dialog_; }

void SettingsWindows::open(SettingsDialog::Page page) {
  // What the menu commands changed in the text stands in the settings before they are copied.
  takeTextOptions(ctx_.db, ctx_.settings);
  // A zero width or height means no geometry was stored yet, and the dialog keeps its own.
  if (const WindowRect& r = ctx_.settings.window(WindowSlot::SettingsDialog); r.width > 0 && r.height > 0)
    dialog_->setGeometry(r.left, r.top, r.width, r.height);
  dialog_->open(page);
}

bool SettingsWindows::apply() {
  Settings& s = ctx_.settings;
  const QString chosen = dialog_->chosenPreset();
  // With no usable preset chosen nothing is taken or stored, and no message is shown; the accepted
  // signal ignores the result.
  if (chosen.isEmpty() || !main_) return false;
  dialog_->takeEdits();
  QString error;
  // Shows the caption, followed by the error text when the failing call filled one, and makes the
  // caller return false.
  auto failed = [&](const QString& what) {
    UserPrompts::program().error(dialog_, error.isEmpty() ? what : what + QStringLiteral(": ") + error);
    return false;
  };
  // The preset in use keeps its state before the other is applied, unless it was deleted.
  if (s.presetNames().contains(s.presetName, Qt::CaseInsensitive)) {
    if (!s.openPreset(s.presetName, false, &error))
      return failed(tr("The preset \"%1\" cannot be stored").arg(s.presetName));
    s.writePreset(true);
    if (!s.closePreset(&error)) return failed(tr("The preset \"%1\" cannot be stored").arg(s.presetName));
  }
  s.applySettings();
  if (!s.openPreset(chosen, false, &error)) return failed(tr("The preset \"%1\" cannot be stored").arg(chosen));
  s.writePreset(false);
  if (!s.closePreset(&error)) return failed(tr("The preset \"%1\" cannot be stored").arg(chosen));
  // The settings are written only after both presets were stored, so a failure there leaves them
  // unwritten.
  if (!s.writeSettings(false, &error)) return failed(tr("The settings cannot be stored"));
  // Loading the stored preset is the one path by which every window takes a new preset.
  if (!main_->loadPreset(chosen, true, &error)) return failed(tr("The preset \"%1\" cannot be loaded").arg(chosen));
  return true;
}

}  // namespace kov
