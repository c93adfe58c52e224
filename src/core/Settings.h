#pragma once
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "core/IniFile.h"
#include "core/IniKeyTable.h"
#include "core/KeyTreeStore.h"
#include "core/PanelLayouts.h"
#include "core/PresetRecords.h"
#include "core/PresetStore.h"
#include "core/StoredColor.h"

namespace kov {

// The desktop's work area, given by the caller so that the model needs no screen.
struct WorkArea {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

struct WindowRect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const WindowRect&) const = default;
};

// The stored window places ("Form Coordinates" F0..F24) by their windows; the numbers are the
// stored ones, and the reserved ones belong to windows that may come.
enum class WindowSlot {
  Main = 0,
  Reserved1 = 1,
  StrongNote = 2,
  PassageSelector = 3,
  TranslationSearch = 4,
  Reserved5 = 5,
  Print = 6,
  SettingsDialog = 7,
  EditDialog = 8,
  Reserved9 = 9,
  Reserved10 = 10,
  Reserved11 = 11,
  ExportImport = 12,
  CountRange = 13,
  InterlinearSearch = 14,
  PrintPreview = 15,
  RichTextEditor = 16,
  ConcordantFindReplace = 17,
  Assistant = 18,
  Reserved19 = 19,
  Reserved20 = 20,
  Reserved21 = 21,
  Reserved22 = 22,
  QueryAssistant = 23,
  TranslationLinkEditor = 24,
};

// How a window was shown when it was stored ("Form Status"); the numbers are the stored ones.
enum class WindowShowState { NotShown = 0, Minimised = 1, Normal = 2, Maximised = 3 };

// A stored passage: book code, chapter, verse and verse mark.
struct StoredRef {
  std::string bookCode;
  int chapter = 1;
  int verse = 1;
  char mark = ' ';
  bool operator==(const StoredRef&) const = default;
};

// A font as the model keeps it: no toolkit types.
struct FontSpec {
  QString name = QStringLiteral("Arial");
  qint32 height = -12;
  StoredColor color = 0;
  qint32 lineSpace = 0;
  int slot = 20;  // renderer font slot
  bool operator==(const FontSpec&) const = default;
};

// Translation ("Tran") and note ("Note") fonts, one per presentation.
struct TranslationFonts {
  std::array<FontSpec, kPresentations> tran{};
  std::array<FontSpec, kPresentations> note{};
  bool operator==(const TranslationFonts&) const = default;
};
TranslationFonts defaultTranslationFonts();

struct ColorInfo {
  const char* key;
  const char* displayName;
  StoredColor factory;
};
constexpr int kColorCount = 20;
// The colours by what they paint, in the order of the table (and of the stored keys).
enum class ColorRole {
  InterlinearBackground,       // clBgInt
  InterlinearHeader,           // clBgIntHdr
  InterlinearRule,             // clHorRule
  TranslationsBackground,      // clBgTN
  TranslationsHeader,          // clBgTNHdr
  TranslationsVerseSelect,     // clVsSelect
  ConcordantHeader,            // clBgCVhdr
  ConcordantTableHeader,       // clBgCVtableHdr
  ConcordantTable,             // clBgCVtable
  SearchResultsHeader,         // clBgSrchResHdr
  SearchResultsBackground,     // clBgSrchRes
  SearchResultsMargin,         // clSrchResMargin
  SearchResultsReferenceList,  // clSrchResRefList
  ListBackground,              // clListBg
  ListHighlightFrame,          // clListHLpen
  ListHighlight,               // clListHL
  MouseFocus,                  // clMoveFoc
  KeyboardFocus,               // clKeyBFoc
  SelectFocus,                 // clMsdnFoc
  SearchTag,                   // clSrchTag
};
const std::array<ColorInfo, kColorCount>& colorTable();
using Colors = std::array<StoredColor, kColorCount>;

// What the start should do with the stored settings given "StartUpMode".
enum class StartUpDecision { Keep, Reset, AskUser };

// Whether the stored settings give way to the factory ones, and why: the start-up mark says the
// settings never finished a start (`Forced`), or the user answered the reset question (`Chosen`).
enum class SettingsReset { None, Forced, Chosen };
StartUpDecision decideStartUp(int startUpMode);

// Where the stores are.
struct SettingsPaths {
  QString registryRoot;        // stands for HKEY_CURRENT_USER\Software\KOV2
  QString defaultDir;          // the factory files ("Default.ini/")
  QString prgDir;              // the program folder
  QString iniSuffix = ".ini";  // ".ini", ".ini2", ".ini3"
};

