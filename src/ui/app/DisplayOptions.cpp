/*
 * Holds the fixed table of toggled display options that the menus are built from, and the rules
 * kept by two groups of them. findDisplayOption looks a row up by its line-option offset.
 * setBlankIfSame keeps the Up and Down blank options from being on together and returns only the
 * offsets it changed, so a caller can store and re-check just those. keepOneVariant puts a check
 * mark back when the user has unchecked the last variant reading.
 */
#include "ui/app/DisplayOptions.h"

#include <algorithm>

namespace kov {

const std::vector<DisplayOption>& displayOptions() {
  using O = LineOptions;
  using R = OptionRefresh;
  // Built once, on the first call, as a function-local static, so the pointers that
  // findDisplayOption returns stay valid for the program's life. The three S-tag rows have an
  // empty preset key and so are not stored under the LineOption section.
  static const std::vector<DisplayOption> table = {
      {"act_NextVerseNewLine", "Next verse new line", O::NextVerseNewLine, "nvnl", R::View},
      {"act_Justify", "Justify", O::Justify, "justify", R::View},
      {"act_CenterWords", "Center words", O::CenterWord, "centerword", R::View},
      {"act_RightToLeft", "Right to left", O::Right2Left, "right2left", R::ViewAndSearchDialog},
      {"act_FlipWords", "Flip words", O::FlipWord, "FlipWord", R::ViewSearchDialogAndConcordance},
      {"act_BkClrFill", "Show background color", O::ColorFill, "colorfill", R::View},
      {"act_UniqueWordUnderline", "Unique word underline", O::UniqueWordUnderline, "cUnderline", R::View},
      {"act_ShowNonEditedFields", "Show non edited fields", O::ShowNonEntries, "ShowNonEntries", R::View},
      {"act_ShowCompleteFields", "Show complete fields", O::ShowCompleteFields, "ShowCompleteFields",
       R::View},
      {"act_TextCommentsShow", "Show text comments", O::TxtCmsShow, "TxtCmsShow", R::View},
      {"act_TextCommentsSrch", "Searchable text comments", O::TxtCmsSrch, "TxtCmsSrch", R::None},
      {"act_HookSigns", "Show hook signs", O::Toggles, "Toggles", R::View},
      {"act_VariantSigns", "Show variant signs", O::VariantSigns, "Variantsigns", R::View},
      {"act_BlankIfSameUp", "Up", O::BlankIfSameUp, "BlankIfSameUp", R::View},
      {"act_BlankIfSameDn", "Down", O::BlankIfSameDn, "BlankIfSameDn", R::View},
      {"act_STagRedLine", "Red underline", O::STRedLine, "", R::View},
      {"act_STagBoldFont", "Bold font", O::STBold, "", R::View},
      {"act_STagYellowBG", "Yellow background", O::STYellowBG, "", R::View},
      {"Act_ShowWordsConnected", "Show <=> Words Connected", O::ShowWordsConnect, "ShowWordsConnect",
       R::View},
  };
  return table;
}

const DisplayOption* findDisplayOption(int offset) {
  // A linear scan in which the first matching row wins; an offset that is in no row gives nullptr.
  for (const DisplayOption& o : displayOptions())
    if (o.offset == offset) return &o;
  return nullptr;
}

std::vector<int> setBlankIfSame(LineOptions& options, int offset, bool on) {
  // Any offset other than BlankIfSameUp is treated as Down, so its partner is Up.
  const int other =
      offset == LineOptions::BlankIfSameUp ? LineOptions::BlankIfSameDn : LineOptions::BlankIfSameUp;
  std::vector<int> changed;
  // The old value is read before the write, so only a real change is reported: setting a flag to
  // the value it already has returns an empty list unless the partner had to be cleared.
  if (options.flag(offset) != on) changed.push_back(offset);
  options.setFlag(offset, on);
  // Switching an option off never touches its partner. For example, Up switched on while Down is
  // on returns {Up, Down} and leaves Down off.
  if (on && options.flag(other)) {
    options.setFlag(other, false);
    changed.push_back(other);
  }
  return changed;
}

void keepOneVariant(std::vector<bool>& checked, int flipped) {
  // Nothing is done when there are no readings or when some reading is still checked.
  if (checked.empty() || std::find(checked.begin(), checked.end(), true) != checked.end()) return;
  // With two readings, unchecking reading 0 checks reading 1, and unchecking reading 1 checks
  // reading 0 again; with three readings, any unchecking checks reading 0.
  if (checked.size() == 2 && flipped == 0)
    checked[1] = true;
  else
    checked[0] = true;
}

}  // namespace kov
