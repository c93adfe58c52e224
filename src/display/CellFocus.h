#pragma once
#include <QPoint>
#include <QRect>

#include <array>
#include <cstdint>
#include <string>

#include "display/ColorBlend.h"
#include "display/DisplayModes.h"

class QPainter;

namespace kov {

class InterlinearText;
class CellDrawer;

// What the views have in common at a moment: which view is drawn or pointed at, its scale,
// what lies under the mouse, and the zoom.
struct SharedViewState {
  ViewKind view = ViewKind::InterlinearWindow;
  Presentation presentation = Presentation::Screen;
  int zoomIndex = 0;
  double zoom = 1.0;
  QPoint mouse;  // in window coordinates
  QPoint screenMouse;
  bool overWord = false;
  int hoverCell = -1;
  int hoverLine = -1;
  int previousCell = -1;
  int previousLine = -1;
  bool overColumn = false;
  int column = 0;
  int columnCell = -1;

  // Translation linking: the mode, what is shown, which end is being chosen, the active link of
  // each translation column, and what must be redrawn after a change. Kept here so every view
  // sees one state.
  enum class LinkEnd { None, Translation, Interlinear };
  enum class Redraw { Nothing = 0, Windows = 1, WindowsAndColumns = 2 };
  bool linkMode = false;
  bool showAllLinks = false;
  LinkEnd choosing = LinkEnd::None;
  std::array<int, 10> activeLink{};
  Redraw redrawRequest = Redraw::Nothing;

  // Clamps the index to its range and sets the zoom it stands for (core/Zoom.h).
  void setZoomIndex(int index);
};

// The word last clicked (or chosen with Enter): the word actions read it.
struct SelectedWord {
  int cell = -1;
  int sublinear = -1;
  int line = -1;
  std::uint16_t code = 0;
  int selector = 0;
  std::int32_t streamPos = 0;
  QPoint point;
  Qt::KeyboardModifiers modifiers;  // held at the click that chose the word
};

// The focus frames on the interlinear cells (mouse bar, keyboard outline, select outline), the
// hit test of a point, and keyboard moves from cell to cell. Works on the cells the cell drawer
// holds after a paint.
class CellFocus {
 public:
  CellFocus(InterlinearText& db, const CellDrawer& drw, SharedViewState& shared);

  struct Hit {
    bool found = false;
    int line = -1;
    int cell = -1;
  };
  // The cell and visible line under a point of the view.
  Hit hitTest(const QPoint& p) const;
  // The first drawn cell at a stream position, -1 when none.
  int cellAtPosition(std::int32_t position) const;
  // The frame rectangle of a cell and line; the mouse bar's reaches round(zoom) lower.
  QRect frameRect(int cell, int line, bool mouseBar) const;

  bool isWordCell(int cell) const;
  std::uint16_t wordCode(int cell) const;
  // The stream position of a word cell; 0 for any other cell.
  std::int32_t streamPosition(int cell) const;
  // The entry selector of every sublinear at the cell's word (255: none); all 255 for no word.
  std::array<std::uint8_t, 20> selectors(int cell) const;
  // "<Bka> <chapter>:<verse> .<word>", or "-" when no verse cell precedes the cell.
  std::string cellReference(int cell) const;

  // Mouse focus (a bar along the bottom of the line), select focus and keyboard focus.
  int mouseCell = -1, mouseLine = -1;
  int selectCell = -1, selectLine = -1;
  int keyCell = -1, keyLine = -1;
  std::int32_t keyPosition = -1;  // the keyboard focus follows its word when the page moves
  bool keyboardMode = false;
  bool mouseEnabled = true;

  // Updates the mouse focus from a point; true when it changed.
  bool mouseMoved(const QPoint& p);
  // A click on a word line: the selected word; false when no word line was hit.
  bool click(const QPoint& p, SelectedWord& out);
  void keyboardOn(const QPoint& lastMouse);
  void keyboardOff();
  // After a repaint: the keyboard focus moves to the cell of its remembered word, or to the
  // first/last word cell when that word is no longer drawn.
  void followKeyboardFocus();
  // Each returns true when it ran into the start or end of the drawn cells.
  bool keyboardPrevCell();
  bool keyboardNextCell();
  bool keyboardRowUp();
  bool keyboardRowDown();

  // Draws the frames that are on.
  void draw(QPainter& p, StoredColor clBgInt, StoredColor clMoveFoc, StoredColor clKeyBFoc,
            StoredColor clMsdnFoc) const;

 private:
  int gap() const;
  int rowTop(int cell) const;
  int drawnCount() const;
  int stepWord(int from, int dir) const;
  bool rowStep(int dir);

  InterlinearText& db_;
  const CellDrawer& drw_;
  SharedViewState& shared_;
};

}  // namespace kov
