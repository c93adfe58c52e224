#pragma once
#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <functional>
#include <memory>

#include "core/Settings.h"

namespace kov {

class InstanceSlots;
class MainWindow;
class OutputWindows;
class SplashWindow;
class BookNames;
class InterlinearText;
class Translations;
class InterlinearView;
class TextRenderer;
class VerseTextLayout;
class ParsingDecoder;
class SourceList;
class ProgramTexts;
class ColumnSets;
class SearchEngine;
class SearchWindows;
class StudyWindows;
class BackupWindows;
class SettingsWindows;
class WordActions;
class EditingWindows;
class LinkWindows;
class LayoutWindows;
class MemoWindows;
class BookmarkList;
class TranslationCheckMemory;
class InterlinearWindows;
class PassageWindows;
class TranslationsWindows;
struct SublinearSlot;
struct InterlinearOpening;

// One step of the start-up: its status text (may be empty) and the progress bar value
// when it ends (-1: unchanged).
struct StartupStep {
  const char* status;
  int progress;
};

// The start-up steps by number; steps 1..4 (identity, splash, running copies) have no status.
enum class StartupStepNo {
  CheckRegistry = 5,
  LoadRegistry,
  CreateMainForm,
  CreateSettingsForm,
  LoadPreset,
  LoadInterlinearStream,
  InitTranslations,
  CreateMainObjects,
  CreatePassageSelection,
  CreatePrintForm,
  InitMenus,
  CreateHistoryForm,
  CreateSearchForm,
  CreateAdvancedSearchForm,
  CreateSearchResultsPanel,
  CreateConcordantViewPanel,
  CreateStrongNoteForm,
  ReadBookmarks,
  ShowMainWindow,
  FinishStart,        // starting ends, the stores close, the splash fades
  CreateHelpWindows,  // the Assistant and the other small windows
  LoadCursors,
  EnableMainWindow,  // the history and the main window take input
  StoreStartUpMode,
  LanguageNotice,
};

// The start-up steps in order, indexed by their number; their work is done by Startup.
const std::vector<StartupStep>& startupSteps();

// Runs the start of the program under its splash, owns the long-lived objects, and saves
// what must survive at shut-down. Messages go through the program's `UserPrompts` so that tests and scripted
// runs can answer them.
class Startup : public QObject {
  Q_OBJECT
 public:
  explicit Startup(QObject* parent = nullptr);
  ~Startup() override;

  // Runs steps 1..29. Returns false when the start ended the program (its message was shown).
  bool start();
  // Saves the preset and the settings and marks the program as closing.
  void shutdown();

  void setStatus(const QString& text);
  MainWindow* mainWindow() const { return main_.get(); }
  SplashWindow* splash() const { return splash_.get(); }
  Settings* settings() const { return settings_.get(); }
  InterlinearText* database() const { return db_; }
  Translations* translations() const { return translations_; }
  InterlinearView* interlinear() const;
  SourceList* sources() const { return sources_.get(); }
  ColumnSets* columnSets() const { return columnSets_.get(); }
  SearchEngine* search() const { return search_.get(); }
  ProgramTexts* texts() const { return texts_.get(); }
  SearchWindows* searchWindows() const { return searchWindows_.get(); }
  TranslationsWindows* translationsWindows() const { return translationsWindows_.get(); }
  StudyWindows* studyWindows() const { return studyWindows_.get(); }
  BackupWindows* backupWindows() const { return backupWindows_.get(); }
  WordActions* wordActions() const { return wordActions_.get(); }
  EditingWindows* editingWindows() const { return editingWindows_.get(); }
  SettingsWindows* settingsWindows() const { return settingsWindows_.get(); }
  LinkWindows* linkWindows() const { return linkWindows_.get(); }
  LayoutWindows* layoutWindows() const { return layoutWindows_.get(); }
  MemoWindows* memoWindows() const { return memoWindows_.get(); }
  OutputWindows* outputWindows() const { return outputWindows_.get(); }
  BookmarkList* bookmarks() const;
  const QStringList& statusLog() const { return statusLog_; }

