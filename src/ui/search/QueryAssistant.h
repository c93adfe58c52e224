#pragma once
#include <QDialog>

#include <array>
#include <map>
#include <optional>

#include "search/WizardFile.h"

class QLabel;
class QLineEdit;
class QListWidget;

namespace kov {

// Composes a pattern for one sublinear from its wizard: a category, then one option from each
// list the category names; "OK" hands the composed text to the search dialog.
class QueryAssistant : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kSlots = 11;
  static constexpr int kMaxCode = 50;

  // Wizards are looked up in the text's folder, then in `fallbackFolder` (the program's own).
  explicit QueryAssistant(QString textFolder, QWidget* parent = nullptr,
                          QString fallbackFolder = QString());

  void setTextFolder(const QString& folder) { textFolder_ = folder; }
  void setFallbackFolder(const QString& folder) { fallbackFolder_ = folder; }
  // The wizard of a sublinear's word-list file ("strong.wl" -> "strong.wzd"), or nothing.
  const WizardFile* wizardFor(const QString& listFileName);
  bool available(const QString& listFileName) { return wizardFor(listFileName) != nullptr; }
  // Opens the assistant on that wizard; false when the sublinear has none.
  bool openFor(const QString& listFileName);

  void chooseCategory(int row);
  void chooseOption(int list, int row);
  QString composedText() const;
  // Why the pattern cannot be searched (a quote not closed); empty when it can. OK does nothing
  // while there is such a message.
  QString message() const;

 signals:
  void composed(const QString& text);

 private:
  void showComposed();

  QString textFolder_;
  QString fallbackFolder_;
  std::map<QString, std::optional<WizardFile>> loaded_;  // by path, read once found
  const WizardFile* wizard_ = nullptr;
  std::array<QString, kSlots> codes_{};
  std::array<QLabel*, WizardFile::kMaxLists + 1> titles_{};
  std::array<QListWidget*, WizardFile::kMaxLists + 1> lists_{};
  std::array<QString, WizardFile::kMaxLists + 1> listNames_{};
  QLineEdit* line_ = nullptr;
  QLabel* help_ = nullptr;
  QLabel* message_ = nullptr;
};

}  // namespace kov
