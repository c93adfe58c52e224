#pragma once
#include <QMainWindow>
#include <QPointer>

#include "texts/PassageHistory.h"
#include "ui/app/Commands.h"
#include "ui/interlinear/InterlinearView.h"
#include "ui/passage/PassageSelector.h"

#include <QTimer>
#include <array>
#include <functional>
#include <map>
#include <vector>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QSplitter;
class QToolButton;

namespace kov {

class AssistantPanel;
class PanelDocks;
class StackPanel;
class PassageBar;
class ReferencePositions;
class HelpBrowser;
class InterlinearText;
class InterlinearView;
class ProgramTexts;
class Settings;
class SourceList;
struct DisplayOption;

// The frame of the program: the menu bar with every command, the tool buttons, the panels
// and the commands that belong to no single view (display options, zoom, fonts of the original
// text, presets, picture export, help). Commands whose window comes in a later version exist
// and are shown disabled, so that the menus already read as they will.
// What a change of the display options asks of the windows besides painting again.
struct OptionsChange {
  bool fonts = false;           // the lines' fonts or their visibility: texts are measured again
  bool searchDialog = false;    // the query grid shows the lines in their fonts
  bool concordantView = false;  // the concordant view composes its rows again
  static OptionsChange all() { return {true, true, true}; }
};

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  // The panels, numbered as the stored layouts number them.
  enum class Panel { Interlinear = 1, ConcordantView = 2, SearchResults = 3, Translations = 4 };

  // The long-lived objects the commands work on; all set before `attach` is called.
  struct Context {
    Settings* settings = nullptr;
    InterlinearText* db = nullptr;
    ProgramTexts* texts = nullptr;  // opens the text again when a preset names other lines
    QString programFolder;          // ends in '/'
    int instanceNo = 1;
  };

  static constexpr int kMaxCaption = 160;

  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // Wires the commands to the program's objects and fills the menus that depend on them.
  void attach(const Context& context);
  // Hosts the interlinear window in its panel and wires its requests.
  void setInterlinear(InterlinearView* view);
  InterlinearView* interlinear() const { return view_; }

  // ---- commands and menus ----
  // A fixed command; every one exists once the window is built.
  QAction& command(Command id) const { return *commands_[std::size_t(id)]; }
  // Any command by its object name ("act_Justify", "sublinear2", "preset_Hebrew"); nullptr
  // when there is none.
  QAction* action(const QString& name) const;
  // A menu of the menu bar by its caption as shown ("&View"), or a submenu by its path
  // ("&View/Zoom").
  QMenu* menu(const QString& path) const;
  StackPanel* panel(Panel p) const { return panels_.at(std::size_t(p) - 1); }
  // The five docks the panels stand in.
  PanelDocks& docks() const { return *docks_; }

  // The main window's keys (F-keys, zoom, passage keys) work from the tool windows too, but F1,
  // which each window answers with its own help page. Called once every window has its keys.
  void shareShortcutsWithToolWindows();

  // ---- passages ----
  // Every move to a passage comes here: the history records it (after a pause, so that quick
  // moves leave one entry), the views go there, and the preset of the passage's testament is
  // loaded when automatic preset changes are on. While a preset loads the move only counts a
  // refresh that the end of the load performs.
  void goToPassage(const VerseRef& ref, InterlinearView::Refresh mode, bool refresh, bool alsoTranslations);
  // Shows the current passage in the views and tells the other copies of the program.
  void showPassage(InterlinearView::Refresh mode, bool refreshResults, bool refreshTranslations);
  // The passage last gone to, or the interlinear window's place after scrolling.
  VerseRef currentPassage() const;
  // The passage a bookmark takes: the interlinear window's when its scroll bar has the focus,
  // else the translations' (which follow the interlinear window until they get a window).
  VerseRef bookmarkPassage() const;
  const PassageHistory& history() const { return history_; }
  // What the history's timer does when it fires; tests call it rather than wait.
  void recordPendingHistory();
  bool historyTimerActive() const { return historyTimer_.isActive(); }
  void goBack();
  void goForward();
  // In search-results mode the history buttons give way to the result-list buttons and the
  // search marks are shown; moves are not recorded.
  void setSearchResultsMode(bool on);
  bool searchResultsMode() const { return searchResultsMode_; }
  // The results panel says which of its result lists it shows, so the list buttons enable.
  void setResultListPosition(int index, int count);
  // Opens the passage selector; the passage the user chooses goes to `receiver` instead of
  // moving the views (a range field of a dialog, for example).
  void choosePassageFor(std::function<void(const VerseRef&)> receiver);
  // The passage selector made at start-up; the OT, NT and BookMarks commands open it.
  void setPassageSelector(PassageSelector* selector);
  PassageSelector* passageSelector() const { return selector_; }
  // Opens it 30 pixels from the window's left edge, just below the tool bar.
  void openPassageSelector(PassageSelector::Mode mode);
  // The bookmark passage goes to the top of the bookmark list (F10, the Bookmark button).
  void setBookmark();
  // Beamer mode: the passage in large letters over the caption and tool bar while the mouse is
  // below them, no scroll bars.
  void setBeamerMode(bool on);
  bool beamerMode() const { return beamerMode_; }
  PassageBar* passageBar() const { return bar_; }
  // A message from another copy of the program: 2 a passage ("MAT5:3"), 1 a dotted passage
  // ("JOH.3:16", the program comes to the front too), 10 a command ("-v Gen 1:1" types the
  // reference into the passage selector). Ignored while the program starts.
  void receivePeerMessage(quint32 identifier, const QByteArray& data);

