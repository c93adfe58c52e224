// A full page of the default database's Hebrew text (Genesis 1 at 1920 x 1080), assembled, laid
// out and drawn as the interlinear window repaints it. Needs the default database in $KOV_HOME.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <memory>

#include "DefaultHebrew.h"
#include "display/CellDrawer.h"
#include "display/TextRenderer.h"

namespace {

using namespace kov;

void BM_HebrewPage(benchmark::State& state) {
  bench::ensureApp();
  static bench::DefaultHebrew l;
  if (!l.ok) {
    state.SkipWithError(l.why.toStdString().c_str());
    return;
  }
  TextRenderer render;
  render.buildFontSet(0, CellDrawer::fontsOf(l.db().appliedTable(), Presentation::Screen, -10), 1.0);
  CellDrawer drw(l.db(), render);
  QImage image(1920, 1080, QImage::Format_RGB32);
  int cells = 0;
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter p(&image);
    CellView v;
    v.canvas = &p;
    v.areaLeft = 8;
    v.areaRight = 1912;
    v.areaTop = 0;
    v.areaBottom = 1080;
    v.rebuild = true;
    drw.resetView(v, 1, l.db().lastPosition());
    drw.layoutLines(Presentation::Screen, l.db().appliedTable().slotCount);
    int y = 0;
    cells = 0;
    for (int n = 0; n < 100 && !drw.endOfPassage() && y + drw.lines().rowHeight <= 1080; ++n) {
      drw.drawRow(8, 1912, y);
      if (drw.rowCellCount() > 0) {
        cells += drw.rowCellCount();
        y += drw.lines().rowHeight;
      } else if (drw.headingPending()) {
        drw.headingDrawn();
      } else {
        break;
      }
    }
  }
  state.counters["cells"] = cells;
}
BENCHMARK(BM_HebrewPage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
