#pragma once
#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

#include "db/RenderingEditor.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kov {

class InterlinearText;
class KeyTreeStore;

// One log line the dialog writes once the files hold its edit.
struct PendingLogLine {
  std::int32_t position = 0;
  std::string data;  // code, tab, old text, tab, new text
  std::string reference;
};

// The renderings of one word form in one sublinear, for choosing another, correcting one or adding
// a new one. Every commit goes through the rendering editor: memory first, then both files
// replaced atomically, then the log lines and the edit count. A save that fails leaves the files
// as they were and keeps the edit in memory: OK saves it again.
class EditDialog : public QDialog {
  Q_OBJECT
 public:
  enum class Mode { AddEdit = 0, Edit = 1, View = 2, Add = 3 };

  EditDialog(InterlinearText& db, const KeyTreeStore* registry, QWidget* parent = nullptr);

  // Fills the dialog for the renderings of word form `head` in `slot`, `current` the entry the
  // cell shows (255 none) and `position` the cell's stream position (0 in batch use); `zoom`
  // scales the sublinear's font.
  void prepare(int slot, std::int32_t head, int current, std::int32_t position, Mode mode, double zoom = 1.0);
  // OK: the checks, then the commit. True when the edit is on disk (or nothing changed).
  bool commit();

  // Sort and import loops: no messages, no log lines, no hiding.
  bool batch = false;
  bool sorted() const;
  void setSorted(bool on);

  Mode mode() const { return mode_; }
  QLineEdit* entry() const { return entry_; }
  QTableWidget* grid() const { return grid_; }
  QLabel* itemsLabel() const { return items_; }
  QLabel* contextLabel() const { return context_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* countRangeButton() const { return countRange_; }
  // The texts of the grid's rows, as shown.
  QStringList rowTexts() const;
  int selectedRow() const;
  void selectRow(int row);
  // An edit that is in memory but not yet on disk (its save failed).
  bool savePending() const { return !pendingLog_.empty() || pendingSlot_ >= 0; }
  const RenderingList& working() const { return work_; }

 signals:
  void applied(int slot);
  void countRangeRequested(int slot, std::int32_t wordForm, int entry);
  void searchRequested(int slot, std::int32_t wordForm, int entryBeforeSort);
  void helpRequested(const QString& topic);
  void sortChanged(bool on);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void fillGrid();
  void fillContext();
  void moveSelection(int by, bool wrap);
  void tell(const QString& text);    // a check the user can answer
  void failed(const QString& text);  // something that could not be done
  bool checkRows();
  std::vector<PendingLogLine> logLines(int newCurrent) const;
  // Writes what memory holds for the slot and then the pending log lines.
  bool saveToDisk();

  InterlinearText& db_;
  const KeyTreeStore* registry_;
  RenderingEditor editor_;
  Mode mode_ = Mode::AddEdit;
  FocusedCell cell_;
  RenderingList work_;
  RenderingList opening_;
  bool extraRow_ = false;
  double zoom_ = 1.0;
  int pendingSlot_ = -1;
  std::vector<PendingLogLine> pendingLog_;

  QLineEdit* entry_;
  QTableWidget* grid_;
  QLabel* items_;
  QLabel* counts_;
  QLabel* context_;
  QCheckBox* sort_;
  QPushButton* countRange_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

}  // namespace kov
