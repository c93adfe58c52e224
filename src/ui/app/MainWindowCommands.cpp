// The main window's commands: display options, variant and sublinear toggles, the original
// text's font, presets, picture export, help, modes and themes.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageWriter>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTextBrowser>
#include <QTextCursor>

#include <QPainter>

#include <utility>

#include "core/AppState.h"
#include "core/Settings.h"
#include "db/InterlinearText.h"
#include "db/ReferencePositions.h"
#include "db/References.h"
#include "search/ProgramTexts.h"
#include "ui/app/DisplayOptions.h"
#include "ui/app/ErrorBoundary.h"
#include "ui/app/MainWindow.h"
#include "ui/interlinear/InterlinearSettings.h"
#include "ui/interlinear/InterlinearView.h"
#include "ui/widgets/HelpBrowser.h"
#include "ui/layouts/StackPanel.h"

namespace kov {

namespace {

// The preset section that every line-option value in this file is written under. storeOption,
// setVariantMode, toggleVariant and chooseOriginalFont all pass it to writePresetValue.
const QString kLineOption = QStringLiteral("LineOption");

}  // namespace

// An empty text shows no box, so a caller can pass an error string without checking it. After
// loadPreset clears an error that was already reported, the preset menu's handler therefore shows
// nothing. The const_cast only supplies the box's parent from a const method.
void MainWindow::showMessage(const QString& text) const {
  if (text.isEmpty()) return;
  QMessageBox::information(const_cast<MainWindow*>(this), theApp().productName, text);
}

void MainWindow::refreshViews(InterlinearView::Refresh mode) {
  if (view_) view_->refresh(mode);
}

// Sets every checkable command from the text's applied options and from the settings. syncing_
// stays true until the rollback restores it on return. The toggled handlers from addOption and
// from the File, Window and Help menus test it, so setting the checks here neither writes settings
// back nor reapplies options.
void MainWindow::syncOptionChecks() {
  if (!ctx_.db) return;
  const QScopedValueRollback<bool> syncing(syncing_, true);
  const LineOptions& o = ctx_.db->appliedOptions();
  for (const auto& [offset, a] : optionActions_) a->setChecked(o.flag(offset));
  const QList<QAction*> modes = variantModeGroup_->actions();
  const int mode = o.showVarMode();
  // The three mode actions built in buildViewMenu are indexed by mode. A mode outside 0..2 leaves
  // the group's current check in place instead of reading past the list.
  if (mode >= 0 && mode < modes.size()) modes[mode]->setChecked(true);
  // While the Hebrew flag is set, the two Greek font commands are disabled. The modern Greek check
  // still follows its own flag.
  const bool hebrew = o.flag(LineOptions::Hebrew);
  command(Command::UncialKoineFont).setEnabled(!hebrew);
  command(Command::ModernGreekFont).setEnabled(!hebrew);
  command(Command::ModernGreekFont).setChecked(o.flag(LineOptions::ModernGreek));
  if (ctx_.settings) {
    command(Command::FloatingChapterVerseBox).setChecked(ctx_.settings->floatingCVbox);
    command(Command::SynchronizeSecondCopy).setChecked(ctx_.settings->synchronize2KOV);
    command(Command::AutoOrganize).setChecked(ctx_.settings->autoOrganize);
    command(Command::NonInterlinearMode).setChecked(ctx_.settings->nonInterlinearMode);
    // buildViewMenu names theme actions "theme_" plus a style key. A stored theme that no
    // installed style matches finds no action, and nothing is checked.
    if (QAction* theme = action(QStringLiteral("theme_") + ctx_.settings->tbxTheme)) theme->setChecked(true);
  }
}

// Copies the applied sublinear table over the pending one before anything is emitted. The caption
// is updated first, and then optionsChanged tells the windows which parts to redraw.
void MainWindow::applyDisplayOptions(const OptionsChange& change) {
  if (!ctx_.db) return;
  ctx_.db->pendingTable() = ctx_.db->appliedTable();
  showLoadedTextCaption();
  // Every window follows, the interlinear window among them (setInterlinear).
  emit optionsChanged(change);
}

void MainWindow::showLoadedTextCaption() {
  const QString caption = loadedTextCaption();
  // The caption goes into both the live and the pending settings. A later applySettings from the
  // pending copy therefore keeps it.
  if (ctx_.settings) ctx_.settings->caption = ctx_.settings->pendingSettings.caption = caption;
  status_->setText(caption);
}

// Writes one flag's applied value to the preset. An unknown offset, an option with an empty preset
// key, or missing settings or text writes nothing. A failed write is only shown in the status bar
// for five seconds.
void MainWindow::storeOption(int offset) {
  const DisplayOption* d = findDisplayOption(offset);
  if (!ctx_.settings || !ctx_.db || !d || !*d->presetKey) return;
  QString error;
  if (!ctx_.settings->writePresetValue(kLineOption, QString::fromLatin1(d->presetKey),
                                       ctx_.db->appliedOptions().flag(offset), &error))
    statusBar()->showMessage(error, 5000);
}

void MainWindow::toggleOption(const DisplayOption& option, bool on) {
  if (!ctx_.db) return;
  LineOptions& o = ctx_.db->appliedOptions();
  std::vector<int> changed{option.offset};
  // The two blank-if-same options are set together through setBlankIfSame, which may change the
  // partner as well. Both offsets are stored afterwards. syncOptionChecks updates the partner's
  // menu check, which would otherwise be stale.
  if (option.offset == LineOptions::BlankIfSameUp || option.offset == LineOptions::BlankIfSameDn) {
    setBlankIfSame(o, option.offset, on);
    changed = {LineOptions::BlankIfSameUp, LineOptions::BlankIfSameDn};
    syncOptionChecks();
  } else {
    o.setFlag(option.offset, on);
  }
  // Each option says how far its change reaches. None only sets the flag. The other cases copy the
  // table and emit optionsChanged, naming the search dialog and the concordant view as listed.
  switch (option.refresh) {
    case OptionRefresh::None:
      break;
    case OptionRefresh::View:
      applyDisplayOptions({});
      break;
    case OptionRefresh::ViewAndSearchDialog:
      applyDisplayOptions({.searchDialog = true});
      break;
    case OptionRefresh::ViewSearchDialogAndConcordance:
      applyDisplayOptions({.searchDialog = true, .concordantView = true});
      break;
  }
  // Storing comes after the refresh, so the preset receives each flag as it was finally applied.
  for (int offset : changed) storeOption(offset);
}

void MainWindow::setVariantMode(int mode) {
  if (!ctx_.db) return;
  ctx_.db->appliedOptions().setShowVarMode(mode);
  applyDisplayOptions({});
  QString error;
  if (ctx_.settings &&
      !ctx_.settings->writePresetValue(kLineOption, QStringLiteral("ShowVarMode"), qint32(mode), &error))
    statusBar()->showMessage(error, 5000);
}

void MainWindow::toggleVariant(int index) {
  if (!ctx_.db) return;
  // Only variants that exist in the text and also have a menu action take part.
  // rebuildInterlinearMenu always makes five actions, so a text with three variants gives a count
  // of 3.
  const int count = std::min<int>(int(ctx_.db->variants().size()), int(variantActions_.size()));
  std::vector<bool> checked;
  checked.reserve(std::size_t(count));
  for (int i = 0; i < count; ++i) checked.push_back(variantActions_[std::size_t(i)]->isChecked());
  // keepOneVariant may rewrite the collected checks for the toggled index. The result is then
  // pushed both to the actions and to the VariantBool flags.
  keepOneVariant(checked, index);
  LineOptions& o = ctx_.db->appliedOptions();
  for (int i = 0; i < count; ++i) {
    variantActions_[std::size_t(i)]->setChecked(checked[std::size_t(i)]);
    o.setFlag(LineOptions::VariantBool1 + i, checked[std::size_t(i)]);
  }
  applyDisplayOptions({});
  if (!ctx_.settings) return;
  QString error;
  // All five VariantBool keys are written, including those past count, so flags for variants this
  // text lacks are saved as they stand. Each failure replaces the status message, so only the last
  // error stays visible.
  for (int i = 0; i < 5; ++i)
    if (!ctx_.settings->writePresetValue(kLineOption, QStringLiteral("VariantBool%1").arg(i + 1),
                                         o.flag(LineOptions::VariantBool1 + i), &error))
      statusBar()->showMessage(error, 5000);
}

void MainWindow::toggleSublinear(int slot) {
  if (!ctx_.db) return;
  SublinearTable& table = ctx_.db->appliedTable();
  // A slot beyond the table's slot count, or beyond the actions built for it, is ignored.
  if (slot < 0 || slot >= table.slotCount || slot >= int(sublinearActions_.size())) return;
  QAction* item = sublinearActions_[std::size_t(slot)];
  // The original text always stays visible.
  const bool on = slot == 0 || item->isChecked();
  table.slot(slot).visible = on;
  item->setChecked(on);
  // Rows appear or disappear, so the change is applied with fonts flagged.
  applyDisplayOptions({.fonts = true});
}

void MainWindow::chooseOriginalFont(Command fontCommand) {
  if (!ctx_.db) return;
  struct Face {
    Command command;
    const char* face;
    int height;
    bool modernGreek;
  };
  static const Face faces[] = {{Command::UncialKoineFont, "koine KOV", -13, false},
                               {Command::HebrewFont, "Hebrew KOV", -12, false},
                               {Command::ModernGreekFont, "symbol", -16, true}};
  // Only the entry that matches fontCommand acts. A command with no entry in the table changes
  // nothing.
  for (const Face& f : faces) {
    if (fontCommand != f.command) continue;
    LineOptions& o = ctx_.db->appliedOptions();
    // Any of these fonts turns transliteration off. ModernGreek is set only for the modern Greek
    // face.
    o.setFlag(LineOptions::Translit, false);
    o.setFlag(LineOptions::ModernGreek, f.modernGreek);
    SublinearFont& font = ctx_.db->appliedTable().slot(0).fonts[0];
    // The face is compared without regard to case. The height is reset only when the face actually
    // changes, so re-choosing the current face keeps its height.
    if (font.fontName.compare(QLatin1String(f.face), Qt::CaseInsensitive) != 0) {
      font.fontName = QString::fromLatin1(f.face);
      font.fontHeight = f.height;
    }
    command(f.command).setChecked(true);
    // All windows refresh because the original text's font changed. The two preset writes below
    // pass no error string, so their failures go unreported.
    applyDisplayOptions(OptionsChange::all());
    if (ctx_.settings) {
      ctx_.settings->writePresetValue(kLineOption, QStringLiteral("Translit"), false);
      ctx_.settings->writePresetValue(kLineOption, QStringLiteral("ModernGreek"), f.modernGreek);
    }
  }
}

// Reopens the interlinear text through ProgramTexts from the settings as they now stand. The text
// is the settings' main text, or the text currently applied when that is empty. Opening failures
// are joined with "; " and shown for eight seconds.
void MainWindow::reloadDatabase() {
  if (!ctx_.texts) return;
  const Settings& s = *ctx_.settings;
  ProgramTexts::InterlinearRequest request;
  request.text = s.mainText.isEmpty() ? ctx_.db->appliedMainName() : s.mainText;
  request.preset = TextPreset{s.presetName, s.mainText, s.table, s.lineOptions};
  request.settings = s.paths();
  request.registry = &ctx_.settings->registry();
  const InterlinearOpening opening = ctx_.texts->openInterlinear(request);
  const QStringList failures = opening.failures();
  if (!failures.isEmpty()) statusBar()->showMessage(failures.join(QStringLiteral("; ")), 8000);
}

// The name is matched without regard to case, and the last match in presetNames wins. While
// presetLoading_ is set, a nested call returns false and leaves error untouched.
bool MainWindow::loadPreset(const QString& name, bool alsoTranslations, QString* error) {
  if (presetLoading_ || !ctx_.settings || !ctx_.db) return false;
  Settings& s = *ctx_.settings;
  QString found;
  for (const QString& n : s.presetNames())
    if (n.compare(name, Qt::CaseInsensitive) == 0) found = n;
  if (found.isEmpty()) {
    if (error) *error = tr("No preset named \"%1\".").arg(name);
    return false;
  }
  bool opened = false;
  {
    // The rollback resets presetLoading_ when this block ends, whether applyPreset completed or
    // not.
    const QScopedValueRollback<bool> loading(presetLoading_, true);
    StackPanel* intPanel = panel(Panel::Interlinear);
    intPanel->setWindowTitle(tr("interlinear loading..."));
    // The text may be half reopened when a table overflows: the window reports it and stays
    // usable, with what the settings now hold.
    const bool completed = guarded([&] { opened = applyPreset(found, error); });
    intPanel->setWindowTitle(tr("interlinear"));
    if (!completed) {
      opened = false;
      // The guard has already reported the failure, so the caller's error is emptied. showMessage
      // then shows nothing for it.
      if (error) error->clear();  // reported already
    }
  }
  // presetApplied is emitted only when the text was reopened.
  if (opened) emit presetApplied(found);
  // Moves made while the preset loaded are shown now.
  if (deferredRefreshes_ > 0) {
    deferredRefreshes_ = 0;
    // One rebuild stands in for every deferred move. It runs even when the preset failed, and
    // passes alsoTranslations on.
    showPassage(InterlinearView::Refresh::RebuildOnce, true, alsoTranslations);
  }
  return opened;
}

// The steps run in order. Keyboard focus goes off first. Then the text's options are folded into
// the settings. Then the preset is read and closed before applySettings makes it live. The text is
// reopened only after that, and the menus and checks are rebuilt last.
bool MainWindow::applyPreset(const QString& found, QString* error) {
  Settings& s = *ctx_.settings;
  if (view_) view_->focus().keyboardOff();
  // What the menu commands changed stands in the text's options; the settings start from there.
  takeTextOptions(*ctx_.db, s);
  s.discardSettings();
  QString why;
  if (!s.openPreset(found, false, &why)) {
    // A reader that gives no reason gets a generic message naming the preset.
    if (error) *error = why.isEmpty() ? tr("The preset \"%1\" cannot be read.").arg(found) : why;
    return false;
  }
  // Options, metrics and fonts are all read while the preset is still open; closePreset comes only
  // after them.
  s.readPreset(true);
  s.readPresetMetrics();
  s.readPresetFonts();
  s.closePreset();
  s.pendingSettings.presetName = found;
  s.applySettings();
  // Notices gathered while the preset was applied are joined with spaces and shown for fifteen
  // seconds.
  if (const QStringList repaired = s.takeNotices(); !repaired.isEmpty())
    statusBar()->showMessage(repaired.join(QLatin1Char(' ')), 15000);
  // The passage is taken before reloadDatabase, so the view can return to it in the reopened text.
  const VerseRef place = currentPassage();
  reloadDatabase();
  if (view_) {
    view_->invalidateFonts();
    // A preset chosen for itself (the Preset menu, the search's testament switch) whose text
    // lacks the book lands on the text's first passage instead of a blank page. A move to a
    // passage keeps its passage: the translations still show it.
    if (!view_->showPlace(place) && !keepPlace_) {
      const ReferencePositions& calc = std::as_const(*ctx_.db).calc();
      // Book 1 of the positions table is taken as the first book. A text with no books stays where
      // it is. current_ changes only if that first passage can actually be shown.
      if (calc.bookCount() > 0) {
        VerseRef first;
        first.bookCode = calc.book(1).bookCode;
        first.bookAbbrev = calc.book(1).bookAbbrev;
        first.chapter = 1;
        first.verse = 1;
        if (view_->showPlace(first)) current_ = first;
      }
    }
  }
  // Only the preset action whose text matches the loaded name is checked, compared without regard
  // to case.
  for (QAction* a : presetGroup_->actions())
    a->setChecked(a->text().compare(found, Qt::CaseInsensitive) == 0);
  // The reopened text may have other variants and slots, so that menu is rebuilt before the checks
  // are synced and every window is refreshed.
  rebuildInterlinearMenu();
  syncOptionChecks();
  applyDisplayOptions(OptionsChange::all());
  return true;
}

QString MainWindow::proposedPictureName() const {
  // With no view the fixed name is used. Otherwise the name is book code, chapter, then verse.
  // Book code JHN, chapter 3, verse 16 gives "JHN3_16.png", and verse 0 becomes 1.
  if (!view_) return QStringLiteral("KOV.png");
  const VerseRef r = refForExport(view_->currentRef());
  return QStringLiteral("%1%2_%3.png")
      .arg(QString::fromStdString(r.bookCode))
      .arg(int(r.chapter))
      .arg(std::max<int>(r.verse, 1));
}

bool MainWindow::exportInterlinearPicture(const QString& fileName, QString* error) {
  if (!view_) {
    if (error) *error = tr("There is no interlinear window to export.");
    return false;
  }
  // A copy of the window as it paints itself now, one pixel larger each way as on screen.
  const QImage& shown = view_->render();
  // The white fill remains only in the extra column and row past the rendered image.
  QImage picture(shown.width() + 1, shown.height() + 1, QImage::Format_RGB32);
  picture.fill(Qt::white);
  {
    QPainter p(&picture);
    p.drawImage(0, 0, shown);
  }
  // The view is refreshed in CopyImage mode only after its image has been copied.
  view_->refresh(InterlinearView::Refresh::CopyImage);
  // PNG is written whatever suffix the chosen file name has.
  QImageWriter writer(fileName, "png");
  if (!writer.write(picture)) {
    if (error)
      *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(fileName), writer.errorString());
    return false;
  }
  return true;
}

