#pragma once
#include <QWidget>

#include <vector>

class QLineEdit;
class QLabel;
class QListWidget;
class QTextBrowser;

namespace kov {

class BookChart;
class InterlinearText;

// "StrongNote": the dictionary notes of Strong numbers typed or given (several one after the
// other), or, for a main-text word, the Strong numbers that render it with the notes of the one
// chosen. The notes come from the Strong's note collections of the program folder ("<name>.s").
class StrongNoteWindow : public QWidget {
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
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void inputChanged();
  void showNotes(const QString& numbers);
  void step(int delta);
  QString currentNumber() const;
  int strongSlot() const;

  InterlinearText& db_;
  QString prgDir_;
  QStringList sources_;
  QLineEdit* input_ = nullptr;
  QListWidget* list_ = nullptr;
  QTextBrowser* notes_ = nullptr;
  BookChart* chart_ = nullptr;
  QString charted_;  // the number the chart shows
};

}  // namespace kov
