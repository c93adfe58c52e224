/*
 * Settings dialog with four tabs: interlinear presets and their lines, fonts and spacing per
 * presentation, colours, and note sources. Edits go into the pending values held in Settings
 * (pendingSettings and pendingPreset). The one exception is item heights and metrics, which change
 * in place. open() saves those two first so that reject() can put them back. The filling_ flag is
 * raised while lists, combos and grids are refilled, so that change signals fired by the refill do
 * not write back into the pending values. Typed font and spacing numbers are copied in by
 * takeGridEdits before any grid refill. The OK button and double-click acceptance depend on
 * usable_, which selectPreset and chooseMainText set.
 */
#include "ui/settings/SettingsDialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>

#include "db/TextUtils.h"
#include "db/WordList.h"
#include "display/TextRenderer.h"
#include "search/ProgramTexts.h"
#include "texts/NoteSources.h"
#include "ui/settings/NoteFolders.h"
#include "ui/app/UserPrompts.h"

namespace kov {

namespace {

// Text drawn in each font grid row's sample cell, in that row's font, height and colour.
constexpr const char* kSample = "AaBbCcDdEeFfGgHhIiJjKkLlMmNn";
constexpr int kFontColumns = 6;
// Order matches the header labels. Clicks on the first four columns open the font chooser, and
// only the last two are typed into.
enum FontColumn { TextColumn, NameColumn, HeightColumn, SampleColumn, UpColumn, DownColumn };

// Packs red into the low byte, green into the next and blue into bits 16 to 23. For example,
// QColor(255, 128, 0) gives 0x0080FF.
StoredColor storedFrom(const QColor& c) {
  return StoredColor(c.red()) | (StoredColor(c.green()) << 8) | (StoredColor(c.blue()) << 16);
}

QTableWidgetItem* fixedItem(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  return item;
}

// Editable number cell, used for the spacing values that takeGridEdits reads back.
QTableWidgetItem* editableItem(qint32 value) {
  auto* item = new QTableWidgetItem(QString::number(value));
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
  return item;
}

// Texts that are no number count as 0.
qint32 cellNumber(const QTableWidget& grid, int row, int column) {
  // A missing cell also counts as 0. Surrounding spaces are trimmed, so " 5 " reads as 5.
  const QTableWidgetItem* item = grid.item(row, column);
  return item ? item->text().trimmed().toInt() : 0;
}

QString stripWl(const QString& fileName) {
  // Case-insensitive, so "Greek.WL" becomes "Greek". Names without the ending come back unchanged.
  return fileName.endsWith(QLatin1String(".wl"), Qt::CaseInsensitive) ? fileName.chopped(3) : fileName;
}

}  // namespace

// A negative height turns into positive points. For example, height -16 at 96 dpi gives 16 * 72 /
// 96 = 12 points. A positive height gives negative points.
int pointsFromHeight(qint32 height, double dpi) { return int(std::lround(-double(height) * 72.0 / dpi)); }

// Inverse of pointsFromHeight: 12 points at 96 dpi gives -16.
qint32 heightFromPoints(int points, double dpi) { return qint32(-std::lround(double(points) * dpi / 72.0)); }

QString illegalNameMessage(const QString& name) {
  // The message lists the offending characters in the fixed order dot, slash, backslash, not in
  // their order in the name. For example, "a/b.c" gives "'.','/' are illegal characters, please
  // change."
  QStringList found;
  for (const QChar c : {QLatin1Char('.'), QLatin1Char('/'), QLatin1Char('\\')})
    if (name.contains(c)) found << QStringLiteral("'%1'").arg(c);
  if (found.isEmpty()) return {};
  return found.join(QLatin1Char(',')) + QStringLiteral(" are illegal characters, please change.");
}

QString askName(QWidget* parent, const QString& caption) {
  QString name;
  for (;;) {
    bool ok = false;
    // Each new round pre-fills the name that was just rejected, so the user can correct it.
    name = QInputDialog::getText(parent, caption, caption, QLineEdit::Normal, name, &ok);
    if (!ok || name.isEmpty()) return {};
    const QString why = illegalNameMessage(name);
    if (why.isEmpty()) return name;
    // A declined prompt ends the loop with an empty string, as Cancel or an empty entry does.
    if (!UserPrompts::program().confirm(parent, why)) return {};
  }
}

SettingsDialog::SettingsDialog(Settings& settings, ProgramTexts& texts, double dpi, QWidget* parent)
    : QDialog(parent), s_(settings), texts_(texts), dpi_(dpi > 0 ? dpi : 96.0) {
  setObjectName(QStringLiteral("SettingsDialog"));
  setWindowTitle(tr("Settings"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  resize(572, 447);
  pages_ = new QTabWidget(this);
  pages_->addTab(buildTextsPage(), tr("Interlinear texts"));
  pages_->addTab(buildFontsPage(), tr("Fonts"));
  pages_->addTab(buildColorsPage(), tr("Colors"));
  pages_->addTab(buildNotesPage(), tr("Comments/Notes"));
  auto* buttons = new QDialogButtonBox(this);
  ok_ = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    // While no usable preset and main text are chosen, OK does nothing. setUsable also disables
    // the button.
    if (usable_) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &SettingsDialog::reject);
  connect(pages_, &QTabWidget::currentChanged, this, [this] {
    // Numbers typed on the Fonts page are kept before its grids are rebuilt. The rebuild also
    // shows lines added or removed on the texts page.
    takeGridEdits();
    fillFontGrid();
    fillSpacingGrid();
  });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_);
  layout->addWidget(buttons);
  layout->setContentsMargins(5, 5, 5, 5);

  // The font picker reads both the family and the size. A picked font without a point size keeps
  // the starting size, and the colour passes through unchanged.
  fontChooser_ = [this](const FontChoice& start) -> std::optional<FontChoice> {
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, QFont(start.name, start.points), this);
    if (!ok) return std::nullopt;
    return FontChoice{f.family(), f.pointSize() > 0 ? f.pointSize() : start.points, start.color};
  };
  colorChooser_ = [this](const QColor& start) -> std::optional<QColor> {
    // QColorDialog returns an invalid colour when cancelled, which becomes "no choice".
    const QColor c = QColorDialog::getColor(start, this);
    if (!c.isValid()) return std::nullopt;
    return c;
  };
}

