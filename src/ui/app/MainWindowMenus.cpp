// Building the main window's panels, menus, tool buttons and popup menus.
#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QStyleFactory>
#include <QToolBar>

#include "core/Settings.h"
#include "core/Zoom.h"
#include "db/InterlinearText.h"
#include "texts/SourceList.h"
#include "ui/app/DisplayOptions.h"
#include "ui/app/MainWindow.h"
#include "ui/interlinear/InterlinearView.h"
#include "ui/widgets/AssistantPanel.h"
#include "ui/widgets/HelpBrowser.h"
#include "ui/layouts/PanelDocks.h"
#include "ui/layouts/StackPanel.h"

namespace kov {

namespace {

// A note beside a disabled command saying why it is not there yet.
const char* const kLaterTip = "Comes in a later version";

// Drops accelerator ampersands and the surrounding spaces. " &OT " becomes "OT" and "&File"
// becomes "File". It gives menus their object names and turns a preset action's text back into a
// preset name.
QString plain(QString caption) { return caption.remove(QLatin1Char('&')).trimmed(); }

}  // namespace

// Every action is owned by the window, and a null menu leaves it on no menu. When the name maps to
// a Command, its commands_ slot is filled. A later action with the same name replaces an earlier
// one.
QAction* MainWindow::addCommand(QMenu* menu, const QString& name, const QString& caption) {
  auto* a = new QAction(caption, this);
  a->setObjectName(name);
  if (menu) menu->addAction(a);
  if (Command id; commandOfName(name, &id)) commands_[std::size_t(id)] = a;
  return a;
}

QAction* MainWindow::addCommand(QMenu* menu, Command id, const QString& caption) {
  return addCommand(menu, commandName(id), caption);
}

QAction* MainWindow::addLater(QMenu* menu, Command id, const QString& caption) {
  return addLater(menu, commandName(id), caption);
}

// Stops the program with qFatal if any Command has no action, so it has meaning only after all
// build functions have run.
void MainWindow::checkCommands() const {
  for (int i = 0; i < kCommandCount; ++i)
    if (!commands_[std::size_t(i)])
      qFatal("The main window has no command %s", qPrintable(commandName(Command(i))));
}

// The action still gets its Command slot. It is disabled and carries the same note as both tooltip
// and status tip.
QAction* MainWindow::addLater(QMenu* menu, const QString& name, const QString& caption) {
  QAction* a = addCommand(menu, name, caption);
  a->setEnabled(false);
  a->setToolTip(QString::fromLatin1(kLaterTip));
  a->setStatusTip(QString::fromLatin1(kLaterTip));
  return a;
}

// The menu argument is ignored. The action stays in whatever menu it was added to, only hidden.
QAction* MainWindow::addHidden(QMenu*, QAction* action) {
  action->setVisible(false);
  return action;
}

// The lambda keeps a reference to option, so the DisplayOption must outlive the action.
// optionActions_ is keyed by offset, and a second action for the same offset replaces the first in
// the map.
QAction* MainWindow::addOption(QMenu* menu, const DisplayOption& option) {
  QAction* a = addCommand(menu, QString::fromLatin1(option.name), QString::fromLatin1(option.caption));
  a->setCheckable(true);
  optionActions_[option.offset] = a;
  connect(a, &QAction::toggled, this, [this, &option](bool on) {
    if (!syncing_) toggleOption(option, on);
  });
  return a;
}

void MainWindow::buildPanels() {
  // The panels stand one above the other in the middle of the window or along its edges; the
  // layouts say where.
  docks_ = new PanelDocks(this);
  setCentralWidget(docks_);
  const std::array<const char*, 4> titles = {"interlinear", "concordant view", "search results",
                                             "translations"};
  // Panels are numbered from 1 and named DPanel1 onward. titles has four entries, so panels_ may
  // hold no more than four.
  for (std::size_t i = 0; i < panels_.size(); ++i) {
    StackPanel* p = docks_->addPanel(int(i) + 1, tr(titles[i]));
    p->setObjectName(QStringLiteral("DPanel%1").arg(i + 1));
    panels_[i] = p;
  }
  // Translations is docked to the right. The other three side panels get empty placeholder widgets
  // and start hidden, while the interlinear panel stays shown.
  docks_->place(panel(Panel::Translations), DockArea::Right);
  for (Panel p : {Panel::ConcordantView, Panel::SearchResults, Panel::Translations}) {
    panel(p)->setWidget(new QWidget(panel(p)));
    panel(p)->hide();
  }
  // The results panel's title bar carries the count of results shown.
  resultsLabel_ = new QLabel(QStringLiteral(" - "));
  QFont bold(QStringLiteral("Arial"));
  bold.setBold(true);
  resultsLabel_->setFont(bold);
  resultsLabel_->setFixedWidth(50);
  resultsLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  panel(Panel::SearchResults)->addTitleWidget(resultsLabel_);

  status_ = new QLabel(this);
  statusBar()->addWidget(status_, 1);
}

void MainWindow::buildMenus() {
  QMenuBar* bar = menuBar();
  for (const char* caption : {"&File", " &OT ", " &NT ", "&BookMarks", "&Search", "&Preset", "&Interlinear",
                              "&View", "&Window", "&Help", "Extra"}) {
    const QString c = QString::fromLatin1(caption);
    // The three passage items open the passage selector straight from the bar.
    if (c == QLatin1String(" &OT ") || c == QLatin1String(" &NT ") || c == QLatin1String("&BookMarks")) {
      // Each of these becomes a disabled bar action with a fixed object name instead of a menu.
      const QString name = c == QLatin1String(" &OT ")   ? QStringLiteral("act_OT")
                           : c == QLatin1String(" &NT ") ? QStringLiteral("act_NT")
                                                         : QStringLiteral("act_BookMarks");
      bar->addAction(addLater(nullptr, name, tr(caption)));
      continue;
    }
    // Looked up by its untranslated caption, shown translated.
    QMenu* m = bar->addMenu(tr(caption));
    m->setObjectName(plain(c));
    // menus_ is keyed by the raw caption, spaces and ampersand included. Later lookups such as
    // "&Search" must use exactly that form.
    menus_[c] = m;
  }
  // The build functions look menus up in menus_, so the bare menus must exist first. presetGroup_
  // and interlinearMenu_ are set here for rebuildPresetMenu and rebuildInterlinearMenu.
  buildFileMenu();
  QMenu* search = menus_[QStringLiteral("&Search")];
  addLater(search, Command::TranslationSearch, tr("Translation"));
  addLater(search, Command::InterlinearSearch, tr("Interlinear"))->setShortcut(QKeySequence::Find);
  presetMenu_ = menus_[QStringLiteral("&Preset")];
  presetGroup_ = new QActionGroup(this);
  interlinearMenu_ = menus_[QStringLiteral("&Interlinear")];
  buildViewMenu();
  buildWindowMenu();
  buildHelpMenu();
  QMenu* extra = menus_[QStringLiteral("Extra")];
  addCommand(extra, Command::TranslationLinking, tr("Translation Linking"));
  addLater(extra, Command::LogView, tr("Log View"));
}

void MainWindow::buildFileMenu() {
  QMenu* file = menus_[QStringLiteral("&File")];
  addLater(file, Command::SettingsTexts, tr("Interlinear texts..."));
  addLater(file, Command::SettingsNotes, tr("Comments / Notes..."));
  // Non interlinear mode is built hidden. syncOptionChecks and setNonInterlinearMode still keep
  // its check current.
  QAction* nonInt =
      addHidden(file, addCommand(file, Command::NonInterlinearMode, tr("Non interlinear mode")));
  nonInt->setCheckable(true);
  connect(nonInt, &QAction::toggled, this, [this](bool on) {
    if (!syncing_) setNonInterlinearMode(on);
  });
  QMenu* exp = file->addMenu(tr("Export"));
  menus_[QStringLiteral("&File/Export")] = exp;
  addCommand(exp, Command::ExportTranslationOrNotes, tr("Translations or Notes"));
  addCommand(exp, Command::ExportInterlinearText, tr("Interlinear WordList or Text"));
  addHidden(exp, addCommand(exp, Command::ExportSearchResults, tr("Search results")));
  // Picture export is the only Export command connected in this file.
  connect(addCommand(exp, Command::ExportInterlinearPicture, tr("Interlinear as .PNG image")),
          &QAction::triggered, this, &MainWindow::exportPictureWithDialog);
  addLater(exp, Command::ExportConcordantPicture, tr("Concordant View as .PNG image"));
  addCommand(file, Command::Import, tr("Import"));
  QMenu* prefs = file->addMenu(tr("Preferences"));
  menus_[QStringLiteral("&File/Preferences")] = prefs;
  // The hidden option action still keeps its optionActions_ entry, so syncOptionChecks checks it.
  addHidden(prefs, addOption(prefs, *findDisplayOption(LineOptions::TxtCmsSrch)));
  QAction* floating = addCommand(prefs, Command::FloatingChapterVerseBox,
                                 tr("Floating chapter/verse box at passage selection"));
  floating->setCheckable(true);
  connect(floating, &QAction::toggled, this, [this](bool on) {
    if (ctx_.settings && !syncing_) ctx_.settings->floatingCVbox = on;
  });
  QAction* sync = addCommand(prefs, Command::SynchronizeSecondCopy, tr("Synchronize second KOV"));
  sync->setCheckable(true);
  connect(sync, &QAction::toggled, this, [this](bool on) {
    if (ctx_.settings && !syncing_) ctx_.settings->synchronize2KOV = on;
  });
  addCommand(file, Command::Print, tr("Print"))->setShortcut(QKeySequence::Print);
  addLater(file, Command::Backup, tr("Backup"));
  QAction* exit = addCommand(file, Command::Exit, tr("Exit"));
  exit->setShortcut(QKeySequence::Quit);
  // Exit closes the window through QWidget::close.
  connect(exit, &QAction::triggered, this, &QWidget::close);
}

void MainWindow::buildViewMenu() {
  QMenu* view = menus_[QStringLiteral("&View")];
  QMenu* layout = view->addMenu(tr("Layout"));
  menus_[QStringLiteral("&View/Layout")] = layout;
  layoutGroup_ = new QActionGroup(this);
  const std::array<std::pair<const char*, const char*>, 5> layouts = {
      {{"miLM_STD", "\"Standard\"  [Std]"},
       {"miLM_TRN", "\"Translations\"  [Trn]"},
       {"miLM_INT", "\"Interlinear\"  [Int]"},
       {"miLM_CV", "\"Concordant View\"  [CV]"},
       {"miLM_SR", "\"Search Results\"  [SR]"}}};
  // The five layout items are disabled, checkable and exclusive within layoutGroup_. None has a
  // handler here.
  for (const auto& [name, caption] : layouts) {
    QAction* a = addLater(layout, QString::fromLatin1(name), tr(caption));
    a->setCheckable(true);
    layoutGroup_->addAction(a);
  }
  addLater(layout, Command::SaveLayout, tr("Save layout changes under selected layout  [S]"));
  addLater(layout, Command::ResetLayout, tr("Reset selected layout to default  [R]"));

  QMenu* zoom = view->addMenu(tr("Zoom"));
  menus_[QStringLiteral("&View/Zoom")] = zoom;
  // Menu zoom moves two steps per click: from index 10, Zoom In asks for 12. Default returns to
  // kStartZoomIndex.
  connect(addCommand(zoom, Command::ZoomIn, tr("Zoom In     Ctrl +")), &QAction::triggered, this,
          [this] { setZoom(zoomIndex() + 2); });
  connect(addCommand(zoom, Command::ZoomOut, tr("Zoom Out   Ctrl -")), &QAction::triggered, this,
          [this] { setZoom(zoomIndex() - 2); });
  connect(addCommand(zoom, Command::ZoomDefault, tr("Default")), &QAction::triggered, this,
          [this] { setZoom(kStartZoomIndex); });
  // The captions already name the keys, so the keys are window shortcuts of their own.
  for (const auto& [keys, step] :
       std::initializer_list<std::pair<QKeySequence, int>>{{QKeySequence(Qt::CTRL | Qt::Key_Plus), 2},
                                                           {QKeySequence(Qt::CTRL | Qt::Key_Equal), 2},
                                                           {QKeySequence(Qt::CTRL | Qt::Key_Minus), -2}}) {
    // The step is copied into a plain int so the lambda can capture it. C++17 lambdas cannot
    // capture a structured binding.
    const int s = step;
    connect(new QShortcut(keys, this), &QShortcut::activated, this, [this, s] { setZoom(zoomIndex() + s); });
  }
  // Steps of four, on no menu.
  for (const auto& [name, step] : {std::pair{"Act_FontZoomPlus4", 4}, std::pair{"Act_FontZoomMin4", -4}}) {
    QAction* a = addCommand(nullptr, QString::fromLatin1(name), step > 0 ? tr("+4") : tr("-4"));
    const int s = step;
    connect(a, &QAction::triggered, this, [this, s] { setZoom(zoomIndex() + s); });
    // These actions are added to the window itself, so they exist as window actions although no
    // menu shows them.
    addAction(a);
  }

  addLater(view, Command::Fonts, tr("Fonts..."));
  // fontGroup_ is exclusive, so checking one original-text font in chooseOriginalFont unchecks the
  // others.
  fontGroup_ = new QActionGroup(this);
  for (const auto& [id, caption] : {std::pair{Command::UncialKoineFont, "Uncial Koine Greek font"},
                                    std::pair{Command::ModernGreekFont, "Modern Greek font (with end Sigma)"},
                                    std::pair{Command::HebrewFont, "Hebrew font"}}) {
    QAction* a = addCommand(view, id, tr(caption));
    a->setCheckable(true);
    fontGroup_->addAction(a);
    const Command font = id;
    connect(a, &QAction::triggered, this, [this, font] { chooseOriginalFont(font); });
  }
  // The Hebrew font action is hidden after it is built. chooseOriginalFont can still select it,
  // and syncOptionChecks still reads it.
  addHidden(view, &command(Command::HebrewFont));
  addOption(view, *findDisplayOption(LineOptions::Right2Left));
  addOption(view, *findDisplayOption(LineOptions::NextVerseNewLine));

  QMenu* variants = view->addMenu(tr("Show Variants"));
  menus_[QStringLiteral("&View/Show Variants")] = variants;
  variantModeGroup_ = new QActionGroup(this);
  const std::array<std::pair<const char*, const char*>, 3> modes = {
      {{"SpTBXItem_VarHor", "Horizontal"},
       {"SpTBXItem_VarVM1", "Vertical mode 1"},
       {"SpTBXItem_VarVM2", "Vertical mode 2"}}};
  // The loop index is the mode passed to setVariantMode. It matches the group order that
  // syncOptionChecks indexes: 0 horizontal, 1 vertical mode 1, 2 vertical mode 2.
  for (int m = 0; m < 3; ++m) {
    QAction* a =
        addCommand(variants, QString::fromLatin1(modes[m].first), QString::fromLatin1(modes[m].second));
    a->setCheckable(true);
    variantModeGroup_->addAction(a);
    connect(a, &QAction::triggered, this, [this, m] { setVariantMode(m); });
  }
  addOption(view, *findDisplayOption(LineOptions::ShowWordsConnect));
  addOption(view, *findDisplayOption(LineOptions::Justify));
  addOption(view, *findDisplayOption(LineOptions::CenterWord));
  addHidden(view, addOption(view, *findDisplayOption(LineOptions::FlipWord)));
  // Each submenu is registered under "&View/" plus its caption, and it gets one option action per
  // offset in the order given.
  const auto addGroup = [&](const QString& caption, std::initializer_list<int> offsets) {
    QMenu* m = view->addMenu(caption);
    menus_[QStringLiteral("&View/") + caption] = m;
    for (int o : offsets) addOption(m, *findDisplayOption(o));
  };
  addGroup(QStringLiteral("Text options"),
           {LineOptions::TxtCmsShow, LineOptions::VariantSigns, LineOptions::ColorFill, LineOptions::Toggles,
            LineOptions::ShowNonEntries, LineOptions::ShowCompleteFields});
  // toggleOption handles these two options as a pair.
  addGroup(QStringLiteral("If Same Rendering Blank"),
           {LineOptions::BlankIfSameUp, LineOptions::BlankIfSameDn});
  addGroup(QStringLiteral("Search tag"),
           {LineOptions::STRedLine, LineOptions::STBold, LineOptions::STYellowBG});
  addLater(view, Command::Colors, tr("Colors..."));
  QMenu* theme = view->addMenu(tr("Theme"));
  menus_[QStringLiteral("&View/Theme")] = theme;
  auto* themes = new QActionGroup(this);
  // There is one action per style installed at run time. The "theme_" prefix is the name
  // syncOptionChecks looks up.
  for (const QString& style : QStyleFactory::keys()) {
    QAction* a = addCommand(theme, QStringLiteral("theme_") + style, style);
    a->setCheckable(true);
    themes->addAction(a);
    connect(a, &QAction::triggered, this, [this, style] { chooseTheme(style); });
  }
}

void MainWindow::buildWindowMenu() {
  QMenu* window = menus_[QStringLiteral("&Window")];
  QMenu* division = window->addMenu(tr("Division %"));
  menus_[QStringLiteral("&Window/Division %")] = division;
  division->menuAction()->setVisible(false);
  // Eleven entries, from 0 to 100 in tens. The names are three-digit padded, so 0 gives
  // "Act_Arrange000" and 50 gives "Act_Arrange050". Only the end captions carry a % sign.
  for (int p = 0; p <= 100; p += 10) {
    const QString caption = p == 0     ? QStringLiteral("0%")
                            : p == 100 ? QStringLiteral("100%")
                                       : QString::number(p);
    // The percentage is not used: the window lays itself out again.
    connect(addCommand(division, QStringLiteral("Act_Arrange%1").arg(p, 3, 10, QLatin1Char('0')), caption),
            &QAction::triggered, this, [this] { refreshViews(InterlinearView::Refresh::RebuildOnce); });
  }
  // Auto organize is hidden, yet its check still writes settings when it is not syncing.
  QAction* organize = addHidden(window, addCommand(window, Command::AutoOrganize, tr("Auto organize")));
  organize->setCheckable(true);
  connect(organize, &QAction::toggled, this, [this](bool on) {
    if (ctx_.settings && !syncing_) ctx_.settings->autoOrganize = on;
  });
  addLater(window, Command::MemoWindow, tr("Memo"))->setShortcut(Qt::Key_F7);
  addLater(window, Command::StrongNote, tr("Strong note"))->setShortcut(Qt::Key_F8);
  // Search results is hidden. Triggering it shows the panel that buildPanels left hidden.
  connect(addHidden(window, addCommand(window, Command::ShowSearchResults, tr("Search results"))),
          &QAction::triggered, this, [this] { panel(Panel::SearchResults)->show(); });
  addLater(window, Command::AllCellView, tr("All cell view"))->setCheckable(true);
  addHidden(window, addLater(window, Command::ConcordantCheck, tr("Concordant check")));
}

void MainWindow::buildHelpMenu() {
  QMenu* help = menus_[QStringLiteral("&Help")];
  connect(addCommand(help, Command::HelpContents, tr("Contents")), &QAction::triggered, this,
          [this] { openHelpTopic(QStringLiteral("index.html")); });
  connect(addCommand(help, Command::DatabaseInfo, tr("Database info")), &QAction::triggered, this,
          [this] { openHelpTopic(QString::fromLatin1(kDatabaseInfoPage)); });
  QAction* assistant = addCommand(help, Command::Assistant, tr("Assistant"));
  assistant->setCheckable(true);
  // The assistant's visibility always follows the check. The setting changes only when not
  // syncing, and focus then returns to the main window.
  connect(assistant, &QAction::toggled, this, [this](bool on) {
    assistant_->setVisible(on);
    if (ctx_.settings && !syncing_) ctx_.settings->showAssistant = on;
    activateWindow();
  });
  // The program has no update page of its own to open yet.
  addLater(help, Command::Updates, tr("Vantrelle updates"));
  connect(addCommand(help, Command::About, tr("About")), &QAction::triggered, this,
          &MainWindow::aboutRequested);
  auto* f1 = new QShortcut(QKeySequence::HelpContents, this);
  // F1 opens main.html, while the Contents item opens index.html.
  connect(f1, &QShortcut::activated, this, [this] { openHelpTopic(QStringLiteral("main.html")); });
}

void MainWindow::buildToolButtons() {
  auto* bar = addToolBar(QStringLiteral("KOV Toolbar Menu"));
  bar->setObjectName(QStringLiteral("TBXToolbar1"));
  bar->setMovable(false);
  // Every tool button is a disabled placeholder from addLater. The hint replaces its tooltip, but
  // the status tip keeps the later-version note.
  const auto button = [&](const QString& name, const QString& text, const QString& hint) {
    QAction* a = addLater(nullptr, name, text);
    a->setToolTip(hint);
    bar->addAction(a);
    return a;
  };
  button(QStringLiteral("tb_Back"), tr("Back"), tr("Back"))->setShortcut(QKeySequence::Back);
  button(QStringLiteral("tb_Forward"), tr("Forward"), tr("Forward"))->setShortcut(QKeySequence::Forward);
  // The search results list buttons start hidden.
  button(QStringLiteral("tb_SR_Back"), tr("<<"), tr("Back Search Results List"))->setVisible(false);
  button(QStringLiteral("tb_SR_Forward"), tr(">>"), tr("Forward Search Results List"))->setVisible(false);
  button(QStringLiteral("tb_Bookmark"), tr("Bookmark"), tr("Set bookmark"));
  button(QStringLiteral("tb_Search"), tr("Search"), tr("Search"));
  bar->addSeparator();
  const std::array<std::tuple<const char*, const char*, const char*>, 5> layouts = {{
      {"sbtn_STD", "Std", "\"Standard\" layout"},
      {"sbtn_TRN", "Trn", "\"Translations\" layout"},
      {"sbtn_INT", "Int", "\"Interlinear\" layout"},
      {"sbtn_CV", "CV", "\"Concordant View\" layout"},
      {"sbtn_SR", "SR", "\"Search Results\" layout"},
  }};
  for (const auto& [name, text, hint] : layouts)
    button(QString::fromLatin1(name), QString::fromLatin1(text), QString::fromLatin1(hint))
        ->setCheckable(true);
  button(QStringLiteral("sbtn_Save"), tr("S"), tr("Save layout changes under selected layout"));
  button(QStringLiteral("sbtn_Reset"), tr("R"), tr("Reset selected layout to default"));
}

void MainWindow::buildPopupMenus() {
  wordMenu_ = new QMenu(this);
  // Every word popup item is a disabled, checkable placeholder.
  for (const auto& [name, caption] :
       {std::pair{"gnd_ConcordantView", "Concordant View"}, std::pair{"gnd_Search", "&Search"},
        std::pair{"gnd_SearchPlus", "Search +"}, std::pair{"gnd_StrongNotes", "Strong&Notes"},
        std::pair{"gnd_WordList", "&WordList"}})
    addLater(wordMenu_, QString::fromLatin1(name), tr(caption))->setCheckable(true);
  // Two of the word popup commands are hidden right after they are made.
  command(Command::WordSearchPlus).setVisible(false);
  command(Command::WordList).setVisible(false);
  sublinearMenu_ = new QMenu(this);
  for (const auto& [name, caption] :
       {std::pair{"int_Edit", "Interlinear &Edit"}, std::pair{"int_Search", "&Search"},
        std::pair{"int_SearchPlus", "Search +"}})
    addLater(sublinearMenu_, QString::fromLatin1(name), tr(caption))->setCheckable(true);
  marginMenu_ = new QMenu(this);
  addHidden(marginMenu_, addLater(marginMenu_, Command::MarginCopy, tr("Copy to Clipboard")));
}

void MainWindow::rebuildPresetMenu() {
  // Every old preset action is taken out of the group and deleted. Deleting an action also removes
  // it from the Preset menu.
  for (QAction* a : presetGroup_->actions()) {
    presetGroup_->removeAction(a);
    delete a;
  }
  if (!ctx_.settings) return;
  for (const QString& name : ctx_.settings->presetNames()) {
    QAction* a = addCommand(presetMenu_, QStringLiteral("preset_") + name, name);
    a->setCheckable(true);
    // The action for the preset named in the settings is checked, compared without regard to case.
    a->setChecked(name.compare(ctx_.settings->presetName, Qt::CaseInsensitive) == 0);
    presetGroup_->addAction(a);
    connect(a, &QAction::triggered, this, [this, a] {
      QString error;
      // The preset name is read back from the action text through plain, which also drops any '&'
      // and outer spaces.
      if (!loadPreset(plain(a->text()), true, &error)) showMessage(error);
    });
  }
}

void MainWindow::rebuildInterlinearMenu() {
  // The menu does not own its items: the old ones go, so that no stale item answers for a line.
  interlinearMenu_->clear();
  // QMenu::clear removes the old items and the separator. qDeleteAll then frees the variant and
  // sublinear actions, which the window owns, before the lists are emptied.
  qDeleteAll(variantActions_);
  qDeleteAll(sublinearActions_);
  variantActions_.clear();
  sublinearActions_.clear();
  if (!ctx_.db) return;
  const auto& variants = ctx_.db->variants();
  const LineOptions& o = ctx_.db->appliedOptions();
  // There are always five variant actions, hidden past the text's variants. Action i stands for
  // VariantBool1 + i in toggleVariant and syncOptionChecks.
  for (int i = 0; i < 5; ++i) {
    const bool named = i < int(variants.size());
    QAction* a = addCommand(interlinearMenu_, QStringLiteral("variant%1").arg(i + 1),
                            named ? variants[std::size_t(i)].nameLine() : QString());
    a->setCheckable(true);
    a->setVisible(named);
    a->setChecked(o.flag(LineOptions::VariantBool1 + i));
    variantActions_.push_back(a);
    connect(a, &QAction::triggered, this, [this, i] { toggleVariant(i); });
  }
  interlinearMenu_->addSeparator();
  const SublinearTable& table = ctx_.db->appliedTable();
  // There are always twenty sublinear actions. Unused slots are hidden, and toggleSublinear
  // rejects them by the table's slot count.
  for (int n = 0; n < 20; ++n) {
    const bool used = n < table.slotCount;
    const SublinearSlot& s = table.slot(n);
    QAction* a = addCommand(interlinearMenu_, QStringLiteral("sublinear%1").arg(n), used ? s.id : QString());
    // A slot with an empty id is captioned with its file name instead.
    if (used && a->text().isEmpty()) a->setText(s.fileName);
    a->setToolTip(s.description);
    a->setStatusTip(s.description);
    a->setCheckable(true);
    a->setVisible(used);
    a->setChecked(used && s.visible);
    sublinearActions_.push_back(a);
    connect(a, &QAction::triggered, this, [this, n] { toggleSublinear(n); });
  }
  interlinearMenu_->setToolTipsVisible(true);
}

}  // namespace kov
