#pragma once
#include <QString>

namespace kov {

// The main window's fixed commands. Each is made once, under its object name (which tests and
// stored toolbars know it by), and reached through `MainWindow::command`; the window checks
// when it is built that every command exists, so a misspelt name fails at once instead of
// becoming a null action later. Display options, presets, variants, sublinears and themes are
// made from data and kept apart.
enum class Command {
  // File
  SettingsTexts,
  SettingsNotes,
  NonInterlinearMode,
  ExportTranslationOrNotes,
  ExportInterlinearText,
  ExportSearchResults,
  ExportInterlinearPicture,
  ExportConcordantPicture,
  Import,
  FloatingChapterVerseBox,
  SynchronizeSecondCopy,
  Print,
  Backup,
  Exit,
  // The menu bar's passage items
  OldTestament,
  NewTestament,
  Bookmarks,
  // Search
  TranslationSearch,
  InterlinearSearch,
  // View
  LayoutStandard,
  LayoutTranslations,
  LayoutInterlinear,
  LayoutConcordantView,
  LayoutSearchResults,
  SaveLayout,
  ResetLayout,
  ZoomIn,
  ZoomOut,
  ZoomDefault,
  ZoomInFour,
  ZoomOutFour,
  Fonts,
  UncialKoineFont,
  ModernGreekFont,
  HebrewFont,
  VariantsHorizontal,
  VariantsVertical1,
  VariantsVertical2,
  Colors,
  // Window
  AutoOrganize,
  MemoWindow,
  StrongNote,
  ShowSearchResults,
  AllCellView,
  ConcordantCheck,
  // Help
  HelpContents,
  DatabaseInfo,
  Assistant,
  Updates,
  About,
  // Extra
  TranslationLinking,
  LogView,
  // Tool buttons
  Back,
  Forward,
  ResultListBack,
  ResultListForward,
  SetBookmark,
  Search,
  ButtonStandard,
  ButtonTranslations,
  ButtonInterlinear,
  ButtonConcordantView,
  ButtonSearchResults,
  ButtonSaveLayout,
  ButtonResetLayout,
  // The word, sublinear and margin popup menus
  WordConcordantView,
  WordSearch,
  WordSearchPlus,
  WordStrongNotes,
  WordList,
  SublinearEdit,
  SublinearSearch,
  SublinearSearchPlus,
  MarginCopy,
  // On no menu
  BeamerMode,
};

inline constexpr int kCommandCount = int(Command::BeamerMode) + 1;

// The command's object name ("act_Justify").
QString commandName(Command id);
// The command of that object name; false for a name that is no fixed command.
bool commandOfName(const QString& name, Command* id);

}  // namespace kov
