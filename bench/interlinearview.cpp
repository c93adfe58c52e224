// The interlinear window's full repaint at 1920 x 1080: Genesis 1 of the default database with
// every verse on its own row and the KJV beside its verses. Needs the default database in $KOV_HOME.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "DefaultHebrew.h"
#include "display/ColumnSets.h"
#include "display/TextRenderer.h"
#include "display/VerseTextLayout.h"
#include "texts/SourceList.h"
#include "texts/Translations.h"
#include "ui/interlinear/InterlinearView.h"

namespace {

using namespace kov;

void BM_InterlinearViewPage(benchmark::State& state) {
  bench::ensureApp<QApplication>();
  static bench::DefaultHebrew l(true);
  if (!l.ok) {
    state.SkipWithError(l.why.toStdString().c_str());
    return;
  }
  l.texts->openTranslations();
  Translations& translations = l.texts->translations();
  TextRenderer render;
  VerseTextLayout layout(render);
  SourceList sources;
  sources.build(translations, {});
  ColumnSets columns(layout, render, &translations, l.texts->prgDir(), QString(), &l.texts->references());
  columns.assignByNames({}, sources);
  InterlinearView win(l.db(), render, layout, &translations, columns);
  win.resize(1920, 1080);
  VerseRef gen;
  gen.bookCode = "GEN";
  gen.chapter = 1;
  gen.verse = 1;
  win.showPlace(gen);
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