// ---------------------------------------------------------------------------
// building

QWidget* SettingsDialog::buildTextsPage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  presets_ = new QListWidget;
  presets_->setObjectName(QStringLiteral("LBpreset"));
  presets_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(presets_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { selectPreset(item->text()); });
  connect(presets_, &QListWidget::itemDoubleClicked, this, [this] {
    if (usable_) accept();
  });
  // Rename is shown but disabled. Delete acts on the current row, not on the row under the cursor.
  connect(presets_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu;
    QAction* add = menu.addAction(tr("&Add"));
    menu.addAction(tr("&Rename"))->setEnabled(false);
    QAction* del = menu.addAction(tr("&Delete"));
    QAction* chosen = menu.exec(presets_->viewport()->mapToGlobal(at));
    if (chosen == add) {
      if (const QString name = askName(this, tr("New PreSet")); !name.isEmpty()) addPreset(name);
    } else if (chosen == del) {
      deletePreset(presets_->currentRow());
    }
  });
  autoload_ = new QCheckBox(tr("Auto Preset Change"));
  // The checkbox writes straight into the pending settings, with no filling_ check.
  connect(autoload_, &QCheckBox::toggled, this, [this](bool on) { s_.pendingSettings.autoPresetLoad = on; });
  presetOT_ = new QComboBox;
  presetNT_ = new QComboBox;
  // Refilling the combos fires this signal. The filling_ check keeps a refill from overwriting the
  // stored preset name with the first entry or an empty text.
  connect(presetOT_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
    if (!filling_) s_.pendingSettings.presetOT = t;
  });
  connect(presetNT_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
    if (!filling_) s_.pendingSettings.presetNT = t;
  });
  mainTexts_ = new QListWidget;
  mainTexts_->setObjectName(QStringLiteral("LBorgtexts"));
  connect(mainTexts_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { chooseMainText(item->text()); });
  selected_ = new QListWidget;
  selected_->setObjectName(QStringLiteral("CLBselected"));
  // The event filter adds Delete-key removal to this list and Enter-key adding to the available
  // list.
  selected_->installEventFilter(this);
  connect(selected_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    // itemChanged also fires when fillLines sets check states, which is why filling_ is checked
    // first.
    if (!filling_) setLineChecked(selected_->row(item), item->checkState() == Qt::Checked);
  });
  connect(selected_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    const int row = selected_->row(item);
    const auto& entries = s_.pendingPreset.table.entries;
    // Row 0 is the main text's own line, so its header comes from that entry's file name.
    if (row >= 0 && std::size_t(row) < entries.size()) showHeader(entries[std::size_t(row)].fileName);
  });
  available_ = new QListWidget;
  available_->setObjectName(QStringLiteral("ListBox4"));
  available_->installEventFilter(this);
  connect(available_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { showHeader(item->text() + QStringLiteral(".wl")); });
  connect(available_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { addLine(item->text()); });
  info_ = new QTextEdit;
  info_->setReadOnly(true);

  auto* presetBox = new QVBoxLayout;
  presetBox->addWidget(new QLabel(tr("Presets")));
  presetBox->addWidget(presets_);
  presetBox->addWidget(autoload_);
  auto* combos = new QGridLayout;
  combos->addWidget(new QLabel(tr("OT")), 0, 0);
  combos->addWidget(presetOT_, 0, 1);
  combos->addWidget(new QLabel(tr("NT")), 1, 0);
  combos->addWidget(presetNT_, 1, 1);
  presetBox->addLayout(combos);
  grid->addLayout(presetBox, 0, 0, 2, 1);
  auto column = [](const QString& title, QWidget* w) {
    auto* box = new QVBoxLayout;
    box->addWidget(new QLabel(title));
    box->addWidget(w);
    return box;
  };
  grid->addLayout(column(tr("Main Text"), mainTexts_), 0, 1);
  grid->addLayout(column(tr("Selected Lines"), selected_), 0, 2);
  grid->addLayout(column(tr("Available SubLin."), available_), 0, 3);
  grid->addWidget(info_, 1, 1, 1, 3);
  grid->setRowStretch(0, 3);
  grid->setRowStretch(1, 1);
  return page;
}

