// The translations window's moves: the spring scroll bar, keys, wheel, clicks on verses and the
// drag that scrolls a long note.
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

#include "db/ReferencePositions.h"
#include "db/References.h"
#include "display/VerseColumn.h"
#include "texts/TranslationReader.h"
#include "texts/Translations.h"
#include "ui/translations/TranslationsWindow.h"

namespace kov {

// ---- place ---------------------------------------------------------------------------------------

void TranslationsWindow::showPlace(const VerseRef& ref) {
  start_ = current_ = ref;
  redraw();
}

void TranslationsWindow::follow(const VerseRef& ref) {
  // Its own moves come back this way: nothing to do.
  if (sameVerse(ref, current_)) return;
  // On the page: the rows stay, only the selection moves.
  const VerseColumn& first = column(1);
  for (int n = 1; n <= first.cellCount() && n <= VerseColumn::kMaxCells; ++n)
    if (first.kind == ColumnKind::Translation && sameVerse(first.cells()[std::size_t(n)].ref, ref) &&
        first.cells()[std::size_t(n)].bottom <= paintBox().height()) {
      current_ = ref;
      redraw();
      return;
    }
  showPlace(ref);
}

VerseRef TranslationsWindow::stepVerses(const VerseRef& from, int count) const {
  if (count == 0 || !translations_ || translations_->count() < 1 || !translations_->initialized(1)) return from;
  const std::int32_t at = refs_.refToPosition(1, from);
  if (at < 0) return from;
  const VerseStep s = translations_->reader(1).stepVerses(at, count, true);
  if (s.verse < 0) return from;
  const VerseRef to = refs_.positionToRef(1, s.position);
  return to.bookCode.empty() ? from : to;
}

VerseRef TranslationsWindow::stepChapter(const VerseRef& from, int delta) const {
  if (!translations_ || translations_->count() < 1 || !translations_->initialized(1)) return from;
  const ReferencePositions& calc = translations_->calc(1);
  const int here = calc.chapterIndexOf(calc.bookNumberOf(from.bookCode), from.chapter);
  if (here < 0) return from;
  const int record = std::clamp(here + delta, 0, calc.chapterCount() - 1);
  // No chapter further that way: the place stays.
  if (record == here) return from;
  const ChapterRecord& r = calc.chapterRecord(record);
  VerseRef to;
  to.bookCode = calc.book(r.book).bookCode;
  to.bookAbbrev = calc.book(r.book).bookAbbrev;
  to.chapter = r.chapter;
  to.verse = 1;
  return to;
}

QString TranslationsWindow::bookName(const VerseRef& ref) const {
  if (translations_ && translations_->count() >= 1 && translations_->initialized(1)) {
    const ReferencePositions& calc = translations_->calc(1);
    if (const int nr = calc.bookNumberOf(ref.bookCode); nr > 0)
      return QString::fromStdString(calc.book(nr).bookName);
  }
  return QString::fromStdString(ref.bookCode);
}

void TranslationsWindow::moveStart(VerseRef ref) {
  if (sameVerse(ref, start_) && sameVerse(ref, current_)) return;
  start_ = current_ = ref;
  redraw();
  emit verseChosen(ref);
}

void TranslationsWindow::lineDown(bool shift) { moveStart(shift ? stepChapter(start_, 1) : stepVerses(start_, 1)); }

void TranslationsWindow::lineUp(bool shift) { moveStart(shift ? stepChapter(start_, -1) : stepVerses(start_, -1)); }

// The last row, shown only in part, becomes the first.
void TranslationsWindow::pageDown() {
  if (!lastRowVerse_.bookCode.empty()) moveStart(lastRowVerse_);
}

void TranslationsWindow::pageUp() { moveStart(stepVerses(current_, -3)); }

// ---- scroll bar, keys and wheel ------------------------------------------------------------------

void TranslationsWindow::scrollAction(int action) {
  const bool shift = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
      lineDown(shift);
      break;
    case QAbstractSlider::SliderSingleStepSub:
      lineUp(shift);
      break;
    case QAbstractSlider::SliderPageStepAdd:
      pageDown();
      break;
    case QAbstractSlider::SliderPageStepSub:
      pageUp();
      break;
    case QAbstractSlider::SliderMove: {
      // The thumb counts verses from the current one; the caption names where it would go.
      preview_ = stepVerses(current_, std::clamp(scroll_->sliderPosition(), -kScrollReach, kScrollReach));
      previewing_ = true;
      caption_->setText(referenceLabel(bookName(preview_), preview_.chapter, preview_.verse,
                                       QLatin1Char(preview_.verseMark == ' ' ? ' ' : preview_.verseMark)));
      caption_->adjustSize();
      return;
    }
    default:
      return;
  }
  // The spring: the bar is back at 0 after every step.
  scroll_->setSliderPosition(0);
  scroll_->setFocus();
}

