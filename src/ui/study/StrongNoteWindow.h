#pragma once
#include <QHash>
#include <QWidget>

#include <cstdint>

#include <vector>

#include "ui/widgets/UnsavedWork.h"

class QLineEdit;
class QLabel;
class QListWidget;
class QMenu;
class QAction;
class QTextBrowser;
class QTextEdit;

namespace kov {

class BookChart;
class InterlinearText;

// "StrongNote": the dictionary notes of Strong numbers typed or given (several one after the
// other), or, for a main-text word, the Strong numbers that render it with the notes of the one
// chosen. The notes come from the Strong's note collections of the program folder ("<name>.s");
// a right click in a note of any collection but "Strongs" offers to edit and save it.
class StrongNoteWindow : public QWidget, public UnsavedWork {
  Q_OBJECT
 public:
  static constexpr QRgb kTeal = 0x008080;  // a word the main list does not hold

  StrongNoteWindow(InterlinearText& db, QWidget* parent = nullptr);

  // The collections in the order they are shown: names of "<name>.s" folders of `prgDir`.
  void setSources(const QString& prgDir, const QStringList& names);
  // Puts `text` (numbers or a main-text word) into the input; the window follows it.
  void showFor(const QString& text);
  QString input() const;
  // The notes shown, as plain text.
  QString notesText() const;
  // The renderings of the word typed in the Strong line (empty for numbers).
  QStringList renderings() const;
  // Where the first number shown occurs, book by book (see BookChart::setCounts).
  void setBookCounts(std::vector<int> counts, QStringList names, QStringList abbreviations);
  BookChart* chart() const { return chart_; }

  // Editing a note: the pop-up's "Edit <collection>" puts it into the editor; "Save" writes it
  // and tells a failure, keeping the text; "End edit" asks first when a change is not saved.
  bool isEditing() const { return editing_; }
  bool saveNote();
  // False when the user chose to save and the save failed: the editor stays.
  bool endEdit();
  bool settleUnsavedWork() override { return endEdit(); }

 signals:
  // "CV": the number shown (or chosen in the list), in the concordant view.
  void concordanceRequested(const QString& strongNumber);
  void helpRequested(const QString& topic);
  // Notes are shown for these numbers; the chart waits for the first one's occurrences.
  void numberShown(const QString& strongNumber);
  // A bar of the chart: the number's occurrences in that book, as search results.
  void bookOccurrencesRequested(const QString& strongNumber, int book);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void inputChanged();
  void showNotes(const QString& numbers);
  void step(int delta);
  QString currentNumber() const;
  int strongSlot() const;
  // One collection's note of one number in the notes text.
  struct Section {
    int start = 0, end = 0;
    int source = 0;
    char letter = 'H';
    int key = 0;
  };
  const Section* sectionAt(int position) const;
  bool editable(const Section& s) const;
  void startEdit(const Section& s);
  void showNotesPanel(bool on);
  // The main list's forms as the input compares them, made once for the list's size.
  std::int32_t findMainWord(const QString& text);

  InterlinearText& db_;
  QString prgDir_;
  QStringList sources_;
  QLineEdit* input_ = nullptr;
  QListWidget* list_ = nullptr;
  QTextBrowser* notes_ = nullptr;
  BookChart* chart_ = nullptr;
  QString charted_;  // the number the chart shows
  std::vector<Section> sections_;
  QWidget* inputPanel_ = nullptr;
  QTextEdit* editor_ = nullptr;
  QAction* save_ = nullptr;
  QAction* endEdit_ = nullptr;
  QMenu* popup_ = nullptr;
  QAction* edit_ = nullptr;
  Section popupSection_;  // the note the pop-up offers to edit
  bool editing_ = false;
  Section edited_;  // where the editor's note is saved
  QString editedSource_;
  bool chartWasShown_ = false;
  // Folded form -> first entry of the main list; `wordsOf_`/`wordsCount_` say which list it was made from.
  QHash<QString, std::int32_t> words_;
  const void* wordsOf_ = nullptr;
  std::size_t wordsCount_ = 0;
};

}  // namespace kov
