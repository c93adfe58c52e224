#pragma once
#include <QDialog>

#include "output/PageOutput.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace kov {

class RangePanel;

// The print dialog: the range, which pages, the print preset, the paper, and the ways out (the
// printer, the preview, a PDF file of the range, a PDF file per chapter, page images).
class PrintDialog : public QDialog {
  Q_OBJECT
 public:
  enum class Action { Setup, Preview, Print, PdfFile, PdfBatch, PngFiles };

  explicit PrintDialog(QWidget* parent = nullptr);

  RangePanel* range() const { return range_; }
  PageParity parity() const;
  int preset() const;  // 1 ("A") or 2 ("B")
  bool stopAtEndVerse() const;
  QPageSize paper() const;
  // The range is usable: "Pre&view", "&Print" and the files follow it.
  void setRangeValid(bool valid);
  void setPrinterName(const QString& name);
  // Shows how far a job is.
  void showProgress(int percent, int page);
  QPushButton* button(Action a) const;

 signals:
  void actionRequested(PrintDialog::Action action);
  void cancelRequested();

 private:
  RangePanel* range_;
  QButtonGroup* pages_;
  QButtonGroup* presets_;
  QCheckBox* stopEnd_;
  QComboBox* paper_;
  QProgressBar* progress_;
  QLabel* pageLabel_;
  std::array<QPushButton*, 6> buttons_{};
};

}  // namespace kov
