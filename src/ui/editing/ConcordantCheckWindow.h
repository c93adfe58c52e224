#pragma once
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "search/RenderingCheck.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QThread;

namespace kov {

class InterlinearText;

// Finds, while the user types, every word form that a chosen word list renders with the typed
// text. The search runs on a worker thread over a copy of the list; its hits come back to this
// window by queued calls, so only this thread touches the widgets. A new text stops the running
// search, and its end starts the next.
class ConcordantCheckWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ConcordantCheckWindow(InterlinearText& db, QWidget* parent = nullptr);
  ~ConcordantCheckWindow() override;

  // The word lists again (another text was opened).
  void fillLists();
  QLineEdit* input() const { return edit_; }
  QComboBox* lists() const { return lists_; }
  QLabel* state() const { return state_; }
  QListWidget* results() const { return results_; }
  bool searching() const { return running_; }
  // How many searches were started, for seeing that quick typing does not start one per key.
  int searchesStarted() const { return started_; }

 signals:
  void wordFormChosen(std::int32_t wordForm);
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void ask();
  void start();
  void finished();
  void addHit(const RenderingHit& hit);

  InterlinearText& db_;
  QComboBox* lists_;
  QLineEdit* edit_;
  QLabel* state_;
  QListWidget* results_;
  QThread* worker_ = nullptr;
  // Read by the worker: it lives as long as this window waits for the worker to end.
  std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);
  QString asked_, searched_;
  int askedSlot_ = 1, searchedSlot_ = 1;
  bool running_ = false;
  int started_ = 0;
  std::vector<RenderingHit> hits_;
};

}  // namespace kov
