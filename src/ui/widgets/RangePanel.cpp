/*
 * A group box with two captioned, sunken labels for the start and end references of a range. Each
 * setter stores a reference or the active end and then calls showState. showState redraws both
 * labels, paints the active one white and emits changed. Mouse presses on the labels are caught by
 * the panel's own event filter.
 */
#include "ui/widgets/RangePanel.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>

namespace kov {

namespace {
// Pixel heights of the caption font and of the reference text font.
constexpr int kCaptionHeight = 12;
constexpr int kTextHeight = 15;
const QColor kNavy(0x00, 0x00, 0x80);
}  // namespace

RangePanel::RangePanel(QWidget* parent) : QGroupBox(tr("Range"), parent) {
  setObjectName(QStringLiteral("RangePanel1"));
  // The label texts and the object names are both indexed by End: 0 is Start, 1 is Finish.
  const char* captions[] = {"Start", "End"};
  const char* names[] = {"RangeStart", "RangeEnd"};
  QFont captionFont(QStringLiteral("Arial"));
  captionFont.setPixelSize(kCaptionHeight);
  for (int i = 0; i < 2; ++i) {
    captions_[std::size_t(i)] = new QLabel(QString::fromLatin1(captions[i]), this);
    captions_[std::size_t(i)]->setFont(captionFont);
    captions_[std::size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* t = new QLabel(this);
    t->setObjectName(QString::fromLatin1(names[i]));
    t->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    t->setAutoFillBackground(true);
    t->setCursor(Qt::PointingHandCursor);
    // Routes the label's events to eventFilter below, where a press selects that end.
    t->installEventFilter(this);
    texts_[std::size_t(i)] = t;
  }
  // Has to run after the loop, since it sets the font on both labels.
  setFontName(QStringLiteral("Arial"));
  layOut();
  showState();
}

QString RangePanel::refText(const VerseRef& ref) {
  // An unset reference shows a single blank.
  if (ref.bookCode.empty()) return QStringLiteral(" ");
  // The abbreviation when there is one, otherwise the book code: book "GEN", chapter 1, verse 1
  // gives " GEN 1 : 1".
  const std::string& book = ref.bookAbbrev.empty() ? ref.bookCode : ref.bookAbbrev;
  return QStringLiteral(" %1 %2 : %3").arg(QString::fromStdString(book)).arg(ref.chapter).arg(ref.verse);
}

void RangePanel::setRangeRef(const VerseRef& ref) {
  // Stores into the active end, then moves activity to the other end, so two calls in a row fill
  // Start and then Finish.
  refs_[active_] = ref;
  active_ = active_ == Start ? Finish : Start;
  showState();
}

void RangePanel::setRef(End end, const VerseRef& ref) {
  refs_[end] = ref;
  showState();
}

void RangePanel::setActive(End end) {
  active_ = end;
  showState();
}

void RangePanel::setFontName(const QString& name) {
  QFont f(name);
  f.setPixelSize(kTextHeight);
  for (QLabel* t : texts_) t->setFont(f);
}

void RangePanel::layOut() {
  auto* grid = new QGridLayout(this);
  for (int i = 0; i < 2; ++i) {
    grid->addWidget(captions_[std::size_t(i)], i, 0);
    grid->addWidget(texts_[std::size_t(i)], i, 1);
  }
  grid->setColumnStretch(1, 1);
}

void RangePanel::showState() {
  for (int i = 0; i < 2; ++i) {
    QLabel* t = texts_[std::size_t(i)];
    t->setText(refText(refs_[std::size_t(i)]));
    QPalette pal = t->palette();
    // The inactive label takes the group box's own window colour; both labels use navy text.
    pal.setColor(QPalette::Window, i == active_ ? QColor(Qt::white) : palette().color(QPalette::Window));
    pal.setColor(QPalette::WindowText, kNavy);
    t->setPalette(pal);
  }
  // Emitted on every redraw, also from the constructor before anyone can connect.
  emit changed();
}

bool RangePanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    for (int i = 0; i < 2; ++i)
      if (watched == texts_[std::size_t(i)]) {
        setActive(End(i));
        emit staticTextMouseDown(End(i));
        // Returning true consumes the press, so the label itself never sees it.
        return true;
      }
  }
  return QGroupBox::eventFilter(watched, event);
}

}  // namespace kov
