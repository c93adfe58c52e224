// Paint-path costs of the renderer and the verse text layout.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "display/TextRenderer.h"
#include "display/VerseTextLayout.h"

namespace {

using namespace kov;

// The platform is forced to offscreen only when none is set, and this must happen before the
// application is constructed. argc and argv are static because QGuiApplication keeps references to
// them for its whole life. The application is allocated once and never deleted.
QGuiApplication& app() {
  static int argc = 1;
  static char name[] = "bench_render";
  static char* argv[] = {name, nullptr};
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication* a = new QGuiApplication(argc, argv);  // never destroyed, see tests/support
  return *a;
}

struct Setup {
  TextRenderer r;
  QImage image{800, 400, QImage::Format_RGB32};
  // app() runs before any fonts are built.
  Setup() {
    app();
    PresentationFonts pf;
    pf.sublinears = {{"Hebrew KOV", -28}, {"koine KOV", -24}};
    pf.translation = {"Times New Roman", -16};
    r.buildFontSet(0, pf, 1.0);
    r.setTextClr(0);
    image.fill(Qt::white);
  }
};

// Each iteration first measures the word and then draws it at the same spot, with `adv` reset
// between the two passes. When `cached` is false, the layout cache is cleared once at the top of
// each iteration, before the measuring call only.
void drawWord(benchmark::State& state, int slot, bool rtl, const QString& word, bool cached) {
  Setup s;
  QPainter p(&s.image);
  s.r.canvas = &p;
  s.r.rightToLeft = rtl;
  s.r.selectFont(0, slot, 0);
  for (auto _ : state) {
    if (!cached) s.r.clearLayoutCache();
    // Markup state is reset before each pass so that nothing from the previous iteration carries
    // over.
    s.r.resetMarkup();
    double adv = 0;
    s.r.measureOnly = true;
    s.r.drawMarkupW(400, 100, adv, word);  // measured for the cell layout ...
    s.r.measureOnly = false;
    adv = 0;
    s.r.drawMarkupW(400, 100, adv, word);  // ... then drawn
    benchmark::DoNotOptimize(adv);
  }
}

// Slot 0 is drawn right to left for the Hebrew, and slot 1 left to right for the Greek.
const QString kHebrew = QString::fromUtf8("<b>בְּרֵאשִׁית</b>");
const QString kGreek = QStringLiteral("<b>logos</b>");

void BM_DrawMarkupW_Hebrew(benchmark::State& st) { drawWord(st, 0, true, kHebrew, true); }
void BM_DrawMarkupW_Hebrew_Uncached(benchmark::State& st) { drawWord(st, 0, true, kHebrew, false); }
void BM_DrawMarkupW_Greek(benchmark::State& st) { drawWord(st, 1, false, kGreek, true); }
void BM_DrawMarkupW_Greek_Uncached(benchmark::State& st) { drawWord(st, 1, false, kGreek, false); }
BENCHMARK(BM_DrawMarkupW_Hebrew);
BENCHMARK(BM_DrawMarkupW_Hebrew_Uncached);
BENCHMARK(BM_DrawMarkupW_Greek);
BENCHMARK(BM_DrawMarkupW_Greek_Uncached);

void layoutVerse(benchmark::State& state, bool measureOnly) {
  Setup s;
  QPainter p(&s.image);
  VerseTextLayout t(s.r);
  std::string verse;
  // The literals are split after "\x02" and "\x14" because a hex escape consumes every following
  // hex digit. Written together, "\x02And" or "\x141" would read the A or the 1 as part of the
  // escape.
  const char* words[] = {"And",
                         "God",
                         "said,",
                         "Let",
                         "there",
                         "be",
                         "light:",
                         "and",
                         "there",
                         "was",
                         "light.",
                         "\x02"
                         "And\x02",
                         "God",
                         "saw",
                         "the",
                         "@light,@",
                         "that",
                         "it",
                         "was",
                         "good:"};
  // The verse has 60 words, cycling three times over the 20 entries of `words`. After i = 16, 33
  // and 50 the separator is "\x14" "1\x14 " instead of a space. For example, i = 16 appends "that"
  // with that separator.
  for (int i = 0; i < 60; ++i)
    verse += std::string(words[i % 20]) + (i % 17 == 16 ? "\x14"
                                                          "1\x14 "
                                                        : " ");
  t.source = verse;
  t.canvas = &p;
  t.measureOnly = measureOnly;
  for (auto _ : state) {
    // Reset each iteration so every layout starts from the same box, x 10 to 400 and y 10 to 390,
    // whatever layout() leaves in these fields.
    t.left = 10;
    t.top = 10;
    t.right = 400;
    t.bottom = 390;
    t.layout();
    benchmark::DoNotOptimize(t.wordCount);
  }
}
void BM_VerseTextLayout60(benchmark::State& st) { layoutVerse(st, false); }
void BM_VerseTextLayout60_MeasureOnly(benchmark::State& st) { layoutVerse(st, true); }
BENCHMARK(BM_VerseTextLayout60);
BENCHMARK(BM_VerseTextLayout60_MeasureOnly);

}  // namespace

BENCHMARK_MAIN();
