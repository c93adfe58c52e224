/*
 * Turns exceptions caught by run into a logged message and, when allowed, a report to the user.
 * messageFor picks the wording from the exception's type, stopped builds the message (or a generic
 * one when there is no exception object), and show logs it and passes it to the report callback.
 */
#include "ui/app/ErrorBoundary.h"

#include <QDebug>
#include <QScopedValueRollback>

#include <stdexcept>

namespace kov {

namespace {

QString consequence(ErrorBoundary::Outcome outcome) {
  return outcome == ErrorBoundary::Outcome::NothingChanged
             ? QStringLiteral("\n\nThe operation was stopped; nothing was changed.")
             : QStringLiteral("\n\nThe operation was stopped.");
}

}  // namespace

ErrorBoundary& ErrorBoundary::program() {
  static ErrorBoundary boundary;
  return boundary;
}

QString ErrorBoundary::messageFor(const std::exception& e, Outcome outcome) {
  const QString what = QString::fromUtf8(e.what());
  // out_of_range, range_error and length_error get the range wording; every other exception gets
  // the generic one.
  if (dynamic_cast<const std::out_of_range*>(&e) || dynamic_cast<const std::range_error*>(&e) ||
      dynamic_cast<const std::length_error*>(&e))
    return QStringLiteral("Range check error: %1").arg(what) + consequence(outcome);
  return QStringLiteral("Unexpected error: %1").arg(what) + consequence(outcome);
}

void ErrorBoundary::stopped(const std::exception* e, Outcome outcome, bool shown) noexcept {
  // Anything thrown while the message is built is swallowed, which keeps the noexcept promise; a
  // throw escaping a noexcept function would terminate the program.
  try {
    show(e ? messageFor(*e, outcome) : QStringLiteral("Unexpected error.") + consequence(outcome), shown);
  } catch (...) {
  }
}

void ErrorBoundary::show(const QString& message, bool shown) noexcept {
  try {
    log_ << message;
    qWarning().noquote() << message;
    // A report that itself fails, or a repaint failing under an open report, shows nothing more.
    if (!shown || reporting_ || !report) return;
    // reporting_ is restored when report returns or throws, so a failure raised while a report is
    // open is only logged.
    const QScopedValueRollback<bool> open(reporting_, true);
    report(message);
  } catch (...) {
  }
}

}  // namespace kov