// The settings object: every value the program keeps between runs that is not held
// by the database or a window, with the readers and writers of the stores. The values
// a preset holds come from PresetValues.
// The values of the settings store the settings dialog edits: held twice, applied and pending
// (the dialog's), and applied by assignment.
struct SettingsChoices {
  QString presetName = QStringLiteral("default"), presetNT, presetOT;
  bool autoPresetLoad = true;
  Colors colors{};
  TranslationFonts fonts = defaultTranslationFonts();
  QString caption;
};

class Settings : public PresetValues, public SettingsChoices {
 public:
  static constexpr int kWindows = 25;
  static constexpr int kBookmarks = 10;
  static constexpr int kStrongNotes = 10;
  static constexpr int kSearchHistory = 10;
  static constexpr int kColumnSets = 3;
  static constexpr int kColumns = 10;

  explicit Settings(SettingsPaths paths);

  const SettingsPaths& paths() const { return paths_; }
  KeyTreeStore& registry() { return registry_; }
  QString settingsKey() const { return QStringLiteral("KOV") + paths_.iniSuffix; }

  // --- stores --------------------------------------------------------------
  bool openSettings(bool factory, QString* error = nullptr);
  bool closeSettings(QString* error = nullptr);  // writes what was changed
  bool openPreset(const QString& name, bool factory, QString* error = nullptr);
  // What was repaired since the last call (a damaged preset set aside and taken from the
  // factory presets), for the user to be told once.
  QStringList takeNotices() { return std::exchange(notices_, {}); }
  bool closePreset(QString* error = nullptr);
  IniFile* settingsStore() { return settings_ ? &*settings_ : nullptr; }
  IniFile* presetStore() { return preset_ ? &*preset_ : nullptr; }
  bool keyExists(const QString& path) const { return registry_.keyExists(path); }
  // Presets in the registry: sub-keys whose name contains ".pre", named by what precedes it.
  QStringList presetNames() const { return presets_.names(); }

  // --- settings store ------------------------------------------------------
  // Every key of this copy's settings store in the order it is written, bound to this
  // object (use it while the object lives): read into the pending copies, written from
  // the applied ones. Reading and writing both walk it.
  IniKeyTable keyTable();
  void readFormCoordinates(const WorkArea& desktop);
  void readSettings(const WorkArea& desktop);  // the settings store must be open
  bool writeSettings(bool factory, QString* error = nullptr);
  bool readColors();  // false when no store is open
  bool writeColors();
  // Developer command: the current preset and all settings become the factory files.
  bool saveAsFactoryState(QString* error = nullptr);

  // Single values: each opens and closes this copy's store.
  int readStartUpMode() const;
  bool writeStartUpMode(int value, QString* error = nullptr);
  int readSkipLngMsg() const;
  bool writeSkipLngMsg(int value, QString* error = nullptr);
  int readUpdateDays() const;
  bool writeUpdateDays(int value, QString* error = nullptr);
  static QString updateSection();

  // Where the previous settings file was kept when the last `selectSettings` reset it; empty when
  // it did not reset or there was no file.
  const QString& keptCopy() const { return keptCopy_; }
  // The last `selectSettings` found the stored file damaged and kept the keys it could still read.
  bool keptReadableKeys() const { return keptReadableKeys_; }
  // The keys of that file left out as unreadable ("section/key").
  const QStringList& unreadableKeys() const { return unreadableKeys_; }
  // The lines of the stored file that were no settings and went at a write of this run, as
  // IniFile::droppedLines describes them; not told yet. Taking them tells them.
  QStringList takeDroppedLines();
  // The start's choice between the stored and the factory settings. `reset` comes from
  // "StartUpMode" (and the user's answer); it is also forced when a preset name is missing.
  // Unless the user chose it, a reset of a file that holds settings keeps the keys it can still
  // read and the user's presets. Returns false when a store could not be read or written; the
  // names of the presets copied from the factory files go to *copiedPresets.
  bool selectSettings(SettingsReset reset, const WorkArea& desktop, QStringList* copiedPresets = nullptr,
                      QString* error = nullptr, bool* factoryTaken = nullptr);

