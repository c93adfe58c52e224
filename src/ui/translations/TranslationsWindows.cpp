/*
 * Creates the translations window, fills its look and zoom from the settings, puts it in the main
 * window's translations panel and wires it to the main window. Moves of the other windows arrive
 * through showPlace and follow. The window's own verse choices go on to goToPassage. A right click
 * opens the main window's source menu, and chooseSource applies the answer to the column
 * remembered at that moment. applySettings runs again on every options or zoom change, and
 * storeSettings writes the current verse and the column count back into the settings.
 */
#include "ui/layouts/StackPanel.h"
#include "ui/translations/TranslationsWindows.h"

#include <algorithm>
#include <cmath>

#include "core/Settings.h"
#include "core/Zoom.h"
#include "display/ColumnSets.h"
#include "display/VerseColumn.h"
#include "ui/app/MainWindow.h"
#include "ui/translations/TranslationsWindow.h"

namespace kov {

namespace {
// Rows of the layout metrics (presentation 0) that size the window.
constexpr int kLeftMargin = 13;
constexpr int kRightMargin = 14;
constexpr int kColumnSpacing = 15;
constexpr int kNumberGap = 4;
constexpr int kRowGap = 21;

// Chapter is clamped to 1..255 to fit the 8-bit field and verse raised to at least 1: a stored
// chapter 0 becomes 1, 300 becomes 255, and verse -4 becomes 1.
VerseRef refOf(const StoredRef& stored) {
  VerseRef r;
  r.bookCode = stored.bookCode;
  r.chapter = std::uint8_t(std::clamp(stored.chapter, 1, 255));
  r.verse = std::int16_t(std::max(stored.verse, 1));
  r.verseMark = stored.mark;
  return r;
}
}  // namespace

TranslationsWindows::TranslationsWindows(const Context& context, MainWindow& main) : ctx_(context), main_(main) {
  auto* w = new TranslationsWindow(ctx_.render, ctx_.translations, ctx_.refs, ctx_.columns);
  window_ = w;
  // Runs before the panel takes the widget, so the first look, count and place are set before it
  // is shown.
  applySettings();
  main_.panel(MainWindow::Panel::Translations)->setWidget(w);
  // Moves of the other windows bring this one along; its own moves take them along.
  connect(&main_, &MainWindow::translationsFollowRequested, w, &TranslationsWindow::showPlace);
  connect(&main_, &MainWindow::beamerModeChanged, w, &TranslationsWindow::setScrollBarHidden);
  // With no interlinear view there is no follow connection; the window then only moves on
  // translationsFollowRequested.
  if (InterlinearView* view = main_.interlinear())
    connect(view, &InterlinearView::placeChanged, w, &TranslationsWindow::follow);
  connect(w, &TranslationsWindow::verseChosen, this,
          [this](const VerseRef& ref) { main_.goToPassage(ref, InterlinearView::Refresh::Rebuild, true, false); });
  connect(w, &TranslationsWindow::sourceMenuRequested, this, [this](int column, const QPoint& at) {
    // sourceChosen carries only the entry and the requester, so the column the menu was opened
    // over is kept here for chooseSource.
    menuColumn_ = column;
    main_.popupSources(at, ctx_.columns.column(ColumnSet::TranslationsWindow, column).entry, window_.data());
  });
  connect(&main_, &MainWindow::sourceChosen, this, &TranslationsWindows::chooseSource);
  connect(&main_, &MainWindow::optionsChanged, w, [this] {
    applySettings();
    if (window_) window_->redraw();
  });
  connect(&main_, &MainWindow::zoomChanged, w, [this] {
    applySettings();
    if (window_) window_->redraw();
  });
}

TranslationsWindows::~TranslationsWindows() = default;

TranslationsWindow* TranslationsWindows::window() const { return window_; }

void TranslationsWindows::applySettings() {
  TranslationsWindow* w = window_;
  if (!w) return;
  const Settings& s = ctx_.settings;
  TranslationsLook k;
  k.marginLeft = s.metrics[kLeftMargin][0];
  k.marginRight = s.metrics[kRightMargin][0];
  k.spacing = s.metrics[kColumnSpacing][0];
  k.numberGap = s.metrics[kNumberGap][0];
  k.rowGap = s.metricsBase[kRowGap][0];
  k.background = s.color(ColorRole::TranslationsBackground);
  k.header = s.color(ColorRole::TranslationsHeader);
  k.verseSelect = s.color(ColorRole::TranslationsVerseSelect);
  k.translationColor = s.fonts.tran[0].color;
  k.noteColor = s.fonts.note[0].color;
  k.translationLineSpace = s.fonts.tran[0].lineSpace;
  k.noteLineSpace = s.fonts.note[0].lineSpace;
  w->look = k;
  w->zoom = zoomOfIndex(s.zoomIdx);
  // The start reference has no book code only until a place is shown, so column count and passage
  // come from the settings once; later option or zoom changes keep the user's place and count. If
  // the stored passage itself has no book code, this block runs again on the next change.
  if (w->startRef().bookCode.empty()) {
    // layoutNumber is clamped to 1..kLayoutCount and made 0-based: 0 reads layout index 0, and
    // kLayoutCount + 1 reads the last one.
    const LayoutRecord& layout = s.layouts[std::size_t(std::clamp(s.layoutNumber, 1, kLayoutCount) - 1)];
    w->setColumnCount(layout.panels[LayoutRecord::Trn].colCount);
    w->showPlace(refOf(s.passages[1]));
  }
}

void TranslationsWindows::chooseSource(int entry, const QObject* requester) {
  // The source menu is shared, so only answers to a menu this window opened are taken; menuColumn_
  // 0 means no menu was opened over a column yet.
  if (!window_ || requester != window_.data() || menuColumn_ < 1) return;
  ctx_.columns.assign(ColumnSet::TranslationsWindow, menuColumn_, entry, ctx_.sources);
  window_->redraw();
}

void TranslationsWindows::storeSettings() {
  if (!window_) return;
  Settings& s = ctx_.settings;
  const VerseRef r = window_->currentRef();
  // A place without a book code is not written, so the stored passage is kept instead of being
  // emptied.
  if (!r.bookCode.empty())
    s.passages[1] = StoredRef{r.bookCode, std::max<int>(r.chapter, 1), std::max<int>(r.verse, 1), r.verseMark};
  // Same clamp as in applySettings, so the count goes to the layout record it was read from while
  // layoutNumber is unchanged.
  s.layouts[std::size_t(std::clamp(s.layoutNumber, 1, kLayoutCount) - 1)].panels[LayoutRecord::Trn].colCount =
      window_->columnCount();
}

}  // namespace kov
