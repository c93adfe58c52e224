/*
 * Sets the error boundary's report to a warning box over the active window, and delivers each
 * event inside errors().run, returning whether Qt handled it.
 */
#include "ui/app/Application.h"

#include <QMessageBox>

namespace kov {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  errors().report = [](const QString& message) {
    QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("KOV"), message);
  };
}

bool Application::notify(QObject* receiver, QEvent* event) {
  bool handled = false;
  errors().run([&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

}  // namespace kov