  // ---- display options ----
  // Makes changed display options visible: the pending sublinear table follows the applied one,
  // the loaded-text caption is built again and every window follows `optionsChanged`.
  void applyDisplayOptions(const OptionsChange& change);
  // The main text's name, " : " and the visible sublinears' file names without extension
  // joined by " / ", at most 160 characters.
  QString loadedTextCaption() const;

  // ---- zoom, fonts, presets ----
  void setZoom(int index);
  int zoomIndex() const;
  // Loads the preset of that name into the settings and applies it. False (with the reason in
  // `error`) when there is no such preset or it cannot be read; a call while a preset loads
  // is ignored.
  bool loadPreset(const QString& name, bool alsoTranslations, QString* error = nullptr);
  bool presetLoading() const { return presetLoading_; }

  // ---- picture export ----
  // "MAT5_3.png" for the interlinear place (book code as exported, chapter, "_", verse).
  QString proposedPictureName() const;
  // Writes the interlinear window, as it paints itself now, as a PNG picture.
  bool exportInterlinearPicture(const QString& fileName, QString* error = nullptr);

  // ---- help ----
  // Shows a page of the help folder in the help browser; false when the page is missing.
  bool openHelpTopic(const QString& topic);
  // What the start found wrong with the texts (damaged or short files); the database
  // information page shows it above its own text.
  void setDatabaseNotices(const QStringList& notices) { databaseNotices_ = notices; }
  static constexpr const char* kDatabaseInfoPage = "DatabaseInfo/DataBaseInfo.html";
  HelpBrowser* helpBrowser() const;
  AssistantPanel* assistant() const { return assistant_; }

  // ---- modes ----
  void setNonInterlinearMode(bool on);

  // The window caption: the product's name, preceded by the copy's number when another copy
  // runs, followed by the zoom once it was changed.
  QString captionText() const;
  // Shows the window as on a first start: maximised on the screen's work area.
  void placeForFirstStart();

  // The translation popup menu: one item per source (its entry number as data), the separator
  // entry as a separator.
  void setSources(const SourceList& sources);
  QMenu* translationMenu() const { return translationMenu_; }
  // Opens the menu at a screen point with the entry a column shows checked; the choice goes
  // out with `requester`, the view that asked, so that only its column changes.
  void popupSources(const QPoint& globalPos, int checkedEntry, const QObject* requester);
  QMenu* wordMenu() const { return wordMenu_; }
  QMenu* sublinearMenu() const { return sublinearMenu_; }
  QMenu* marginMenu() const { return marginMenu_; }

 signals:
  void closing();
  // The display options changed; every window draws again and does what `change` asks of it.
  void optionsChanged(const OptionsChange& change);
  void sourceChosen(int entry, const QObject* requester);
  // The zoom index changed (the interlinear window has drawn with it already).
  void zoomChanged(int index);
  void aboutRequested();
  // A preset was loaded and applied.
  void presetApplied(const QString& name);
  // A move asks the windows that show translations on their own to show the passage too.
  void translationsFollowRequested(const VerseRef& ref);
  // The views show a passage; the other copies of the program may follow.
  void passageShown(const VerseRef& ref);
  // "<<" / ">>" in search-results mode: the results panel shows the previous / next result list.
  void resultListStepRequested(int delta);
  // A move asks the visible results panel to show its place again.
  void resultsRefreshRequested();
  // Beamer mode went on or off: the views hide their scroll bars while it is on.
  void beamerModeChanged(bool on);

