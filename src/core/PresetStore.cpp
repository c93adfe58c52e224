/*
 * Binds the values of a preset to ini keys and keeps presets on disk. PresetValues holds two
 * copies of the preset choices, applied (inherited) and pending, and builds IniKeyTables whose
 * keys read into the pending copy and write from the applied one, while concView,
 * resetNonEntryChecked, metricsBase and itemHeights are bound directly. readFrom reads the key
 * table first and the slot fonts afterwards, because each slot's fonts sit in a section named
 * after the file name that the key read has just set. PresetStore opens presets from the shared
 * registry or from the factory folder, lists them, sets damaged ones aside, and writes single
 * values.
 */
#include "core/PresetStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "core/AtomicFile.h"
#include "core/FileLookup.h"

namespace kov {

namespace {

QString num(int n) { return QString::number(n); }

// One boolean of the "LineOption" section: its key, its byte in LineOptions, and the value used
// when a preset lacks the key.
struct OptionKey {
  const char* key;
  int offset;
  bool def;
  bool written;  // false: its command writes it at once (writeValue), the preset writer leaves it
};

// The order here is the order of writing. Entries with written false get no getter in presetKeys,
// so writeTo skips them, and only writeCommandOptionsTo stores them.
const OptionKey kPresetOptions[] = {
    {"cUnderline", LineOptions::UniqueWordUnderline, false, false},
    {"CenterWord", LineOptions::CenterWord, false, false},
    {"Justify", LineOptions::Justify, false, false},
    {"ShowWordsConnect", LineOptions::ShowWordsConnect, false, false},
    {"nvnl", LineOptions::NextVerseNewLine, false, true},
    {"right2left", LineOptions::Right2Left, false, true},
    {"translit", LineOptions::Translit, false, true},
    {"ModernGreek", LineOptions::ModernGreek, false, true},
    {"TxtCmsShow", LineOptions::TxtCmsShow, true, true},
    {"TxtCmsSrch", LineOptions::TxtCmsSrch, false, true},
    {"toggles", LineOptions::Toggles, true, true},
    {"colorfill", LineOptions::ColorFill, true, true},
    {"ShowNonEntries", LineOptions::ShowNonEntries, false, true},
    {"BlankIfSameUp", LineOptions::BlankIfSameUp, false, true},
    {"BlankIfSameDn", LineOptions::BlankIfSameDn, false, true},
    {"ShowCompleteFields", LineOptions::ShowCompleteFields, true, true},
    {"variantsigns", LineOptions::VariantSigns, true, true},
    {"variantBool1", LineOptions::VariantBool1, true, true},
    {"variantBool2", LineOptions::VariantBool1 + 1, true, true},
    {"variantBool3", LineOptions::VariantBool1 + 2, true, true},
    {"variantBool4", LineOptions::VariantBool1 + 3, true, true},
    {"variantBool5", LineOptions::VariantBool1 + 4, true, true},
};

// Slot n of a table when it holds one: slot keys exist for every slot a table can hold.
PresetSublinear* slotAt(PresetSublinearTable& table, int n) {
  // A slot exists only below both the entry count and kMaxSlots. A negative n turns into a huge
  // size_t and also yields null. For example, with 3 entries slot 5 is null, so its keys neither
  // set nor give a value.
  const auto count = std::min<std::size_t>(table.entries.size(), kMaxSlots);
  return static_cast<std::size_t>(n) < count ? &table.entries[static_cast<std::size_t>(n)] : nullptr;
}

// A key of slot n: read into the pending table, written from the applied one.
template <class T>
IniKey slotKey(PresetValues& v, int n, const QString& section, const QString& key, T PresetSublinear::*member,
               T def) {
  // The default is returned for a missing key. The setter targets the pending table and the getter
  // reads the applied one, so the two copies can differ in length.
  return valueKey<T>(
      section, key, [def] { return def; },
      [&v, n, member](T x) {
        // The pending entries exist only as far as the "WL" "max" key resized them, so a key for a
        // later slot is dropped.
        if (PresetSublinear* s = slotAt(v.pendingPreset.table, n)) s->*member = std::move(x);
      },
      [&v, n, member]() -> std::optional<T> {
        if (const PresetSublinear* s = slotAt(v.table, n)) return s->*member;
        return std::nullopt;
      });
}

// "WL" m + "_dyFirst" ...: the presentation records, factory values as defaults.
IniKeyTable presentationKeys(PresetValues& v) {
  // The keys hold references into v, so v must outlive the returned table. reserved1 and reserved2
  // get no key.
  IniKeyTable t;
  const auto factory = defaultPresentations();
  for (int m = 0; m < kPresentations; ++m) {
    PresentationMetrics& pending = v.pendingPreset.table.presentations[m];
    const PresentationMetrics& applied = v.table.presentations[m];
    t.push_back(pendingKey("WL", num(m) + "_dyFirst", pending.dyFirst, applied.dyFirst, factory[m].dyFirst));
    t.push_back(pendingKey("WL", num(m) + "_dyLast", pending.dyLast, applied.dyLast, factory[m].dyLast));
    t.push_back(pendingKey("WL", num(m) + "_dyLine", pending.dyLine, applied.dyLine, factory[m].dyLine));
    t.push_back(pendingKey("WL", num(m) + "_spcWdth", pending.spcWdth, applied.spcWdth, factory[m].spcWdth));
  }
  return t;
}

// "Wxa", "Wya" (rows 0..6 and 8..11 of the print presentations) and "ItemHeight".
IniKeyTable layoutMetricKeys(PresetValues& v) {
  IniKeyTable t;
  const LayoutMetrics factory = PresetValues::defaultMetrics();
  // m starts at 1, so presentation 0 of metricsBase never comes from a preset and keeps its
  // defaults.
  for (int m = 1; m < kPresentations; ++m) {
    for (int r = 0; r <= 6; ++r)
      t.push_back(fieldKey("Wxa", num(r) + ' ' + num(m), v.metricsBase[r][m], factory[r][m]));
    // Rows 8..11 are numbered again from 0. Row 9 of presentation 2, for example, is "Wya" "1 2".
    // Row 7 and rows from 12 on are not stored.
    for (int r = 8; r <= 11; ++r)
      t.push_back(fieldKey("Wya", num(r - 8) + ' ' + num(m), v.metricsBase[r][m], factory[r][m]));
  }
  // Item heights cover every presentation, including the screen, under keys "n m".
  for (int n = 0; n < kItemHeights; ++n)
    for (int m = 0; m < kPresentations; ++m) {
      qint32& h = v.itemHeights[n][m];
      // 0 keeps the height the program has.
      t.push_back(integerKey(
          "ItemHeight", num(n) + ' ' + num(m), [&h] { return h; },
          [&h](qint32 x) {
            if (x != 0) h = x;
          },
          [&h] { return h; }));
    }
  return t;
}

// Only the separators are checked, so any name without '/' or '\' passes.
bool isPresetName(const QString& name) {
  return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

}  // namespace

// ---------------------------------------------------------------------------
// values and keys

PresetValues::PresetValues() {
  // Both copies start as the main-text slot alone with its factory fonts, so a write before any
  // read stores one slot.
  pendingPreset.table.entries.resize(1);
  pendingPreset.table.entries[0].fonts = defaultSlotFonts(0);
  table = pendingPreset.table;
}

// Rows are metric kinds and columns are presentations (screen, print 1, print 2). Rows that are
// not assigned, such as 7, 8, 12 and 17..19, stay 0.
LayoutMetrics PresetValues::defaultMetrics() {
  LayoutMetrics m{};
  m[0] = {0, 200, 200};
  m[1] = {10, 100, 100};
  m[2] = {10, 0, 0};
  m[3] = {10, 50, 50};
  m[4] = {25, 50, 50};
  m[5] = {25, 75, 75};
  m[6] = {10, 100, 100};
  m[9] = {0, 100, 100};
  m[10] = {0, 50, 50};
  m[11] = {0, 300, 300};
  m[13] = {20, 0, 0};
  m[14] = {2, 0, 0};
  m[15] = {7, 0, 0};
  m[16] = {4, 0, 0};
  m[20] = {50, 600, 600};
  m[21] = {4, 60, 60};
  return m;
}

// Reads from the applied options, the same values the other option keys write.
void PresetValues::writeCommandOptionsTo(IniFile& preset) const {
  for (const OptionKey& o : kPresetOptions)
    if (!o.written)
      preset.writeBool(QStringLiteral("LineOption"), QString::fromLatin1(o.key), lineOptions.flag(o.offset));
}

IniKeyTable PresetValues::presetKeys(bool full) {
  IniKeyTable t;
  const QString lo = QStringLiteral("LineOption");
  for (const OptionKey& o : kPresetOptions) {
    const int at = o.offset;
    IniGetter<bool> get;
    // Options without a getter are left out when the table is written.
    if (o.written) get = [this, at] { return lineOptions.flag(at); };
    t.push_back(booleanKey(
        lo, QString::fromLatin1(o.key), [def = o.def] { return def; },
        [this, at](bool on) { pendingPreset.lineOptions.setFlag(at, on); }, get));
  }
  t.push_back(integerKey(
      lo, "ShowVarMode", [] { return 0; }, [this](qint32 mode) { pendingPreset.lineOptions.setShowVarMode(mode); },
      [this] { return lineOptions.showVarMode(); }));
  // flipword has no default and no setter, so it is only ever written. readFrom clears it in the
  // pending options instead.
  t.push_back(booleanKey(lo, "flipword", nullptr, nullptr,
                         [this] { return lineOptions.flag(LineOptions::FlipWord); }));

  IniKey reset = fieldKey("fMain", "MIresetNonEntrychecked", resetNonEntryChecked, QString());
  // Without full, the key keeps its getter only: it is written but never read.
  if (!full) reset.read = nullptr;
  t.push_back(std::move(reset));
  // These keys bind the concView fields directly, so a read changes them at once with no pending
  // copy.
  if (full) {
    const QString cv = QStringLiteral("fConcView");
    for (int n = 0; n < ConcViewOptions::kColumns; ++n) {
      t.push_back(fieldKey(cv, "CVcolWL" + num(n), concView.columnList[n], QString()));
      t.push_back(fieldKey(cv, "CVcolWidth" + num(n), concView.columnWidth[n], 100));
    }
    t.push_back(fieldKey(cv, "SortColumn", concView.sortColumn, 0));
    t.push_back(fieldKey(cv, "ShowCount", concView.showCount, true));
    t.push_back(fieldKey(cv, "AutoBlanking", concView.autoBlanking, true));
    t.push_back(fieldKey(cv, "AutoColWidth", concView.autoColWidth, true));
    t.push_back(fieldKey(cv, "AllRenderings", concView.allRenderings, true));
    t.push_back(fieldKey(cv, "StrongStep", concView.strongStep, false));
    t.push_back(fieldKey(cv, "Zoom", concView.zoom, 0));
    t.push_back(fieldKey(cv, "ColWMode", concView.colWMode, 0));
  }
  // A preset without a main text keeps the current one.
  t.push_back(stringKey(
      "OrgTxt", "1", [this] { return mainText; }, [this](QString text) { pendingPreset.mainText = std::move(text); },
      [this] { return mainText; }));

  // The slot count less one. Negative counts read as the main text alone; more than the
  // table holds are cut. The slots keep their fonts; new ones start with the factory fonts.
  const QString wl = QStringLiteral("WL");
  t.push_back(
      integerKey(
          wl, "max", [] { return 0; },
          [this](qint32 max) {
            // Reading max rebuilds the pending slots as max + 1 blank entries and carries the
            // fonts over by index. From 2 slots, max 3 gives 4 slots: slots 0 and 1 keep their
            // fonts, and slots 2 and 3 get defaultSlotFonts(2) and (3). Names, visibility and
            // columns wait for their own keys.
            auto& entries = pendingPreset.table.entries;
            const auto old = entries;
            entries.assign(static_cast<std::size_t>(max) + 1, PresetSublinear{});
            for (std::size_t n = 0; n < entries.size(); ++n)
              entries[n].fonts = n < old.size() ? old[n].fonts : defaultSlotFonts(static_cast<int>(n));
          },
          [this] {
            // Writes the applied slot count less one, capped at kMaxSlots - 1, and 0 for an empty
            // table.
            return std::max(static_cast<int>(std::min<std::size_t>(table.entries.size(), kMaxSlots)) - 1, 0);
          })
          .within(0, kMaxSlots - 1));
  for (int n = 0; n < kMaxSlots; ++n) {
    t.push_back(slotKey(*this, n, wl, num(n) + "Name", &PresetSublinear::fileName, QString()));
    t.push_back(slotKey(*this, n, wl, num(n) + "visible", &PresetSublinear::visible, true));
  }
  appendKeys(t, presentationKeys(*this));
  for (int n = 0; n < kMaxSlots; ++n) {
    // By default each slot keeps its own column position.
    t.push_back(slotKey(*this, n, "WLCols", num(n), &PresetSublinear::column, n));
    t.push_back(slotKey(*this, n, "WLColsWidth", num(n), &PresetSublinear::columnWidth, 50));
  }
  appendKeys(t, layoutMetricKeys(*this));
  return t;
}

// The same presentation and layout keys presetKeys appends, in the same order.
IniKeyTable PresetValues::metricKeys() {
  IniKeyTable t = presentationKeys(*this);
  appendKeys(t, layoutMetricKeys(*this));
  return t;
}

// StoredFontFields holds references, so the copies captured by the setters still write into the
// caller's font. The caller must keep that font alive while the table is used.
void appendFontKeys(IniKeyTable& t, const QString& sec, int index, StoredFontFields f,
                    const std::function<StoredFontValues()>& written) {
  const QString n = QString::number(index);
  t.push_back(stringKey(
      sec, n + "_FontName", [f] { return f.name; },
      [f](const QString& name) {
        // An empty name keeps the current one, and a longer name is cut to kMaxFontName
        // characters.
        if (!name.isEmpty()) f.name = name.left(kMaxFontName);
      },
      [written] { return written().name; }));
  t.push_back(integerKey(
                  sec, n + "_Fontheight", [f] { return f.height; },
                  [f](qint32 h) {
                    if (h != 0) f.height = h;
                  },
                  [written] { return written().height; })
                  // Beyond this a letter is larger than any screen, or too large to draw at all.
                  .within(-kMaxFontHeight, kMaxFontHeight));
  t.push_back(integerKey(
      sec, n + "_FontColor", [f] { return static_cast<qint32>(f.color); },
      [f](qint32 c) { f.color = static_cast<StoredColor>(c); },
      [written] { return static_cast<qint32>(written().color); }));
}

IniKeyTable PresetValues::slotFontKeys(PresetSublinear& slot) {
  IniKeyTable t;
  // The section is named after the slot's file name, so a slot without one has no font section.
  const QString& sec = slot.fileName;
  for (int m = 0; m < kPresentations; ++m) {
    SlotFont& f = slot.fonts[m];
    const StoredFontFields fields{f.name, f.height, f.color};
    // The getter reads f at write time, so it stores the font as it is then, not as it was when
    // the table was built.
    appendFontKeys(t, sec, m, fields, [&f] { return StoredFontValues{f.name, f.height, f.color}; });
    t.push_back(fieldKey(sec, num(m) + "_WL_dyH", f.dyH));
    t.push_back(fieldKey(sec, num(m) + "_WL_dyL", f.dyL));
  }
  return t;
}

void PresetValues::readFrom(const IniFile& preset, bool full) {
  readKeys(preset, presetKeys(full));
  // Both flags are set on the pending options, after the read, so the preset's own values cannot
  // override them.
  pendingPreset.lineOptions.setFlag(LineOptions::PresetLoaded, true);
  pendingPreset.lineOptions.setFlag(LineOptions::FlipWord, false);
  // This must come after readKeys: it looks for sections under the pending file names that the
  // read has just set.
  readFontsFrom(preset);
}

void PresetValues::readMetricsFrom(const IniFile& preset) { readKeys(preset, metricKeys()); }

void PresetValues::readFontsFrom(const IniFile& preset) {
  for (PresetSublinear& slot : pendingPreset.table.entries)
    if (!slot.fileName.isEmpty()) readKeys(preset, slotFontKeys(slot));
}

void PresetValues::writeTo(IniFile& preset, bool full) {
  IniKeyTable t = presetKeys(full);
  // Fonts are written from the applied table, up to kMaxSlots, and only for slots with a file
  // name.
  const auto count = std::min<std::size_t>(table.entries.size(), kMaxSlots);
  for (std::size_t n = 0; n < count; ++n)
    if (!table.entries[n].fileName.isEmpty()) appendKeys(t, slotFontKeys(table.entries[n]));
  writeKeys(preset, t);
}

// ---------------------------------------------------------------------------
// the stores

PresetStore::PresetStore(const QString& registryRoot, QString factoryDir)
    : registry_(registryRoot), factoryDir_(std::move(factoryDir)) {}

bool PresetStore::open(const QString& name, bool factory, IniFile& out, QString* error) const {
  const QString file = name + QStringLiteral(".pre");
  // A name with folder parts would leave the store's folder.
  if (!isPresetName(name)) {
    out = IniFile();
    if (error) *error = file + QStringLiteral(": not a preset name");
    return false;
  }
  if (factory) {
    // A factory preset is a plain file loaded from factoryDir_, while a user preset comes from the
    // registry store.
    out = IniFile(findNoCase(factoryDir_, file));
    return out.load(error);
  }
  return registry_.open(file, out, error);
}

QString PresetStore::repairDamaged(const QString& name) const {
  // Returns empty, with nothing touched, for a bad name, for no stored path, or for a sound preset
  // with at least one section.
  if (!isPresetName(name)) return {};
  const QString file = name + QStringLiteral(".pre");
  const QString path = registry_.filePath(file);
  const QFileInfo info(path);
  if (path.isEmpty() || !info.exists()) return {};
  QString why;
  if (!info.isFile()) {
    why = QStringLiteral("a folder stands in its place");
  } else {
    IniFile f(path);
    QString error;
    if (!f.load(&error))
      why = error;
    else if (f.sections().isEmpty())
      why = QStringLiteral("it holds no preset values");
  }
  if (why.isEmpty()) return {};
  // A copy set aside earlier is kept too.
  QString kept = path + QStringLiteral(".damaged");
  // Earlier copies are never overwritten: the name is ".damaged", then ".damaged-2", ".damaged-3"
  // and so on.
  for (int n = 2; QFileInfo::exists(kept); ++n) kept = path + QStringLiteral(".damaged-%1").arg(n);
  // If the move fails, the damaged preset stays where it was and only the message reports it.
  if (!QDir().rename(path, kept))
    return QStringLiteral("The preset \"%1\" is damaged (%2) and could not be set aside: %3")
        .arg(name, why, QDir::toNativeSeparators(path));
  const QString factory = findNoCase(factoryDir_, file);
  QFile source(factory);
  QString error;
  // The preset is restored only if the factory file exists, is a file, opens, and is written
  // atomically. Otherwise the moved preset simply leaves its name free.
  const bool restored = !factory.isEmpty() && QFileInfo(factory).isFile() &&
                        source.open(QIODevice::ReadOnly) && writeFileAtomic(path, source.readAll(), &error);
  return QStringLiteral("The preset \"%1\" was damaged (%2). It was kept as %3 and %4.")
      .arg(name, why, QDir::toNativeSeparators(kept),
           restored ? QStringLiteral("taken again from the factory presets")
                    : QStringLiteral("there is no factory preset of that name"));
}

bool PresetStore::exists(const QString& name) const {
  return registry_.keyExists(name + QStringLiteral(".pre"));
}

QStringList PresetStore::names() const {
  QStringList out;
  for (const QString& k : registry_.subKeys()) {
    // Presets set aside as damaged are no presets.
    if (k.contains(QLatin1String(".damaged"), Qt::CaseInsensitive)) continue;
    // The name is everything before the first ".pre" in any case, so "Greek.PRE" lists as "Greek".
    const qsizetype at = k.indexOf(QLatin1String(".pre"), 0, Qt::CaseInsensitive);
    if (at >= 0) out << k.left(at);
  }
  return out;
}

bool PresetStore::writeValue(const QString& name, const QString& section, const QString& key, qint32 value,
                             QString* error) const {
  // A fresh IniFile is used so that IniFiles already bound to this preset are not changed.
  IniFile f;
  if (!isPresetName(name) || !registry_.open(name + QStringLiteral(".pre"), f, error)) {
    // The name message is used only when the failure left error empty.
    if (error && error->isEmpty()) *error = name + QStringLiteral(": not a preset name");
    return false;
  }
  f.writeInteger(section, key, value);
  return f.save(error);
}

}  // namespace kov
