/*
 * Maps each Command to its fixed object name through one constant table listed in enum order.
 * commandName indexes the table directly by the enum value, which is why a static_assert checks at
 * compile time that entry i holds command i. commandOfName searches the table from the start with
 * an exact, case-sensitive comparison, and writes the command only on a match. Names mix prefixes
 * and case, such as act_, Act_, tb_ and gnd_, so they must be used exactly as listed.
 */
#include "ui/app/Commands.h"

#include <array>

namespace kov {

namespace {

// One row of the table: a command and its Latin-1 object name.
struct CommandEntry {
  Command id;
  const char* name;
};

// The array is sized by kCommandCount, so one entry too many fails to compile. One too few leaves
// trailing rows zero-filled with id 0, which the order check rejects at any index above 0.
constexpr std::array<CommandEntry, kCommandCount> kCommands = {{
    {Command::SettingsTexts, "act_SettingsTexts"},
    {Command::SettingsNotes, "act_SettingsNotes"},
    {Command::NonInterlinearMode, "Act_NonInterlinearMode"},
    {Command::ExportTranslationOrNotes, "act_ExportTrnNote"},
    {Command::ExportInterlinearText, "Act_ExportIntWlOrText"},
    {Command::ExportSearchResults, "act_ExportSearchResults"},
    {Command::ExportInterlinearPicture, "act_ExportIntAsPNG"},
    {Command::ExportConcordantPicture, "act_ExportCVAsPNG"},
    {Command::Import, "act_Import"},
    {Command::FloatingChapterVerseBox, "act_FloatingCVbox"},
    {Command::SynchronizeSecondCopy, "act_Synchronize2KOV"},
    {Command::Print, "act_Print"},
    {Command::Backup, "act_Backup"},
    {Command::Exit, "act_Exit"},
    {Command::OldTestament, "act_OT"},
    {Command::NewTestament, "act_NT"},
    {Command::Bookmarks, "act_BookMarks"},
    {Command::TranslationSearch, "act_TrnSearch"},
    {Command::InterlinearSearch, "act_IntSearch"},
    {Command::LayoutStandard, "miLM_STD"},
    {Command::LayoutTranslations, "miLM_TRN"},
    {Command::LayoutInterlinear, "miLM_INT"},
    {Command::LayoutConcordantView, "miLM_CV"},
    {Command::LayoutSearchResults, "miLM_SR"},
    {Command::SaveLayout, "act_SaveLayout"},
    {Command::ResetLayout, "act_ResetLayout"},
    {Command::ZoomIn, "Act_FontZoomPlus1"},
    {Command::ZoomOut, "Act_FontZoomMin1"},
    {Command::ZoomDefault, "Act_FontZoomDefault"},
    {Command::ZoomInFour, "Act_FontZoomPlus4"},
    {Command::ZoomOutFour, "Act_FontZoomMin4"},
    {Command::Fonts, "act_Fonts"},
    {Command::UncialKoineFont, "Act_UncialKoineFont"},
    {Command::ModernGreekFont, "Act_ModernGreekFont"},
    {Command::HebrewFont, "Act_HebrewFont"},
    {Command::VariantsHorizontal, "SpTBXItem_VarHor"},
    {Command::VariantsVertical1, "SpTBXItem_VarVM1"},
    {Command::VariantsVertical2, "SpTBXItem_VarVM2"},
    {Command::Colors, "act_Colors"},
    {Command::AutoOrganize, "Act_AutoOrganize"},
    {Command::MemoWindow, "act_ShowMemoWindow"},
    {Command::StrongNote, "act_ShowMemo"},
    {Command::ShowSearchResults, "act_ShowSResults"},
    {Command::AllCellView, "act_ShowAllCellView"},
    {Command::ConcordantCheck, "act_ShowConcCheck"},
    {Command::HelpContents, "act_HelpContents"},
    {Command::DatabaseInfo, "act_DataBaseInfo"},
    {Command::Assistant, "act_ShowAssistant"},
    {Command::Updates, "act_DelvoraUpdates"},
    {Command::About, "act_ShowAbout"},
    {Command::TranslationLinking, "act_TranslationLinking"},
    {Command::LogView, "act_LogView"},
    {Command::Back, "tb_Back"},
    {Command::Forward, "tb_Forward"},
    {Command::ResultListBack, "tb_SR_Back"},
    {Command::ResultListForward, "tb_SR_Forward"},
    {Command::SetBookmark, "tb_Bookmark"},
    {Command::Search, "tb_Search"},
    {Command::ButtonStandard, "sbtn_STD"},
    {Command::ButtonTranslations, "sbtn_TRN"},
    {Command::ButtonInterlinear, "sbtn_INT"},
    {Command::ButtonConcordantView, "sbtn_CV"},
    {Command::ButtonSearchResults, "sbtn_SR"},
    {Command::ButtonSaveLayout, "sbtn_Save"},
    {Command::ButtonResetLayout, "sbtn_Reset"},
    {Command::WordConcordantView, "gnd_ConcordantView"},
    {Command::WordSearch, "gnd_Search"},
    {Command::WordSearchPlus, "gnd_SearchPlus"},
    {Command::WordStrongNotes, "gnd_StrongNotes"},
    {Command::WordList, "gnd_WordList"},
    {Command::SublinearEdit, "int_Edit"},
    {Command::SublinearSearch, "int_Search"},
    {Command::SublinearSearchPlus, "int_SearchPlus"},
    {Command::MarginCopy, "margin_Copy"},
    {Command::BeamerMode, "act_BeamerMode"},
}};

// Is constexpr so the static_assert below can run it over all kCommandCount rows at compile time.
constexpr bool inOrder() {
  for (int i = 0; i < kCommandCount; ++i)
    if (int(kCommands[std::size_t(i)].id) != i) return false;
  return true;
}
static_assert(inOrder(), "the command table lists every command once, in the order of the enum");

}  // namespace

// id must be one of the enumerators, because nothing checks the index. For example, Command::Exit
// is 13 and gives act_Exit.
QString commandName(Command id) { return QString::fromLatin1(kCommands[std::size_t(id)].name); }

// Returns on the first matching row. On false, *id is left as it was, and id is only written on a
// match.
bool commandOfName(const QString& name, Command* id) {
  for (const CommandEntry& e : kCommands)
    if (name == QLatin1String(e.name)) {
      *id = e.id;
      return true;
    }
  return false;
}

}  // namespace kov
