#pragma once
#include <QObject>
#include <QPointer>

namespace kov {

class BackupWindow;
class InterlinearText;
class MainWindow;
class Settings;

// Owns the Backup Manager: the main window's "Backup" shows it, and the end of the program offers
// it when sublinears were edited since their last backup.
class BackupWindows : public QObject {
  Q_OBJECT
 public:
  BackupWindows(InterlinearText& db, Settings& settings, MainWindow& main);

  BackupWindow* window() const;
  // Asks whether to back up the edited sublinears first, and shows the window until it is closed.
  void offerAtShutdown();

 private:
  void place();

  InterlinearText& db_;
  Settings& settings_;
  QPointer<MainWindow> main_;
  QPointer<BackupWindow> window_;
};

}  // namespace kov
