#pragma once
#include <QCursor>
#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "db/References.h"
#include "db/VerseRef.h"
#include "display/CellDrawer.h"
#include "display/CellFocus.h"
#include "display/ColorBlend.h"

class QActionGroup;
class QLabel;
class QPainter;
class QScrollBar;
class QToolButton;

namespace kov {

class InterlinearText;
class TextRenderer;
class CellDrawer;
class VerseTextLayout;
class Translations;
class WordInfoPopup;
class VerseColumn;
class ColumnSets;
class VerseColumnAdapter;
class VerseColumnSource;
struct CellView;

// Colors of the window ($BBGGRR as stored in the settings).
struct InterlinearColors {
  StoredColor background = 0xFFFFFF;
  StoredColor headerBackground = 0xE8F4F9;
  StoredColor rowRule = 0xF5E5E0;           // the band under each row
  StoredColor columnBackground = 0xFFFFFF;  // the translation columns
  StoredColor mouseFocus = 0xFF0000;
  StoredColor keyboardFocus = 0xFF0000;
  StoredColor selectFocus = 0x0000FF;
};

// The fonts of the verse columns on screen: translation text and note text.
struct ColumnFont {
  QString name = QStringLiteral("Times New Roman");
  int height = -16;
  StoredColor color = 0;
  int lineSpace = 0;  // extra pixels below each line
};

// Margins of the screen layout in pixels: X0 + X1 + X2 is the rows' left margin (the verse-number
// strip), X3 the space before the division, X4 the translation area's left margin, X5 the gap
// between translation columns, X6 the translation area's right margin.
struct InterlinearMargins {
  std::array<int, 7> x{0, 10, 10, 10, 25, 25, 10};
  int rowsMargin() const { return x[0] + x[1] + x[2]; }
};

// The interlinear window: a header strip naming the place and the lines, the passage as rows of
// word cells, and the translations in the right margin or on top. Everything is painted into an
// off-screen image that is copied to the screen in one go; the focus frames go over the copy.
class InterlinearView : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kHeaderHeight = 22;
  static constexpr int kMaxColumns = 10;
  static constexpr int kDragLimit = 30;  // the division stays this far from the right edge
  static constexpr int kMaxScrollRows = 10;
  static constexpr int kMaxRowStarts = 400;
  static constexpr int kThumbRange = 50;
  static constexpr int kSublinearLabels = 20;
  static QString noInterlinearText();

  // What the right mouse button would open at the last mouse position.
  enum class Popup { None, Word, Sublinear, Margin, TranslationSource };
  // How much a refresh does; the numbers are those other windows' refresh modes use.
  enum class Refresh {
    CopyImage = 1,    // copy the painted image to the screen again
    Rebuild = 2,      // compose the cell texts again and paint, keeping the rebuild request
    RebuildOnce = 3,  // the same, then clear the request
    Paint = 4,        // paint without touching the request
  };

  // The verse columns of set 1 of `columnSets` are this window's translation columns.
  InterlinearView(InterlinearText& db, TextRenderer& render, VerseTextLayout& layout,
                  Translations* translations, ColumnSets& columnSets, QWidget* parent = nullptr);
  ~InterlinearView() override;

  // ---- place ----
  // Shows the passage from `ref`, composed afresh (Rebuild keeps the rebuild request). False, with the no-interlinear text,
  // when the text lacks the book.
  bool showPlace(const VerseRef& ref, Refresh mode = Refresh::RebuildOnce);
  // Beamer mode hides the scroll bar: a projected screen shows the text only.
  void setScrollBarHidden(bool hidden);
  // Whether the text has the book last asked for (else the no-interlinear text shows).
  bool hasBook() const { return hasBook_; }
  std::int32_t startPosition() const { return start_; }
  VerseRef currentRef() const;
  // The header's place text for a position: book name, chapter, ":", verse and verse mark.
  QString placeText(std::int32_t position) const;

  // ---- painting ----
  void refresh(Refresh mode);
  // Paints the current state into the off-screen image (mode 4) and returns it.
  const QImage& render();
  void setColors(const InterlinearColors& c);
  void setColumnFonts(const ColumnFont& translation, const ColumnFont& notes);
  // The sublinear fonts or their visibility changed: the fonts are made again at the next paint.
  void invalidateFonts() { fontZoom_ = 0; }
  // Sizes and colors of the cell drawing per presentation, as the settings give them (the
  // screen's sizes before the zoom).
  void setCellStyle(const CellStyle& style);
  const InterlinearColors& colors() const { return colors_; }
  InterlinearMargins margins;
  int zoomIndex = 0;  // see core/Zoom.h

  // ---- scrolling ----
  void rowDown(bool shift = false);
  void rowUp(bool shift = false);
  void pageDown();
  void pageUp();
  // While the thumb is dragged to d (-50..50) the header shows the place d verses away.
  void showThumbPlace(int delta);
  void goThumbPlace();
  void stepVerses(int count);
  void stepChapters(int count);
  int scrollRows() const { return scrollRows_; }
  int pixelOffset() const { return pixelOffset_; }
  // Runs a smooth scroll in progress to its end at once.
  void finishSmoothScroll();
  bool verseComplete() const { return verseComplete_; }
  // Rows were scrolled, or the page begins inside a verse.
  bool moreAbove() const;
  const std::vector<std::int32_t>& rowStarts() const { return rowStarts_; }
  // Where the row now at the top of the page starts (headings count as rows here).
  std::int32_t shownRowStart() const;
  int versesShown() const { return versesShown_; }