void TranslationsWindow::scrollReleased() {
  {
    const QSignalBlocker quiet(scroll_);
    scroll_->setValue(0);
  }
  if (!std::exchange(previewing_, false)) return;
  moveStart(preview_);
  caption_->setText(captionText());
  caption_->adjustSize();
}

bool TranslationsWindow::handleKey(int key, Qt::KeyboardModifiers mods) {
  const bool shift = mods & Qt::ShiftModifier;
  switch (key) {
    case Qt::Key_Down:
      lineDown(shift);
      return true;
    case Qt::Key_Up:
      lineUp(shift);
      return true;
    case Qt::Key_PageDown:
      pageDown();
      return true;
    case Qt::Key_PageUp:
      pageUp();
      return true;
    default:
      return false;
  }
}

void TranslationsWindow::keyPressEvent(QKeyEvent* e) {
  if (!handleKey(e->key(), e->modifiers())) QWidget::keyPressEvent(e);
}

// The bar's own keys and wheel would move the thumb; here they move the passage.
bool TranslationsWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == scroll_ && e->type() == QEvent::KeyPress) {
    const auto* k = static_cast<QKeyEvent*>(e);
    return handleKey(k->key(), k->modifiers());
  }
  if (watched == scroll_ && e->type() == QEvent::Wheel) {
    wheelEvent(static_cast<QWheelEvent*>(e));
    return true;
  }
  return QWidget::eventFilter(watched, e);
}

void TranslationsWindow::wheelEvent(QWheelEvent* e) {
  if (e->angleDelta().y() <= 0)
    lineDown(false);
  else
    lineUp(false);
  e->accept();
}

// ---- mouse ---------------------------------------------------------------------------------------

void TranslationsWindow::selectVerseAt(const QPoint& at, bool moved) {
  const int i = columnAt(at.x());
  if (i < 1 || at.y() < 0) return;
  const VerseColumn& c = column(i);
  // A click on a verse's number selects it too.
  const int cell = c.verseAt(at.x(), at.y(), look.rowGap, look.numberGap);
  if (cell < 1) return;
  const VerseRef ref = c.cells()[std::size_t(cell)].ref;
  if (sameVerse(ref, current_) && i == focus_) return;
  // A drag over a translation moves the selection along, never the focus to a note column.
  if (moved && c.kind != ColumnKind::Translation) return;
  focus_ = i;
  current_ = ref;
  redraw();
  emit verseChosen(ref);
}

int TranslationsWindow::lineHeightOfColumn(int i) const { return std::max(1, lineHeightOf(column(i))); }

void TranslationsWindow::mousePressEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint() - paintBox().topLeft();
  const int i = columnAt(at.x());
  if (e->button() == Qt::RightButton) {
    if (i >= 1) emit sourceMenuRequested(i, e->globalPosition().toPoint());
    return;
  }
  if (e->button() != Qt::LeftButton) return;
  if (!std::exchange(afterDoubleClick_, false) && i >= 1)
    drag_ = Drag{true, i, at.y(), column(i).skipLines};
  selectVerseAt(at, false);
  scroll_->setFocus();
}

void TranslationsWindow::mouseMoveEvent(QMouseEvent* e) {
  if (!drag_.down || !(e->buttons() & Qt::LeftButton)) return;
  const QPoint at = e->position().toPoint() - paintBox().topLeft();
  if (showsNotes(column(drag_.column).kind))
    dragNote(at.y());
  else
    selectVerseAt(at, true);
}

// Dragging up shows later lines of the note the column starts with; never before its first line.
void TranslationsWindow::dragNote(int y) {
  VerseColumn& c = column(drag_.column);
  const int skip = std::max(0, drag_.skipAtPress + (drag_.y - y) / lineHeightOfColumn(drag_.column));
  if (skip == c.skipLines) return;
  c.skipLines = skip;
  redraw();
}

void TranslationsWindow::mouseReleaseEvent(QMouseEvent*) { drag_ = Drag{}; }

// Keys and the wheel reach the scroll bar as soon as the mouse is over the window.
void TranslationsWindow::enterEvent(QEnterEvent*) {
  if (window()->isActiveWindow()) scroll_->setFocus();
}

// The memo window that shows a verse for copying or editing comes later; until then a double
// click only ends the drag and keeps the next press from starting one.
void TranslationsWindow::mouseDoubleClickEvent(QMouseEvent* e) {
  drag_ = Drag{};
  afterDoubleClick_ = true;
  const QPoint at = e->position().toPoint() - paintBox().topLeft();
  const int i = columnAt(at.x());
  if (i < 1 || at.y() < 0) return;
  // Only a verse cell opens anything.
  const VerseColumn& c = column(i);
  const int cell = c.verseAt(at.x(), at.y(), look.rowGap, look.numberGap);
  if (cell >= 1) emit memoRequested(i, c.cells()[std::size_t(cell)].ref);
}

}  // namespace kov
