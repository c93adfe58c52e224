// The editing windows on the default database: the concordant check's answer for a one-letter
// rendering over the Old Testament's glosses (the copy taken on the user-interface thread, the
// worker's search, and the whole round trip through the window), and the edit dialog's commit of
// one changed gloss with both files and the log line written. The edits go to a copy of the
// database in a temporary folder. Needs the default database in $KOV_HOME.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

#include "DefaultHebrew.h"
#include "db/InterlinearText.h"
#include "db/StreamWalker.h"
#include "search/RenderingCheck.h"
#include "ui/editing/ConcordantCheckWindow.h"
#include "ui/editing/EditDialog.h"

namespace {

using namespace kov;

int glossSlot(InterlinearText& db) {
  const SublinearTable& t = db.appliedTable();
  for (int s = 1; s < t.slotCount; ++s)
    if (t.slot(s).fileName.startsWith(QStringLiteral("Gloss"), Qt::CaseInsensitive)) return s;
  return -1;
}

// The letter that is a whole gloss most often (the worst one-letter case).
std::string busiestLetter(const RenderingSnapshot& s) {
  const std::atomic<bool> stop{false};
  std::string best = "a";
  std::size_t most = 0;
  for (char c = 'a'; c <= 'z'; ++c) {
    const std::size_t n = findRendering(s, std::string(1, c), stop).size();
    if (n > most) {
      most = n;
      best = std::string(1, c);
    }
  }
  return best;
}

bench::DefaultHebrew& hebrew() {
  bench::ensureApp<QApplication>();
  static bench::DefaultHebrew h;
  return h;
}

void BM_CheckSnapshotOfTheGlosses(benchmark::State& state) {
  if (!hebrew().ok) return state.SkipWithError(qPrintable(hebrew().why));
  const int slot = glossSlot(hebrew().db());
  for (auto _ : state) benchmark::DoNotOptimize(snapshotOf(hebrew().db(), slot).count);
}

void BM_CheckFindOneLetter(benchmark::State& state) {
  if (!hebrew().ok) return state.SkipWithError(qPrintable(hebrew().why));
  const RenderingSnapshot s = snapshotOf(hebrew().db(), glossSlot(hebrew().db()));
  const std::atomic<bool> stop{false};
  const std::string letter = busiestLetter(s);
  std::size_t hits = 0;
  for (auto _ : state) hits = findRendering(s, letter, stop).size();
  state.SetLabel(letter);
  state.counters["hits"] = double(hits);
  state.counters["entries"] = double(s.count);
}

// A letter typed until "Ready": the copy, the worker, the queued hits and the sorted list.
void BM_CheckWindowOneLetterRoundTrip(benchmark::State& state) {
  bench::ensureApp<QApplication>();
  if (!hebrew().ok) return state.SkipWithError(qPrintable(hebrew().why));
  ConcordantCheckWindow w(hebrew().db());
  w.lists()->setCurrentIndex(glossSlot(hebrew().db()));
  const QString letter =
      QString::fromStdString(busiestLetter(snapshotOf(hebrew().db(), glossSlot(hebrew().db()))));
  int rows = 0;
  for (auto _ : state) {
    w.input()->setText(letter);
    while (w.searching()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    state.PauseTiming();
    rows = w.results()->count();
    w.input()->clear();
    state.ResumeTiming();
  }
  state.counters["rows"] = double(rows);
}

// One gloss corrected in the dialog and committed: the list and selection files replaced, the
// log line appended. The text alternates so that every commit changes it.
void BM_EditCommitOneGloss(benchmark::State& state) {
  bench::ensureApp<QApplication>();
  const QString home = qEnvironmentVariable("KOV_HOME");
  static QTemporaryDir copy;
  static bool copied = false;
  if (!copied) {
    QDirIterator it(home, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString from = it.next();
      const QString to = copy.path() + from.mid(home.size());
      QDir().mkpath(QFileInfo(to).path());
      QFile::copy(from, to);
    }
    copied = true;
  }
  qputenv("KOV_HOME", copy.path().toUtf8());
  bench::DefaultHebrew h;
  qputenv("KOV_HOME", home.toUtf8());
  if (!h.ok) return state.SkipWithError(qPrintable(h.why));
  InterlinearText& db = h.db();
  const int slot = glossSlot(db);
  std::int32_t p = 1;
  while (p < db.lastPosition() && !cell::isWord(db.cellAt(p))) ++p;
  EditDialog d(db, nullptr);
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    d.prepare(slot, db.cellAt(p), db.selection(slot)[std::size_t(p)], p, EditDialog::Mode::Edit);
    d.selectRow(d.selectedRow());
    d.entry()->setText(QStringLiteral("gloss %1").arg(++n % 2));
    emit d.entry()->textEdited(d.entry()->text());
    state.ResumeTiming();
    if (!d.commit()) return state.SkipWithError("the commit failed");
  }
}

}  // namespace

BENCHMARK(BM_CheckSnapshotOfTheGlosses)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckFindOneLetter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckWindowOneLetterRoundTrip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditCommitOneGloss)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
