/*
 * Builds the interlinear view and the word information window from the shared context and hands
 * the view to the main window's panel, which owns it from then on. The constructor's order
 * matters: the view is made, given the settings and the word information window, and only then
 * handed over. The view is held through a QPointer, so every later method checks it for null. The
 * translation-source menu runs as a round trip: the view asks for it, the main window shows it,
 * and the answer comes back through sourceChosen. showStoredPassage and storeSettings read the
 * place, zoom, division and layout from the settings and write them back.
 */
#include "ui/interlinear/InterlinearWindows.h"

#include <QPointer>

#include <algorithm>

#include "core/Settings.h"
#include "db/InterlinearText.h"
#include "display/ColumnSets.h"
#include "display/VerseColumn.h"
#include "texts/SourceList.h"
#include "ui/app/MainWindow.h"
#include "ui/interlinear/InterlinearSettings.h"
#include "ui/interlinear/InterlinearView.h"
#include "ui/interlinear/WordInfoPopup.h"

namespace kov {

// Keeps the view and the word information window out of the header; the QPointer reads null once
// the panel deletes the view.
struct InterlinearWindows::Parts {
  QPointer<InterlinearView> view;  // the panel owns it
  std::unique_ptr<WordInfoPopup> wordInfo;
};

InterlinearWindows::InterlinearWindows(const Context& context, MainWindow& main)
    : ctx_(context), main_(main), parts_(std::make_unique<Parts>()) {
  auto* view = new InterlinearView(ctx_.db, ctx_.render, ctx_.layout, ctx_.translations, ctx_.columns);
  parts_->view = view;
  // applySettings dereferences the view without a check, so it runs here, while the view has just
  // been made and has not been handed over yet.
  applySettings();
  parts_->wordInfo = std::make_unique<WordInfoPopup>(ctx_.db, ctx_.parsing, ctx_.render);
  view->setWordInfo(parts_->wordInfo.get());
  // Handed over only after settings and the word information window are set, so the panel gets a
  // view that is ready to draw.
  main_.setInterlinear(view);
  // The source menu of a translation column: the chosen entry goes to the column under the mouse.
  connect(view, &InterlinearView::popupRequested, this,
          [this](InterlinearView::Popup kind, const QPoint& at) {
            InterlinearView* v = parts_->view;
            // With the view gone the column reads 0, and the `column > 0` test then drops the
            // request; only translation columns, numbered from 1, get a source menu.
            const int column = v ? v->shared().column : 0;
            if (kind == InterlinearView::Popup::TranslationSource && column > 0)
              main_.popupSources(at, ctx_.columns.column(ColumnSet::InterlinearWindow, column).entry, v);
          });
  // sourceChosen reaches every listener; chooseSource keeps only answers whose requester is this
  // view.
  connect(&main_, &MainWindow::sourceChosen, this, &InterlinearWindows::chooseSource);
}

InterlinearWindows::~InterlinearWindows() {
  // The word information window goes first: the view's connections to it end with it.
  parts_->wordInfo.reset();
}

InterlinearView* InterlinearWindows::view() const { return parts_->view; }

// Only the first entry of divisionRatios and the first value of each metrics row are read, and
// storeSettings writes divisionRatios[0][0] back. The margin loop is bounded by the view's margin
// count, so the settings need at least that many metrics rows.
void InterlinearWindows::applySettings() {
  InterlinearView& v = *parts_->view;
  const Settings& s = ctx_.settings;
  v.zoomIndex = s.zoomIdx;
  v.translationShare = s.divisionRatios[0][0];
  for (std::size_t i = 0; i < v.margins.x.size(); ++i) v.margins.x[i] = s.metrics[i][0];
  InterlinearColors c;
  c.background = s.color(ColorRole::InterlinearBackground);
  c.headerBackground = s.color(ColorRole::InterlinearHeader);
  c.rowRule = s.color(ColorRole::InterlinearRule);
  c.columnBackground = s.color(ColorRole::TranslationsBackground);
  c.mouseFocus = s.color(ColorRole::MouseFocus);
  c.keyboardFocus = s.color(ColorRole::KeyboardFocus);
  c.selectFocus = s.color(ColorRole::SelectFocus);
  v.setColors(c);
  // Copies four fields of a FontSpec into the ColumnFont the view takes, for the translation font
  // and the note font.
  const auto columnFont = [](const FontSpec& f) {
    return ColumnFont{f.name, f.height, f.color, f.lineSpace};
  };
  v.setColumnFonts(columnFont(s.fonts.tran[0]), columnFont(s.fonts.note[0]));
  v.setCellStyle(cellStyleFromSettings(s));
  // The stored layout is applied last, after colours, fonts and cell style are already on the
  // view.
  restoreInterlinearLayout(v, s);
}

// Ignores answers for other requesters and for column 0. After the column's source changes, a full
// rebuild is needed so the column shows the new translation.
void InterlinearWindows::chooseSource(int entry, const QObject* requester) {
  InterlinearView* v = parts_->view;
  if (!v || requester != v) return;
  const int column = v->shared().column;
  if (column < 1) return;
  ctx_.columns.assign(ColumnSet::InterlinearWindow, column, entry, ctx_.sources);
  v->refresh(InterlinearView::Refresh::Rebuild);
}

void InterlinearWindows::showStoredPassage() {
  InterlinearView* v = parts_->view;
  if (!v) return;
  const StoredRef& stored = ctx_.settings.passages[0];
  VerseRef place;
  place.bookCode = stored.bookCode;
  // The stored chapter and verse are narrowed to the widths VerseRef holds.
  place.chapter = std::uint8_t(stored.chapter);
  place.verse = std::int16_t(stored.verse);
  const ReferencePositions& calc = std::as_const(ctx_.db).calc();
  // If showPlace fails and the text has books, the view falls back to chapter 1, verse 1 of the
  // book at index 1. With no books, the view stays as it was.
  if (!v->showPlace(place) && calc.bookCount() > 0) {
    place.bookCode = calc.book(1).bookCode;
    place.chapter = 1;
    place.verse = 1;
    v->showPlace(place);
  }
}

void InterlinearWindows::storeSettings() {
  InterlinearView* v = parts_->view;
  if (!v) return;
  Settings& s = ctx_.settings;
  const VerseRef r = v->currentRef();
  // Chapter and verse are floored at 1, so a place with verse 0 is stored as verse 1.
  s.passages[0] = StoredRef{r.bookCode, std::max<int>(r.chapter, 1), std::max<int>(r.verse, 1), r.verseMark};
  s.zoomIdx = v->zoomIndex;
  s.divisionRatios[0][0] = v->translationShare;
  storeInterlinearLayout(*v, s);
}

}  // namespace kov