  // ---- columns and layouts ----
  double translationShare = 0.25;  // the part of the width given to the translation area
  int columnCount() const { return columnCount_; }
  void setColumns(int count);
  // Where the translations stand: on top of blocks of one to three interlinear rows, or beside
  // the rows in the right margin. The numbers are the stored ones.
  enum class ColumnLayout { OnTopOneRow = 1, OnTopTwoRows = 2, OnTopThreeRows = 3, Beside = 4 };
  void setLayout(ColumnLayout layout);
  ColumnLayout layout() const { return columnLayout_; }
  bool onTop() const { return columnLayout_ != ColumnLayout::Beside; }
  // The interlinear rows of a block below its translations (0 beside).
  int onTopRows() const { return onTop() ? int(columnLayout_) : 0; }
  // The height of the first block the on-top page drew: translations and their rows.
  int onTopBlockHeight() const { return onTopBlockHeight_; }
  // The height of an interlinear row on the screen.
  int rowHeight() const;
  void addColumn();
  void removeColumn();
  void updateHeader();
  int divisionX() const;
  int columnWidth() const;
  ColumnSets& columnSets() { return *sets_; }
  // The translation column (1..count) under a point, 0 when none.
  int columnAt(const QPoint& p);
  Popup popupKind() const { return popup_; }

  // ---- focus and word information ----
  // The word information window follows the mouse over this window's words.
  void setWordInfo(WordInfoPopup* info);
  // Search hits to mark in the cells (not owned); nullptr marks none.
  void setHitSource(const SearchHitSource* hits) { hits_ = hits; }
  // Translation links to mark on the words; null shows none.
  void setLinkSource(const LinkMarkSource* links) { links_ = links; }
  CellFocus& focus() { return *focus_; }
  // The cursors over an original-text line and over a sublinear line (the click's action).
  void setWordCursors(const QCursor& original, const QCursor& sublinear);
  SharedViewState& shared() { return shared_; }
  const SelectedWord& selectedWord() const { return selected_; }

