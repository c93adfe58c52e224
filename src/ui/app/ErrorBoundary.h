#pragma once
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

namespace kov {

// Where events and the start-up enter the program's own code: a table overflowing (a range
// error) or any other exception ends the operation it stopped, is logged and reported, and the
// program goes on with its data as it was. One report is shown at a time, so that a repaint
// failing again and again cannot bury the user in message boxes.
class ErrorBoundary {
 public:
  // Shows a report to the user; the default does nothing (tests, scripted runs).
  std::function<void(const QString&)> report;

  // Runs `work`; true when it ended normally.
  template <typename Work>
  bool run(Work&& work) noexcept {
    try {
      work();
      return true;
    } catch (const std::exception& e) {
      stopped(e);
    } catch (...) {
      stopped();
    }
    return false;
  }

  // The message shown for an exception: a range error says which limit was passed.
  static QString messageFor(const std::exception& e);
  const QStringList& log() const { return log_; }

 private:
  void stopped(const std::exception& e) noexcept;
  void stopped() noexcept;
  void show(const QString& message) noexcept;

  QStringList log_;
  bool reporting_ = false;
};

}  // namespace kov
