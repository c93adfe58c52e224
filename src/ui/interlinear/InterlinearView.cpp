#include "ui/interlinear/InterlinearView.h"

#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

#include "db/InterlinearText.h"
#include "display/CellDrawer.h"
#include "display/ColumnSets.h"
#include "display/TextRenderer.h"
#include "display/VerseColumn.h"
#include "display/VerseColumnAdapter.h"
#include "display/VerseTextLayout.h"
#include "texts/Translations.h"
#include "ui/app/ErrorBoundary.h"
#include "ui/interlinear/WordInfoPopup.h"

namespace kov {

namespace {
constexpr int kDivisionGrip = 5;      // the division can be taken within this many pixels
const QPoint kNowhere(-1000, -1000);  // clears the mouse focus

QLabel* headerLabel(QWidget* parent, int pointSize, StoredColor color) {
  auto* l = new QLabel(parent);
  QFont f(QStringLiteral("Arial"));
  f.setPointSize(pointSize);
  l->setFont(f);
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, toQColor(color));
  l->setPalette(pal);
  l->hide();
  return l;
}
}  // namespace

QString InterlinearView::noInterlinearText() {
  return tr("No interlinear for this passage. Press spacebar for only translations/notes");
}

InterlinearView::InterlinearView(InterlinearText& db, TextRenderer& render, VerseTextLayout& layout,
                                 Translations* translations, ColumnSets& columnSets, QWidget* parent)
    : QWidget(parent),
      db_(db),
      render_(render),
      layout_(layout),
      translations_(translations),
      drw_(std::make_unique<CellDrawer>(db, render)) {
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(300, 150);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  focus_ = std::make_unique<CellFocus>(db_, *drw_, shared_);
  refs_.setCalculator(0, &db_.calc());
  refs_.setStreamVerses(&db_);
  sets_ = &columnSets;
  for (int i = 0; i < kMaxColumns; ++i)
    adapters_[std::size_t(i)] = std::make_unique<VerseColumnAdapter>(column(i));

  buildHeader();
  buildScrollBar();
  buildNoTextLabel();

  smoothTimer_.setInterval(10);
  connect(&smoothTimer_, &QTimer::timeout, this, &InterlinearView::smoothStep);
  setColors(colors_);
  setColumns(columnCount_);
}

