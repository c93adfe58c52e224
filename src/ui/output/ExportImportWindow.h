#pragma once
#include <QDialog>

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
  enum Tab { ExportInterlinear = 0, ImportInterlinear = 1 };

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

  // Export Text needs a range and a sublinear, Export WordList exactly one sublinear.
  void updateButtons(bool rangeValid);

 signals:
  void exportTextRequested();
  void exportWordListRequested();
  void importRequested();
  void chooseFolderRequested();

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
  QString folder_;
  bool rangeValid_ = false;
};

}  // namespace kov
