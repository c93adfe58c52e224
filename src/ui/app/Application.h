#pragma once
#include <QApplication>

#include "ui/app/ErrorBoundary.h"

namespace kov {

// The program's application object: every event is delivered inside the error boundary, the
// last resort for an exception no window caught where it called the model.
class Application : public QApplication {
  Q_OBJECT
 public:
  Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
  ErrorBoundary& errors() { return ErrorBoundary::program(); }
};

}  // namespace kov