QWidget* SettingsDialog::buildFontsPage() {
  auto* page = new QWidget;
  auto* box = new QVBoxLayout(page);
  presentations_ = new QTabBar;
  // The tab index is the presentation index used for every per-presentation font and metric array.
  for (const QString& t : {tr("Screen"), tr("Print preset A"), tr("Print preset B")}) presentations_->addTab(t);
  connect(presentations_, &QTabBar::currentChanged, this, &SettingsDialog::setPresentation);
  fontGrid_ = new QTableWidget(0, kFontColumns);
  fontGrid_->setObjectName(QStringLiteral("StringGrid1"));
  fontGrid_->setHorizontalHeaderLabels(
      {tr("Text "), tr("font name"), tr("font height"), tr("font example"), tr("UpSpc"), tr("DwnSpc")});
  fontGrid_->verticalHeader()->hide();
  // Width 0 leaves the sample column to the stretch set just below.
  const int widths[kFontColumns] = {100, 110, 70, 0, 50, 55};
  for (int c = 0; c < kFontColumns; ++c)
    if (widths[c] > 0) fontGrid_->setColumnWidth(c, widths[c]);
  fontGrid_->horizontalHeader()->setSectionResizeMode(SampleColumn, QHeaderView::Stretch);
  connect(fontGrid_, &QTableWidget::cellClicked, this, [this](int row, int col) {
    if (col <= SampleColumn) chooseFont(row);
  });
  spacingGrid_ = new QTableWidget(4, 2);
  spacingGrid_->setObjectName(QStringLiteral("StringGrid2"));
  spacingGrid_->horizontalHeader()->hide();
  spacingGrid_->verticalHeader()->hide();
  spacingGrid_->verticalHeader()->setDefaultSectionSize(22);
  spacingGrid_->setColumnWidth(0, 150);
  spacingGrid_->horizontalHeader()->setStretchLastSection(true);
  spacingGrid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  spacingGrid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Four rows of 22 pixels plus the frame, with scroll bars off, so the whole grid shows without
  // scrolling.
  spacingGrid_->setFixedSize(230, 4 * 22 + 2 * spacingGrid_->frameWidth());
  auto* reset = new QPushButton(tr("Reset fonts"));
  reset->setToolTip(tr("Reset font settings to default"));
  connect(reset, &QPushButton::clicked, this, &SettingsDialog::resetFonts);
  auto* lower = new QHBoxLayout;
  lower->addWidget(spacingGrid_);
  lower->addStretch(1);
  lower->addWidget(reset, 0, Qt::AlignBottom);
  box->addWidget(presentations_);
  box->addWidget(fontGrid_, 1);
  box->addLayout(lower);
  return page;
}

QWidget* SettingsDialog::buildColorsPage() {
  // One row per colour entry. Cells are not edited: clicks go to chooseColor, and mouse tracking
  // lets the event filter set the cursor.
  colorGrid_ = new QTableWidget(kColorCount, 3);
  colorGrid_->setObjectName(QStringLiteral("StringGrid3"));
  colorGrid_->setHorizontalHeaderLabels({tr("Object Name"), tr("Color"), tr("Default")});
  colorGrid_->verticalHeader()->hide();
  colorGrid_->setColumnWidth(0, 300);
  colorGrid_->setColumnWidth(1, 100);
  colorGrid_->setColumnWidth(2, 50);
  colorGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  colorGrid_->viewport()->setMouseTracking(true);
  colorGrid_->viewport()->installEventFilter(this);
  connect(colorGrid_, &QTableWidget::cellClicked, this, &SettingsDialog::chooseColor);
  return colorGrid_;
}

QWidget* SettingsDialog::buildNotesPage() {
  auto* page = new QWidget;
  auto* row = new QHBoxLayout(page);
  // Each list gets a one-command context menu that asks for a name and creates a Strong's
  // collection when `strong` is set, or a verse-note collection otherwise.
  auto listWithMenu = [this, row](const QString& title, const QString& command, const QString& caption, bool strong) {
    auto* list = new QListWidget;
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, [this, list, command, caption, strong](const QPoint& at) {
      QMenu menu;
      QAction* create = menu.addAction(command);
      if (menu.exec(list->viewport()->mapToGlobal(at)) != create) return;
      if (const QString name = askName(this, caption); !name.isEmpty()) newNoteSource(name, strong);
    });
    auto* box = new QVBoxLayout;
    box->addWidget(new QLabel(title));
    box->addWidget(list);
    row->addLayout(box);
    return list;
  };
  verseNotes_ = listWithMenu(tr("Verse-Notes"), tr("&New Verse Note"), tr("VerseNote"), false);
  strongNotes_ = listWithMenu(tr("Strong-Notes"), tr("&New Strong Note"), tr("StrongNote"), true);
  return page;
}

