/*
 * Opens one program folder's interlinear text and translations and wires both to the reference
 * operations and, through attachSearch, to a search engine. Presets come from presetNamedBy, which
 * takes a preset name from this copy's settings store or the factory settings and then reads that
 * preset from the registry or the factory folder. openInterlinear reads the book table first,
 * because its testament word chooses the preset, then builds the sublinear table, loads everything
 * and applies it. The open_ flags set by openTranslations and openTranslation decide which readers
 * translationSlot, translationOpen and attachSearch treat as open, so attachSearch belongs after
 * the translations are opened.
 */
#include "search/ProgramTexts.h"

#include <QDir>
#include <QFileInfo>

#include "core/FileLookup.h"
#include "core/KeyTreeStore.h"
#include "core/ProgramFolder.h"
#include "db/StreamLimits.h"
#include "db/WordList.h"
#include "search/SearchEngine.h"

namespace kov {

namespace {

const QString kMisc = QStringLiteral("misc");

// The preset named by settings key `key` ("presetOT", "presetNT" or "presetName").
TextPreset presetNamedBy(const SettingsPaths& paths, const QString& key) {
  Settings settings(paths);
  QString name;
  // This copy's store is asked only when its key exists; an empty name, whether missing or
  // unreadable, falls through to the store opened with true.
  if (settings.keyExists(settings.settingsKey()) && settings.openSettings(false))
    name = settings.settingsStore()->readString(kMisc, key, {});
  if (name.isEmpty() && settings.openSettings(true))
    name = settings.settingsStore()->readString(kMisc, key, {});
  // Nothing is written back: the stores are read and left without closing them.
  TextPreset preset;
  // An empty name never counts as in the registry, so the preset is then looked for in the factory
  // folder.
  const bool inRegistry = !name.isEmpty() && settings.keyExists(name + QStringLiteral(".pre"));
  // Without a name the factory folder's unnamed file is asked for; it is missing, and an empty
  // store gives a preset's defaults, as a first start without factory presets has them.
  if (!settings.openPreset(name, !inRegistry)) settings.openPreset(QString(), true);
  settings.readPreset(false);
  // The name is kept only when a preset by that name exists in the registry or the factory folder;
  // otherwise it stays empty and the options are a preset's defaults.
  if (inRegistry || QFileInfo::exists(findNoCase(paths.defaultDir, name + QStringLiteral(".pre"))))
    preset.name = name;
  preset.mainText = settings.pendingPreset.mainText;
  preset.table = settings.pendingPreset.table;
  preset.options = settings.pendingPreset.lineOptions;
  return preset;
}

QString baseName(const QString& fileName) {
  // Only the last dot is cut: "a.b.wl" gives "a.b"; a name without a dot is returned whole.
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? fileName : fileName.left(dot);
}

// The file of the list called `name` in `folder`: by file name without extension, else by the
// id of its header. Empty when none is.
QString listFileNamed(const QString& folder, const QStringList& files, const QString& name) {
  // File names are all tried before any header is loaded, so a file's name wins over another
  // file's list id.
  for (const QString& f : files)
    if (baseName(f).compare(name, Qt::CaseInsensitive) == 0) return f;
  for (const QString& f : files) {
    SublinearSlot slot;
    slot.fileName = f;
    loadHeader(folder, slot);
    if (slot.id.compare(name, Qt::CaseInsensitive) == 0) return f;
  }
  return {};
}

}  // namespace

TextPreset presetForTestament(const SettingsPaths& paths, const QString& testament) {
  // Trimming and upper-casing let " nt " choose the New Testament preset; any other word, empty
  // included, gives the current one.
  const QString word = testament.trimmed().toUpper();
  if (word == QLatin1String("OT")) return presetNamedBy(paths, QStringLiteral("presetOT"));
  if (word == QLatin1String("NT")) return presetNamedBy(paths, QStringLiteral("presetNT"));
  return currentPreset(paths);
}

TextPreset currentPreset(const SettingsPaths& paths) {
  return presetNamedBy(paths, QStringLiteral("presetName"));
}

QStringList InterlinearOpening::failures() const {
  QStringList out = gs.errors;
  // The generic line is added only when the reader reported no errors of its own.
  if (!gs.valid && out.isEmpty()) out << text + QStringLiteral(".gs could not be read");
  if (load.main == LoadReport::Main::Missing)
    out << load.mainFile + QStringLiteral(" is missing");
  else if (load.main == LoadReport::Main::Failed)
    out << load.mainMessage() << load.mainErrors;
  for (const LoadReport::Failure& f : load.failed) out << f.message() << f.errors;
  return out;
}

QStringList InterlinearOpening::notices() const {
  QStringList out;
  if (noWords) out << text + QStringLiteral(".gs holds no words: the text shows nothing");
  for (const QString& list : load.shortSelections)
    out << text + QStringLiteral("/") + list +
               QStringLiteral(
                   ": its selections end before the word stream; the words after them show no rendering");
  return out;
}

ProgramTexts::ProgramTexts(const QString& prgDir)
    : prgDir_(withTrailingSlash(prgDir)), translationNames_(Translations::find(prgDir_)) {
  // Slot 0 of the references calculates on the interlinear text; slots 1..kSlots calculate on the
  // translation in the same slot.
  refs_.setCalculator(0, &db_.calc());
  refs_.setStreamVerses(&db_);
  for (int slot = 1; slot <= Translations::kSlots; ++slot) {
    refs_.setCalculator(slot, &translations_.calc(slot));
    translationVerses_.setReader(slot, &translations_.reader(slot));
  }
  refs_.setTranslationVerses(&translationVerses_);
}

QString ProgramTexts::interlinearRoot() const {
  return withTrailingSlash(findNoCase(prgDir_, QStringLiteral("interlinear")));
}

QStringList ProgramTexts::interlinearTexts() const {
  return QDir(interlinearRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

QString ProgramTexts::findText(const QString& name) const {
  if (name.isEmpty()) return {};
  for (const QString& t : interlinearTexts())
    if (t.compare(name, Qt::CaseInsensitive) == 0) return t;
  return {};
}

SettingsPaths ProgramTexts::settingsPaths() const {
  SettingsPaths paths;
  paths.registryRoot = KeyTreeStore::defaultRoot();
  paths.defaultDir = findNoCase(prgDir_, QStringLiteral("Default.ini"));
  paths.prgDir = prgDir_;
  return paths;
}

InterlinearOpening ProgramTexts::openInterlinear(const InterlinearRequest& request) {
  InterlinearOpening opening;
  opening.text = findText(request.text);
  // An unknown name is kept as asked, so the load report names the text the caller asked for.
  if (opening.text.isEmpty()) opening.text = request.text;
  db_.setRootFolder(interlinearRoot());
  db_.setMainName(opening.text);
  // The book table first: its testament word chooses the preset.
  opening.gs = db_.readGs();
  const TextPreset preset =
      request.preset ? *request.preset : presetForTestament(request.settings, db_.ont());
  // A preset given by the caller leaves presetName empty.
  opening.presetName = request.preset ? QString() : preset.name;

  SublinearTable& table = db_.pendingTable();
  if (request.lists) {
    const QString folder = db_.mainFolder();
    // Whatever stands under a list's name counts, so that a damaged list fails to load by name
    // instead of being taken for one the text does not have.
    const QStringList files = QDir(folder).entryList(
        {QStringLiteral("*.wl")}, QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    PresetSublinearTable named;
    // Entry 0 is reserved for the main list: its fonts are set after the loop and its file name
    // after the table is filled.
    named.entries.resize(1);
    for (const QString& name : *request.lists) {
      const QString file = listFileNamed(folder, files, name);
      if (file.isEmpty()) {
        opening.unknownLists << name;
        continue;
      }
      bool listed = false;
      // A list named twice, by file name or by id, fills only one slot; names beyond kMaxSlots
      // entries, entry 0 included, are dropped without a report.
      for (const PresetSublinear& e : named.entries) listed = listed || e.fileName == file;
      if (listed || int(named.entries.size()) >= kMaxSlots) continue;
      named.entries.push_back(PresetSublinear{});
      named.entries.back().fileName = file;
      // Fonts follow the slot index: the first named list, in entry 1, gets defaultSlotFonts(1).
      named.entries.back().fonts = defaultSlotFonts(int(named.entries.size()) - 1);
    }
    named.entries[0].fonts = defaultSlotFonts(0);
    fillFromPreset(table, named);
  } else {
    fillFromPreset(table, preset.table);
  }
  // At least one slot is kept so that slot 0 can hold the main list.
  if (table.slotCount == 0) table.slotCount = 1;
  // Slot 0 always takes the text's ".WL0" file, whatever the preset or the list names put there.
  table.slot(0).fileName = opening.text + QStringLiteral(".WL0");
  LineOptions options = preset.options;
  if (request.variants)
    for (int v = 0; v < 5; ++v)
      options.setFlag(LineOptions::VariantBool1 + v, (*request.variants)[std::size_t(v)]);
  db_.pendingOptions() = options;

  opening.load = db_.loadAll(request.registry);
  // A book table that failed or a main list that did not load is a failure, not a notice, so
  // noWords is set only when both succeeded.
  opening.noWords =
      opening.gs.valid && opening.load.main == LoadReport::Main::Loaded && db_.lastPosition() < 1;
  // Right to left is forced after loading and before applyPending, so a Hebrew text reads right to
  // left whatever its preset says.
  if (db_.pendingOptions().flag(LineOptions::Hebrew))
    db_.pendingOptions().setFlag(LineOptions::Right2Left, true);
  db_.applyPending();
  return opening;
}

QStringList ProgramTexts::openTranslations() {
  QStringList log = translations_.open(prgDir_);
  translationNames_ = translations_.names();
  for (int slot = 1; slot <= Translations::kSlots; ++slot)
    open_[std::size_t(slot - 1)] = slot <= translations_.count() && translations_.initialized(slot);
  return log;
}

int ProgramTexts::openTranslation(const QString& name, QString* error) {
  for (int slot = 1; slot <= translationNames_.size(); ++slot) {
    if (translationNames_[slot - 1].compare(name, Qt::CaseInsensitive) != 0) continue;
    // The slot is the name's place in translationNames_ plus one; a failed opening returns 0 with
    // the error set by openTranslationSlot.
    return openTranslationSlot(slot, error) ? slot : 0;
  }
  if (error) *error = QStringLiteral("no translation named ") + name;
  return 0;
}

bool ProgramTexts::openTranslationSlot(int slot, QString* error) {
  QStringList log;
  // slot must lie within 1..translationNames_.size(); both callers keep to that.
  const bool ok = translations_.openSlot(prgDir_, slot, translationNames_[slot - 1], log);
  open_[std::size_t(slot - 1)] = ok;
  // The flag is cleared on failure, so a translation that opened before no longer counts as open.
  if (!ok && error) *error = translations_.failure(slot);
  return ok;
}

int ProgramTexts::translationSlot(const QString& name) const {
  // Only opened slots are searched, so a known name whose translation is closed gives 0.
  for (int slot = 1; slot <= translationNames_.size(); ++slot)
    if (open_[std::size_t(slot - 1)] && translationNames_[slot - 1].compare(name, Qt::CaseInsensitive) == 0)
      return slot;
  return 0;
}

bool ProgramTexts::translationOpen(int slot) const {
  return slot >= 1 && slot <= Translations::kSlots && open_[std::size_t(slot - 1)];
}

void ProgramTexts::attachSearch(SearchEngine& engine) {
  engine.setDatabase(&db_);
  engine.setReferences(&refs_);
  for (int slot = 1; slot <= Translations::kSlots; ++slot)
    engine.setTranslation(slot, translationOpen(slot) ? &translations_.reader(slot) : nullptr);
  // The stream limit is raised to the interlinear text's last position before the hit map is
  // sized.
  raiseMaxStreamPos(db_.lastPosition());
  engine.sizeHitMap(true);
}

}  // namespace kov
