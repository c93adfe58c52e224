#pragma once
#include <QDialog>

class QCheckBox;
class QRegularExpression;
class QLineEdit;
class QProgressBar;

namespace kov {

// "Find & Replace" over the concordant view's table: what to find and what to put, and which
// operation runs on the chosen cells of the current column. The concordant view's owner does the
// work; this dialog only asks for it.
class FindReplaceDialog : public QDialog {
  Q_OBJECT
 public:
  enum class Operation {
    PreviewFind,
    PreviewReplace,
    FindReplace,
    Replace,
    InsertBefore,
    InsertAfter,
    MakeWhite,
    MakeGrey,
  };

  explicit FindReplaceDialog(QWidget* parent = nullptr);

  QString findText() const;
  QString replaceText() const;
  void setReplaceText(const QString& text);
  bool wholeWords() const;
  bool caseSensitive() const;
  QProgressBar* progress() const { return progress_; }

  // Whether "Find" occurs in the text (as a whole word with "Whole Word Match").
  bool finds(const QString& text) const;
  // The cell's text after the operation (previews and writes alike); `changed` says whether it differs.
  QString transformed(const QString& text, Operation op, bool* changed = nullptr) const;

 signals:
  void operationRequested(FindReplaceDialog::Operation op);
  // "copy": the current cell's text is wanted in the "Replace" field.
  void copyRequested();

 private:
  QRegularExpression findPattern() const;

  QLineEdit* find_ = nullptr;
  QLineEdit* replace_ = nullptr;
  QCheckBox* whole_ = nullptr;
  QCheckBox* case_ = nullptr;
  QProgressBar* progress_ = nullptr;
};

}  // namespace kov
