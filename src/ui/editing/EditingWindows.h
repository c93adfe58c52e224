#pragma once
#include <QObject>
#include <QPointer>

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace kov {

class ConcordantCheckWindow;
class CorrectionEditor;
class CountRangeWindow;
class EditDialog;
class LogView;
class MainWindow;
class ProgramTexts;
class SearchWindows;
class Settings;
class SubListPopup;
class WordActions;
struct SelectedWord;

// The windows that correct the database: the edit dialog and its sublist pop-up, the log view
// and the correction editor, the count-range window and the concordant check. Every change
// they make goes through the rendering editor and its log.
class EditingWindows : public QObject {
  Q_OBJECT
 public:
  struct Context {
    ProgramTexts& texts;
    Settings& settings;
  };
  EditingWindows(const Context& context, MainWindow& main, WordActions& actions, SearchWindows* search);
  ~EditingWindows() override;

  // The edit dialog on a word's sublinear line.
  void openEdit(const SelectedWord& word);

  EditDialog* editDialog() const;
  LogView* logView() const;
  ConcordantCheckWindow* concordantCheck() const;
  CountRangeWindow* countRange() const;
  // The count-range window for a sublinear, in front of the others.
  void openCountRange(int slot);
  CorrectionEditor* correctionEditor() const;

  void openLogView();
  void openCorrectionEditor();

 private:
  void redrawViews();
  // Moves the program to a stream position's verse and frames its word.
  void goToPosition(std::int32_t position);
  void wireCommands();
  // The verses of a word form in the search results.
  void searchWordForm(std::int32_t wordForm);
  void searchRendering(int slot, std::int32_t wordForm, int entry);
  // A search whose first query column holds these texts by line, its results shown.
  void searchFirstColumn(const std::vector<std::pair<int, QString>>& cells);

  Context ctx_;
  QPointer<MainWindow> main_;
  QPointer<WordActions> actions_;
  QPointer<SearchWindows> search_;
  QPointer<EditDialog> edit_;
  QPointer<LogView> log_;
  QPointer<ConcordantCheckWindow> check_;
  QPointer<CountRangeWindow> countRange_;
  QPointer<CorrectionEditor> corrections_;
};

}  // namespace kov
