// Reading a whole translation verse by verse: 31,000 verses of about 25 words, written by the
// translation writer into a temporary folder.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdio>

#include "db/ReferencePositions.h"
#include "texts/TranslationReader.h"
#include "texts/TranslationWriter.h"

#include "SyntheticTranslation.h"

namespace {

// Writes the translation once, before any timing, into a temporary folder that is removed when the
// object is destroyed.
struct Translation {
  QTemporaryDir dir;
  QString path;
  Translation() {
    path = dir.path() + QStringLiteral("/B.t/");
    std::vector<kov::TranslationWriterVerse> verses;
    kov::BookTable names;
    const char* words[] = {"And",      "the",       "LORD",   "said", "unto",   "Moses,", "Speak",
                           "children", "of",        "Israel", "that", "they",   "bring",  "me",
                           "an",       "offering:", "every",  "man",  "giveth", "it",     "willingly",
                           "with",     "his",       "heart",  "ye"};
    verses =
        kov::bench::syntheticTranslation(std::vector<const char*>(std::begin(words), std::end(words)), names);
    QString error;
    if (!kov::writeTranslationData(path, QStringLiteral("B"), verses, names, &error)) {
      fprintf(stderr, "%s\n", qPrintable(error));
      // A failed write stops the run, since every timing would otherwise measure a reader with
      // nothing to read.
      std::abort();
    }
  }
};

void BM_ReadWholeTranslation(benchmark::State& state) {
  // Static, so the files are written only on the first call and outside the timed loop.
  static Translation tr;
  kov::ReferencePositions calc;
  calc.setDir(tr.path);
  calc.setName(QStringLiteral("B"));
  // The position calculator is set up before the reader's init, which is handed it and uses it.
  calc.init();
  kov::TranslationReader t(1);
  t.setDir(tr.path);
  t.setName(QStringLiteral("B"));
  t.setPositionCalculator(&calc);
  if (!t.init()) std::abort();
  std::int64_t verses = 0;
  for (auto _ : state) {
    // The reference is reset every pass so each pass reads from the same first verse; readVerse
    // returns false while verses remain.
    t.curRef = kov::VerseRef{};
    t.curRef.bookCode = "B10";
    t.curRef.chapter = 1;
    t.curRef.verse = 1;
    t.gotoRef();
    while (!t.readVerse()) ++verses;
  }
  // kAvgIterations divides the total count by the number of iterations, giving verses per pass.
  state.counters["verses"] = benchmark::Counter(double(verses), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ReadWholeTranslation)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