void SettingsDialog::fillNotes() {
  verseNotes_->clear();
  // Both lists are rebuilt from the folders each time, so a collection just created shows at once.
  for (const NoteSource& n : scanNoteSources(texts_.prgDir(), s_.olbDir())) verseNotes_->addItem(n.name);
  strongNotes_->clear();
  for (const QString& name : strongNoteSources(texts_.prgDir(), s_.olbDir())) {
    auto* item = new QListWidgetItem(name, strongNotes_);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    // Entries are pre-checked by a case-insensitive match against the stored Strong-note names.
    // takeEdits later reads the checks back.
    const bool chosen = s_.strongNotes.contains(name, Qt::CaseInsensitive);
    item->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
  }
}

bool SettingsDialog::newNoteSource(const QString& name, bool strong) {
  // The name is checked again here, so a name reaching this method by another path is refused too.
  // A bad name and a failed mkpath give the same error.
  if (!illegalNameMessage(name).isEmpty() || !createNoteSource(texts_.prgDir(), name, strong)) {
    UserPrompts::program().error(this, tr("Cannot create directory"));
    return false;
  }
  fillNotes();
  return true;
}

// ---------------------------------------------------------------------------
// opening

void SettingsDialog::open(Page page) {
  // Pending edits left from an earlier opening are dropped. Item heights and metrics are saved
  // because the font page changes them on the settings themselves.
  s_.discardSettings();
  keptItemHeights_ = s_.itemHeights;
  keptMetrics_ = s_.metricsBase;
  fillMainTexts();
  fillPresets();
  // This also decides whether OK is enabled, and fills the lines and font grids for that preset.
  selectPreset(s_.pendingSettings.presetName);
  fillColorGrid();
  fillNotes();
  pages_->setCurrentIndex(int(page));
  show();
  raise();
  activateWindow();
}

void SettingsDialog::reject() {
  // "Reset fonts" reads the factory metrics into values the settings hold once only.
  s_.itemHeights = keptItemHeights_;
  s_.metricsBase = keptMetrics_;
  for (int m = 0; m < kPresentations; ++m) s_.rescaleMetrics(m);
  QDialog::reject();
}

// Empty while the dialog is not usable, whatever preset name is pending.
QString SettingsDialog::chosenPreset() const { return usable_ ? s_.pendingSettings.presetName : QString(); }

QString SettingsDialog::folder() const {
  const QString text = texts_.findText(s_.pendingPreset.mainText);
  // For example, a main text found as "ABC" gives "<interlinear root>ABC/". A name that findText
  // does not resolve gives an empty folder, and callers then skip reading files.
  return text.isEmpty() ? QString() : texts_.interlinearRoot() + text + QLatin1Char('/');
}

bool SettingsDialog::mainTextExists(const QString& mainText) const {
  const QString text = texts_.findText(mainText);
  if (text.isEmpty()) return false;
  // A main text counts only when its first list file, "<text>.wl0", exists in its folder.
  return QFileInfo::exists(listPath(texts_.interlinearRoot() + text + QLatin1Char('/'), text + QStringLiteral(".wl0")));
}

QString SettingsDialog::presetMainText(const QString& preset) const {
  IniFile f;
  // A preset that cannot be opened has no main text, so mainTextExists rejects it.
  if (!s_.registry().open(preset + QStringLiteral(".pre"), f)) return {};
  return f.readString(QStringLiteral("OrgTxt"), QStringLiteral("1"), QString());
}

void SettingsDialog::fillMainTexts() {
  mainTexts_->clear();
  for (const QString& t : texts_.interlinearTexts())
    if (!t.startsWith(QLatin1Char('.'))) mainTexts_->addItem(t);
}

void SettingsDialog::fillPresets() {
  const QScopedValueRollback<bool> filling(filling_, true);
  presets_->clear();
  for (const QString& name : s_.presetNames())
    if (mainTextExists(presetMainText(name)) || mainTextExists(s_.pendingPreset.mainText)) presets_->addItem(name);
  autoload_->setChecked(s_.pendingSettings.autoPresetLoad);
  fillCombos();
}

void SettingsDialog::fillCombos() {
  const QScopedValueRollback<bool> filling(filling_, true);
  QStringList names;
  for (int i = 0; i < presets_->count(); ++i) names << presets_->item(i)->text();
  auto fill = [&names](QComboBox* box, const QString& current) {
    box->clear();
    box->addItems(names);
    // When no name matches, the combo stays on whatever addItems made current, and the pending
    // value is left as it was.
    for (int i = 0; i < names.size(); ++i)
      if (names[i].compare(current, Qt::CaseInsensitive) == 0) box->setCurrentIndex(i);
  };
  fill(presetOT_, s_.pendingSettings.presetOT);
  fill(presetNT_, s_.pendingSettings.presetNT);
}

// ---------------------------------------------------------------------------
// presets and main texts

