#pragma once
#include <QObject>
#include <QPointer>

#include "ui/settings/SettingsDialog.h"

namespace kov {

class InterlinearText;
class MainWindow;
class ProgramTexts;
class Settings;

// Owns the settings dialog: File > "Interlinear texts...", View > "Fonts..." and "Colors..." open
// it at their page, and its "OK" applies what it changed to every window through the main
// window's preset loading.
class SettingsWindows : public QObject {
  Q_OBJECT
 public:
  struct Context {
    Settings& settings;
    ProgramTexts& texts;
    InterlinearText& db;
  };
  SettingsWindows(const Context& context, MainWindow& main);

  SettingsDialog* dialog() const;
  void open(SettingsDialog::Page page);
  // Stores the preset in use, applies the dialog's choices, stores them and loads the chosen
  // preset; false (the user told why) when something could not be stored or loaded.
  bool apply();

 private:
  Context ctx_;
  QPointer<MainWindow> main_;
  QPointer<SettingsDialog> dialog_;
};

}  // namespace kov
