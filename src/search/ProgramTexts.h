#pragma once
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

#include "core/PresetRecords.h"
#include "core/Settings.h"
#include "db/InterlinearText.h"
#include "db/References.h"
#include "texts/TranslationReader.h"
#include "texts/Translations.h"

namespace kov {

class KeyTreeStore;
class SearchEngine;

// The lines and display options a text is shown with: what a preset says about them.
struct TextPreset {
  QString name;      // empty when no store names a preset: the options are then a preset's defaults
  QString mainText;  // the text the preset names ("OrgTxt")
  PresetSublinearTable table;
  LineOptions options;
};

// The preset the program applies to a text whose testament word (the "ONT" of its ".gs" file) is
// `testament`: "OT" the Old Testament preset of the settings, "NT" the New Testament one, any other
// word the current preset. The name comes from this copy's settings store, or from the factory
// settings when the store names none (a first start); the preset from the registry, or from the
// factory folder when the registry does not hold it yet, as the start copies it there. Only reads.
TextPreset presetForTestament(const SettingsPaths& paths, const QString& testament);
// The current preset (settings "presetName"), read the same way.
TextPreset currentPreset(const SettingsPaths& paths);

// Which variant readings are shown (1..5): replaces a preset's choice.
using VariantChoice = std::array<bool, 5>;

// What opening an interlinear text found.
struct InterlinearOpening {
  QString text;        // the text opened, spelled as its folder is
  QString presetName;  // the preset its lines and options come from (empty: given by the caller)
  GsReadResult gs;
  LoadReport load;
  QStringList unknownLists;  // lists asked for by name that the text does not have
  bool noWords = false;      // the text loaded, but its word stream holds no words

  // What loaded but does not fit the text, one line each: a word stream without words, selection
  // files that end before the stream does. The text opens; these are worth telling.
  QStringList notices() const;

  // What failed to load, one line each: the book table and word stream, the main list, every
  // list that exists but did not load. Empty when the text opened whole.
  QStringList failures() const;
  bool ok() const { return failures().isEmpty() && unknownLists.isEmpty(); }
};

// One program folder opened: its interlinear text with the word lists a preset (or the caller)
// names, its translations, and the reference operations wired to both (slot 0 the interlinear
// text, slots 1..10 the translations). Start-up, the command-line search, the benchmarks and the
// tests open a folder through this one object, so they see the texts the same way.
class ProgramTexts {
 public:
  explicit ProgramTexts(const QString& prgDir);
  ProgramTexts(const ProgramTexts&) = delete;
  ProgramTexts& operator=(const ProgramTexts&) = delete;

  const QString& prgDir() const { return prgDir_; }
  // The folder of the interlinear texts ("interlinear/", found without case).
  QString interlinearRoot() const;
  // The interlinear texts of the folder, in name order.
  QStringList interlinearTexts() const;
  // The folder's spelling of text `name` (compared without case); empty when it has none.
  QString findText(const QString& name) const;
  // The settings stores of this folder for the first running copy, the registry at its usual place.
  SettingsPaths settingsPaths() const;

  struct InterlinearRequest {
    QString text;  // one of interlinearTexts()
    // The lines and options; without one, presetForTestament(settings, the text's testament).
    std::optional<TextPreset> preset;
    SettingsPaths settings;
    // Only these sublinears, in this order, named by file name without extension or by list id,
    // instead of the preset's lines.
    std::optional<QStringList> lists;
    std::optional<VariantChoice> variants;
    const KeyTreeStore* registry = nullptr;  // edit statistics, when given
  };
  // Reads the text's book table and word stream, loads its main list and sublinears, and applies
  // them with the preset's display options (Hebrew texts read right to left). A preset's list
  // whose file is missing is dropped, as at start-up; a list that exists and does not load is a
  // failure of the opening.
  InterlinearOpening openInterlinear(const InterlinearRequest& request);

  // The names of the folder's translations, slot 1 first (opened or not).
  const QStringList& translationNames() const { return translationNames_; }
  // Opens every translation in its slot. Returns the lines of the opening log.
  QStringList openTranslations();
  // Opens only translation `name` (compared without case) in the slot it has among the folder's
  // translations. Returns the slot; 0 with `error` set when the folder has no such translation or
  // it did not open.
  int openTranslation(const QString& name, QString* error = nullptr);
  // The slot of an opened translation; 0 when it is not open.
  int translationSlot(const QString& name) const;
  bool translationOpen(int slot) const;

  InterlinearText& interlinear() { return db_; }
  Translations& translations() { return translations_; }
  References& references() { return refs_; }

  // Gives a search engine what is open: the interlinear text, the references and every opened
  // translation; sizes its hit map to the longest stream.
  void attachSearch(SearchEngine& engine);

 private:
  bool openTranslationSlot(int slot, QString* error);

  QString prgDir_;
  InterlinearText db_;
  Translations translations_;
  TranslationSlotVerses translationVerses_;
  References refs_;
  QStringList translationNames_;
  std::array<bool, Translations::kSlots> open_{};
};

}  // namespace kov