void SettingsDialog::selectPreset(const QString& name) {
  QString found;
  // The last case-insensitive match wins, and the list's own spelling is stored.
  for (int i = 0; i < presets_->count(); ++i)
    if (presets_->item(i)->text().compare(name, Qt::CaseInsensitive) == 0) {
      presets_->setCurrentRow(i);
      found = presets_->item(i)->text();
    }
  if (found.isEmpty()) {
    // An unknown name only disables OK. The pending preset name and lines are left as they were.
    setUsable(false);
    return;
  }
  s_.pendingSettings.presetName = found;
  const bool inUse = s_.presetName.compare(found, Qt::CaseInsensitive) == 0;
  // The preset in use takes its main text from the live settings; any other preset reads it from
  // its file.
  const QString mainText = inUse ? s_.mainText : presetMainText(found);
  if (!mainTextExists(mainText)) {
    // Without a main text the lines and available lists are emptied and OK stays off until a main
    // text is clicked.
    const QScopedValueRollback<bool> filling(filling_, true);
    mainTexts_->clearSelection();
    selected_->clear();
    available_->clear();
    s_.pendingPreset.mainText.clear();
    setUsable(false);
    return;
  }
  // The preset in use keeps what its menu commands changed since it was read.
  if (inUse) {
    s_.pendingPreset = static_cast<const PresetChoices&>(s_);
    // The heights and metrics saved when the dialog opened are put back, undoing what reading
    // another preset earlier in this session may have left.
    s_.itemHeights = keptItemHeights_;
    s_.metricsBase = keptMetrics_;
  } else if (s_.openPreset(found, false)) {
    s_.readPreset(false);
    s_.readPresetFonts();
    s_.closePreset();
  }
  s_.pendingPreset.mainText = texts_.findText(mainText);
  // Lines whose file went are dropped; the later ones move down.
  auto& entries = s_.pendingPreset.table.entries;
  const QString dir = folder();
  // Runs from the last entry down to 1, so erasing never shifts an entry still to be checked, and
  // entry 0 is never removed.
  for (std::size_t i = entries.size(); i-- > 1;)
    if (!QFileInfo::exists(listPath(dir, entries[i].fileName))) entries.erase(entries.begin() + qsizetype(i));
  for (int i = 0; i < mainTexts_->count(); ++i)
    if (mainTexts_->item(i)->text().compare(s_.pendingPreset.mainText, Qt::CaseInsensitive) == 0)
      mainTexts_->setCurrentRow(i);
  fillAvailable();
  fillLines();
  fillFontGrid();
  fillSpacingGrid();
  setUsable(true);
}

void SettingsDialog::addPreset(const QString& name) {
  presets_->addItem(name);
  // A new preset starts from the lines chosen now, on the first main text.
  s_.pendingSettings.presetName = name;
  presets_->setCurrentRow(presets_->count() - 1);
  // If the first main text differs from the pending one, chooseMainText cuts the lines back to
  // that main text's own line. No check is made for a name already in the list.
  if (mainTexts_->count() > 0) chooseMainText(mainTexts_->item(0)->text());
  fillCombos();
}

void SettingsDialog::deletePreset(int row) {
  // The last remaining preset is never deleted. A row out of range means the last row.
  if (presets_->count() <= 1) return;
  if (row < 0 || row >= presets_->count()) row = presets_->count() - 1;
  const QString name = presets_->item(row)->text();
  const QString path = s_.registry().filePath(name + QStringLiteral(".pre"));
  // When removing the file fails, the list is left untouched and an error is shown.
  if (!path.isEmpty() && QFileInfo::exists(path) && !QFile::remove(path)) {
    UserPrompts::program().error(this, tr("The preset \"%1\" could not be deleted.").arg(name));
    return;
  }
  delete presets_->takeItem(row);
  // The first preset is selected next, which reloads its lines and fonts.
  selectPreset(presets_->item(0)->text());
  fillCombos();
}

void SettingsDialog::chooseMainText(const QString& name) {
  const QString text = texts_.findText(name);
  if (text.isEmpty()) return;
  const bool changed = text.compare(s_.pendingPreset.mainText, Qt::CaseInsensitive) != 0;
  s_.pendingPreset.mainText = text;
  for (int i = 0; i < mainTexts_->count(); ++i)
    if (mainTexts_->item(i)->text() == text) mainTexts_->setCurrentRow(i);
  // A new main text keeps only entry 0, renamed to "<text>.wl0" and shown. That entry's fonts stay
  // as they were.
  if (changed) {
    auto& entries = s_.pendingPreset.table.entries;
    entries.resize(1);
    entries[0].fileName = text + QStringLiteral(".wl0");
    entries[0].visible = true;
  }
  fillAvailable();
  fillLines();
  fillFontGrid();
  setUsable(true);
}

void SettingsDialog::setUsable(bool usable) {
  usable_ = usable;
  ok_->setEnabled(usable);
}

