#pragma once
#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTextEdit;

namespace kov {

class RangePanel;

// The "Export/Import" window: a tab per function and a log area beside them. It holds the
// controls; OutputWindows runs what the buttons ask for.
class ExportImportWindow : public QDialog {
  Q_OBJECT
 public:
  enum Tab { ExportInterlinear = 0, ExportTranslation = 1, ExportResults = 2, ImportInterlinear = 3 };

  explicit ExportImportWindow(QWidget* parent = nullptr);

  void showTab(Tab tab);
  RangePanel* range() const { return range_; }
  // The sublinears to export: their names, checked or not.
  void setSublinears(const QStringList& names);
  QList<int> checkedSublinears() const;  // 1-based slots
  // The .exp files of the import folder.
  void setImportFolder(const QString& folder);
  QString importFolder() const { return folder_; }
  QString selectedImportFile() const;  // full path; empty when none is chosen
  void selectImportFile(const QString& name);
  int bookOffset() const;
  bool checkWords() const;
  bool reportEmpty() const;

  void clearLog();
  void log(const QString& line);
  QString logText() const;
  QPushButton* exportTextButton() const { return exportText_; }
  QPushButton* exportWordListButton() const { return exportWords_; }
  QPushButton* importButton() const { return import_; }

  // The source lists of the translation and search-result exports, one line an entry of the
  // program's source list ("T  " + a translation, "N  " + chapter notes, "O  " + other notes);
  // the choices are entry numbers, 0 for none.
  void setSources(const QStringList& lines);
  int translationSource() const;
  int resultsSource() const;
  RangePanel* translationRange() const { return range2_; }
  bool htmlChosen(Tab tab) const;  // else rich text
  bool bookName() const;
  bool chapterNumber() const;
  bool verseNumber() const;
  bool pointNewLine() const;
  int referenceFormat() const;  // 0 reference only, 1 on one line, 2 with a line break
  QPushButton* exportRangeButton() const { return exportRange_; }
  QPushButton* exportResultsButton() const { return exportResults_; }

  // Export Text needs a range and a sublinear, Export WordList exactly one sublinear.
  void updateButtons(bool rangeValid);

 signals:
  void exportTextRequested();
  void exportWordListRequested();
  void importRequested();
  void chooseFolderRequested();
  void exportRangeRequested();
  void exportResultsRequested();
  void saveAsRequested();

 private:
  void refreshFiles();

  QTabWidget* tabs_;
  RangePanel* range_;
  QListWidget* lines_;
  QPushButton* exportText_;
  QPushButton* exportWords_;
  QListWidget* files_;
  QSpinBox* offset_;
  QCheckBox* check_;
  QCheckBox* empty_;
  QPushButton* import_;
  QTextEdit* log_;
  RangePanel* range2_;
  QListWidget* sources1_;
  QListWidget* sources2_;
  QButtonGroup* format1_;
  QButtonGroup* format2_;
  QButtonGroup* refFormat_;
  QCheckBox* bookName_;
  QCheckBox* chapter_;
  QCheckBox* verse_;
  QCheckBox* point_;
  QPushButton* exportRange_;
  QPushButton* exportResults_;
  QString folder_;
  bool rangeValid_ = false;
};

}  // namespace kov