// The strip above the rows: the place, the line names, the column titles and the buttons.
void InterlinearView::buildHeader() {
  header_ = new QWidget(this);
  header_->setAutoFillBackground(true);
  place_ = headerLabel(header_, 9, 0xFF0000);
  place_->move(10, 4);
  place_->show();
  for (QLabel*& l : lineLabels_) {
    l = headerLabel(header_, 8, blendColor(0xFFFFFF, 0xFF0000, 0.5));
    l->setCursor(Qt::PointingHandCursor);
  }
  for (QLabel*& l : columnLabels_) l = headerLabel(header_, 8, 0x800000);
  const auto button = [this](const QString& text, const QString& hint) {
    auto* b = new QToolButton(header_);
    b->setText(text);
    b->setToolTip(hint);
    b->setFont(QFont(QStringLiteral("Courier New")));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  plus_ = button(QStringLiteral("+"), tr("Add translation"));
  minus_ = button(QStringLiteral("-"), tr("Remove translation"));
  layoutButton_ = button(QStringLiteral("L"), tr("switch translation position"));
  auto* menu = new QMenu(layoutButton_);
  layoutItems_ = new QActionGroup(this);
  const char* names[] = {
      "1 interlinear line + Translation on Top", "2 interlinear lines + Translation on Top",
      "3 interlinear lines + Translation on Top", "Full interlinear + Translation in right margin"};
  for (int tag = 1; tag <= 4; ++tag) {
    QAction* a = menu->addAction(QString::fromLatin1(names[tag - 1]));
    a->setCheckable(true);
    a->setChecked(tag == 4);
    a->setData(tag);
    layoutItems_->addAction(a);
    connect(a, &QAction::triggered, this, [this, tag] { setLayout(ColumnLayout(tag)); });
  }
  layoutButton_->setMenu(menu);
  layoutButton_->setPopupMode(QToolButton::InstantPopup);
  connect(plus_, &QToolButton::clicked, this, &InterlinearView::addColumn);
  connect(minus_, &QToolButton::clicked, this, &InterlinearView::removeColumn);
}

void InterlinearView::buildScrollBar() {
  // The scroll bar moves by rows and pages; its thumb previews places up to 50 verses away.
  scroll_ = new QScrollBar(Qt::Vertical, this);
  scroll_->setFocusPolicy(Qt::NoFocus);
  scroll_->setRange(-kThumbRange, kThumbRange);
  scroll_->setValue(0);
  scroll_->setPageStep(1);
  connect(scroll_, &QScrollBar::actionTriggered, this, &InterlinearView::scrollBarAction);
  connect(scroll_, &QScrollBar::sliderMoved, this, &InterlinearView::showThumbPlace);
  connect(scroll_, &QScrollBar::sliderReleased, this, &InterlinearView::goThumbPlace);
}

// What the window shows instead of rows when the text lacks the passage's book.
void InterlinearView::buildNoTextLabel() {
  noText_ = new QLabel(noInterlinearText(), this);
  noText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  noText_->setAutoFillBackground(true);
  {
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(9);
    noText_->setFont(f);
    QPalette pal = noText_->palette();
    pal.setColor(QPalette::WindowText, Qt::red);
    pal.setColor(QPalette::Window, Qt::white);
    noText_->setPalette(pal);
  }
  noText_->hide();
}

InterlinearView::~InterlinearView() = default;

// ---- place ----

void InterlinearView::setScrollBarHidden(bool hidden) { scroll_->setVisible(!hidden); }

bool InterlinearView::showPlace(const VerseRef& ref, Refresh mode) {
  // Looked up without moving the database's current selection, which other readers share.
  const ReferencePositions& calc = std::as_const(db_).calc();
  const int book = calc.bookNumberOf(ref.bookCode);
  hasBook_ = book > 0 && db_.lastPosition() > 0;
  noText_->setVisible(!hasBook_);
  if (hasBook_) {
    int record = calc.chapterIndexOf(book, std::max<int>(ref.chapter, 1));
    if (record < 0) record = calc.chapterIndexOf(book, 1);
    // A book without chapter records starts at the table's last chapter, as a selection would.
    if (record < 0) record = calc.chapterCount() - 1;
    const std::int32_t chapterStart = record >= 0 ? calc.chapterRecord(record).position : 0;
    std::int32_t p = db_.verseMarkerOf(chapterStart, std::max<int>(ref.verse, 1));
    if (p >= db_.lastPosition()) p = chapterStart;
    // A new place is always composed afresh; Rebuild keeps the request for the paints after it.
    newStart(p, false, mode == Refresh::Rebuild ? Refresh::Rebuild : Refresh::RebuildOnce);
  } else {
    setPlaceLabel(QString());
    update();
  }
  return hasBook_;
}

VerseRef InterlinearView::currentRef() const {
  return start_ < 0 ? VerseRef{} : refs_.positionToRef(0, start_);
}

QString InterlinearView::placeText(std::int32_t position) const {
  if (position < 0 || db_.lastPosition() <= 0) return {};
  const ChapterPlace at = std::as_const(db_).calc().placeOf(std::clamp(position, 0, db_.lastPosition()));
  const VerseAt v = db_.verseAt(position);
  return referenceLabel(QString::fromStdString(at.book->bookName), at.chapter, v.verse,
                        QLatin1Char(v.mark ? v.mark : ' '));
}

void InterlinearView::setPlaceLabel(const QString& text) {
  // Padded and cut to 25 characters, so the labels after it do not move as the place changes.
  place_->setText(text.leftJustified(25, QLatin1Char(' '), true));
  place_->adjustSize();
}

// ---- painting ----

void InterlinearView::refresh(Refresh mode) {
  if (refreshing_) return;
  if (mode == Refresh::CopyImage) {
    update();
    return;
  }
  {
    const QScopedValueRollback<bool> busy(refreshing_, true);
    if (mode == Refresh::Rebuild || mode == Refresh::RebuildOnce) rebuild_ = true;
    // A page that overflows a table is reported and left blank; the window stays usable and
    // paints again at the next change. The same failure at the same place is reported once.
    const PaintAttempt attempt{size(), start_, zoomIndex};
    const bool painted = ErrorBoundary::program().run(
        [&] { render(); }, ErrorBoundary::Outcome::NothingChanged, attempt != failedPaint_);
    if (painted) {
      failedPaint_ = {};
    } else {
      failedPaint_ = attempt;
      showBlankPage();
    }
    if (mode == Refresh::RebuildOnce) rebuild_ = false;
  }
  nextPaintMode_ = Refresh::CopyImage;
  update();
}

void InterlinearView::showBlankPage() {
  image_.fill(toQColor(colors_.background));
  rowStarts_.clear();
  rowSteps_.clear();
  focus_->mouseEnabled = true;
}

const QImage& InterlinearView::render() {
  const QSize sz = size().expandedTo(QSize(1, 1));
  if (image_.size() != sz) image_ = QImage(sz, QImage::Format_RGB32);
  image_.fill(toQColor(colors_.background));
  if (!hasBook_ || start_ < 0) {
    updateHeader();
    return image_;
  }
  shared_.setZoomIndex(zoomIndex);
  zoomIndex = shared_.zoomIndex;
  // The style's sizes are the settings'; the screen's row gap grows with the zoom.
  drw_->style = cellStyle_;
  drw_->style.clBgInt = colors_.background;
  drw_->style.rowGap[0] = int(std::lround(cellStyle_.rowGap[0] * shared_.zoom));
  // Fonts are made, and texts measured again, only when the zoom changed.
  if (shared_.zoom != fontZoom_) {
    PresentationFonts fonts =
        CellDrawer::fontsOf(db_.appliedTable(), Presentation::Screen, cellStyle_.verseNumberHeight[0]);
    fonts.translation = {translationFont_.name, translationFont_.height};
    fonts.notes = {noteFont_.name, noteFont_.height};
    render_.buildFontSet(0, fonts, shared_.zoom);
    fontZoom_ = shared_.zoom;
  }
  // Texts are measured again when this window or another one built the fonts since.
  if (render_.fontSetGeneration(0) != fontGeneration_) {
    drw_->fontsChanged();
    fontGeneration_ = render_.fontSetGeneration(0);
  }
  QPainter p(&image_);
  p.setRenderHint(QPainter::TextAntialiasing);
  {
    // The mouse bar is not drawn while the cells it points at are being replaced.
    const QScopedValueRollback<bool> noMouse(focus_->mouseEnabled, false);
    if (onTop())
      paintOnTop(p);
    else
      paintFull(p);
  }
  focus_->followKeyboardFocus();
  p.end();
  followPaint();
  return image_;
}

void InterlinearView::followPaint() {
  // Frames belong to words, not to places on the screen; a word off the page has none.
  if (selected_.line >= 0) {
    selected_.cell = focus_->cellAtPosition(selected_.streamPos);
    focus_->selectCell = selected_.cell;
    focus_->selectLine = selected_.cell >= 0 ? std::min(selected_.line, drw_->lines().lineCount - 1) : -1;
  }
  focus_->mouseMoved(underMouse() ? mapFromGlobal(QCursor::pos()) : kNowhere);
  // The information window stays only while its word stays where it was drawn.
  if (info_ && info_->isVisible()) {
    const int cell = infoPosition_ >= 0 ? focus_->cellAtPosition(infoPosition_) : -1;
    if (cell < 0 || shared_.zoom != infoZoom_ || focus_->frameRect(cell, 0, false) != infoRect_)
      hideWordInfo();
  }
}

void InterlinearView::setCellStyle(const CellStyle& style) {
  cellStyle_ = style;
  fontZoom_ = 0;  // the verse labels' font may have changed
}

void InterlinearView::setColors(const InterlinearColors& c) {
  colors_ = c;
  QPalette pal = header_->palette();
  pal.setColor(QPalette::Window, toQColor(colors_.headerBackground));
  header_->setPalette(pal);
}

void InterlinearView::setColumnFonts(const ColumnFont& translation, const ColumnFont& notes) {
  translationFont_ = translation;
  noteFont_ = notes;
  fontZoom_ = 0;  // made again at the next paint
}

void InterlinearView::paintEvent(QPaintEvent*) {
  if (nextPaintMode_ != Refresh::CopyImage || image_.size() != size()) {
    const Refresh mode = nextPaintMode_ == Refresh::CopyImage ? Refresh::Paint : nextPaintMode_;
    nextPaintMode_ = Refresh::CopyImage;
    refresh(mode);
  }
  QPainter p(this);
  p.drawImage(0, 0, image_);
  // The focus frames go over the copied page, so moving them never repaints the text.
  if (!hasBook_ || start_ < 0 || failedPaint_ != PaintAttempt{}) return;
  guarded(
      [&] {
        focus_->draw(p, colors_.background, colors_.mouseFocus, colors_.keyboardFocus, colors_.selectFocus);
        // The word chosen with Enter carries both outlines: the select one goes around the keyboard one.
        if (focus_->keyboardMode && focus_->selectCell >= 0 && focus_->selectCell == focus_->keyCell &&
            focus_->selectLine == focus_->keyLine) {
          p.setPen(toQColor(blendColor(colors_.background, colors_.selectFocus, 0.5)));
          p.setBrush(Qt::NoBrush);
          p.drawRect(focus_->frameRect(focus_->selectCell, focus_->selectLine, false).adjusted(-1, -1, 0, 0));
        }
      },
      ErrorBoundary::Outcome::NothingChanged);
}

void InterlinearView::resizeEvent(QResizeEvent*) {
  header_->setGeometry(0, 0, width(), kHeaderHeight);
  const int w = scroll_->sizeHint().width();
  scroll_->setGeometry(width() - w, kHeaderHeight, w, height() - kHeaderHeight);
  noText_->setGeometry(0, kHeaderHeight, width() - w, height() - kHeaderHeight);
  placeHeaderControls();
  if (isVisible()) refresh(Refresh::RebuildOnce);
}

void InterlinearView::placeHeaderControls() {
  const int h = kHeaderHeight;
  layoutButton_->setGeometry(width() - 3 * h, 0, h, h);
  minus_->setGeometry(width() - 2 * h, 0, h, h);
  plus_->setGeometry(width() - h, 0, h, h);
}

// ---- geometry, columns and layouts ----

int InterlinearView::usableWidth() const { return width() - (scroll_->isVisible() ? scroll_->width() : 0); }

int InterlinearView::columnWidth() const {
  const int n = columnCount_;
  if (n <= 0) return 0;
  const double total = usableWidth() * translationShare;
  return int(std::lround((total - margins.x[6] - margins.x[4] - (n - 1) * margins.x[5]) / n));
}

int InterlinearView::divisionX() const {
  const int n = columnCount_;
  if (n <= 0 || onTop()) return usableWidth();
  return usableWidth() - (n * columnWidth() + margins.x[4] + (n - 1) * margins.x[5] + margins.x[6]);
}

bool InterlinearView::rtl() const { return db_.appliedOptions().flag(LineOptions::Right2Left); }

int InterlinearView::rowsLeft() const { return rtl() ? margins.x[6] : margins.rowsMargin(); }

int InterlinearView::rowsRight() const { return divisionX() - (rtl() ? margins.rowsMargin() : margins.x[3]); }

void InterlinearView::setColumns(int count) {
  columnCount_ = std::clamp(count, 0, kMaxColumns);
  plus_->setEnabled(columnCount_ < kMaxColumns);
  minus_->setEnabled(columnCount_ > 0);
  refresh(Refresh::Rebuild);
}

VerseColumn& InterlinearView::column(int i) const {
  return sets_->column(ColumnSet::InterlinearWindow, i + 1);
}

int InterlinearView::rowHeight() const { return drw_->lines().rowHeight; }

void InterlinearView::setLayout(ColumnLayout layout) {
  columnLayout_ = ColumnLayout(std::clamp(int(layout), 1, 4));
  for (QAction* a : layoutItems_->actions()) a->setChecked(a->data().toInt() == int(columnLayout_));
  // The on-top pages move by rows, not by pixels: rows scrolled become the page's start.
  if (onTop() && scrollRows_ > 0) startAtShownRow();
  refresh(Refresh::Rebuild);
  emit fitHeightRequested();
}

void InterlinearView::keepColumnWidth(int n, int width) {
  // The columns keep their width and the division moves, unless that leaves too little on a side.
  const double ratio =
      double(margins.x[4] + n * width + (n - 1) * margins.x[5] + margins.x[6]) / std::max(1, usableWidth());
  if (ratio > 0.1 && ratio < 0.9) translationShare = ratio;
}

void InterlinearView::addColumn() {
  if (columnCount_ >= kMaxColumns) return;
  keepColumnWidth(columnCount_ + 1, columnCount_ > 0 ? columnWidth() : int(usableWidth() * translationShare));
  setColumns(columnCount_ + 1);
  if (onTop()) emit fitHeightRequested();
}

void InterlinearView::removeColumn() {
  if (columnCount_ <= 0) return;
  keepColumnWidth(columnCount_ - 1, columnWidth());
  setColumns(columnCount_ - 1);
  if (onTop()) emit fitHeightRequested();
}

int InterlinearView::columnAt(const QPoint& p) {
  shared_.overColumn = false;
  shared_.column = 0;
  shared_.columnCell = -1;
  const int rowGap = drw_->style.rowGap[0];
  for (int i = 0; i < columnsDrawn_; ++i) {
    const int cell = column(i).verseAt(p.x(), p.y(), rowGap, margins.x[4]);
    if (cell < 0) continue;
    shared_.overColumn = true;
    shared_.column = i + 1;
    shared_.columnCell = cell;
    return i + 1;
  }
  return 0;
}

// ---- mouse and keys ----

void InterlinearView::mouseMoveEvent(QMouseEvent* e) {
  const QPoint pt = e->position().toPoint();
  shared_.mouse = pt;
  shared_.screenMouse = e->globalPosition().toPoint();
  if (dragging_) {
    // The division follows the mouse, never closer than 30 pixels to the right edge.
    const int w = std::max(1, usableWidth());
    translationShare = std::clamp(double(w - std::min(pt.x(), w - kDragLimit)) / w, 0.0, 1.0);
    refresh(Refresh::Paint);
    return;
  }
  const bool fullWithColumns = !onTop() && columnCount_ > 0;
  const bool nearDivision = fullWithColumns && std::abs(pt.x() - divisionX()) <= kDivisionGrip;
  bool changed = false;
  if (columnAt(pt) > 0) {
    popup_ = Popup::TranslationSource;
    changed = focus_->mouseMoved(kNowhere);
  } else if (pt.x() < divisionX()) {
    changed = focus_->mouseMoved(pt);
    const bool inMargin = rtl() ? pt.x() > rowsRight() : pt.x() < rowsLeft();
    if (focus_->mouseCell >= 0)
      popup_ = focus_->mouseLine == 0 ? Popup::Word : Popup::Sublinear;
    else
      popup_ = inMargin ? Popup::Margin : Popup::None;
  } else {
    changed = focus_->mouseMoved(kNowhere);
    popup_ = Popup::None;
  }
  if (nearDivision)
    setCursor(Qt::SplitHCursor);
  else if (popup_ == Popup::Word)
    setCursor(wordCursors_[0]);
  else if (popup_ == Popup::Sublinear)
    setCursor(wordCursors_[1]);
  else
    setCursor(Qt::ArrowCursor);
  if (changed) refresh(Refresh::CopyImage);
}

void InterlinearView::setWordCursors(const QCursor& original, const QCursor& sublinear) {
  wordCursors_ = {original, sublinear};
  // A new action shows at once over the line the mouse rests on.
  if (popup_ == Popup::Word || popup_ == Popup::Sublinear)
    setCursor(wordCursors_[popup_ == Popup::Word ? 0 : 1]);
}

void InterlinearView::mousePressEvent(QMouseEvent* e) {
  setFocus();
  const QPoint pt = e->position().toPoint();
  if (e->button() == Qt::RightButton) {
    if (popup_ != Popup::None) emit popupRequested(popup_, e->globalPosition().toPoint());
    return;
  }
  if (e->button() != Qt::LeftButton) return;
  if (!onTop() && columnCount_ > 0 && std::abs(pt.x() - divisionX()) <= kDivisionGrip) {
    dragging_ = true;
    return;
  }
  if (focus_->click(pt, selected_)) {
    selected_.modifiers = e->modifiers();
    refresh(Refresh::CopyImage);
    emit wordChosen(selected_);
  }
}

void InterlinearView::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

void InterlinearView::mouseDoubleClickEvent(QMouseEvent* e) {
  const int column = columnAt(e->position().toPoint());
  if (column < 1) return;
  // Only a verse cell opens anything.
  const VerseColumn& c = this->column(column - 1);
  if (shared_.columnCell < 1 || shared_.columnCell > c.cellCount()) return;
  emit memoRequested(column, c.cells()[std::size_t(shared_.columnCell)].ref);
}

void InterlinearView::leaveEvent(QEvent*) {
  if (focus_->mouseMoved(kNowhere)) refresh(Refresh::CopyImage);
  if (info_) info_->startHideTimer();
}

void InterlinearView::showEvent(QShowEvent*) {
  // Minimising or leaving the program's window takes the information window away with it.
  if (watchedWindow_ == window()) return;
  if (watchedWindow_) watchedWindow_->removeEventFilter(this);
  watchedWindow_ = window();
  if (watchedWindow_ != this) watchedWindow_->installEventFilter(this);
}

void InterlinearView::hideEvent(QHideEvent*) { hideWordInfo(); }

bool InterlinearView::eventFilter(QObject* watched, QEvent* e) {
  if (watched == watchedWindow_) {
    const QEvent::Type t = e->type();
    if (t == QEvent::WindowDeactivate || t == QEvent::Hide ||
        (t == QEvent::WindowStateChange && watchedWindow_->isMinimized()))
      hideWordInfo();
  }
  return QWidget::eventFilter(watched, e);
}

void InterlinearView::setWordInfo(WordInfoPopup* info) {
  if (info_) disconnect(info_, nullptr, this, nullptr);
  info_ = info;
  if (!info_) return;
  info_->parsingSlot = db_.known().parsing;
  // Connections end with either window.
  connect(info_, &WordInfoPopup::hoverCheckDue, this, &InterlinearView::hoverTick);
  connect(info_, &WordInfoPopup::hideCheckDue, this, [this] {
    if (!hoverFound_) hideWordInfo();
  });
}

void InterlinearView::hideWordInfo() {
  if (info_) info_->hideWordInfo();
}

// The hover check of the information window's timer: the word the mouse rests on is shown;
// anything else lets the window go once the hide timer runs out.
void InterlinearView::hoverTick() {
  if (!info_) return;
  const int slot = db_.known().parsing;
  info_->parsingSlot = slot;
  const QPoint p = mapFromGlobal(QCursor::pos());
  const bool rested =
      std::abs(p.x() - lastHoverPoint_.x()) <= 4 && std::abs(p.y() - lastHoverPoint_.y()) <= 4;
  lastHoverPoint_ = p;
  // A window over the page (the word actions' line chooser) hides the word under it.
  const bool onPage = isVisible() && !window()->isMinimized() && hasBook_ && start_ >= 0 &&
                      rect().contains(p) && p.y() >= kHeaderHeight && p.x() < divisionX() &&
                      QApplication::widgetAt(QCursor::pos()) == this;
  const CellFocus::Hit h = onPage ? focus_->hitTest(p) : CellFocus::Hit{};
  hoverFound_ = rested && h.found && slot > 0;
  if (!hoverFound_) {
    info_->startHideTimer();
    return;
  }
  const DisplayCell& c = drw_->cell(ViewKind::InterlinearWindow, h.cell);
  // The whole word, all its lines: the window opens beside it, never over it.
  const QRect word = focus_->frameRect(h.cell, 0, false) |
                     focus_->frameRect(h.cell, std::max(0, drw_->lines().lineCount - 1), false);
  infoPosition_ = c.streamPos;
  infoRect_ = focus_->frameRect(h.cell, 0, false);
  infoZoom_ = shared_.zoom;
  info_->zoom = shared_.zoom;
  info_->showWordInfo(slot, c.code, c.selectors[std::size_t(slot)], mapToGlobal(QPoint(0, 0)), word);
}

void InterlinearView::keyPressEvent(QKeyEvent* e) {
  const bool shift = e->modifiers() & Qt::ShiftModifier;
  switch (e->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up:
      if (focus_->keyboardMode && !shift)
        keyboardRow(e->key() == Qt::Key_Down);
      else
        e->key() == Qt::Key_Down ? rowDown(shift) : rowUp(shift);
      break;
    case Qt::Key_PageDown:
      pageDown();
      break;
    case Qt::Key_PageUp:
      pageUp();
      break;
    case Qt::Key_Space:
      if (!hasBook_) emit layoutReapplyRequested();
      break;
    case Qt::Key_Slash:
      focus_->keyboardMode ? focus_->keyboardOff() : focus_->keyboardOn(shared_.mouse);
      refresh(Refresh::CopyImage);
      break;
    case Qt::Key_Left:
    case Qt::Key_Right: {
      // Right to left: the keys follow the reading direction on screen.
      if (focus_->keyboardMode) keyboardCell((e->key() == Qt::Key_Right) != rtl());
      break;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (focus_->keyboardMode && focus_->keyCell >= 0) {
        const QRect r = focus_->frameRect(focus_->keyCell, focus_->keyLine, false);
        if (focus_->click(r.center(), selected_)) {
          selected_.modifiers = e->modifiers();
          emit wordChosen(selected_);
        }
        refresh(Refresh::CopyImage);
      }
      break;
    case Qt::Key_Plus:
    case Qt::Key_Minus:
      // The main window zooms every view and keeps the zoom in its caption and settings.
      emit zoomStepRequested(e->key() == Qt::Key_Plus ? 1 : -1);
      break;
    default:
      QWidget::keyPressEvent(e);
  }
}

// The keyboard focus moves a word; at the page's edges the window scrolls a row with it.
void InterlinearView::keyboardCell(bool forward) {
  const bool edge = forward ? focus_->keyboardNextCell() : focus_->keyboardPrevCell();
  const QRect r = focus_->frameRect(focus_->keyCell, std::max(focus_->keyLine, 0), false);
  if (forward && (edge || r.bottom() >= height())) {
    const bool moreRows = !verseComplete_ || scrollRows_ > 0;
    rowDown();
    if (edge && moreRows) focus_->keyboardNextCell();
  } else if (!forward && (edge || r.top() < kHeaderHeight)) {
    rowUp();
  }
  refresh(Refresh::CopyImage);
}

// The keyboard focus moves to the nearest word of the next or previous row; from the first or
// last row drawn the window scrolls a row first.
void InterlinearView::keyboardRow(bool down) {
  bool edge = down ? focus_->keyboardRowDown() : focus_->keyboardRowUp();
  if (edge) {
    down ? rowDown() : rowUp();
    edge = down ? focus_->keyboardRowDown() : focus_->keyboardRowUp();
  }
  const QRect r = focus_->frameRect(focus_->keyCell, std::max(focus_->keyLine, 0), false);
  if (!edge && !down && r.top() < kHeaderHeight) rowUp();
  if (!edge && down && r.bottom() >= height()) rowDown();
  refresh(Refresh::CopyImage);
}

void InterlinearView::wheelEvent(QWheelEvent* e) {
  const int steps = e->angleDelta().y() / 120;
  const bool shift = e->modifiers() & Qt::ShiftModifier;
  for (int i = 0; i < std::abs(steps); ++i) steps < 0 ? rowDown(shift) : rowUp(shift);
}

}  // namespace kov