 protected:
  void closeEvent(QCloseEvent* e) override;
  // Keys and the wheel that reach the frame (the focus is on a tool bar, a panel's title, the
  // status line) act on the interlinear window as they would over it.
  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  // Building (MainWindowMenus.cpp).
  void buildPanels();
  void buildMenus();
  void buildFileMenu();
  void buildViewMenu();
  void buildWindowMenu();
  void buildHelpMenu();
  void buildToolButtons();
  void buildPopupMenus();
  void rebuildPresetMenu();
  void rebuildInterlinearMenu();
  QAction* addCommand(QMenu* menu, const QString& name, const QString& caption);
  // A command whose window comes in a later version: present and disabled.
  QAction* addLater(QMenu* menu, const QString& name, const QString& caption);
  QAction* addOption(QMenu* menu, const DisplayOption& option);
  QAction* addHidden(QMenu* menu, QAction* action);
  QAction* addCommand(QMenu* menu, Command id, const QString& caption);
  QAction* addLater(QMenu* menu, Command id, const QString& caption);
  // Stops the program when a fixed command was never made: a fault of the program itself.
  void checkCommands() const;

  // Reads and applies a preset whose name was found; false (with the reason) when it cannot be read.
  bool applyPreset(const QString& found, QString* error);

  // Passages (MainWindowNavigation.cpp).
  void buildNavigation();
  void updateHistoryButtons();
  // Loads the Old or New Testament preset the passage needs; true when one was loaded.
  bool switchPresetFor(const VerseRef& ref);
  // What follows a passage shown: the results panel, the beamer caption, the other copy.
  void announcePassage(bool refreshResults);
  // The book table that has the book, selected on it: the first translation's (every book),
  // else the text's own; nullptr when neither has it.
  ReferencePositions* tableWithBook(const std::string& bookCode);
  void stepHistory(bool back);
  // A copy after the first, with "Synchronize second KOV" on, tells the copy it found first.
  void sendToOtherCopy(const VerseRef& ref);
  // The beamer caption's text: the passage in the translation of the column under the mouse.
  void updatePassageBar();
  QRect beamerBand() const;

  // Commands (MainWindowCommands.cpp).
  void toggleOption(const DisplayOption& option, bool on);
  void storeOption(int offset);
  void setVariantMode(int mode);
  void toggleVariant(int index);
  void toggleSublinear(int slot);
  void chooseOriginalFont(Command fontCommand);
  void syncOptionChecks();
  void exportPictureWithDialog();
  void chooseTheme(const QString& name);
  void reloadDatabase();
  void refreshViews(InterlinearView::Refresh mode);
  void showMessage(const QString& text) const;
  void showLoadedTextCaption();

  Context ctx_;
  InterlinearView* view_ = nullptr;
  std::array<StackPanel*, 4> panels_{};
  PanelDocks* docks_ = nullptr;
  QLabel* status_ = nullptr;
  QLabel* resultsLabel_ = nullptr;
  std::map<QString, QMenu*> menus_;
  std::array<QAction*, kCommandCount> commands_{};
  std::map<int, QAction*> optionActions_;  // display options by line-option offset
  // The Interlinear menu's items, made again for each text.
  std::vector<QAction*> variantActions_;
  std::vector<QAction*> sublinearActions_;
  QMenu* presetMenu_ = nullptr;
  QMenu* interlinearMenu_ = nullptr;
  QMenu* translationMenu_ = nullptr;
  QMenu* wordMenu_ = nullptr;
  QMenu* sublinearMenu_ = nullptr;
  QMenu* marginMenu_ = nullptr;
  QActionGroup* presetGroup_ = nullptr;
  QActionGroup* variantModeGroup_ = nullptr;
  QActionGroup* fontGroup_ = nullptr;
  QActionGroup* layoutGroup_ = nullptr;
  QPointer<HelpBrowser> help_;
  QPointer<const QObject> sourceRequester_;
  AssistantPanel* assistant_ = nullptr;
  bool presetLoading_ = false;
  bool keepPlace_ = false;  // a preset loads for a move: the place moved to stays
  VerseRef current_;
  PassageHistory history_;
  VerseRef pendingHistory_;
  bool recordHistory_ = true;
  QTimer historyTimer_;
  int deferredRefreshes_ = 0;
  bool searchResultsMode_ = false;
  int resultListIndex_ = 0, resultListCount_ = 0;
  std::function<void(const VerseRef&)> passageReceiver_;
  PassageSelector* selector_ = nullptr;
  PassageBar* bar_ = nullptr;
  bool beamerMode_ = false;
  QStringList databaseNotices_;
  bool zoomShown_ = false;
  bool syncing_ = false;  // check marks being set from the options, not by the user
};

}  // namespace kov
