// The translations window's redraw at 1920 x 1080 with ten columns: Genesis 1 of the default
// database's KJV in every column. Needs the default database in $KOV_HOME.
#include <benchmark/benchmark.h>

#include "DefaultColumns.h"
#include "display/VerseColumn.h"
#include "ui/translations/TranslationsWindow.h"

namespace {

using namespace kov;

void BM_TranslationsWindowTenColumns(benchmark::State& state) {
  bench::DefaultHebrew* text = bench::defaultTextOrSkip(state);
  if (!text) return;
  bench::DefaultHebrew& l = *text;
  bench::DefaultColumns c(l);
  c.render.buildFontSet(0, PresentationFonts{}, 1.0);
  TranslationsWindow win(c.render, &l.texts->translations(), l.texts->references(), *c.columns);
  win.setColumnCount(10);
  win.resize(1920, 1080);
  win.show();
  win.showPlace(bench::genesisOne());
  for (auto _ : state) win.redraw();  // every column read, laid out and drawn into the off-screen image
  state.counters["verses"] = win.column(1).cellCount();
}
BENCHMARK(BM_TranslationsWindowTenColumns)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
