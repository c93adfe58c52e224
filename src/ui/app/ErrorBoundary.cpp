#include "ui/app/ErrorBoundary.h"

#include <QDebug>

#include <stdexcept>

namespace kov {

QString ErrorBoundary::messageFor(const std::exception& e) {
  const QString what = QString::fromUtf8(e.what());
  if (dynamic_cast<const std::out_of_range*>(&e) || dynamic_cast<const std::range_error*>(&e) ||
      dynamic_cast<const std::length_error*>(&e))
    return QStringLiteral("Range check error: %1\n\nThe operation was stopped; nothing was changed.")
        .arg(what);
  return QStringLiteral("Unexpected error: %1\n\nThe operation was stopped; nothing was changed.").arg(what);
}

void ErrorBoundary::stopped(const std::exception& e) noexcept { show(messageFor(e)); }

void ErrorBoundary::stopped() noexcept {
  show(QStringLiteral("Unexpected error.\n\nThe operation was stopped; nothing was changed."));
}

void ErrorBoundary::show(const QString& message) noexcept {
  try {
    log_ << message;
    qWarning().noquote() << message;
    // A report that itself fails, or a repaint failing under an open report, shows nothing more.
    if (reporting_ || !report) return;
    reporting_ = true;
    report(message);
    reporting_ = false;
  } catch (...) {
    reporting_ = false;
  }
}

}  // namespace kov
