// The interlinear window's full repaint at 1920 x 1080: Genesis 1 of the default database with
// every verse on its own row and the KJV beside its verses. Needs the default database in $KOV_HOME.
#include <benchmark/benchmark.h>

#include "DefaultColumns.h"
#include "ui/interlinear/InterlinearView.h"

namespace {

using namespace kov;

void BM_InterlinearViewPage(benchmark::State& state) {
  bench::DefaultHebrew* text = bench::defaultTextOrSkip(state);
  if (!text) return;
  bench::DefaultHebrew& l = *text;
  bench::DefaultColumns c(l);
  InterlinearView win(l.db(), c.render, c.layout, &l.texts->translations(), *c.columns);
  win.resize(1920, 1080);
  win.showPlace(bench::genesisOne());
  for (auto _ : state) {
    win.refresh(InterlinearView::Refresh::RebuildOnce);  // texts composed again, laid out, drawn into the
                                                         // off-screen image
  }
  state.counters["rows"] = double(win.rowStarts().size());
  state.counters["verses"] = win.versesShown();
}
BENCHMARK(BM_InterlinearViewPage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
