#pragma once
#include <QDialog>

class QCheckBox;

namespace kov {

class Settings;

// Tells, once the program is up, that pointed Hebrew will not show well because the system
// lacks complex-script support; it points to the help page on adding it and can be switched
// off for later starts.
class LanguageNoticeDialog : public QDialog {
  Q_OBJECT
 public:
  static QString helpTopic();  // the help page on adding Hebrew support
  static QStringList lines();

  explicit LanguageNoticeDialog(Settings& settings, QWidget* parent = nullptr);

  bool skipNextTime() const;

  // Stores the choice to skip the notice when it is checked, then closes.
  void accept() override;

 signals:
  void helpRequested(const QString& topic);

 private:
  Settings& settings_;
  QCheckBox* skip_ = nullptr;
};

}  // namespace kov