void SettingsDialog::fillAvailable() {
  available_->clear();
  const QString dir = folder();
  if (dir.isEmpty()) return;
  // The "*.wl" filter leaves out the main text's ".wl0" file, so it is never offered as a
  // sublinear line.
  for (const QString& f : QDir(dir).entryList({QStringLiteral("*.wl")}, QDir::Files, QDir::Name | QDir::IgnoreCase))
    available_->addItem(stripWl(f));
}

void SettingsDialog::fillLines() {
  const QScopedValueRollback<bool> filling(filling_, true);
  selected_->clear();
  const auto& entries = s_.pendingPreset.table.entries;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Row 0 shows the main text's name instead of its list file name.
    auto* item = new QListWidgetItem(i == 0 ? s_.pendingPreset.mainText : stripWl(entries[i].fileName));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(entries[i].visible ? Qt::Checked : Qt::Unchecked);
    selected_->addItem(item);
  }
}

void SettingsDialog::showHeader(const QString& fileName) {
  SublinearSlot slot;
  slot.fileName = fileName;
  // The header is loaded into a throwaway slot. The info box shows its id, description, version
  // and rights, one per line.
  loadHeader(folder(), slot);
  const VersionData& v = slot.listHeader.verData;
  info_->setPlainText(QStringList{slot.id, slot.description,
                                  tr("Version: ") + QString::fromStdString(versionText(v.nMajor, v.nMinor,
                                                                                       v.nRelease, v.nBuild)),
                                  slot.rights}
                          .join(QLatin1Char('\n')));
}

// ---------------------------------------------------------------------------
// the selected lines

bool SettingsDialog::addLine(const QString& name, int beforeRow) {
  auto& entries = s_.pendingPreset.table.entries;
  // Nothing is added without a main line, or once kMaxSlots lines exist. New fonts are the
  // defaults for the index the line would have if appended.
  if (entries.empty() || int(entries.size()) >= kMaxSlots) return false;
  PresetSublinear line;
  line.fileName = name + QStringLiteral(".wl");
  line.fonts = defaultSlotFonts(int(entries.size()));
  // Nothing goes before the main text's line.
  const int at = beforeRow < 1 || beforeRow > int(entries.size()) ? int(entries.size()) : beforeRow;
  entries.insert(entries.begin() + at, std::move(line));
  rebuildTable();
  selected_->setCurrentRow(at);
  return true;
}

void SettingsDialog::removeLine(int row) {
  auto& entries = s_.pendingPreset.table.entries;
  // A row out of range means the last line. Row 0, the main line, is never removed, so a table
  // with only the main line stays as it is.
  if (row < 0 || row >= int(entries.size())) row = int(entries.size()) - 1;
  if (row < 1) return;
  entries.erase(entries.begin() + row);
  rebuildTable();
}

void SettingsDialog::moveLine(int from, int to) {
  auto& entries = s_.pendingPreset.table.entries;
  const int n = int(entries.size());
  if (from < 1 || from >= n || to < 1) return;
  to = std::min(to, n - 1);
  PresetSublinear line = std::move(entries[std::size_t(from)]);
  entries.erase(entries.begin() + from);
  entries.insert(entries.begin() + to, std::move(line));
  rebuildTable();
  selected_->setCurrentRow(to);
}

void SettingsDialog::setLineChecked(int row, bool checked) {
  auto& entries = s_.pendingPreset.table.entries;
  if (row < 0 || row >= int(entries.size())) return;
  // The change goes through rebuildTable, which may check row 0 again if this unchecked the last
  // shown line.
  entries[std::size_t(row)].visible = checked;
  rebuildTable();
}

// The lines' fonts come from the preset again, and one line at least stays shown.
void SettingsDialog::rebuildTable() {
  auto& entries = s_.pendingPreset.table.entries;
  // For example, unchecking the only checked sublinear line checks the main line again.
  if (std::none_of(entries.begin(), entries.end(), [](const PresetSublinear& e) { return e.visible; }))
    entries[0].visible = true;
  // Fonts are read again from the pending preset's file. If it cannot be opened, the fonts held so
  // far stay.
  if (s_.openPreset(s_.pendingSettings.presetName, false)) {
    s_.readPresetFonts();
    s_.closePreset();
  }
  fillLines();
  fillFontGrid();
}

bool SettingsDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Enter on the available list adds the current item, and Delete on the selected lines removes
    // the current one. Both keys are consumed so the lists do not handle them as well.
    if (watched == available_ && (key == Qt::Key_Return || key == Qt::Key_Enter) && available_->currentItem()) {
      addLine(available_->currentItem()->text());
      return true;
    }
    if (watched == selected_ && key == Qt::Key_Delete) {
      removeLine(selected_->currentRow());
      return true;
    }
  }
  const bool colorCells = colorGrid_ && watched == colorGrid_->viewport();
  if (colorCells && event->type() == QEvent::MouseMove) {
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    // Columns 1 and 2 react to clicks, so they get the hand cursor. columnAt gives -1 outside any
    // column, which gets the arrow.
    colorGrid_->viewport()->setCursor(colorGrid_->columnAt(at.x()) >= 1 ? Qt::PointingHandCursor : Qt::ArrowCursor);
  }
  // The colour list is short; the wheel is kept from scrolling it.
  if (colorCells && event->type() == QEvent::Wheel) return true;
  return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// fonts and spacing

