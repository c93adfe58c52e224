/*
 * Draws one bar per book from a count vector indexed by book number, with a caption giving the
 * largest count and abbreviations under the bars. setCounts() replaces the data and schedules a
 * repaint; plot() gives the drawing area, and bookAt() turns an x position inside it into a book
 * number for the tooltip and for clicks. Only books with a count above zero can be clicked.
 */
#include "ui/study/BookChart.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace kov {

namespace {
constexpr int kMargin = 4;
// The same strip height is kept free above the bars for the caption and below them for the
// abbreviations.
constexpr int kLabelHeight = 14;
const QColor kBar(0x33, 0x66, 0x99);
const QColor kEmptyBook(0xDD, 0xDD, 0xDD);
}  // namespace

BookChart::BookChart(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("BookChart"));
  setMouseTracking(true);
  setMinimumHeight(80);
}

void BookChart::setCounts(std::vector<int> counts, QStringList names, QStringList abbreviations) {
  counts_ = std::move(counts);
  names_ = std::move(names);
  abbreviations_ = std::move(abbreviations);
  update();
}

QRect BookChart::plot() const {
  // Example: a 520x110 widget gives QRect(4, 18, 512, 74).
  return rect().adjusted(kMargin, kMargin + kLabelHeight, -kMargin, -kMargin - kLabelHeight);
}

int BookChart::bookAt(const QPoint& p) const {
  const int books = int(counts_.size()) - 1;
  const QRect r = plot();
  if (books <= 0 || p.x() < r.left() || p.x() > r.right()) return 0;
  // Example: width 512, 66 books, a point 100 pixels right of the left edge gives 1 + 100*66/512 =
  // 13; max(1, ...) avoids dividing by zero and the clamp keeps edge points within 1..66.
  return std::clamp(1 + (p.x() - r.left()) * books / std::max(1, r.width()), 1, books);
}

void BookChart::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().base());
  const int books = int(counts_.size()) - 1;
  if (books <= 0) return;
  const QRect r = plot();
  // At least 1, so all-zero counts still divide safely.
  const int most = std::max(1, *std::max_element(counts_.begin() + 1, counts_.end()));
  // A fractional step spreads the rounding over all bars instead of leaving a gap at the right.
  const double step = double(r.width()) / books;
  QFont small = font();
  small.setPixelSize(9);
  p.setFont(small);
  for (int b = 1; b <= books; ++b) {
    const int x0 = r.left() + int(step * (b - 1));
    const int x1 = r.left() + int(step * b) - 1;
    const int n = counts_[std::size_t(b)];
    // A book with no occurrences still shows a one-pixel grey stub; others scale to the largest,
    // at least one pixel.
    const int h = n > 0 ? std::max(1, r.height() * n / most) : 1;
    // x1 - 1 leaves a one-pixel gap between bars; std::max keeps very narrow bars at least one
    // pixel wide.
    p.fillRect(QRect(QPoint(x0, r.bottom() - h + 1), QPoint(std::max(x0, x1 - 1), r.bottom())),
               n > 0 ? kBar : kEmptyBook);
    // Every book's abbreviation fits only when the bars are wide; otherwise every fifth.
    if (step >= 18 || (b - 1) % 5 == 0) {
      const QString label = b < abbreviations_.size() ? abbreviations_[b] : QString();
      p.setPen(palette().color(QPalette::Text));
      // The label box reaches 10 pixels beyond the bar on each side so an abbreviation may be
      // wider than its bar.
      p.drawText(QRect(x0 - 10, r.bottom() + 2, int(step) + 20, kLabelHeight),
                 Qt::AlignHCenter | Qt::AlignTop, label);
    }
  }
  p.setPen(palette().color(QPalette::Text));
  p.drawText(QRect(kMargin, 0, width() - 2 * kMargin, kLabelHeight), Qt::AlignLeft | Qt::AlignVCenter,
             tr("%1 at most in one book").arg(most));
}

void BookChart::mouseMoveEvent(QMouseEvent* e) {
  const int b = bookAt(e->position().toPoint());
  if (b <= 0) {
    QToolTip::hideText();
    return;
  }
  // Without a name the book number is shown.
  const QString name = b < names_.size() ? names_[b] : QString::number(b);
  QToolTip::showText(e->globalPosition().toPoint(), tr("%1: %2").arg(name).arg(counts_[std::size_t(b)]),
                     this);
}

void BookChart::mousePressEvent(QMouseEvent* e) {
  const int b = bookAt(e->position().toPoint());
  if (e->button() == Qt::LeftButton && b > 0 && counts_[std::size_t(b)] > 0) emit bookClicked(b);
}

}  // namespace kov
