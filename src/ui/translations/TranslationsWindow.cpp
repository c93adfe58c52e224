// The translations window: its parts, the column geometry and the drawing of the columns.
#include "ui/translations/TranslationsWindow.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>

#include "display/ColumnSets.h"
#include "display/DisplayModes.h"
#include "display/TextRenderer.h"
#include "display/VerseColumn.h"
#include "texts/Translations.h"

namespace kov {

namespace {
// The renderer's font slots for translation columns and for note columns.
constexpr int kTranslationFontSlot = 20;
constexpr int kNoteFontSlot = 21;
constexpr int kAreaPadding = 3;  // a column's area reaches this far beyond its text
const QColor kCaptionBlue(0, 0, 0xFF);
}  // namespace

TranslationsWindow::TranslationsWindow(TextRenderer& render, Translations* translations, References& refs,
                                       ColumnSets& columns, QWidget* parent)
    : QWidget(parent), render_(render), translations_(translations), refs_(refs), sets_(columns) {
  setObjectName(QStringLiteral("TranslationsWindow"));
  // The image covers the whole paint box: nothing needs erasing first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setMinimumWidth(50);
  buildHeader();
  scroll_ = new QScrollBar(Qt::Vertical, this);
  scroll_->setObjectName(QStringLiteral("TranslationsScroll"));
  // The bar is centred at 0 with equal room either way and a page step of 1; moves come to
  // scrollAction and scrollReleased, not through its value signal.
  scroll_->setRange(-kScrollReach, kScrollReach);
  scroll_->setPageStep(1);
  scroll_->setValue(0);
  scroll_->installEventFilter(this);
  connect(scroll_, &QScrollBar::actionTriggered, this, &TranslationsWindow::scrollAction);
  connect(scroll_, &QScrollBar::sliderReleased, this, &TranslationsWindow::scrollReleased);
  // Must follow buildHeader, since it enables add_ and remove_.
  updateButtons();
}

TranslationsWindow::~TranslationsWindow() = default;

void TranslationsWindow::buildHeader() {
  header_ = new QWidget(this);
  header_->setObjectName(QStringLiteral("TranslationsHeader"));
  header_->setAutoFillBackground(true);
  caption_ = new QLabel(header_);
  caption_->setObjectName(QStringLiteral("TranslationsCaption"));
  QFont captionFont = caption_->font();
  captionFont.setPointSize(9);
  caption_->setFont(captionFont);
  QPalette pal = caption_->palette();
  pal.setColor(QPalette::WindowText, kCaptionBlue);
  caption_->setPalette(pal);
  caption_->move(10, 4);
  QFont titleFont = font();
  titleFont.setPixelSize(14);
  QPalette titlePal = palette();
  // Titles are drawn in an even blend of white and red.
  titlePal.setColor(QPalette::WindowText, toQColor(blendColor(0xFFFFFF, 0xFF0000, 0.5)));
  // Every possible title label is made up front, hidden; placeHeader shows those of the columns
  // drawn.
  for (int i = 0; i < kMaxColumns; ++i) {
    auto* l = new QLabel(header_);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(titleFont);
    l->setPalette(titlePal);
    l->hide();
    titles_[std::size_t(i)] = l;
  }
  auto button = [this](const QString& text, const QString& hint, const char* name) {
    auto* b = new QToolButton(header_);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setFont(QFont(QStringLiteral("Courier New")));
    // Clicking the buttons leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  add_ = button(QStringLiteral("+"), tr("Add translation"), "AddTranslation");
  remove_ = button(QStringLiteral("-"), tr("Remove translation"), "RemoveTranslation");
  connect(add_, &QToolButton::clicked, this, [this] { changeColumns(1); });
  connect(remove_, &QToolButton::clicked, this, [this] { changeColumns(-1); });
}

// ---- columns -------------------------------------------------------------------------------------

void TranslationsWindow::setColumnCount(int n) {
  // The count stays within 1 to kMaxColumns, and the focused column never lies beyond the last
  // one.
  count_ = std::clamp(n, 1, kMaxColumns);
  focus_ = std::min(focus_, count_);
  updateButtons();
  redraw();
}

void TranslationsWindow::changeColumns(int delta) {
  const int before = count_;
  setColumnCount(count_ + delta);
  // Clamping can leave the count unchanged, such as "-" at one column, and then nothing is
  // emitted.
  if (count_ == before) return;
  emit columnCountChanged(count_);
  emit widthWanted(wantedWidth());
}

void TranslationsWindow::updateButtons() {
  add_->setEnabled(count_ < kMaxColumns);
  remove_->setEnabled(count_ > 1);
}

int TranslationsWindow::columnWidth() const {
  const TranslationsLook& k = look;
  // Margins, then each column's spacing and number gap, are taken from the paint width and the
  // rest is split evenly, at least 1: width 800, margins 10 and 10, two columns, spacing 6, gap 24
  // give (800 − 20 − 60) / 2 = 360.
  const int w = (paintBox().width() - k.marginLeft - k.marginRight - count_ * (k.spacing + k.numberGap)) / count_;
  return std::max(1, w);
}

int TranslationsWindow::wantedWidth() const {
  const TranslationsLook& k = look;
  const int wanted =
      scroll_->width() + k.marginLeft + k.marginRight + count_ * (k.spacing + k.numberGap + columnWidth());
  const QWidget* host = window();
  // When the widget sits inside another window the wish is capped at that window's width minus 50;
  // a top-level widget gets it whole.
  return host && host != this ? std::min(wanted, host->width() - 50) : wanted;
}

void TranslationsWindow::setPaintingSuspended(bool suspended) {
  if (suspended_ == suspended) return;
  suspended_ = suspended;
  // Resuming draws once; repeating the current state does nothing.
  if (!suspended_) redraw();
}

VerseColumn& TranslationsWindow::column(int i) const { return sets_.column(ColumnSet::TranslationsWindow, i); }

int TranslationsWindow::columnAt(int x) const {
  const TranslationsLook& k = look;
  // Only the columns last drawn, at least one, are tested; a column reaches left over its spacing
  // and verse numbers. An x beyond every column gives 0.
  for (int i = 1; i <= std::max(columnsDrawn_, 1); ++i) {
    const VerseColumn& c = column(i);
    if (x >= c.textLeft - k.spacing - k.numberGap && x <= c.textRight) return i;
  }
  return 0;
}

// Column i's rectangles for a column width w: the texts stand side by side after the left margin,
// each with its verse numbers in front.
void TranslationsWindow::prepareColumn(VerseColumn& c, int i, int width) {
  const TranslationsLook& k = look;
  // With width 360, spacing 6, gap 24 and left margin 10, column 2 ends at 2 × 390 + 10 = 790 and
  // begins at 430, unless the right margin cuts it shorter.
  c.textRight = std::min(i * (k.spacing + k.numberGap + width) + k.marginLeft, paintBox().width() - k.marginRight);
  c.textLeft = c.textRight - width;
  c.areaRight = c.textRight + kAreaPadding;
  // The first column's area starts at the left margin; later ones start at their spacing and
  // numbers, each shifted by the padding.
  c.areaLeft = i == 1 ? k.marginLeft + kAreaPadding : c.textLeft - k.spacing + kAreaPadding - k.numberGap;
  c.indent = 0;
  c.top = 0;
  c.bottom = paintBox().height();
  // Every column walks from the same first verse.
  c.current = start_;
  c.background = k.background;
  const bool translation = c.kind == ColumnKind::Translation;
  // A translation that did not open shows nothing.
  if (translation && !(translations_ && c.slot >= 1 && c.slot <= translations_->count() &&
                       translations_->initialized(c.slot)))
    c.reader = nullptr;
  c.fontSlot = translation ? kTranslationFontSlot : kNoteFontSlot;
  c.fontColor = translation ? k.translationColor : k.noteColor;
  // Computed after fontSlot is set just above, since the height depends on it.
  c.lineGap = lineHeightOf(c);
}

int TranslationsWindow::lineHeightOf(const VerseColumn& c) const {
  const bool translation = c.kind == ColumnKind::Translation;
  const int extra = translation ? look.translationLineSpace : look.noteLineSpace;
  // The font's line spacing plus the extra space scaled and rounded: spacing 18, extra 4, zoom 1.5
  // give 24.
  return QFontMetrics(render_.font(0, c.fontSlot, 0)).lineSpacing() + int(std::lround(extra * zoom));
}

// ---- drawing -------------------------------------------------------------------------------------

QRect TranslationsWindow::paintBox() const {
  // Below the header and left of the scroll bar unless it is hidden, at least 1 by 1, so the image
  // is never empty.
  const int bar = scrollBarHidden_ ? 0 : kScrollBarWidth;
  return QRect(0, kHeaderHeight, std::max(1, width() - bar), std::max(1, height() - kHeaderHeight));
}

void TranslationsWindow::setScrollBarHidden(bool hidden) {
  if (scrollBarHidden_ == hidden) return;
  scrollBarHidden_ = hidden;
  placeScrollBar();
  redraw();
}

void TranslationsWindow::placeScrollBar() {
  // A hidden bar is moved just past the right edge.
  const int left = scrollBarHidden_ ? width() : width() - kScrollBarWidth;
  scroll_->setGeometry(left, kHeaderHeight, kScrollBarWidth, height() - kHeaderHeight);
}

void TranslationsWindow::redraw() {
  // Nothing is drawn while suspended or hidden; showEvent and resuming draw again.
  if (suspended_ || !isVisible()) return;
  const QRect box = paintBox();
  // The image is made anew only when the paint box changes size.
  if (image_.size() != box.size()) image_ = QImage(box.size(), QImage::Format_RGB32);
  QPalette pal = header_->palette();
  pal.setColor(QPalette::Window, toQColor(look.header));
  header_->setPalette(pal);
  image_.fill(toQColor(look.background));
  QPainter p(&image_);
  p.setRenderHint(QPainter::TextAntialiasing);
  sets_.prepareWalk(ColumnSet::TranslationsWindow);
  const int w = columnWidth();
  std::vector<VerseColumn*> drawn;
  for (int i = 1; i <= count_; ++i) {
    VerseColumn& c = column(i);
    // A column that would reach beyond the right margin is left out with all after it.
    const TranslationsLook& k = look;
    // The same right edge as in prepareColumn. The first column is always drawn, even when it does
    // not fit.
    if (i > 1 && i * (k.spacing + k.numberGap + w) + k.marginLeft > box.width() - k.marginRight) break;
    prepareColumn(c, i, w);
    c.canvas = &p;
    drawn.push_back(&c);
  }
  // Kept for columnAt and the header titles.
  columnsDrawn_ = int(drawn.size());
  RowWalk walk(int(std::lround(look.rowGap * zoom)), box.height());
  walk.notesBesideTranslations = true;
  // The current verse is highlighted only when the focused column is drawn and is a translation.
  if (focus_ <= columnsDrawn_ && column(focus_).kind == ColumnKind::Translation) {
    walk.highlightColumn = focus_;
    walk.highlight = current_;
    walk.highlightColor = look.verseSelect;
  }
  lastRowVerse_ = drawColumnsInRows(drawn, walk).lastRowVerse;
  // A note scrolled by a drag shows that lines are hidden above.
  for (VerseColumn* c : drawn)
    if (showsNotes(c->kind) && c->skipLines > 0 && c->cellCount() >= 1) c->drawSkipMark(c->cells()[1].bottom);
  // The painter ends here, so no column keeps a pointer to it.
  for (VerseColumn* c : drawn) c->canvas = nullptr;
  p.end();
  // Placed after drawing, since the titles use the areas just computed.
  placeHeader();
  update();
}

QString TranslationsWindow::captionText() const {
  // Until a book is shown the caption is empty.
  if (start_.bookCode.empty()) return {};
  return bookName(start_) + QLatin1Char(' ') + QString::number(start_.chapter);
}

void TranslationsWindow::placeHeader() {
  header_->setGeometry(0, 0, width(), kHeaderHeight);
  const int right = width() - 2;
  remove_->setGeometry(right - 2 * kHeaderHeight, 0, kHeaderHeight, kHeaderHeight);
  add_->setGeometry(right - kHeaderHeight, 0, kHeaderHeight, kHeaderHeight);
  // While previewing_ is set, the caption keeps whatever text it already has.
  if (!previewing_) caption_->setText(captionText());
  caption_->adjustSize();
  // Every label is visited, so titles past the drawn columns are hidden.
  for (int i = 1; i <= kMaxColumns; ++i) placeTitle(i, i <= columnsDrawn_);
}

void TranslationsWindow::placeTitle(int i, bool shown) {
  QLabel* l = titles_[std::size_t(i - 1)];
  const VerseColumn& c = column(i);
  if (!shown || c.kind == ColumnKind::Empty) {
    l->hide();
    return;
  }
  const bool translation = c.kind == ColumnKind::Translation;
  // Translation titles stand plain, note titles in brackets.
  l->setText(translation ? QStringLiteral("  ") + c.name : QStringLiteral("  [%1]").arg(c.name));
  // The tooltip is the translation's description when its slot is within the count, otherwise the
  // name.
  l->setToolTip(translation && translations_ && c.slot <= translations_->count() ? translations_->description(c.slot)
                                                                                 : c.name);
  l->adjustSize();
  const int width = std::min(l->width(), c.areaRight - c.areaLeft);
  // Centred over the column's area and no wider than it: an area from 100 to 400 and a label 120
  // wide give x 190.
  l->setGeometry((c.areaLeft + c.areaRight - width) / 2, 5, width, 15);
  // The buttons stay readable over a narrow last column.
  l->setVisible(l->geometry().right() < remove_->x() || i < columnsDrawn_);
  // Kept below the buttons where they overlap.
  l->lower();
}

void TranslationsWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Only copies the image; all drawing happens in redraw.
  p.drawImage(paintBox().topLeft(), image_);
}

void TranslationsWindow::resizeEvent(QResizeEvent*) {
  placeScrollBar();
  redraw();
}

void TranslationsWindow::showEvent(QShowEvent*) { redraw(); }

}  // namespace kov
