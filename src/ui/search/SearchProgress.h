#pragma once
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>

class QProgressDialog;
class QWidget;

namespace kov {

class SearchEngine;

// The progress of one search started from the query windows. While it lives the engine reports to
// it: after `delayMs` a bar shows with a Cancel button (Esc too) and from then on the windows go on
// painting; a cancel makes the engine throw SearchCancelled out of the stage it is in. The work is cut into
// phases that fill their share of the one bar, so that the bar never starts again.
class SearchProgress {
  Q_DECLARE_TR_FUNCTIONS(SearchProgress)

 public:
  static constexpr int kDelayMs = 500;

  SearchProgress(SearchEngine& engine, QWidget* parent, int delayMs = kDelayMs);
  ~SearchProgress();
  SearchProgress(const SearchProgress&) = delete;
  SearchProgress& operator=(const SearchProgress&) = delete;

  // The next part of the work: what the bar says, and the share of the bar it fills (per mille).
  void phase(const QString& label, int fromPerMille, int toPerMille);

 private:
  bool step(std::int64_t done, std::int64_t total);

  SearchEngine& engine_;
  std::function<bool(std::int64_t, std::int64_t)> outer_;  // a progress already set (a nested run)
  QPointer<QProgressDialog> dialog_;
  QElapsedTimer sinceEvents_;
  int from_ = 0;
  int to_ = 1000;
};

}  // namespace kov