  // --- presets -------------------------------------------------------------
  void readPreset(bool full);  // a preset store must be open
  void readPresetMetrics();
  void readPresetFonts();
  void writePreset(bool full);
  bool writePresetValue(const QString& section, const QString& key, bool value, QString* error = nullptr);
  bool writePresetValue(const QString& section, const QString& key, qint32 value, QString* error = nullptr);
  // Reads the factory preset, applies it and writes it as the registry preset.
  bool copyFactoryPreset(const QString& name, QString* error = nullptr);

  void applySettings();
  void discardSettings();

  // --- layout metrics ------------------------------------------------------
  double zoom() const { return zoom_; }
  void setZoom(double z);        // rescales presentation 0
  void setZoomIndex(int index);  // kept within its range; the zoom as core/Zoom.h gives it
  void rescaleMetrics(int presentation);
  LayoutMetrics metrics = defaultMetrics();  // metricsBase scaled

  // --- values of the settings store ---------------------------------------
  int zoomIdx = 0;
  int layoutNumber = 1;
  SettingsChoices pendingSettings;  // the applied ones are inherited
  QString vsDatabase, localBackupDir;
  QString tbxTheme = QStringLiteral("Office11Adaptive");
  int ySplitter = 50;
  QString olbDir() const;

  StoredColor color(ColorRole role) const { return colors[std::size_t(role)]; }

  std::array<WindowRect, kWindows> windows{};  // by WindowSlot
  std::array<int, kWindows> windowStates{};    // stored WindowShowState codes, by WindowSlot
  WindowRect& window(WindowSlot slot) { return windows[std::size_t(slot)]; }
  const WindowRect& window(WindowSlot slot) const { return windows[std::size_t(slot)]; }
  WindowShowState windowState(WindowSlot slot) const { return restoreState(windowStates[std::size_t(slot)]); }
  void setWindowState(WindowSlot slot, WindowShowState state) {
    windowStates[std::size_t(slot)] = int(state);
  }
  // How a stored state code is shown again: not shown and unknown codes as normal.
  static WindowShowState restoreState(int stateCode);

  bool nonInterlinearMode = false, menuFlag = true, cntwrdOn = true, initSize = true;
  bool synchronize2KOV = true, autoOrganize = true, translationInRam = false, interlinearInRam = false;
  bool showAssistant = true, synchronize = true, floatingCVbox = true;
  int srchLogicMode = 2, gndMode = 1, intMode = 1;

  // Division ratios of the views ("PanelInt" "ttline[p,v]", per mille in the store).
  std::array<std::array<double, 3>, kPresentations> divisionRatios{
      {{0.25, 0.25, 0.25}, {0.4, 0, 0}, {0.4, 0, 0}}};
  PanelLayouts layouts = factoryLayouts();

  QStringList strongNotes;  // at most 10
  std::array<StoredRef, 2> passages{StoredRef{"MAT"}, StoredRef{"MAT"}};
  StoredRef searchRangeStart{"MAT", 1, 1};
  StoredRef searchRangeEnd{"REV", 22, 21};
  std::vector<StoredRef> bookmarks;  // at most 10
  std::array<std::array<QString, kColumns>, kColumnSets> columnNames;
  QStringList searchHistory;  // at most 10 are stored

  static Colors factoryColors();

 private:
  bool writeSingle(const QString& section, const QString& key, int value, QString* error);
  int readSingle(const QString& section, const QString& key, int def) const;
  IniKeyTable windowKeys();
  IniKeyTable colorKeys();
  void writeSettingsTo(IniFile& s);
  bool saveStored(IniFile& f, QString* error);
  void setDefaultWindows(const WorkArea& d);
  void keepWindowsOnDesktop(const WorkArea& d);

  SettingsPaths paths_;
  KeyTreeStore registry_;
  PresetStore presets_;
  std::optional<IniFile> settings_;
  std::optional<IniFile> preset_;
  double zoom_ = 1.0;
  // A copy of the stored settings file beside it, named for this moment; empty when it failed.
  QString keepDamagedCopy() const;
  // Values of the stored settings their readers cannot take, and sections whose header is damaged,
  // take the factory's values; the file is saved so (a copy as it was kept), and one notice lists
  // what was replaced. Lines that are no settings went already, at the first write of the start.
  void repairStoredSettings();

  QStringList notices_;
  QString keptCopy_;
  bool keptReadableKeys_ = false;
  QStringList unreadableKeys_;
  QStringList droppedLines_;
  QString droppedCopy_;  // the stored file as it was before its first lines were dropped
};

// The notice's part about lines of the settings file that were no settings: how many, and where.
QString droppedLinesText(const QStringList& lines);

}  // namespace kov
