#pragma once
#include <QCursor>
#include <QObject>
#include <QPointer>

#include <array>
#include <cstdint>
#include <vector>

#include "display/CellFocus.h"
#include "ui/app/Commands.h"
#include "ui/interlinear/LineChooser.h"

namespace kov {

class SubListPopup;

class MainWindow;
class ProgramTexts;
class SearchWindows;
class Settings;
class StudyWindows;

// What a click on a word of the interlinear window does, by the kind of line clicked: the choice
// made in the two word menus, kept in the settings as "Gndmode" (the original-text line) and
// "Intmode" (the sublinear lines). Search and the concordant view first let the user choose the
// line of the word in a small chooser.
class WordActions : public QObject {
  Q_OBJECT
 public:
  struct Context {
    ProgramTexts& texts;
    Settings& settings;
  };

  enum class LineKind { Original, Sublinear };
  enum class Code : std::uint8_t {
    Edit = 0,
    StrongNotes = 1,
    Search = 2,
    SearchPlus = 3,
    WordList = 4,
    ConcordantView = 5
  };
  // One item of the word menus: the stored mode number it stands for, what a click then does,
  // the cursor over such a line and the Assistant's action text number.
  struct Item {
    Command command;
    LineKind kind;
    int mode;
    Code code;
    int cursor;
    int help;
  };
  static const std::array<Item, 8>& items();
  // The item a stored mode number selects; an unknown number selects the line kind's default.
  static const Item& itemForMode(LineKind kind, int mode);

  WordActions(const Context& context, MainWindow& main, SearchWindows& search, StudyWindows& study);

  const Item& action(LineKind kind) const;
  // Sets the action of the item's line kind and its stored mode number.
  void choose(Command command);
  // A click on a word line (or Enter in keyboard mode).
  void runWordAction(const SelectedWord& word);
  // The action for one chosen line of a word: `slot` the line's sublinear, `wordCode` the word
  // form, `entry` the line's entry selector.
  void runCellAction(int slot, std::int32_t wordCode, int entry, Code code);
  // Shift + click with "Interlinear edit": the first click marks where a run of word cells starts;
  // the second, on the same line, takes the renderings of the cells between away (`gray`, Ctrl held)
  // or gives the first rendering to those that have none. A click on another line only forgets the
  // start.
  void markNonEdited(const SelectedWord& word, bool gray);
  // Window > "All cell view": the pinned view of the lines of the word clicked last.
  void showAllCells(bool on);
  LineChooser* allCells() const;
  SubListPopup* subList() const;
  // The open chooser, or null.
  LineChooser* chooser() const;
  // The cursor shown over a line of the kind with the action chosen for it.
  QCursor cursor(LineKind kind) const;

 signals:
  // "Interlinear edit" on a word's sublinear line (streamPos 0 when the position is not known).
  void editRequested(const SelectedWord& word);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void wireMenus();
  // The lines of a word as a chooser shows them.
  std::vector<LineChooser::Line> linesOf(const SelectedWord& word);
  void followAllCells(const SelectedWord& word);
  void showSubList(int slot, int entry, const QPoint& at);
  void showCursorsAndRows();
  void openChooser(const SelectedWord& word, const Item& item);
  void fillQuery(int slot, const QString& text, bool addColumn);
  QString entryText(int slot, std::int32_t wordCode, int entry);

  Context ctx_;
  QPointer<MainWindow> main_;
  QPointer<SearchWindows> search_;
  QPointer<StudyWindows> study_;
  QPointer<LineChooser> chooser_;
  QPointer<LineChooser> allCells_;
  QPointer<SubListPopup> subList_;
  int subListSlot_ = 0;
  SelectedWord allCellsWord_;
  std::int32_t chooserWord_ = 0;     // the word form the chooser shows
  Code chooserCode_ = Code::Search;  // and the action it chooses a line for
  const Item* original_;
  const Item* sublinear_;
  struct MarkStart {
    int line = -1;
    int cell = -1;
  } markStart_;
};

// The cursor of an action's cursor number (1..8): an arrow with the action's small badge.
QCursor actionCursor(int number);

}  // namespace kov