 signals:
  // The language notice asks for a help page.
  void helpTopicRequested(const QString& topic);

 private:
  // The steps of the start, in order; `step` shows a step's name and progress.
  void step(StartupStepNo n);
  void showSplash();
  void createMainWindow();
  void createDrawing();
  void openTranslations();
  void createColumns();
  void createWindows();
  void showMainWindow();
  void finishStart();
  // A start that cannot go on: the splash goes and the program takes no more start steps.
  bool stopStarting();
  void countRunningCopies();
  void selectSettings();
  bool openDatabase();
  // Opens `text` with the current preset's lines and options.
  InterlinearOpening openText(const QString& text);
  // Makes the preset of `text`'s testament the current one and reads it, for a text opened in
  // place of the one the preset names.
  void takePresetOf(const QString& text);
  void readCurrentPreset();
  // For the default database: shows what is damaged or missing, asks whether to build it again
  // from its sources, and does so with progress. Not offered for another database: nothing is
  // shown then. A failed build is told.
  enum class Rebuild { NotOffered, Declined, Failed, Done };
  Rebuild offerRebuild(const QStringList& problems);
  bool runBuilder(const QStringList& arguments);
  bool prepareUserFolder();
  // Runs a database build with its progress over the splash; false (and why, with `failure`
  // first) when it did not end well.
  // An empty `environment` keeps the program's.
  bool runDatabaseBuild(const QString& program, const QStringList& arguments, const QString& title,
                        const QString& failure, const QProcessEnvironment& environment);
  void logListLine(const SublinearSlot& slot);
  void logTranslations(const QStringList& names);
  // A file that is damaged or does not fit the text, in the information log (the About box
  // shows it again later).
  void logProblem(const QString& text);
  void checkLanguageSupport();
  void showLanguageNotice();
  void updateReminder();
  void createSearch();
  WorkArea desktop() const;
  void progress(StartupStepNo step);

  std::unique_ptr<SplashWindow> splash_;
  std::unique_ptr<MainWindow> main_;
  std::unique_ptr<InstanceSlots> slots_;
  std::unique_ptr<Settings> settings_;
  std::unique_ptr<BookNames> books_;
  std::unique_ptr<ProgramTexts> texts_;  // the folder's texts and their reference operations
  std::unique_ptr<TranslationCheckMemory> checkMemory_;
  InterlinearText* db_ = nullptr;         // texts_'s
  Translations* translations_ = nullptr;  // texts_'s
  std::unique_ptr<TextRenderer> render_;
  std::unique_ptr<VerseTextLayout> textLayout_;
  std::unique_ptr<ParsingDecoder> parsing_;
  std::unique_ptr<SourceList> sources_;
  std::unique_ptr<ColumnSets> columnSets_;
  std::unique_ptr<SearchEngine> search_;  // one engine, shared by the search windows and the views
  std::unique_ptr<SearchWindows> searchWindows_;
  std::unique_ptr<StudyWindows> studyWindows_;  // after the search windows it connects to
  std::unique_ptr<BackupWindows> backupWindows_;
  std::unique_ptr<WordActions> wordActions_;    // calls both of them
  std::unique_ptr<EditingWindows> editingWindows_;  // opened by the word actions
  std::unique_ptr<SettingsWindows> settingsWindows_;
  std::unique_ptr<LinkWindows> linkWindows_;
  std::unique_ptr<InterlinearWindows> interlinearWindows_;
  std::unique_ptr<PassageWindows> passageWindows_;
  std::unique_ptr<TranslationsWindows> translationsWindows_;
  std::unique_ptr<MemoWindows> memoWindows_;
  std::unique_ptr<LayoutWindows> layoutWindows_;  // arranges the panels the controllers above fill
  std::unique_ptr<OutputWindows> outputWindows_;
  bool firstPlacement_ = false;
  QStringList statusLog_;
  QStringList problems_;  // what the start found wrong with the texts
};

// Whether pointed Hebrew takes extra width for its points in the interface font: the
// points then are not being placed on their letters.
bool languageSupportMissing();

}  // namespace kov
