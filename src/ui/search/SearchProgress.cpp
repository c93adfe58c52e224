#include "ui/search/SearchProgress.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include <algorithm>

#include "search/SearchEngine.h"

namespace kov {

namespace {
// Events are handled at most this often: enough for painting and a key, cheap for the search.
constexpr qint64 kEventsEveryMs = 25;
}  // namespace

SearchProgress::SearchProgress(SearchEngine& engine, QWidget* parent, int delayMs)
    : engine_(engine), outer_(std::move(engine.onProgress)) {
  dialog_ = new QProgressDialog(parent);
  dialog_->setObjectName(QStringLiteral("SearchProgress"));
  dialog_->setWindowTitle(tr("Searching"));
  dialog_->setCancelButtonText(tr("Cancel"));
  dialog_->setRange(0, 1000);
  // Nothing else is clicked while it runs; what is pressed before the bar shows waits for it.
  dialog_->setWindowModality(Qt::ApplicationModal);
  dialog_->setAutoClose(false);
  dialog_->setAutoReset(false);
  dialog_->setMinimumDuration(std::max(delayMs, 0));
  // Esc rejects the dialog when its own shortcut does not see the key (the bar is not the active
  // window): that stops the search too.
  QObject::connect(dialog_, &QDialog::rejected, dialog_, &QProgressDialog::cancel);
  dialog_->setValue(0);  // the delay counts from here
  engine_.onProgress = [this](std::int64_t done, std::int64_t total) { return step(done, total); };
}

SearchProgress::~SearchProgress() {
  engine_.onProgress = std::move(outer_);
  delete dialog_;
}

void SearchProgress::phase(const QString& label, int fromPerMille, int toPerMille) {
  from_ = fromPerMille;
  to_ = std::max(fromPerMille, toPerMille);
  if (dialog_) dialog_->setLabelText(label);
  step(0, 1);
}

bool SearchProgress::step(std::int64_t done, std::int64_t total) {
  if (!dialog_) return false;
  if (sinceEvents_.isValid() && sinceEvents_.elapsed() < kEventsEveryMs) return !dialog_->wasCanceled();
  sinceEvents_.start();
  const std::int64_t share = total > 0 ? std::clamp<std::int64_t>(done, 0, total) * (to_ - from_) / total : 0;
  // Never back to the start: that would start the delay again. The bar shows once the delay is
  // over; a search done before that runs as if there were none.
  dialog_->setValue(std::max(1, from_ + int(share)));
  // From then on the windows paint and the bar takes keys and clicks (the rest wait: it is modal).
  if (dialog_->isVisible()) QCoreApplication::processEvents();
  return dialog_ && !dialog_->wasCanceled();
}

}  // namespace kov
