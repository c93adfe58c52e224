#pragma once
#include <QApplication>

#include "ui/app/ErrorBoundary.h"

namespace kov {

// The program's application object: every event is delivered inside the error boundary, so a
// failing command or repaint is reported and the program carries on.
class Application : public QApplication {
  Q_OBJECT
 public:
  Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
  ErrorBoundary& errors() { return errors_; }

 private:
  ErrorBoundary errors_;
};

}  // namespace kov