void MainWindow::exportPictureWithDialog() {
  const QString file = QFileDialog::getSaveFileName(this, tr("Interlinear as .PNG image"),
                                                    proposedPictureName(), tr("PNG image (*.png)"));
  // A cancelled dialog saves nothing.
  if (file.isEmpty()) return;
  QString error;
  if (!exportInterlinearPicture(file, &error)) showMessage(error);
}

bool MainWindow::openHelpTopic(const QString& topic) {
  // The program folder is joined to "help" with no separator added, so it must already end in one.
  // The browser is made once, rooted at the folder's index.html, and reused.
  const QDir folder(ctx_.programFolder + QStringLiteral("help"));
  const QString file = folder.filePath(topic);
  if (!QFileInfo(file).isFile()) {
    showMessage(tr("The help page %1 is missing.").arg(QDir::toNativeSeparators(file)));
    return false;
  }
  if (!help_) help_ = new HelpBrowser(folder.filePath(QStringLiteral("index.html")), this);
  help_->openPage(file);
  // For the database info page, the notices found at opening are HTML-escaped and inserted at the
  // top of the document after openPage has loaded it. Each time that page is opened, the list is
  // inserted into the freshly loaded page.
  if (topic == QLatin1String(kDatabaseInfoPage) && !databaseNotices_.isEmpty()) {
    QString html = tr("<p style=\"color:#b02020\"><b>Found when the texts were opened:</b></p><ul>");
    for (const QString& n : databaseNotices_) html += QStringLiteral("<li>%1</li>").arg(n.toHtmlEscaped());
    QTextCursor top(help_->browser()->document());
    top.movePosition(QTextCursor::Start);
    top.insertHtml(html + QStringLiteral("</ul><hr>"));
  }
  help_->show();
  help_->raise();
  return true;
}

void MainWindow::setNonInterlinearMode(bool on) {
  if (ctx_.settings) ctx_.settings->nonInterlinearMode = on;
  // The listed commands and the four menus hide together. Each menu path must be a key that
  // buildMenus or buildFileMenu put into menus_.
  for (Command id : {Command::InterlinearSearch, Command::TranslationSearch, Command::ExportInterlinearText,
                     Command::ExportInterlinearPicture, Command::Print})
    command(id).setVisible(!on);
  for (const char* path : {"&Preset", "&Interlinear", "&File/Preferences", "&Window"})
    menu(QString::fromLatin1(path))->menuAction()->setVisible(!on);
  // syncing_ is raised so the toggled handler connected in buildFileMenu does not call this method
  // again.
  const QScopedValueRollback<bool> syncing(syncing_, true);
  command(Command::NonInterlinearMode).setChecked(on);
}

void MainWindow::chooseTheme(const QString& name) {
  // An unknown style name leaves the current style in place, but the name is still stored in the
  // settings.
  if (QStyle* style = QStyleFactory::create(name)) QApplication::setStyle(style);
  if (ctx_.settings) ctx_.settings->tbxTheme = name;
}

}  // namespace kov
