// Scrolling of the interlinear window: rows inside the page with a smooth scroll, verses and
// chapters beyond it, pages by the rows drawn, and the thumb's preview.
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <utility>

#include "db/InterlinearText.h"
#include "display/CellDrawer.h"
#include "ui/interlinear/InterlinearView.h"

namespace kov {

void InterlinearView::newStart(std::int32_t position, bool keepWayBack, Refresh mode) {
  smoothTimer_.stop();
  if (!keepWayBack) wayBack_.clear();
  start_ = std::clamp<std::int32_t>(position, 0, std::max(0, db_.lastPosition()));
  scrollRows_ = 0;
  pixelOffset_ = pixelTarget_ = 0;
  refresh(mode);
  emit placeChanged(currentRef());
}

bool InterlinearView::moreAbove() const {
  return scrollRows_ > 0 || (start_ > 0 && db_.cellAt(start_) < 65000);
}

void InterlinearView::stepVerses(int count) {
  if (start_ < 0 || count == 0) return;
  // One step back from inside a verse reaches its own marker; from a marker, the one before.
  const VerseStep s = db_.stepVerses(start_, count, false);
  if (s.verse >= 0 && s.position < db_.lastPosition()) newStart(s.position);
}

void InterlinearView::stepChapters(int count) {
  if (start_ < 0) return;
  const ReferencePositions& calc = std::as_const(db_).calc();
  const int here = calc.placeOf(start_).recordIndex;
  if (here < 0) return;
  const int record = std::clamp(here + count, 0, calc.chapterCount() - 1);
  // No chapter further that way: the place stays, as it does for verses at the text's ends.
  if (record == here) return;
  newStart(calc.chapterRecord(record).position);
}

std::int32_t InterlinearView::shownRowStart() const {
  return std::size_t(scrollRows_) < rowSteps_.size() ? rowSteps_[std::size_t(scrollRows_)] : start_;
}

void InterlinearView::startAtShownRow() {
  finishSmoothScroll();
  if (std::size_t(scrollRows_) >= rowSteps_.size()) return;
  wayBack_.push_back({start_, scrollRows_, false});
  // The same rows as before, laid out from the row shown first.
  newStart(rowSteps_[std::size_t(scrollRows_)], true);
}

bool InterlinearView::goBack(bool page) {
  // Page up passes over the rows stepped since Page down; Row up takes only rows.
  while (page && !wayBack_.empty() && !wayBack_.back().page) wayBack_.pop_back();
  if (wayBack_.empty() || wayBack_.back().page != page) return false;
  const EarlierStart back = wayBack_.back();
  wayBack_.pop_back();
  smoothTimer_.stop();
  start_ = back.start;
  scrollRows_ = back.scrollRows;
  pixelOffset_ = pixelTarget_ = scrollRows_ * drw_->lines().rowHeight;
  refresh(Refresh::RebuildOnce);
  emit placeChanged(currentRef());
  return true;
}

void InterlinearView::rowDown(bool shift) {
  if (start_ < 0) return;
  if (!verseComplete_) {
    // Inside a verse longer than the page. The on-top pages start at the next row; the full
    // page scrolls up to ten rows, then starts at the row shown first and scrolls on from there.
    if (onTop()) {
      if (rowStarts_.size() < 2) return;
      wayBack_.push_back({start_, 0, false});
      newStart(rowStarts_[1], true);
      return;
    }
    if (scrollRows_ >= kMaxScrollRows) startAtShownRow();
    if (std::size_t(scrollRows_ + 1) >= rowSteps_.size()) return;  // no row below to bring up
    ++scrollRows_;
    startSmoothScroll();
    return;
  }
  shift ? stepChapters(1) : stepVerses(1);
}

void InterlinearView::rowUp(bool shift) {
  if (start_ < 0) return;
  if (scrollRows_ == 0 && goBack(false) && scrollRows_ == 0) return;
  if (scrollRows_ > 0) {
    --scrollRows_;
    startSmoothScroll();
    return;
  }
  shift ? stepChapters(-1) : stepVerses(-1);
}

void InterlinearView::startSmoothScroll() {
  hideWordInfo();
  pixelTarget_ = scrollRows_ * drw_->lines().rowHeight;
  // Started 50 ms ago, so the first step already moves.
  smoothClock_.start();
  smoothStartOffset_ = 50;
  smoothStep();
  if (pixelOffset_ != pixelTarget_) smoothTimer_.start();
}

void InterlinearView::smoothStep() {
  const int step = std::max<int>(1, int((smoothClock_.elapsed() + smoothStartOffset_) / 10));
  pixelOffset_ = pixelOffset_ < pixelTarget_ ? std::min(pixelOffset_ + step, pixelTarget_)
                                             : std::max(pixelOffset_ - step, pixelTarget_);
  refresh(Refresh::RebuildOnce);
  if (pixelOffset_ == pixelTarget_) smoothTimer_.stop();
}

void InterlinearView::finishSmoothScroll() {
  smoothTimer_.stop();
  if (pixelOffset_ == pixelTarget_) return;
  pixelOffset_ = pixelTarget_;
  refresh(Refresh::RebuildOnce);
}

void InterlinearView::pageDown() {
  if (rowStarts_.empty()) return;
  finishSmoothScroll();
  wayBack_.push_back({start_, scrollRows_, true});
  newStart(rowStarts_.back(), true);
}

void InterlinearView::pageUp() {
  if (start_ < 0) return;
  finishSmoothScroll();
  // Back to where Page down came from; without one, half the last page's positions back.
  if (goBack(true)) return;
  newStart(std::max<std::int32_t>(1, start_ - std::max<std::int32_t>(1, lastPageSpan_ / 2)));
}

void InterlinearView::showThumbPlace(int delta) {
  if (start_ < 0) return;
  thumbDelta_ = std::clamp(delta, -kThumbRange, kThumbRange);
  const VerseStep s = db_.stepVerses(start_, thumbDelta_, false);
  setPlaceLabel(placeText(s.verse >= 0 ? s.position : start_));
}

void InterlinearView::goThumbPlace() {
  const int delta = thumbDelta_;
  thumbDelta_ = 0;
  {
    const QSignalBlocker block(scroll_);
    scroll_->setValue(0);
  }
  stepVerses(delta);
  if (delta == 0) updateHeader();
}

void InterlinearView::scrollBarAction(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
      rowDown();
      break;
    case QAbstractSlider::SliderSingleStepSub:
      rowUp();
      break;
    case QAbstractSlider::SliderPageStepAdd:
      pageDown();
      break;
    case QAbstractSlider::SliderPageStepSub:
      pageUp();
      break;
    default:
      return;  // the thumb: previewed while it moves, taken when it is let go
  }
  // The bar itself never moves for these: it stays in the middle.
  scroll_->setSliderPosition(0);
}

}  // namespace kov
