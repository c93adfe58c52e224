#pragma once
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

namespace kov {

// Where the windows call into the model (a repaint, a preset load, a search): a table
// overflowing (a range error) or any other exception ends the operation it stopped, is logged
// and reported, and the program goes on. The windows catch at their own calls, so that no
// exception crosses Qt's event dispatch; the application object's boundary around every event
// is the last resort. One report is shown at a time, so that a repaint failing again and again
// cannot bury the user in message boxes.
class ErrorBoundary {
 public:
  // What a report may promise about the data: only a caller that knows the stopped work
  // changed nothing (a repaint) says so.
  enum class Outcome { NothingChanged, Unknown };

  // Shows a report to the user; the default does nothing (tests, scripted runs).
  std::function<void(const QString&)> report;

  // Runs `work`; true when it ended normally. `shown` false logs a failure without a report
  // (the same failure again, which the user was told about already).
  template <typename Work>
  bool run(Work&& work, Outcome outcome = Outcome::Unknown, bool shown = true) noexcept {
    try {
      work();
      return true;
    } catch (const std::exception& e) {
      stopped(&e, outcome, shown);
    } catch (...) {
      stopped(nullptr, outcome, shown);
    }
    return false;
  }

  // The message shown for an exception: a range error says which limit was passed.
  static QString messageFor(const std::exception& e, Outcome outcome = Outcome::NothingChanged);
  const QStringList& log() const { return log_; }

  // The program's one boundary: the application object reports through it, and so do the
  // windows' own calls into the model.
  static ErrorBoundary& program();

 private:
  void stopped(const std::exception* e, Outcome outcome, bool shown) noexcept;
  void show(const QString& message, bool shown) noexcept;

  QStringList log_;
  bool reporting_ = false;
};

// Runs work that calls into the model inside the program's boundary.
template <typename Work>
bool guarded(Work&& work, ErrorBoundary::Outcome outcome = ErrorBoundary::Outcome::Unknown) noexcept {
  return ErrorBoundary::program().run(std::forward<Work>(work), outcome);
}

}  // namespace kov