 signals:
  void placeChanged(const VerseRef& ref);
  // A word line was clicked (or chosen with Enter in keyboard mode).
  void wordChosen(const SelectedWord& word);
  // The right button asks for a popup menu; the main window builds it.
  void popupRequested(InterlinearView::Popup kind, const QPoint& globalPos);
  // A double click on a translation column asks for that verse in the memo window.
  void memoRequested(int column, const VerseRef& ref);
  // The panel's height should fit the on-top layout again.
  void fitHeightRequested();
  // "+" or "-" over the window: the zoom goes one step up or down.
  void zoomStepRequested(int steps);
  // Space over the no-interlinear text: the window layout is applied again.
  void layoutReapplyRequested();

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void wheelEvent(QWheelEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;
  void leaveEvent(QEvent*) override;
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // parts of the window, made once
  void buildHeader();
  void buildScrollBar();
  void buildNoTextLabel();

  // painting (InterlinearViewPaint.cpp)
  void paintFull(QPainter& p);
  void paintOnTop(QPainter& p);
  // The rows of a page: started once (clipping the painter, whose state the caller saves), then
  // drawn one by one from the running y. `columns` are drawn beside the rows (the full layout);
  // a row returns false when the page has ended.
  void beginRows(QPainter& p, const CellView& view, int top, int bottom, int left, int right);
  bool drawNextRow(QPainter& p, int& y, bool headings, VerseColumnSource* const* columns);
  void endRows();
  // The translation columns go to the verse of a row shown first; a verse that began above
  // the page is drawn from `y` with the continuation mark.
  void placeColumnsAt(QPainter& p, std::int32_t rowStart, int y, VerseColumnSource* const* columns);
  void drawContinuationMark(QPainter& p, const VerseColumn& c, int y);
  int verseNumberIndent(int verse) const;
  // The verses of the next `rows` rows from `position`, laid out without drawing.
  std::vector<VerseRef> versesOfRows(std::int32_t position, int rows, int left, int right);
  int drawOnTopColumns(QPainter& p, int y, const std::vector<VerseRef>& verses, bool continued);
  void drawHeading(QPainter& p, const QString& text, int left, int right, int y);
  void drawTriangles(QPainter& p, int right, int top, int bottom);
  void prepareColumns(QPainter& p, int top, int bottom);
  int usableWidth() const;
  bool rtl() const;
  int rowsLeft() const;
  int rowsRight() const;
  CellView baseView(QPainter& p) const;
  void setPlaceLabel(const QString& text);
  // A column's name as the header and the on-top lines show it: a note collection in brackets.
  static QString columnTitle(const VerseColumn& c);
  // The share of the width that keeps `n` columns `width` wide, when it leaves room on both sides.
  void keepColumnWidth(int n, int width);
  void placeHeaderControls();
  // A header label keeps to [left, right): cut short with "...", hidden when too little is left.
  static bool fitLabel(QLabel* l, const QString& text, int left, int right);

  // scrolling (InterlinearViewScroll.cpp)
  void smoothStep();
  void startSmoothScroll();
  void scrollBarAction(int action);
  // A new page start; the way back of Page up and Row up is forgotten unless kept.
  void newStart(std::int32_t position, bool keepWayBack = false, Refresh mode = Refresh::RebuildOnce);
  // Past the rows a page may scroll: the page starts at the row shown first, keeping the way back.
  void startAtShownRow();
  // Back to the start kept last; false when none is kept (of that kind).
  bool goBack(bool page);

  void hoverTick();
  void hideWordInfo();
  // After a paint: the select frame on its word, the mouse bar on what is under the mouse, and
  // the word information gone when its word moved.
  void followPaint();
  void keyboardCell(bool forward);
  void keyboardRow(bool down);

  InterlinearText& db_;
  TextRenderer& render_;
  VerseTextLayout& layout_;
  Translations* translations_;
  std::unique_ptr<CellDrawer> drw_;
  QImage image_;
  InterlinearColors colors_;
  mutable References refs_;  // references of stream positions in this text
  ColumnFont translationFont_;
  ColumnFont noteFont_{QStringLiteral("Arial"), -12, 0, 0};

  std::int32_t start_ = -1;
  bool hasBook_ = true;
  bool rebuild_ = true;
  const SearchHitSource* hits_ = nullptr;
  const LinkMarkSource* links_ = nullptr;
  bool refreshing_ = false;
  // The size, place and zoom of the last paint that failed: the same failure is not reported again.
  struct PaintAttempt {
    QSize size;
    std::int32_t start = -1;
    int zoomIndex = -1;
    bool operator==(const PaintAttempt&) const = default;
  };
  PaintAttempt failedPaint_;
  void showBlankPage();
  Refresh nextPaintMode_ = Refresh::RebuildOnce;
  double fontZoom_ = 0;     // the zoom the renderer's fonts were made for
  int fontGeneration_ = -1;  // the build of the renderer's fonts the cells were measured with

  int scrollRows_ = 0;
  int pixelOffset_ = 0;
  int pixelTarget_ = 0;
  QTimer smoothTimer_;
  QElapsedTimer smoothClock_;
  qint64 smoothStartOffset_ = 50;
  bool verseComplete_ = false;
  std::vector<std::int32_t> rowStarts_;
  std::vector<std::int32_t> rowSteps_;  // the start of every row height scrolled: rows and headings
  int versesShown_ = 0;
  std::int32_t lastPageSpan_ = 0;
  int thumbDelta_ = 0;
  // Where Row up and Page up go back to: earlier page starts with their rows scrolled; `page`
  // marks the ones Page down left.
  struct EarlierStart {
    std::int32_t start;
    int scrollRows;
    bool page;
  };
  std::vector<EarlierStart> wayBack_;

  // State of the rows being drawn (beginRows .. endRows).
  struct RowPass {
    int top = 0, bottom = 0, left = 0, right = 0;
    int rows = 0;
    bool columnsPlaced = false;
    std::int32_t lastStart = 0;
  } pass_;
  std::unique_ptr<CellDrawer> probe_;  // lays rows out ahead of the drawing
  CellStyle cellStyle_;

  int columnCount_ = 0;
  int onTopBlockHeight_ = 0;
  ColumnLayout columnLayout_ = ColumnLayout::Beside;
  ColumnSets* sets_ = nullptr;
  VerseColumn& column(int i) const;  // 0-based, of set 1
  std::array<std::unique_ptr<VerseColumnAdapter>, kMaxColumns> adapters_;
  int columnsDrawn_ = 0;
  bool dragging_ = false;
  Popup popup_ = Popup::None;
  std::array<QCursor, 2> wordCursors_{QCursor(Qt::ArrowCursor), QCursor(Qt::ArrowCursor)};

  SharedViewState shared_;
  std::unique_ptr<CellFocus> focus_;
  SelectedWord selected_;
  QPointer<WordInfoPopup> info_;  // it may go before this window
  QPoint lastHoverPoint_{-100, -100};
  std::int32_t infoPosition_ = -1;  // the word the information window shows
  QRect infoRect_;                  // and where that word was drawn
  double infoZoom_ = 0;
  bool hoverFound_ = false;  // the last hover check found a word to show
  QPointer<QWidget> watchedWindow_;

  QWidget* header_ = nullptr;
  QLabel* place_ = nullptr;
  std::array<QLabel*, kSublinearLabels> lineLabels_{};
  std::array<QLabel*, kMaxColumns> columnLabels_{};
  QToolButton* plus_ = nullptr;
  QToolButton* minus_ = nullptr;
  QToolButton* layoutButton_ = nullptr;
  QActionGroup* layoutItems_ = nullptr;
  QScrollBar* scroll_ = nullptr;
  QLabel* noText_ = nullptr;
};

}  // namespace kov
