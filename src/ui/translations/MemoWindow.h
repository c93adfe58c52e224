#pragma once
#include <QMainWindow>

#include <vector>

#include "texts/NoteText.h"
#include "ui/widgets/UnsavedWork.h"

class QAction;
class QTextEdit;

namespace kov {

// The memo window: a note of a note collection to edit and save, or a verse's text to copy.
// Bold, italic, underline and superscript are set from its tool bar; what it saves is stored note
// text (underline is the editor's alone).
class MemoWindow : public QMainWindow, public UnsavedWork {
  Q_OBJECT
 public:
  explicit MemoWindow(QWidget* parent = nullptr);

  // A note to edit: "Save" offers to store it.
  void editNote(const QString& caption, const std::vector<NoteRun>& runs, const QFont& font);
  // A text to read and copy: no "Save".
  void showForCopy(const QString& caption, const std::vector<NoteRun>& runs, const QFont& font);
  bool editing() const { return editing_; }
  // The editor's text as runs of equal style, lines separated by "\n".
  std::vector<NoteRun> runs() const;
  QTextEdit* editor() const { return editor_; }
  QAction* saveAction() const { return save_; }
  // A changed note: asks whether to save it; false when the save failed.
  bool settleUnsavedWork() override;

 signals:
  // "Save": the editor's text as stored note text; the window has hidden itself.
  void saveRequested(const QString& storedText);

 private:
  void requestSave();
  void load(const QString& caption, const std::vector<NoteRun>& runs, const QFont& font);
  void showStyleOfSelection();

  QTextEdit* editor_ = nullptr;
  QAction* save_ = nullptr;
  QAction* saveMenuItem_ = nullptr;
  QAction* bold_ = nullptr;
  QAction* italic_ = nullptr;
  QAction* underline_ = nullptr;
  QAction* superscript_ = nullptr;
  bool editing_ = false;
};

}  // namespace kov
