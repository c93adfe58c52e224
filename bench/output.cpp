// Printing and export over the default database: Genesis as one PDF with five sublinears and the
// KJV beside the rows, one chapter as a PDF, and every sublinear of the Old Testament exported as
// tab-separated text. Needs the default database in $KOV_HOME; the files go to $KOV_BENCH_OUT
// (default: a temporary folder) so that they can be looked at afterwards.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "DefaultColumns.h"
#include "db/InterlinearText.h"
#include "output/PageOutput.h"
#include "output/SublinearExport.h"

namespace {

using namespace kov;

// The QTemporaryDir is static, so it lives until the program exits and the files stay there while
// the benchmarks run. It is created on the first call even when KOV_BENCH_OUT is set. A set folder
// is made with any missing parents and used instead.
QString outFolder() {
  static QTemporaryDir temp;
  const QString dir = qEnvironmentVariable("KOV_BENCH_OUT");
  if (!dir.isEmpty()) QDir().mkpath(dir);
  return dir.isEmpty() ? temp.path() : dir;
}

// The five sublinear lines opened with the Hebrew text. The Greek list below differs only in its
// fourth line, Robinson in place of P_WHM.
const QStringList kFiveLines{QStringLiteral("Gloss"), QStringLiteral("strong"), QStringLiteral("Transliteration"),
                             QStringLiteral("P_WHM"), QStringLiteral("Lemma")};
const QStringList kFiveGreekLines{QStringLiteral("Gloss"), QStringLiteral("strong"), QStringLiteral("Transliteration"),
                                  QStringLiteral("Robinson"), QStringLiteral("Lemma")};

// `keep` owns the opened text, and the returned pointer is valid only while `keep` lives. The name
// "WLC" picks the Hebrew lines and any other name the Greek ones. On failure the reason becomes
// the skip message and the result is nullptr, so callers must return at once.
bench::DefaultHebrew* openOrSkip(benchmark::State& state, std::unique_ptr<bench::DefaultHebrew>& keep,
                                 const QString& text) {
  bench::ensureApp<QApplication>();
  keep = std::make_unique<bench::DefaultHebrew>(false, text == QStringLiteral("WLC") ? kFiveLines : kFiveGreekLines, text);
  if (keep->ok) return keep.get();
  state.SkipWithError(keep->why.toStdString().c_str());
  return nullptr;
}

// One column beside the rows, named KJV, built afresh for each write.
PageSetup oneColumn() {
  PageSetup s;
  s.columnCount = 1;
  s.columnNames[0] = QStringLiteral("KJV");
  return s;
}

// Chapters are indexes into chapterRanges() counted from 0, and the PDF covers the first verse of
// range `firstChapter` to the last of range `firstChapter + chapters - 1`. For example, 4 and 1
// give only the fifth range. at() throws std::out_of_range when the text has fewer chapters.
void printChapters(benchmark::State& state, const QString& text, int firstChapter, int chapters, const QString& name) {
  std::unique_ptr<bench::DefaultHebrew> keep;
  bench::DefaultHebrew* t = openOrSkip(state, keep, text);
  if (!t) return;
  bench::DefaultColumns c(*t);
  // The engine is built once, outside the timed loop, so every iteration prints with the same
  // engine.
  PageEngine engine(t->db(), t->texts->references(), &t->texts->translations(), c.sources, t->texts->prgDir(),
                    QString());
  const std::vector<ChapterRange> ranges = chapterRanges(t->db());
  const ChapterRange& a = ranges.at(std::size_t(firstChapter));
  const ChapterRange& b = ranges.at(std::size_t(firstChapter + chapters - 1));
  // KOV_BENCH_PAPER=Letter prints on Letter paper instead of A4.
  const bool letter = qEnvironmentVariable("KOV_BENCH_PAPER") == QStringLiteral("Letter");
  const QPageSize paper(letter ? QPageSize::Letter : QPageSize::A4);
  const QString path = outFolder() + QLatin1Char('/') + name + (letter ? QStringLiteral("-letter") : QString()) +
                       QStringLiteral(".pdf");
  QString error;
  for (auto _ : state) {
    // Each iteration overwrites the same file at `path`.
    if (!writeRangePdf(engine, oneColumn(), a.first, b.last, path, paper, &error))
      state.SkipWithError(error.toStdString().c_str());
  }
  // Both counters are read after the loop, so they describe the state left by the last iteration.
  state.counters["bytes"] = double(QFileInfo(path).size());
  state.counters["pages"] = engine.pageNumber() - 1;
}

// Ranges 0 to 49, written as genesis.pdf. The iteration count is fixed at three rather than left
// to the library.
void BM_GenesisPdf(benchmark::State& state) { printChapters(state, QStringLiteral("WLC"), 0, 50, "genesis"); }
BENCHMARK(BM_GenesisPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ChapterPdf(benchmark::State& state) { printChapters(state, QStringLiteral("WLC"), 0, 1, "gen1"); }
BENCHMARK(BM_ChapterPdf)->Unit(benchmark::kMillisecond);

void BM_GreekChapterPdf(benchmark::State& state) {
  printChapters(state, QStringLiteral("N1904"), 4, 1, "mat5");
}
BENCHMARK(BM_GreekChapterPdf)->Unit(benchmark::kMillisecond);

// Every sublinear of the Old Testament, one tab-separated file each.
void BM_ExportOldTestament(benchmark::State& state) {
  std::unique_ptr<bench::DefaultHebrew> keep;
  bench::DefaultHebrew* t = openOrSkip(state, keep, QStringLiteral("WLC"));
  if (!t) return;
  InterlinearText& db = t->db();
  std::vector<int> lists;
  // Slot 0 is left out, so the export covers slots 1 to slotCount - 1. With one slot or none the
  // list is empty.
  for (int s = 1; s < db.appliedTable().slotCount; ++s) lists.push_back(s);
  QString error;
  QStringList written;
  for (auto _ : state) {
    // Cleared each pass, so `written` and the counters below hold only the last export.
    written.clear();
    if (!exportSublinears(db, lists, 0, db.lastPosition(), outFolder() + QStringLiteral("/export"), &written, &error))
      state.SkipWithError(error.toStdString().c_str());
  }
  qint64 bytes = 0;
  for (const QString& f : written) bytes += QFileInfo(f).size();
  state.counters["files"] = double(written.size());
  state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_ExportOldTestament)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