void SettingsDialog::setPresentation(int m) {
  // A repeat of the current index returns here. That also stops the re-entry caused by
  // setCurrentIndex below, which emits currentChanged again.
  if (m < 0 || m >= kPresentations || m == presentation_) return;
  // Typed numbers are saved under the old presentation before the index changes.
  takeGridEdits();
  presentation_ = m;
  if (presentations_->currentIndex() != m) presentations_->setCurrentIndex(m);
  fillFontGrid();
  fillSpacingGrid();
}

// The font a row of the grid edits: a line's, the translations' or the notes'.
FontSpec* SettingsDialog::rowFont(int row) {
  const int lines = int(s_.pendingPreset.table.entries.size());
  // Only the two rows after the lines map to a FontSpec. Line rows and rows beyond give null,
  // which chooseFont handles by using the line's own fonts or doing nothing.
  if (row == lines) return &s_.pendingSettings.fonts.tran[std::size_t(presentation_)];
  if (row == lines + 1) return &s_.pendingSettings.fonts.note[std::size_t(presentation_)];
  return nullptr;
}

void SettingsDialog::fillFontGrid() {
  const QScopedValueRollback<bool> filling(filling_, true);
  auto& entries = s_.pendingPreset.table.entries;
  const std::size_t m = std::size_t(presentation_);
  // The height is stored back rounded: -14 at 96 dpi shows 11 points (10.5 rounded away from zero)
  // and is kept as -15.
  fontGrid_->setRowCount(int(entries.size()) + kSlotRowsAfter);
  const QString dir = folder();
  auto fillRow = [&](int row, const QString& label, const QString& name, qint32& height, StoredColor color, bool rtl) {
    fontGrid_->setItem(row, TextColumn, fixedItem(label));
    fontGrid_->setItem(row, NameColumn, fixedItem(name));
    const int points = pointsFromHeight(height, dpi_);
    // Heights become whole point sizes, as the grid shows them.
    height = heightFromPoints(points, dpi_);
    fontGrid_->setItem(row, HeightColumn, fixedItem(QString::number(points)));
    auto* sample = fixedItem(QString::fromLatin1(kSample));
    QFont f(name);
    // setPointSize needs a positive size, so zero or negative points draw the sample at 1 point.
    f.setPointSize(std::max(points, 1));
    sample->setFont(f);
    sample->setForeground(toQColor(color));
    sample->setTextAlignment(Qt::Alignment(rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    fontGrid_->setItem(row, SampleColumn, sample);
  };
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SublinearSlot slot;
    slot.fileName = entries[i].fileName;
    // Without a folder no header is read, so the label falls back to the file name without ".wl"
    // and the sample is left-aligned.
    if (!dir.isEmpty()) loadHeader(dir, slot);
    SlotFont& font = entries[i].fonts[m];
    fillRow(int(i), QStringLiteral("int  ") + (slot.id.isEmpty() ? stripWl(slot.fileName) : slot.id), font.name,
            font.height, font.color, slot.rtl);
    fontGrid_->setItem(int(i), UpColumn, editableItem(font.dyH));
    fontGrid_->setItem(int(i), DownColumn, editableItem(font.dyL));
  }
  const int lines = int(entries.size());
  for (int r = 0; r < kSlotRowsAfter; ++r) {
    FontSpec& f = *rowFont(lines + r);
    fillRow(lines + r, r == 0 ? tr("tn  Translation") : tr("tn  Notes"), f.name, f.height, f.color, false);
    // The translation and notes rows have no up-space value. Their down column holds the line
    // spacing that takeGridEdits reads back.
    fontGrid_->setItem(lines + r, UpColumn, fixedItem(QString()));
    fontGrid_->setItem(lines + r, DownColumn, editableItem(f.lineSpace));
  }
  fontGrid_->resizeRowsToContents();
}

void SettingsDialog::fillSpacingGrid() {
  const PresentationMetrics& p = s_.pendingPreset.table.presentations[std::size_t(presentation_)];
  const QStringList labels{tr("Int Top VSpace"), tr("int Bottom VSpace"), tr("int Vs# Height"), tr("int Space Width")};
  // The verse-number height comes from the settings' item heights, not from the pending preset,
  // which is why open() and reject() save and restore them.
  const qint32 values[] = {p.dyFirst, p.dyLast, s_.itemHeights[0][std::size_t(presentation_)], p.spcWdth};
  for (int r = 0; r < 4; ++r) {
    spacingGrid_->setItem(r, 0, fixedItem(labels[r]));
    spacingGrid_->setItem(r, 1, editableItem(values[r]));
  }
}

// What was typed into the grids goes into the pending values of the presentation shown.
void SettingsDialog::takeGridEdits() {
  auto& entries = s_.pendingPreset.table.entries;
  const std::size_t m = std::size_t(presentation_);
  const int lines = int(entries.size());
  // A grid whose row count does not match the current lines is not read, such as the empty grid
  // before the first fill, so no row can be written into the wrong line.
  if (fontGrid_->rowCount() == lines + kSlotRowsAfter) {
    for (int i = 0; i < lines; ++i) {
      entries[std::size_t(i)].fonts[m].dyH = cellNumber(*fontGrid_, i, UpColumn);
      entries[std::size_t(i)].fonts[m].dyL = cellNumber(*fontGrid_, i, DownColumn);
    }
    for (int r = 0; r < kSlotRowsAfter; ++r) rowFont(lines + r)->lineSpace = cellNumber(*fontGrid_, lines + r, DownColumn);
  }
  // The spacing grid is read only after it has been filled once.
  if (spacingGrid_->item(0, 1)) {
    PresentationMetrics& p = s_.pendingPreset.table.presentations[m];
    p.dyFirst = cellNumber(*spacingGrid_, 0, 1);
    p.dyLast = cellNumber(*spacingGrid_, 1, 1);
    s_.itemHeights[0][m] = cellNumber(*spacingGrid_, 2, 1);
    p.spcWdth = cellNumber(*spacingGrid_, 3, 1);
  }
}

void SettingsDialog::takeEdits() {
  takeGridEdits();
  // The checked Strong-note sources, as many as the settings keep.
  QStringList chosen;
  // Checked entries beyond Settings::kStrongNotes are dropped, in list order.
  for (int i = 0; i < strongNotes_->count() && chosen.size() < Settings::kStrongNotes; ++i)
    if (strongNotes_->item(i)->checkState() == Qt::Checked) chosen << strongNotes_->item(i)->text();
  s_.strongNotes = chosen;
}

void SettingsDialog::chooseFont(int row) {
  auto& entries = s_.pendingPreset.table.entries;
  const std::size_t m = std::size_t(presentation_);
  QString* name = nullptr;
  qint32* height = nullptr;
  StoredColor* color = nullptr;
  // Line rows edit that line's font for the shown presentation. The two rows after them edit the
  // translation or notes font, and any other row does nothing.
  if (row >= 0 && row < int(entries.size())) {
    SlotFont& f = entries[std::size_t(row)].fonts[m];
    name = &f.name, height = &f.height, color = &f.color;
  } else if (FontSpec* f = rowFont(row)) {
    name = &f->name, height = &f->height, color = &f->color;
  } else {
    return;
  }
  // The chooser starts from the row's current font, size in points and colour.
  const std::optional<FontChoice> chosen = fontChooser_({*name, pointsFromHeight(*height, dpi_), toQColor(*color)});
  if (!chosen) return;
  // Typed up and down values are saved first, because fillFontGrid below rewrites every cell from
  // the pending values.
  takeGridEdits();
  *name = chosen->name;
  *height = heightFromPoints(chosen->points, dpi_);
  // An invalid colour from the chooser keeps the old one. The default chooser hands back the
  // starting colour.
  if (chosen->color.isValid()) *color = storedFrom(chosen->color);
  fillFontGrid();
}

void SettingsDialog::resetFonts() {
  // The preset is opened with the flag unlike the reads in selectPreset and rebuildTable. If it
  // fails to open, nothing changes.
  if (!s_.openPreset(s_.pendingSettings.presetName, true)) return;
  s_.readPresetMetrics();
  s_.readPresetFonts();
  s_.closePreset();
  fillFontGrid();
  fillSpacingGrid();
}

// ---------------------------------------------------------------------------
// colours

void SettingsDialog::fillColorGrid() {
  // Column 1 shows the pending colour and column 2 the factory one. Clicking column 2 copies that
  // factory value into the pending colours.
  const Colors factory = Settings::factoryColors();
  for (int r = 0; r < kColorCount; ++r) {
    colorGrid_->setItem(r, 0, fixedItem(tr(colorTable()[std::size_t(r)].displayName)));
    auto* current = fixedItem(QString());
    current->setBackground(toQColor(s_.pendingSettings.colors[std::size_t(r)]));
    colorGrid_->setItem(r, 1, current);
    auto* original = fixedItem(QString());
    original->setBackground(toQColor(factory[std::size_t(r)]));
    colorGrid_->setItem(r, 2, original);
  }
}

void SettingsDialog::chooseColor(int row, int column) {
  if (row < 0 || row >= kColorCount) return;
  StoredColor& pending = s_.pendingSettings.colors[std::size_t(row)];
  // Column 0 (the name) does nothing, and a cancelled chooser leaves the colour as it was.
  if (column == 1) {
    const std::optional<QColor> chosen = colorChooser_(toQColor(pending));
    if (!chosen) return;
    pending = storedFrom(*chosen);
  } else if (column == 2) {
    pending = Settings::factoryColors()[std::size_t(row)];
  } else {
    return;
  }
  // Only the pending colour cell is repainted; the factory column never changes.
  colorGrid_->item(row, 1)->setBackground(toQColor(pending));
}

}  // namespace kov
