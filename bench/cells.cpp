// A full-screen page of interlinear cells: assembling, laying out and drawing it, as a repaint does.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "db/InterlinearText.h"
#include "display/CellDrawer.h"
#include "display/TextRenderer.h"

namespace {

using namespace kov;

// Created on the first call only and never deleted, so every Page shares one application that
// outlives it; the offscreen platform is chosen only when QT_QPA_PLATFORM is not already set.
QGuiApplication& app() {
  static int argc = 1;
  static char name[] = "bench_cells";
  static char* argv[] = {name, nullptr};
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication* a = new QGuiApplication(argc, argv);  // never destroyed
  return *a;
}

// A synthetic passage of 1000 words in 40 verses: a main text and five sublinears in memory.
struct Page {
  InterlinearText db;
  TextRenderer render;
  // Held by pointer because the drawer can only be made after the constructor has built the
  // renderer's font set.
  std::unique_ptr<CellDrawer> drw;
  QImage image{1920, 1080, QImage::Format_RGB32};
  // Filled by each paint: rows counts drawn rows of cells, cells the window's cell count.
  int rows = 0, cells = 0;

  Page() {
    app();
    GsContent gs;
    gs.books.books.resize(1);
    gs.books.books[0].bookCode = "JHN";
    gs.books.books[0].bookName = "John";
    gs.books.books[0].bookAbbrev = "Jn";
    gs.books.books[0].chapters = 1;
    std::vector<std::uint16_t>& st = gs.stream;
    // Position 0 holds a single cell before the first verse; resetView in paint starts at position
    // 1.
    st.push_back(0);
    const int forms = 300;
    for (int v = 1; v <= 40; ++v) {
      st.push_back(std::uint16_t(65000 + v));
      st.push_back(v == 1 ? std::uint16_t(1 << 13) : 0);
      // Each verse is a marker cell, a flag cell set only for verse 1, then 25 word cells; the
      // form index is ((v*25+w)*7 % 299) + 1, always 1..299 inside the 300-entry lists. For v = 1,
      // w = 0: 175 % 299 + 1 = 176.
      for (int w = 0; w < 25; ++w) st.push_back(std::uint16_t(1 + (v * 25 + w) * 7 % (forms - 1)));
    }
    // One chapter: book 1, chapter 1, 40 verses, starting at stream position 1.
    gs.chapters.push_back({1, 1, 40, 1});
    gs.hasXml = gs.hasStream = gs.hasChapters = true;
    db.installGs(std::move(gs));

    SublinearTable& t = db.appliedTable();
    t.slotCount = 6;
    const char* faces[6] = {"koine KOV", "Arial", "DejaVu Sans Mono", "Arial", "Arial", "DejaVu Sans Mono"};
    const int heights[6] = {-18, -11, -10, -10, -10, -10};
    for (int j = 0; j < 6; ++j) {
      SublinearSlot& s = t.slot(j);
      s.visible = true;
      s.fonts[0] = SublinearFont{faces[j], heights[j], 0, 1, 1};
      WordList& l = db.list(j);
      l.reset(forms);
      for (int f = 0; f < forms; ++f) {
        // The main text cycles through 20 spellings by f % 20; sublinear j gets "g" and f*(j+1),
        // so f = 10 in list 2 reads "g30".
        std::string text =
            j == 0 ? "l" + std::string(1, char('a' + f % 20)) + "goV" : "g" + std::to_string(f * (j + 1));
        l.entries[std::size_t(f)] = {0, f, text};
      }
      // Only the five sublinears get a selection, zero at every stream position.
      if (j > 0) db.selection(j).assign(db.stream().size(), 0);
    }
    t.presentations[0] = PresentationMetrics{2, 4, 2, 0, 0, 10};
    LineOptions& o = db.appliedOptions();
    o.setFlag(LineOptions::ShowCompleteFields, true);
    o.setFlag(LineOptions::Justify, true);
    o.setFlag(LineOptions::CenterWord, true);
    render.buildFontSet(0, CellDrawer::fontsOf(t, Presentation::Screen, -12), 1.0);
    drw = std::make_unique<CellDrawer>(db, render);
    image.fill(Qt::white);
    paint(true);  // the texts are composed once; repaints reuse them
  }

  // With rebuild false the texts composed in the constructor are reused; with true they are
  // composed and measured again.
  void paint(bool rebuild) {
    QPainter p(&image);
    p.fillRect(image.rect(), Qt::white);
    CellView v;
    v.canvas = &p;
    v.areaRight = 1920;
    v.areaBottom = 1080;
    v.rebuild = rebuild;
    drw->resetView(v, 1, db.lastPosition());
    drw->layoutLines(Presentation::Screen, db.appliedTable().slotCount);
    int y = 0;
    rows = 0;
    while (y < 1080 && !drw->endOfPassage()) {
      drw->drawRow(40, 1900, y);
      // A row without cells while a heading is pending only marks the heading drawn and retries at
      // the same y, so it counts as no row.
      if (drw->rowCellCount() == 0 && drw->headingPending()) {
        drw->headingDrawn();
        continue;
      }
      y += drw->lines().rowHeight;
      ++rows;
    }
    cells = drw->cellCount(ViewKind::InterlinearWindow);
  }
};

void BM_CellsFullPage(benchmark::State& state) {
  Page page;
  // Only repaints are timed; the page was composed once in the constructor.
  for (auto _ : state) page.paint(false);
  state.counters["rows"] = page.rows;
  state.counters["cells"] = page.cells;
}
BENCHMARK(BM_CellsFullPage)->Unit(benchmark::kMillisecond);

// After a change of passage or options: every text composed and measured again.
void BM_CellsFullPageRebuild(benchmark::State& state) {
  Page page;
  for (auto _ : state) page.paint(true);
  state.counters["cells"] = page.cells;
}
BENCHMARK(BM_CellsFullPageRebuild)->Unit(benchmark::kMillisecond);

// After a change of fonts or zoom: every line measured again.
void BM_CellsFullPageRemeasure(benchmark::State& state) {
  Page page;
  for (auto _ : state) {
    // Called before every paint, so each iteration measures every line again.
    page.drw->fontsChanged();
    page.paint(false);
  }
  state.counters["cells"] = page.cells;
}
BENCHMARK(BM_CellsFullPageRemeasure)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
