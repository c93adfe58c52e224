#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>

#include <vector>
#include <vector>

#include "ui/search/SearchHistory.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolBar;
class QToolButton;

namespace kov {

struct SublinearTable;

// The search query window: a line for a translation or a grid for the interlinear text, the
// options, and the buttons that start a search. It only gathers the query; whoever owns it
// runs the search on its signals.
class SearchDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kQueryColumns = 10;

  explicit SearchDialog(QWidget* parent = nullptr);

  // One grid row per sublinear, titled with its name, its height and editor font from the
  // sublinear's font at `zoom`; right-to-left rows get right-to-left editors.
  void setSublinears(const SublinearTable& table, double zoom);
  void setTranslations(const QStringList& names);

  bool interlinearTab() const;
  void showTab(bool interlinear);
  QString queryLine() const;
  void setQueryLine(const QString& line);
  // The chosen translation's slot (1 for the first) and name.
  int translationSlot() const;
  QString translationName() const;
  void selectTranslation(const QString& name);
  bool caseSensitive() const;
  int logicMode() const;
  void setLogicMode(int mode);

  // The typed cells, [column][row]: 10 columns, one row per sublinear.
  std::vector<std::vector<QString>> typedGrid() const;
  void setCell(int column, int row, const QString& text);
  int currentRow() const;
  QTableWidget* grid() const { return grid_; }
  // The letters the alphabet bar offers for the current row (or for the query line).
  QStringList alphabet() const { return shownLetters_; }
  // Appends a letter where the user types: the query line, or the current grid cell.
  void appendLetter(const QString& letter);

  // The rows that have an assistant ("&Assist" is offered only for those), by row.
  void setAssistRows(std::vector<bool> served);
  // Puts composed text where the user is typing: the query line or the current grid cell.
  void insertComposed(const QString& text);

  SearchHistory& history() { return history_; }
  // "switch" between the texts of the two testaments: shown only when they differ.
  void setSwitch(bool offered, const QString& caption);

 signals:
  void searchRequested();
  void advancedSearchRequested();
  void concordantViewRequested();
  void assistRequested(int row);
  void logicModeChanged(int mode);
  void helpRequested(const QString& topic);
  void switchRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QWidget* buildTranslationPage();
  void buildGrid();
  void tabChanged();
  void placeAssist();
  void showHistory();
  void showAlphabet();

  QTabWidget* tabs_ = nullptr;
  QLineEdit* line_ = nullptr;
  QListWidget* translations_ = nullptr;
  QTableWidget* grid_ = nullptr;
  QToolButton* historyButton_ = nullptr;
  QPushButton* switch_ = nullptr;
  bool switchOffered_ = false;
  std::vector<bool> assistRows_;
  QCheckBox* caseSens_ = nullptr;
  QComboBox* logic_ = nullptr;
  QPushButton* next_ = nullptr;
  QPushButton* advanced_ = nullptr;
  QPushButton* cview_ = nullptr;
  QPushButton* assist_ = nullptr;
  QToolBar* alphabetBar_ = nullptr;
  std::vector<QStringList> rowLetters_;  // per grid row; row 0 serves rows without letters
  QStringList shownLetters_;
  SearchHistory history_;
  SearchHistoryPopup* historyPopup_ = nullptr;
};

}  // namespace kov
