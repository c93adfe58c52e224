#pragma once
#include <QString>
#include <QStringList>

#include <array>

#include "core/IniKeyTable.h"
#include "core/KeyTreeStore.h"
#include "core/PresetRecords.h"

namespace kov {

// A stored font: "<n>_FontName", "<n>_Fontheight" and "<n>_FontColor" of a section. The keys
// read into `target`; a missing value, an empty name or a height of 0 keep what `target` has,
// and a name is cut to the longest the settings keep. `written` gives what a write stores.
struct StoredFontFields {
  QString& name;
  qint32& height;
  StoredColor& color;
};
struct StoredFontValues {
  QString name;
  qint32 height = 0;
  StoredColor color = 0;
};
constexpr int kMaxFontName = 50;
// A stored font height (negative: pixels, positive: points) farther from 0 than this is damage.
constexpr int kMaxFontHeight = 400;
void appendFontKeys(IniKeyTable& table, const QString& section, int index, StoredFontFields target,
                    const std::function<StoredFontValues()>& written);

}  // namespace kov

namespace kov {

constexpr int kMetricRows = 22;
constexpr int kItemHeights = 11;
using LayoutMetrics = std::array<std::array<qint32, kPresentations>, kMetricRows>;
using ItemHeights = std::array<std::array<qint32, kPresentations>, kItemHeights>;

// The values of a preset the settings dialog edits: held twice, applied and pending (the
// dialog's), and applied by assignment.
struct PresetChoices {
  LineOptions lineOptions;
  PresetSublinearTable table;
  QString mainText;  // "OrgTxt"
};

// What a preset holds: the applied choices (inherited) and the pending ones. The database copies
// these into its own records (pending after a read; it fills the applied ones before a write).
struct PresetValues : PresetChoices {
  PresetValues();

  static LayoutMetrics defaultMetrics();

  PresetChoices pendingPreset;
  ConcViewOptions concView;
  QString resetNonEntryChecked;  // "fMain" "MIresetNonEntrychecked"
  ItemHeights itemHeights{};
  LayoutMetrics metricsBase = defaultMetrics();  // unscaled; presentations 1 and 2 come from the preset

  // The preset's keys in the order they are written, bound to these values: read into
  // the pending copies, written from the applied ones. The concordant-view keys only
  // when `full`; "fMain" is read only then but always written. The slot fonts are not
  // here: their sections are named after the slots (slotFontKeys).
  IniKeyTable presetKeys(bool full);
  // The metric keys among them (presentation records, layout metrics, item heights).
  IniKeyTable metricKeys();
  // The font keys of one slot, in the section named after its file name.
  static IniKeyTable slotFontKeys(PresetSublinear& slot);

  // Reading sets option offset 4 (a preset was loaded) and clears "flipword".
  void readFrom(const IniFile& preset, bool full);
  void readMetricsFrom(const IniFile& preset);
  void readFontsFrom(const IniFile& preset);
  void writeTo(IniFile& preset, bool full);
  // The options that their menu commands store at once, which `writeTo` leaves alone.
  void writeCommandOptionsTo(IniFile& preset) const;
};

// Presets: named sets of display options, sublinear choices and fonts. The live ones
// are registry keys "<name>.pre" that all running copies share; the factory ones are
// files of the same name in the factory folder.
class PresetStore {
 public:
  PresetStore(const QString& registryRoot, QString factoryDir);

  // Binds `out` to the preset and reads it. A name with folder parts is refused.
  bool open(const QString& name, bool factory, IniFile& out, QString* error = nullptr) const;
  bool exists(const QString& name) const;
  // A user preset that cannot be one (a folder or an unreadable file in its place, or a file
  // without a single section: empty or garbage) is set aside as "<name>.pre.damaged" and taken again
  // from the factory presets, so that nothing else the user has is changed because of it.
  // Returns what was done, for the user; empty when the preset is sound or missing.
  QString repairDamaged(const QString& name) const;
  // Sub-keys of the registry whose name contains ".pre", named by what precedes it.
  QStringList names() const;
  // Writes one value into the registry preset at once, through a store of its own so
  // that an open preset is not disturbed.
  bool writeValue(const QString& name, const QString& section, const QString& key, qint32 value,
                  QString* error = nullptr) const;

 private:
  KeyTreeStore registry_;
  QString factoryDir_;
};

}  // namespace kov
