#pragma once
#include <QImage>
#include <QWidget>

#include <array>

#include "core/StoredColor.h"
#include "db/VerseRef.h"

class QLabel;
class QScrollBar;
class QToolButton;

namespace kov {

class ColumnSets;
class References;
class TextRenderer;
class Translations;
class VerseColumn;

// Sizes and colours of the translations window, from the settings.
struct TranslationsLook {
  int marginLeft = 20;   // L: left of the first column
  int marginRight = 2;   // R: right of the last column
  int spacing = 7;       // S: between columns
  int numberGap = 25;    // G: room for the verse numbers before a column's text
  int rowGap = 4;        // between rows of verses
  StoredColor background = 0xFFFFFF;
  StoredColor header = 0xF0F0F0;
  StoredColor verseSelect = 0x80FFFF;
  StoredColor translationColor = 0;
  StoredColor noteColor = 0;
  int translationLineSpace = 0;  // extra pixels below each line, before zoom
  int noteLineSpace = 0;
};

// The translations window: one to ten columns of whole verses (translations or note collections,
// column set 2) beside the interlinear window. Verse n of every translation column stands on one
// row; the current verse is highlighted in the column last clicked. The scroll bar is a spring
// around 0: lines and pages move the passage, a thumb drag previews up to 50 verses away.
class TranslationsWindow : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMaxColumns = 10;
  static constexpr int kHeaderHeight = 22;
  static constexpr int kScrollReach = 50;
  static constexpr int kScrollBarWidth = 16;

  TranslationsWindow(TextRenderer& render, Translations* translations, References& refs, ColumnSets& columns,
                     QWidget* parent = nullptr);
  ~TranslationsWindow() override;

  TranslationsLook look;
  double zoom = 1.0;

  // ---- columns ----
  int columnCount() const { return count_; }
  // Kept within 1..10; the widths and the "+" / "-" states follow, nothing is resized.
  void setColumnCount(int n);
  // The width the hosting panel should have for the count, at most the main window's less 50.
  int wantedWidth() const;
  // While a layout is applied nothing is painted; resuming paints once.
  void setPaintingSuspended(bool suspended);
  // Beamer mode moves the scroll bar just outside the right edge: a projected screen shows the
  // text only, and the keys still reach the bar.
  void setScrollBarHidden(bool hidden);
  // Column 1..10 of the window's set.
  VerseColumn& column(int i) const;
  // The column whose span holds x (paint-box coordinates), 0 when none.
  int columnAt(int x) const;
  int focusColumn() const { return focus_; }
  int columnWidth() const;

  // ---- place ----
  // The first shown verse and the selected one both become `ref`.
  void showPlace(const VerseRef& ref);
  // Another window moved to `ref`: a verse on the page is only selected, else the page starts there.
  void follow(const VerseRef& ref);
  const VerseRef& startRef() const { return start_; }
  const VerseRef& currentRef() const { return current_; }
  // Shift moves by chapters.
  void lineDown(bool shift);
  void lineUp(bool shift);
  void pageDown();
  void pageUp();

  // ---- drawing ----
  // Draws the columns into the off-screen image and shows it (not while hidden or suspended).
  void redraw();
  const QImage& image() const { return image_; }
  // The area the columns are drawn in, in window coordinates.
  QRect paintBox() const;
  QString captionText() const;
  QLabel* title(int i) const { return titles_[std::size_t(i - 1)]; }
  QScrollBar* scrollBar() const { return scroll_; }
  QToolButton* addButton() const { return add_; }
  QToolButton* removeButton() const { return remove_; }

 signals:
  // "+" or "-" changed the count; the host may fit the panel to `widthWanted`.
  void columnCountChanged(int n);
  void widthWanted(int width);
  // The window moved or a verse was clicked: the other windows go to `ref`.
  void verseChosen(const VerseRef& ref);
  // The right button over a column asks for the source menu, the column's entry checked.
  void sourceMenuRequested(int column, const QPoint& globalPos);
  // A double click on a verse of a column asks for it in the memo window.
  void memoRequested(int column, const VerseRef& ref);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void placeScrollBar();
  void buildHeader();
  void changeColumns(int delta);
  void updateButtons();
  void placeHeader();
  void prepareColumn(VerseColumn& c, int i, int width);
  void placeTitle(int i, bool shown);
  // Verses and chapters in translation slot 1's stream; `from` when there is no way.
  VerseRef stepVerses(const VerseRef& from, int count) const;
  VerseRef stepChapter(const VerseRef& from, int delta) const;
  QString bookName(const VerseRef& ref) const;
  // By value: the place may come from a member the redraw changes (the last row).
  void moveStart(VerseRef ref);
  void scrollAction(int action);
  void scrollReleased();
  void selectVerseAt(const QPoint& at, bool moved);
  void dragNote(int y);
  int lineHeightOf(const VerseColumn& c) const;
  int lineHeightOfColumn(int i) const;
  bool handleKey(int key, Qt::KeyboardModifiers mods);

  TextRenderer& render_;
  Translations* translations_;
  References& refs_;
  ColumnSets& sets_;
  int count_ = 1;
  int focus_ = 1;
  VerseRef start_, current_, lastRowVerse_;
  bool suspended_ = false;
  QImage image_;
  int columnsDrawn_ = 0;
  // A press on a note column scrolls it while the button is held.
  struct Drag {
    bool down = false;
    int column = 0;
    int y = 0;
    int skipAtPress = 0;
  } drag_;
  bool afterDoubleClick_ = false;
  bool previewing_ = false;
  VerseRef preview_;
  QWidget* header_ = nullptr;
  QLabel* caption_ = nullptr;
  std::array<QLabel*, kMaxColumns> titles_{};
  QToolButton* add_ = nullptr;
  QToolButton* remove_ = nullptr;
  QScrollBar* scroll_ = nullptr;
  bool scrollBarHidden_ = false;
};

}  // namespace kov
