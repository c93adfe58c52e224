/*
 * Holds the program's settings and the current preset, and moves them between memory and INI files
 * through one key table. Each key pairs a section and name with a reader and a writer; most
 * readers fill the pending copies and most writers take the applied values. applySettings copies
 * pending into applied and discardSettings copies the other way, so most values read from a file
 * take effect only after an apply. The settings store and a preset are each opened into an
 * optional IniFile, read or written, then closed, which saves. selectSettings decides at start-up
 * whether the stored file, a repaired stored file or the factory file is used.
 */
#include "core/Settings.h"

#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <cmath>

#include "core/AppVersion.h"
#include "core/FileLookup.h"
#include "core/ProgramFolder.h"
#include "core/Zoom.h"

namespace kov {

namespace {

QString num(int n) { return QString::number(n); }

// "Misc" and "misc" are one section (names compare without case); each key keeps the
// spelling it has always been written with.
const QString kMisc = QStringLiteral("Misc");
const QString kMiscLow = QStringLiteral("misc");

// One display option kept in the settings store: its key under "LineOption", its flag index in the
// line options, and its default.
struct OptionKey {
  const char* key;
  int offset;
  bool def;
};

// Display options kept in the settings store instead of the preset.
const OptionKey kSettingsOptions[] = {
    {"lineBreak", LineOptions::LineBreak, true},
    {"ST_Bold", LineOptions::STBold, false},
    {"ST_RedLine", LineOptions::STRedLine, false},
    {"ST_YellowBG", LineOptions::STYellowBG, true},
};

// Book codes live in std::string fields and travel to and from the file as Latin-1 text.
QString latin1(const std::string& s) { return QString::fromLatin1(s); }
std::string fromLatin1(const QString& s) { return s.toLatin1().toStdString(); }

// Book code, chapter and verse of a stored passage: prefix + "bks" + suffix, and so on.
// Chapters and verses outside what a reference can hold would wrap later on.
void appendRefKeys(IniKeyTable& t, const QString& sec, const QString& prefix, const QString& suffix,
                   StoredRef& r, const StoredRef& def) {
  // The book code's default comes from a captured copy of def. r is held by reference, so a table
  // built here must not outlive the reference it fills.
  t.push_back(stringKey(
      sec, prefix + "bks" + suffix, [def] { return latin1(def.bookCode); },
      [&r](const QString& bookCode) { r.bookCode = fromLatin1(bookCode); },
      [&r] { return latin1(r.bookCode); }));
  // Chapters are limited to 1..255 and verses to 1..32767 through within.
  t.push_back(fieldKey(sec, prefix + "cr" + suffix, r.chapter, def.chapter).within(1, 255));
  t.push_back(fieldKey(sec, prefix + "vs" + suffix, r.verse, def.verse).within(1, 32767));
}

}  // namespace

// ---------------------------------------------------------------------------
// tables and defaults

const std::array<ColorInfo, kColorCount>& colorTable() {
  // Each entry is a key in the "Colors" section, a display name and a factory colour. The position
  // in this table is the index into Colors everywhere (factoryColors, colorKeys), so the order
  // must not change.
  static const std::array<ColorInfo, kColorCount> table{{
      {"clBgInt", "Interlinear Backgnd", 0xFFFFFF},
      {"clBgIntHdr", "Interlinear Header", 0xE8F4F9},
      {"clHorRule", "Interlinear Hor. Rule", 0xF5E5E0},
      {"clBgTN", "Translations Backgnd", 0xFFFFFF},
      {"clBgTNHdr", "Translations Header", 0xE8F4F9},
      {"clVsSelect", "Translations Verse Select", 0xFFE3D6},
      {"clBgCVhdr", "CView Header Bg", 0xE8F4F9},
      {"clBgCVtableHdr", "CView Table Header Bg", 0xF5F5F5},
      {"clBgCVtable", "CView Table Bg", 0xFFFFFF},
      {"clBgSrchResHdr", "SearchResults Header", 0xE8F4F9},
      {"clBgSrchRes", "SearchResults Backgnd", 0xFFFFFF},
      {"clSrchResMargin", "SearchResults Margin", 0xE8F4F9},
      {"clSrchResRefList", "SearchResults Ref. list", 0xFFFFFF},
      {"clListBg", "List Backgnd", 0xFFFFFF},
      {"clListHLpen", "List HighLight frame", 0xC66931},
      {"clListHL", "List HighLight Backgnd", 0xEFD3C6},
      {"clMoveFoc", "Mouse focus", 0xFF0000},
      {"clKeyBFoc", "Keyboard focus", 0xFF0000},
      {"clMsdnFoc", "Select focus", 0x0000FF},
      {"clSrchTag", "Search Tag BackGround", 0x80F8FF},
  }};
  return table;
}

Colors Settings::factoryColors() {
  Colors c{};
  // Each slot takes the factory colour at the same index in the table.
  for (int i = 0; i < kColorCount; ++i) c[i] = colorTable()[i].factory;
  return c;
}

TranslationFonts defaultTranslationFonts() {
  TranslationFonts f;
  // One height per presentation. Translation and note fonts of a presentation share the name and
  // height and differ only in the last field.
  const qint32 heights[kPresentations] = {-12, -65, -45};
  for (int p = 0; p < kPresentations; ++p) {
    f.tran[p] = FontSpec{QStringLiteral("Arial"), heights[p], 0, 0, 20};
    f.note[p] = FontSpec{QStringLiteral("Arial"), heights[p], 0, 0, 21};
  }
  return f;
}

StartUpDecision decideStartUp(int startUpMode) {
  // A stored 0 or less resets. That includes the -1 that readStartUpMode returns when no mode is
  // stored. 1 asks the user, and 2 or more keeps the settings.
  if (startUpMode <= 0) return StartUpDecision::Reset;
  if (startUpMode == 1) return StartUpDecision::AskUser;
  return StartUpDecision::Keep;
}

namespace {
// Both folders are normalised once, so later joins such as prgDir + "olb/" in olbDir never miss a
// separator.
SettingsPaths withTrailingSlashes(SettingsPaths paths) {
  paths.defaultDir = withTrailingSlash(paths.defaultDir);
  paths.prgDir = withTrailingSlash(paths.prgDir);
  return paths;
}
}  // namespace

// registry_ and presets_ are built from paths_ after it is normalised. This holds only while
// paths_ is declared before them, since members initialise in declaration order.
Settings::Settings(SettingsPaths paths)
    : paths_(withTrailingSlashes(std::move(paths))),
      registry_(paths_.registryRoot),
      presets_(paths_.registryRoot, paths_.defaultDir) {
  // Applied and pending colours both start at factory values, so an applySettings before any
  // colour is read does not blank them.
  colors = pendingSettings.colors = factoryColors();
  // Every column of every set starts as "TAV", the same default the DBname keys use.
  for (auto& set : columnNames) set.fill(QStringLiteral("TAV"));
}

QString Settings::olbDir() const { return paths_.prgDir + QStringLiteral("olb/"); }

WindowShowState Settings::restoreState(int stateCode) {
  // Any other code, such as 0 or a damaged value, restores as Normal.
  if (stateCode == int(WindowShowState::Minimised)) return WindowShowState::Minimised;
  if (stateCode == int(WindowShowState::Maximised)) return WindowShowState::Maximised;
  return WindowShowState::Normal;
}

// ---------------------------------------------------------------------------
// stores

bool Settings::openSettings(bool factory, QString* error) {
  // A fresh IniFile on each open, so nothing from an earlier open lingers.
  settings_.emplace();
  if (factory) {
    *settings_ = IniFile(findNoCase(paths_.defaultDir, QStringLiteral("KOV.ini")));
    return settings_->load(error);
  }
  return registry_.open(settingsKey(), *settings_, error);
}

bool Settings::closeSettings(QString* error) {
  // Closing with no store open succeeds, so a close may follow a failed open.
  if (!settings_) return true;
  // Saving goes through saveStored, so dropped lines are recorded before the rewrite loses them.
  // The store is released even when the save fails.
  const bool ok = saveStored(*settings_, error);
  settings_.reset();
  return ok;
}

bool Settings::openPreset(const QString& name, bool factory, QString* error) {
  preset_.emplace();
  bool opened = presets_.open(name, factory, *preset_, error);
  // Only a user preset that did not open, or opened without a section, can be damaged: a sound
  // one is read once.
  if (!factory && (!opened || preset_->sections().isEmpty()))
    if (const QString repaired = presets_.repairDamaged(name); !repaired.isEmpty()) {
      // The repair notice is queued for the user and the first open's error is cleared. The preset
      // is then reopened into a fresh IniFile, and the second open's result is what returns.
      notices_ << repaired;
      if (error) error->clear();
      preset_.emplace();
      opened = presets_.open(name, factory, *preset_, error);
    }
  return opened;
}

bool Settings::closePreset(QString* error) {
  if (!preset_) return true;
  // The preset is released even when the save fails.
  const bool ok = preset_->save(error);
  preset_.reset();
  return ok;
}

// ---------------------------------------------------------------------------
// single values

int Settings::readSingle(const QString& section, const QString& key, int def) const {
  // Opens its own copy of the store for each call, independent of settings_. def is returned when
  // the store cannot be opened, and is also passed on to readInteger.
  IniFile f;
  if (!registry_.open(settingsKey(), f)) return def;
  return f.readInteger(section, key, def);
}

bool Settings::writeSingle(const QString& section, const QString& key, int value, QString* error) {
  // Loads the whole store, changes one integer and saves it all back, so other keys survive. A
  // failed open writes nothing.
  IniFile f;
  if (!registry_.open(settingsKey(), f, error)) return false;
  f.writeInteger(section, key, value);
  return saveStored(f, error);
}

// A save leaves out the lines of the file that are no settings: the user is told which, and the
// file as it was is kept beside it, since a line may be something the user typed by hand.
bool Settings::saveStored(IniFile& f, QString* error) {
  // Only the user's settings file is tracked, compared by path. A factory file opened into
  // settings_ has another path and is saved without this bookkeeping.
  if (!f.droppedLines().isEmpty() && f.path() == registry_.filePath(settingsKey())) {
    // The copy is made at most once for this object, before the first save that drops lines. Later
    // saves reuse its name.
    if (droppedCopy_.isEmpty()) droppedCopy_ = keepDamagedCopy();
    for (const QString& line : f.droppedLines())
      if (!droppedLines_.contains(line)) droppedLines_ << line;
  }
  return f.save(error);
}

// Hands the gathered lines over and leaves the list empty, so each line is reported once.
QStringList Settings::takeDroppedLines() { return std::exchange(droppedLines_, {}); }

QString droppedLinesText(const QStringList& lines) {
  // Only the first 12 lines are listed. With 15 lines, the text ends with "and 3 more".
  constexpr qsizetype kShown = 12;
  QString text = (lines.size() == 1
                      ? QStringLiteral("1 line of the settings file was no setting and was dropped:\n  ")
                      : QStringLiteral("%1 lines of the settings file were no settings and were dropped:\n  ")
                            .arg(lines.size())) +
                 lines.mid(0, kShown).join(QStringLiteral("\n  "));
  if (lines.size() > kShown) text += QStringLiteral("\n  and %1 more").arg(lines.size() - kShown);
  return text;
}

// -1 comes back when the store or key is missing, and decideStartUp treats that as a reset.
int Settings::readStartUpMode() const { return readSingle(kMisc, QStringLiteral("StartUpMode"), -1); }
bool Settings::writeStartUpMode(int v, QString* e) {
  return writeSingle(kMisc, QStringLiteral("StartUpMode"), v, e);
}
int Settings::readSkipLngMsg() const { return readSingle(kMisc, QStringLiteral("SkipLngMsg"), -1); }
bool Settings::writeSkipLngMsg(int v, QString* e) {
  return writeSingle(kMisc, QStringLiteral("SkipLngMsg"), v, e);
}
// Kept in a section named after the running version, so each version has its own value.
int Settings::readUpdateDays() const { return readSingle(updateSection(), QStringLiteral("days"), -1); }
bool Settings::writeUpdateDays(int v, QString* e) {
  return writeSingle(updateSection(), QStringLiteral("days"), v, e);
}

// A new version asks again.
QString Settings::updateSection() { return QStringLiteral("UpdMsg") + QString::fromLatin1(kAppVersionText); }

// ---------------------------------------------------------------------------
// the key table

IniKeyTable Settings::keyTable() {
  // Builds a fresh table on every call. The lambdas capture this and references to members, so a
  // table must not outlive this Settings. readKeys and writeKeys walk it in order, which is why a
  // key that sizes a list comes before the keys it sizes.
  IniKeyTable t;
  // A read goes through setZoomIndex, which clamps the index and rescales the screen metrics at
  // once. Most other keys here only fill pending values.
  t.push_back(integerKey(
                  kMisc, "ZoomIdx", [] { return 0; }, [this](qint32 index) { setZoomIndex(index); },
                  [this] { return zoomIdx; })
                  .within(0, 32));
  t.push_back(fieldKey(kMisc, "DpanelMode", layoutNumber, 1));
  // Read into the pending field and written from the applied one, so a preset name read from the
  // file takes effect only after applySettings.
  t.push_back(
      pendingKey(kMiscLow, "presetName", pendingSettings.presetName, presetName, QStringLiteral("default")));
  t.push_back(pendingKey(kMiscLow, "presetNT", pendingSettings.presetNT, presetNT, QString()));
  t.push_back(pendingKey(kMiscLow, "presetOT", pendingSettings.presetOT, presetOT, QString()));
  t.push_back(pendingKey(kMiscLow, "AutoPresetLoad", pendingSettings.autoPresetLoad, autoPresetLoad, true));
  t.push_back(fieldKey(kMiscLow, "VSdatabase", vsDatabase, QString()));
  t.push_back(fieldKey(kMiscLow, "LocalBackupDir", localBackupDir, QString()));
  t.push_back(fieldKey(kMiscLow, "TBXTheme", tbxTheme, QStringLiteral("Office11Adaptive")));
  t.push_back(fieldKey(kMiscLow, "Ysplitter", ySplitter, 50));
  // Only written: the program always uses the "olb" folder beside it.
  t.push_back(stringKey(kMiscLow, "dir_olb", nullptr, nullptr, [this] { return olbDir(); }));

  appendKeys(t, windowKeys());

  // Each option is read into the pending preset's line options and written from the applied ones,
  // using the flag index captured as at.
  for (const OptionKey& o : kSettingsOptions) {
    const int at = o.offset;
    t.push_back(booleanKey(
        "LineOption", QString::fromLatin1(o.key), [def = o.def] { return def; },
        [this, at](bool on) { pendingPreset.lineOptions.setFlag(at, on); },
        [this, at] { return lineOptions.flag(at); }));
  }

  const QString bo = QStringLiteral("Booleans");
  t.push_back(fieldKey(bo, "NonInterlinearMode", nonInterlinearMode, false));
  t.push_back(fieldKey(bo, "MenuFlag", menuFlag, true));
  t.push_back(fieldKey(bo, "cntwrdOn", cntwrdOn, true));
  // Read as stored but always written off: the initial sizes apply at the next start only.
  IniKey initSizeRead = fieldKey(bo, "InitSize", initSize, true);
  // Without this, "InitSize" would be written twice: once by this entry with the stored value, and
  // once by the next entry with false.
  initSizeRead.write = nullptr;
  t.push_back(std::move(initSizeRead));
  t.push_back(booleanKey(bo, "InitSize", nullptr, nullptr, [] { return false; }));
  t.push_back(fieldKey(bo, "Synchronize2KOV", synchronize2KOV, true));
  t.push_back(fieldKey(bo, "AutoOrganize", autoOrganize, true));
  // Written only, from the current in-RAM flags; reading leaves those flags as they are.
  t.push_back(booleanKey(bo, "TranslationInRam", nullptr, nullptr, [this] { return translationInRam; }));
  t.push_back(booleanKey(bo, "InterlinearInRam", nullptr, nullptr, [this] { return interlinearInRam; }));
  t.push_back(fieldKey(bo, "helpform", showAssistant, true));
  t.push_back(fieldKey(bo, "Synchronize", synchronize, true));
  t.push_back(fieldKey("fSelPas", "FloatingCVbox", floatingCVbox, true));
  t.push_back(fieldKey("fSrchText", "SrchLogicMode", srchLogicMode, 2));
  t.push_back(fieldKey("modes", "Gndmode", gndMode, 1));
  t.push_back(fieldKey("modes", "Intmode", intMode, 1));

  // Division ratios of the views in thousandths; the screen's stay between 5 % and 95 %.
  static const qint32 ttDefaults[3][3] = {{250, 250, 250}, {400, 0, 0}, {400, 0, 0}};
  // Keys are named "ttline[m,i]", so presentation 1's first ratio is "ttline[1,0]" with a default
  // of 400. Only presentation 0 gets the 50..950 limit.
  for (int m = 0; m < kPresentations; ++m)
    for (int i = 0; i < 3; ++i) {
      IniKey k = perMilleKey("PanelInt", QStringLiteral("ttline[%1,%2]").arg(m).arg(i), divisionRatios[m][i],
                             ttDefaults[m][i]);
      if (m == 0) k.within(50, 950);
      t.push_back(std::move(k));
    }
  appendKeys(t, panelLayoutKeys(layouts));

  // The count first: it says how many names are read.
  const QString sn = QStringLiteral("StrongNotes");
  t.push_back(
      integerKey(
          sn, "count", [] { return 0; },
          [this](qint32 count) {
            // Reading the count empties the list and resizes it to that count, which within keeps
            // between 0 and kStrongNotes.
            strongNotes.clear();
            strongNotes.resize(count);
          },
          [this] { return static_cast<qint32>(std::min<qsizetype>(strongNotes.size(), kStrongNotes)); })
          .within(0, kStrongNotes));
  for (int i = 1; i <= kStrongNotes; ++i)
    t.push_back(stringKey(
        sn, num(i), [] { return QString(); },
        [this, i](QString name) {
          // A name beyond the count just read is ignored, so a stored count of 3 keeps only names
          // 1 to 3.
          if (i <= strongNotes.size()) strongNotes[i - 1] = std::move(name);
        },
        [this, i]() -> std::optional<QString> {
          // Slots past the list's length, capped at kStrongNotes, return no value instead of an
          // empty name. The count written above uses the same cap.
          if (i > std::min<qsizetype>(strongNotes.size(), kStrongNotes)) return std::nullopt;
          return strongNotes[i - 1];
        }));

  for (int i = 0; i < 2; ++i) {
    StoredRef& p = passages[i];
    // Keys in "Passage" are bks0, cr0, vs0 and bks1, cr1, vs1, with "MAT" as the default book
    // code.
    appendRefKeys(t, "Passage", {}, num(i), p, StoredRef{"MAT"});
    // The verse mark is only written.
    t.push_back(stringKey("Passage", "vsx" + num(i), nullptr, nullptr,
                          [&p] { return QString(QLatin1Char(p.mark)); }));
  }
  // The search range defaults to "MAT" 1:1 through "REV" 22:21. Its keys are plain bks, cr and vs
  // in their own sections.
  appendRefKeys(t, "SearchRangeStart", {}, {}, searchRangeStart, StoredRef{"MAT", 1, 1});
  appendRefKeys(t, "SearchRangeEnd", {}, {}, searchRangeEnd, StoredRef{"REV", 22, 21});

  // Reading stops at the first empty book code. Every slot is written, those past the
  // last bookmark empty, so that a shorter list reads back as itself.
  const QString bm = QStringLiteral("Bookmarks");
  // Slot n uses the keys "nbks", "ncr" and "nvs". readSettings clears bookmarks first, since
  // reading appends.
  for (int n = 1; n <= kBookmarks; ++n) {
    const auto at = static_cast<std::size_t>(n - 1);
    t.push_back(stringKey(
        bm, num(n) + "bks", [] { return QString(); },
        [this, at](const QString& bookCode) {
          // A book code is appended only when it fills the next free slot and is not empty. If
          // slot 3 is empty the list stays at 2, so slots 4 onward find at = 3 ≠ 2 and are
          // skipped.
          if (bookmarks.size() == at && !bookCode.isEmpty())
            bookmarks.push_back(StoredRef{fromLatin1(bookCode)});
        },
        [this, at] { return at < bookmarks.size() ? latin1(bookmarks[at].bookCode) : QString(); }));
    t.push_back(integerKey(
                    bm, num(n) + "cr", [] { return 1; },
                    [this, at](qint32 chapter) {
                      // Chapter and verse only change a slot already appended. They must be read
                      // after that slot's book code, which the push order ensures.
                      if (at < bookmarks.size()) bookmarks[at].chapter = chapter;
                    },
                    [this, at] { return at < bookmarks.size() ? bookmarks[at].chapter : 1; })
                    .within(1, 255));
    t.push_back(integerKey(
                    bm, num(n) + "vs", [] { return 1; },
                    [this, at](qint32 verse) {
                      if (at < bookmarks.size()) bookmarks[at].verse = verse;
                    },
                    [this, at] { return at < bookmarks.size() ? bookmarks[at].verse : 1; })
                    .within(1, 32767));
  }

  // An empty name or a height of 0 keeps the font's default.
  auto fontKeys = [&t](const QString& sec, std::array<FontSpec, kPresentations>& pending,
                       const std::array<FontSpec, kPresentations>& applied) {
    // Each presentation's font keys read into the pending fonts and write from the applied ones.
    // References into both arrays are held, so they must outlive the table.
    for (int i = 0; i < kPresentations; ++i) {
      FontSpec& p = pending[i];
      const FontSpec& a = applied[i];
      appendFontKeys(t, sec, i, {p.name, p.height, p.color}, [&a] {
        return StoredFontValues{a.name, a.height, a.color};
      });
      // Line spacing has no default.
      t.push_back(pendingKey(sec, num(i) + "_linespace", p.lineSpace, a.lineSpace, std::nullopt));
    }
  };
  fontKeys("Tran", pendingSettings.fonts.tran, fonts.tran);
  fontKeys("Note", pendingSettings.fonts.note, fonts.note);

  // Sections "DBname1", "DBname2" and so on, with keys "1", "2" and so on, counted from one.
  for (int set = 0; set < kColumnSets; ++set)
    for (int c = 0; c < kColumns; ++c)
      t.push_back(fieldKey("DBname" + num(set + 1), num(c + 1), columnNames[set][c], QStringLiteral("TAV")));

  // Newest first; a missing entry is skipped. writeSettingsTo clears the section first so
  // that entries beyond the list's length go.
  for (int i = 0; i < kSearchHistory; ++i) {
    IniKey k{QStringLiteral("SearchHistory"), num(i), IniKind::String};
    // Present entries are appended in key order, so a gap closes up: entries 0 and 2 give a list
    // of two. readSettings clears the list first.
    k.read = [this](const IniFile& f, const IniKey& self) {
      if (const auto entry = f.value(self.section, self.key)) searchHistory << *entry;
    };
    k.write = [this, i](IniFile& f, const IniKey& self) {
      // Slots past the list's length write nothing; erasing the section is what removes their old
      // values.
      if (i < searchHistory.size()) f.writeString(self.section, self.key, searchHistory[i]);
    };
    t.push_back(std::move(k));
  }

  appendKeys(t, colorKeys());
  return t;
}

IniKeyTable Settings::windowKeys() {
  IniKeyTable t;
  // A missing value keeps the default computed from the desktop.
  const QString sec = QStringLiteral("Form Coordinates");
  // Each window gets four keys, such as "F3.l", "F3.t", "F3.w" and "F3.h".
  for (int n = 0; n < kWindows; ++n) {
    const QString k = "F" + num(n);
    t.push_back(fieldKey(sec, k + ".l", windows[n].left));
    t.push_back(fieldKey(sec, k + ".t", windows[n].top));
    t.push_back(fieldKey(sec, k + ".w", windows[n].width));
    t.push_back(fieldKey(sec, k + ".h", windows[n].height));
  }
  for (int n = 0; n < kWindows; ++n) t.push_back(fieldKey("Form Status", "F" + num(n), windowStates[n], 0));
  return t;
}

IniKeyTable Settings::colorKeys() {
  IniKeyTable t;
  for (int i = 0; i < kColorCount; ++i) {
    const ColorInfo& c = colorTable()[i];
    // A read keeps only the low 24 bits and goes into the pending colours. A write takes the
    // applied colour, and the default is the table's factory value.
    t.push_back(integerKey(
        "Colors", QString::fromLatin1(c.key), [&c] { return static_cast<qint32>(c.factory); },
        [this, i](qint32 v) { pendingSettings.colors[i] = static_cast<StoredColor>(v) & 0xFFFFFFu; },
        [this, i] { return static_cast<qint32>(colors[i]); }));
  }
  return t;
}

// ---------------------------------------------------------------------------
// window positions

void Settings::setDefaultWindows(const WorkArea& d) {
  const int left = d.left, top = d.top, right = d.right, bottom = d.bottom, width = d.width(),
            height = d.height();
  using S = WindowSlot;
  // Each call replaces the slot's whole rectangle.
  auto set = [&](S n, int l, int t, int wd, int ht) { window(n) = WindowRect{l, t, wd, ht}; };
  // In table order: a default that uses another window takes its value as it stands. The
  // passage selector has no default of its own; the windows placed beside it start from the
  // work area's corner until it has a stored place.
  const WindowRect& selector = window(S::PassageSelector);
  // A selector with zero or negative width or height counts as not yet placed.
  const bool selectorPlaced = selector.width > 0 && selector.height > 0;
  const int selectorRight = selectorPlaced ? selector.left + selector.width : left;
  const int selectorTop = selectorPlaced ? selector.top : top;
  set(S::Main, left, top, std::min(width, 1024), height);
  set(S::StrongNote, left, top + 100, 500, 400);
  set(S::TranslationSearch, width - 550, top, 550, 300);
  set(S::Print, selectorRight, selectorTop, 485, 210);
  set(S::SettingsDialog, width - 556, selectorTop, 556, 450);
  set(S::EditDialog, right - 216, selectorTop, 216, 10);
  set(S::Reserved10, left, top + 300, window(S::Main).width, height - (top + 300));
  set(S::Reserved11, right - width / 2, selectorTop, width / 2, bottom - selectorTop);
  set(S::ExportImport, 0, 0, 600, 400);
  set(S::CountRange, (right + left - 214) / 2, (bottom + top - 224) / 2, 214, 224);
  set(S::InterlinearSearch, left, top, 550, 300);
  set(S::PrintPreview, right, top, width, height);
  set(S::RichTextEditor, (right + left - window(S::RichTextEditor).width) / 2,
      (bottom + top - window(S::RichTextEditor).height) / 2, 550, 400);
  set(S::ConcordantFindReplace, right - window(S::Assistant).width, bottom - window(S::Assistant).height, 400,
      200);
  set(S::Assistant, right - 235, bottom - 165, 235, 165);
  set(S::Reserved19, right - 235, bottom - 330, 235, 165);
  set(S::Reserved20, right - 737, bottom - 240, 737, 240);
  set(S::Reserved21, right - 800, bottom - 600, 800, 600);
  set(S::Reserved22, right - 700, bottom - 500, 700, 500);
  set(S::QueryAssistant, right - 800, bottom - 400, 800, 400);
  set(S::TranslationLinkEditor, right - 800, bottom - 400, 800, 400);
}

// Clamps each window onto the work area. With a work area 800 wide from left 0, a window 1000 wide
// at left 300 becomes 800 wide and moves to left 0. A main window 150 wide grows to 210, its least
// width.
void Settings::keepWindowsOnDesktop(const WorkArea& d) {
  for (int n = 0; n < kWindows; ++n) {
    WindowRect& r = windows[n];
    // A desktop smaller than the least size wins: the window must fit on it.
    r.width = std::min(std::max(r.width, n == 0 ? 210 : 100), std::max(d.width(), 0));
    r.height = std::min(std::max(r.height, 50), std::max(d.height(), 0));
    // Pulling back from the right and bottom edges comes first, so the left and top edges win if
    // the window still overhangs.
    if (r.left + r.width > d.right) r.left = d.right - r.width;
    if (r.top + r.height > d.bottom) r.top = d.bottom - r.height;
    r.left = std::max(r.left, d.left);
    r.top = std::max(r.top, d.top);
  }
  // The main window never starts minimised.
  if (windowState(WindowSlot::Main) == WindowShowState::Minimised)
    setWindowState(WindowSlot::Main, WindowShowState::Normal);
}

void Settings::readFormCoordinates(const WorkArea& desktop) {
  // Defaults come first, so windows missing from the store keep them. The clamp comes last, so
  // stored and default places alike end on the desktop.
  setDefaultWindows(desktop);
  if (settings_) readKeys(*settings_, windowKeys());
  keepWindowsOnDesktop(desktop);
}

// ---------------------------------------------------------------------------
// settings store

void Settings::readSettings(const WorkArea& desktop) {
  if (!settings_) {
    // Without an open store, only the window places are set, from defaults and clamped.
    readFormCoordinates(desktop);
    return;
  }
  setDefaultWindows(desktop);
  // Bookmarks and search history are appended to while reading, so they are emptied first.
  bookmarks.clear();
  searchHistory.clear();
  readKeys(*settings_, keyTable());
  keepWindowsOnDesktop(desktop);
}

bool Settings::readColors() {
  // Returns false when no store is open; colours are read into the pending set.
  if (!settings_) return false;
  readKeys(*settings_, colorKeys());
  return true;
}

bool Settings::writeColors() {
  if (!settings_) return false;
  writeKeys(*settings_, colorKeys());
  return true;
}

void Settings::writeSettingsTo(IniFile& s) {
  // The history is written whole: older entries beyond its length go.
  s.eraseSection(QStringLiteral("SearchHistory"));
  writeKeys(s, keyTable());
}

bool Settings::writeSettings(bool factory, QString* error) {
  // A failed open drops the half-made store, so nothing of it is saved later.
  if (!openSettings(factory, error)) {
    settings_.reset();
    return false;
  }
  writeSettingsTo(*settings_);
  return closeSettings(error);
}

// Writes the current preset into its factory file first, then the settings into the factory
// settings file. Each is closed, and so saved, before the next step.
bool Settings::saveAsFactoryState(QString* error) {
  if (!openPreset(presetName, true, error)) {
    preset_.reset();
    return false;
  }
  writePreset(true);
  if (!closePreset(error)) return false;
  if (!openSettings(true, error)) {
    settings_.reset();
    return false;
  }
  // The factory files carry no one's bookmarks: each slot in use becomes Matthew 1:1.
  const std::vector<StoredRef> own = bookmarks;
  std::fill(bookmarks.begin(), bookmarks.end(), StoredRef{"MAT", 1, 1});
  writeSettingsTo(*settings_);
  // The user's own bookmarks come back after writing. The factory file holds as many slots as the
  // user had.
  bookmarks = own;
  return closeSettings(error);
}

QString Settings::keepDamagedCopy() const {
  const QString from = registry_.filePath(settingsKey());
  // Names the copy after the stored file plus ".damaged-" and the time to the second. If that name
  // is taken, it tries "~2", "~3" and so on. An empty result means the copy failed.
  const QString base = from + QStringLiteral(".damaged-") +
                       QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString to = base;
  for (int n = 2; QFile::exists(to); ++n) to = base + QStringLiteral("~%1").arg(n);
  return QFile::copy(from, to) ? to : QString();
}

void Settings::repairStoredSettings() {
  IniFile stored;
  if (!registry_.open(settingsKey(), stored)) return;
  IniFile factory(findNoCase(paths_.defaultDir, QStringLiteral("KOV.ini")));
  factory.load();
  // Returns the keys that took factory values in stored. takeDroppedLines also hands over lines
  // dropped by earlier saves of this object.
  const QStringList replaced = repairFromFactory(stored, factory, keyTable());
  const QStringList dropped = takeDroppedLines();
  if (replaced.isEmpty() && dropped.isEmpty()) return;
  // Only what could not be read changes; the file as it was stays beside it.
  QString copy = droppedCopy_;
  if (!replaced.isEmpty()) {
    if (copy.isEmpty()) copy = keepDamagedCopy();
    QString error;
    if (!saveStored(stored, &error)) return;
  }
  // The same limit of 12 used by droppedLinesText.
  constexpr int kShown = 12;
  QStringList parts;
  if (!replaced.isEmpty()) {
    QString text = QStringLiteral("These settings could not be read and now have their factory values:\n  ") +
                   replaced.mid(0, kShown).join(QStringLiteral("\n  "));
    if (replaced.size() > kShown) text += QStringLiteral("\n  and %1 more").arg(replaced.size() - kShown);
    parts << text;
  }
  if (!dropped.isEmpty()) parts << droppedLinesText(dropped);
  QString text = QStringLiteral("The settings file was damaged. ") + parts.join(QLatin1Char('\n'));
  if (!copy.isEmpty()) text += QStringLiteral("\nThe file as it was is kept as ") + copy;
  notices_ << text;
}

// Chooses at start-up between the stored and the factory settings, reads and applies them, and
// writes the user store back. It then makes sure each named preset exists for the user. A failed
// step sets the result to false, but the later steps still run.
bool Settings::selectSettings(SettingsReset resetBy, const WorkArea& desktop, QStringList* copiedPresets,
                              QString* error, bool* factoryTaken) {
  IniFile previous;  // the stored file as this start found it
  registry_.open(settingsKey(), previous);
  const QString name = previous.readString(kMiscLow, QStringLiteral("presetName"), QStringLiteral("default"));
  const QString nt = previous.readString(kMiscLow, QStringLiteral("presetNT"), {});
  const QString ot = previous.readString(kMiscLow, QStringLiteral("presetOT"), {});
  // Counts every key in every section. A file holding only StartUpMode counts 1 and is taken as
  // fresh rather than as holding settings.
  int keys = 0;
  for (const QString& section : previous.sections()) keys += int(previous.keys(section).size());
  const bool holdsSettings = keys > 1;  // more than the start-up mark this start wrote
  const bool namesMissing = name.isEmpty() || nt.isEmpty() || ot.isEmpty();
  // A missing preset name forces a reset even when none was asked for.
  const bool reset = resetBy != SettingsReset::None || namesMissing;
  // A file that holds settings but names no presets or lost its start-up mark is damaged: the
  // factory settings take over, but what the file still says is kept, unless the user asked
  // for the reset.
  const bool damaged = holdsSettings && resetBy != SettingsReset::Chosen && reset;
  // A reset never loses the user's file: the old one stays beside the new one.
  keptCopy_.clear();
  keptReadableKeys_ = false;
  unreadableKeys_.clear();
  // A copy made before lines that were no settings went is the file as the user left it.
  if (reset && holdsSettings) keptCopy_ = droppedCopy_.isEmpty() ? keepDamagedCopy() : droppedCopy_;
  // The factory file is also used when no user store exists yet.
  const bool useFactory = reset || !registry_.keyExists(settingsKey());
  if (factoryTaken) *factoryTaken = useFactory;
  bool ok = true;
  if (useFactory) {
    if (openSettings(true, error)) {
      // Only in memory: the factory file is never saved from here.
      if (damaged) {
        // An empty preset name is the damage itself: the factory's name stands.
        for (const char* key : {"presetName", "presetNT", "presetOT"})
          if (previous.readString(kMiscLow, QLatin1String(key), {}).isEmpty())
            previous.deleteKey(kMiscLow, QLatin1String(key));
        // Keys still readable in the previous file are carried into the factory data in memory.
        // The keys that could not be carried are kept in unreadableKeys_.
        unreadableKeys_ = copyReadableKeys(previous, *settings_, keyTable());
        keptReadableKeys_ = true;
      }
      readSettings(desktop);
    } else {
      ok = false;
    }
    // The factory file is dropped without closeSettings, so it is not saved. The values are
    // applied and then written into the user's store.
    settings_.reset();
    applySettings();
    ok = writeSettings(false, error) && ok;
    ok = writeSkipLngMsg(-1, error) && ok;
  } else {
    // Repairing before opening means the read sees factory values in place of unreadable ones.
    repairStoredSettings();
    if (openSettings(false, error)) {
      readSettings(desktop);
      settings_.reset();
      applySettings();
    } else {
      ok = false;
    }
  }
  // These are the applied names, so the names from whichever file was chosen count.
  for (const QString& preset : {presetName, presetNT, presetOT}) {
    if (preset.isEmpty()) continue;
    // The user's presets outlive a damaged settings file; only a reset the user chose replaces them.
    if ((!reset || damaged) && presets_.exists(preset)) continue;
    // Otherwise the factory preset creates or overwrites the user's copy, and its name is
    // reported.
    ok = copyFactoryPreset(preset, error) && ok;
    if (copiedPresets) *copiedPresets << preset;
  }
  return ok;
}

// ---------------------------------------------------------------------------
// presets

void Settings::readPreset(bool full) {
  if (!preset_) return;
  readFrom(*preset_, full);
  // Metrics are recomputed from the base values just read, so the screen presentation reflects the
  // current zoom.
  for (int m = 0; m < kPresentations; ++m) rescaleMetrics(m);
}

void Settings::readPresetMetrics() {
  if (!preset_) return;
  readMetricsFrom(*preset_);
  for (int m = 0; m < kPresentations; ++m) rescaleMetrics(m);
}

void Settings::readPresetFonts() {
  if (preset_) readFontsFrom(*preset_);
}

void Settings::writePreset(bool full) {
  if (preset_) writeTo(*preset_, full);
}

bool Settings::writePresetValue(const QString& section, const QString& key, bool value, QString* error) {
  // A boolean is stored as 1 or 0.
  return writePresetValue(section, key, static_cast<qint32>(value ? 1 : 0), error);
}

bool Settings::writePresetValue(const QString& section, const QString& key, qint32 value, QString* error) {
  // Written straight into the named preset through presets_, without using preset_.
  return presets_.writeValue(presetName, section, key, value, error);
}

bool Settings::copyFactoryPreset(const QString& name, QString* error) {
  if (!openPreset(name, true, error)) {
    preset_.reset();
    return false;
  }
  readPreset(true);
  // The factory preset is released without saving.
  preset_.reset();
  // The line options, table and main text read into pending become the applied values before the
  // user preset is written.
  lineOptions = pendingPreset.lineOptions;
  table = pendingPreset.table;
  mainText = pendingPreset.mainText;
  if (!openPreset(name, false, error)) {
    preset_.reset();
    return false;
  }
  writePreset(true);
  // A copy keeps every option, also those that the menu commands store at once.
  writeCommandOptionsTo(*preset_);
  return closePreset(error);
}

void Settings::applySettings() {
  // Assigning through the base types copies only the choices. Paths, stores and other members of
  // Settings stay as they are.
  static_cast<SettingsChoices&>(*this) = pendingSettings;
  static_cast<PresetChoices&>(*this) = pendingPreset;
}

void Settings::discardSettings() {
  pendingSettings = *this;
  pendingPreset = *this;
}

// ---------------------------------------------------------------------------
// metrics

void Settings::setZoom(double z) {
  zoom_ = z;
  // Only presentation 0 is rescaled, the one the zoom affects.
  rescaleMetrics(0);
}

void Settings::setZoomIndex(int index) {
  // The index is clamped before it is looked up, so zoomOfIndex always gets an index in range.
  zoomIdx = clampZoomIndex(index);
  setZoom(zoomOfIndex(zoomIdx));
}

void Settings::rescaleMetrics(int presentation) {
  // A presentation outside the range is ignored.
  if (presentation < 0 || presentation >= kPresentations) return;
  // Only the screen follows the zoom; printing scales its own presentations.
  const double factor = presentation == 0 ? zoom_ : 1.0;
  // A base of 15 at zoom 1.25 gives lround(18.75) = 19 on screen, while printing keeps 15.
  for (int r = 0; r < kMetricRows; ++r)
    metrics[r][presentation] = static_cast<qint32>(std::lround(metricsBase[r][presentation] * factor));
}

}  // namespace kov
