// The interlinear database at full size: a synthetic text of 305,000 words in 23,000
// verses with 8 sublinears, written to a temporary folder once.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <memory>
#include <random>

#include "db/GsFile.h"
#include "db/InterlinearText.h"
#include "db/StreamWalker.h"
#include "db/WordList.h"

namespace {

constexpr int kWords = 305000;
constexpr int kVerses = 23000;
// Rows: the main list plus these 8 give 9 lists, numbered 0 to 8.
constexpr int kSublinears = 8;
constexpr int kForms = 20000;
constexpr int kBooks = 40;
// 40 books of 30 chapters give 1200 chapters, about 19 verses and 13 words per verse.
constexpr int kChaptersPerBook = 30;

struct SyntheticDb {
  // Owns the temporary folder, which stays until the program exits because the instance is held in
  // a static.
  QTemporaryDir dir;
  QString root;
  // The stream index of every word cell, in text order; used for the selections and by BM_RefText.
  std::vector<std::int32_t> wordPositions;
};

SyntheticDb& synthetic() {
  // Built on the first call only; the fixed seed 7 gives the same forms and selections on every
  // run.
  static std::unique_ptr<SyntheticDb> db = [] {
    auto s = std::make_unique<SyntheticDb>();
    s->root = s->dir.path() + QStringLiteral("/interlinear/");
    const QString folder = s->root + QStringLiteral("BIG/");
    QDir().mkpath(folder);
    std::mt19937 rng(7);

    kov::GsContent gs;
    gs.stream.push_back(64020);
    // Position 0 holds one cell before the first verse, which is why the walks below start at 1.
    const int chapters = kBooks * kChaptersPerBook;
    int verse = 0, word = 0;
    for (int b = 0; b < kBooks; ++b) {
      kov::BookRecord book;
      book.bookCode = "B" + std::to_string(10 + b);
      book.bookName = "Book " + std::to_string(b + 1);
      book.bookAbbrev = book.bookCode;
      book.chapters = kChaptersPerBook;
      book.testament = 'B';
      gs.books.books.push_back(book);
      for (int c = 0; c < kChaptersPerBook; ++c) {
        const int index = b * kChaptersPerBook + c;
        // Each chapter gets the difference of two floored shares, so the counts add up to exactly
        // 23000: chapter 0 gets 23000*1/1200 - 0 = 19, chapter 1 gets 38 - 19 = 19. Each count is
        // at most 20, which fits the uint8_t.
        const int verses = kVerses * (index + 1) / chapters - kVerses * index / chapters;
        gs.chapters.push_back(
            {std::uint8_t(b + 1), std::uint8_t(c + 1), std::uint8_t(verses), std::int32_t(gs.stream.size())});
        for (int v = 1; v <= verses; ++v, ++verse) {
          gs.stream.push_back(std::uint16_t(65000 + v));
          gs.stream.push_back(v == 1 ? kov::cell::kNewChapterFlag : 0);
          // The same floored-share split for words, in 64 bits because 305000 * 23000 overflows
          // int; verse 0 gets 13 words.
          const int words =
              int(std::int64_t(kWords) * (verse + 1) / kVerses - std::int64_t(kWords) * verse / kVerses);
          for (int k = 0; k < words; ++k, ++word) {
            // In every 50 words, one extra non-word cell goes before word 25 and another before
            // word 26.
            if (word % 50 == 25) gs.stream.push_back(64401);
            if (word % 50 == 26) gs.stream.push_back(64012);
            // Recorded before the push, so it is the index of the word cell itself.
            s->wordPositions.push_back(std::int32_t(gs.stream.size()));
            // Form index 0..19999, inside the lists of kForms entries.
            gs.stream.push_back(std::uint16_t(rng() % kForms));
          }
        }
      }
    }
    gs.hasStream = gs.hasChapters = gs.hasXml = true;
    kov::writeGsFile(folder + QStringLiteral("BIG.gs"), gs);

    kov::SublinearSlot main;
    main.fileName = QStringLiteral("BIG.WL0");
    main.rawHeader = "<WL><id>BIG</id><lng>greek</lng></WL>";
    kov::WordList list;
    list.reset(kForms);
    for (int k = 0; k < kForms; ++k) list.entries[std::size_t(k)] = {0, k, "form" + std::to_string(k)};
    kov::saveList(folder, main, list);

    for (int n = 1; n <= kSublinears; ++n) {
      kov::SublinearSlot slot;
      slot.fileName = QStringLiteral("sub%1.wl").arg(n);
      kov::WordList sub;
      sub.reset(kForms);
      for (int k = 0; k < kForms; ++k) {
        sub.entries[std::size_t(k)] = {0, k, "r" + std::to_string(n) + "-" + std::to_string(k)};
        if (k % 10 != 0) continue;
        // Every tenth form has a ring of three renderings.
        const std::int32_t e1 = sub.count, e2 = sub.count + 1;
        sub.ensureAllocated(e2);
        sub.count = e2 + 1;
        // The ring runs k to e1 to e2 and back to k, with flags 32 on k and e1 and 0 on e2.
        sub.entries[std::size_t(k)].next = e1;
        sub.entries[std::size_t(k)].flags = 32;
        sub.entries[std::size_t(e1)] = {32, e2, "alt1"};
        sub.entries[std::size_t(e2)] = {0, k, "alt2"};
      }
      kov::saveList(folder, slot, sub);
      // Cells that are not words keep 255; a word gets 255 one time in eight, otherwise 0, 1 or 2.
      // The draws share the generator with the stream, so their order fixes the content.
      kov::RenderingSelection sel(gs.stream.size(), 255);
      for (std::int32_t p : s->wordPositions)
        sel[std::size_t(p)] = std::uint8_t(rng() % 8 == 0 ? 255 : rng() % 3);
      kov::saveSelection(folder, slot, sel);
    }
    return s;
  }();
  return *db;
}

// Only names the files in the pending table: slot 0 for the main list, 1 to 8 for the sublinears,
// 9 slots in all. The files are written by synthetic() on its first call.
void prepare(kov::InterlinearText& db) {
  const SyntheticDb& s = synthetic();
  db.setRootFolder(s.root);
  db.setMainName(QStringLiteral("BIG"));
  db.pendingTable().slot(0).fileName = QStringLiteral("BIG.WL0");
  for (int n = 1; n <= kSublinears; ++n)
    db.pendingTable().slot(n).fileName = QStringLiteral("sub%1.wl").arg(n);
  db.pendingTable().slotCount = kSublinears + 1;
}

kov::InterlinearText& loaded() {
  // Loaded once and shared by the benchmarks that only read it; readGs, loadAll and applyPending
  // run in that order.
  static std::unique_ptr<kov::InterlinearText> db = [] {
    auto d = std::make_unique<kov::InterlinearText>();
    prepare(*d);
    d->readGs();
    d->loadAll();
    d->applyPending();
    return d;
  }();
  return *db;
}

void BM_ReadGsAndLoadAll(benchmark::State& state) {
  // Writes the files before timing starts, so only reading and loading are measured.
  synthetic();
  for (auto _ : state) {
    kov::InterlinearText db;
    prepare(db);
    db.readGs();
    const kov::LoadReport r = db.loadAll();
    if (!r.ok()) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(db.lastPosition());
  }
}
BENCHMARK(BM_ReadGsAndLoadAll)->Unit(benchmark::kMillisecond);

void BM_FullWalk(benchmark::State& state) {
  kov::InterlinearText& db = loaded();
  kov::StreamWalker w;
  w.setStream(&db.stream());
  // Walks from position 1 to the last, skipping the cell at 0.
  w.first = 1;
  w.last = db.lastPosition();
  for (auto _ : state) {
    w.start(db.appliedOptions());
    std::int64_t words = 0;
    while (w.next()) ++words;
    benchmark::DoNotOptimize(words);
  }
}
BENCHMARK(BM_FullWalk)->Unit(benchmark::kMillisecond);

// The walk with the text of every row of every word, as a full-text pass would read it.
void BM_FullWalkAllCellTexts(benchmark::State& state) {
  kov::InterlinearText& db = loaded();
  kov::StreamWalker w;
  w.setStream(&db.stream());
  w.first = 1;
  w.last = db.lastPosition();
  for (auto _ : state) {
    w.start(db.appliedOptions());
    std::size_t bytes = 0;
    while (w.next())
      for (int list = 0; list <= kSublinears; ++list) bytes += db.cellText(list, w.valuePosition()).size();
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_FullWalkAllCellTexts)->Unit(benchmark::kMillisecond);

void BM_CountUsage(benchmark::State& state) {
  kov::InterlinearText& db = loaded();
  for (auto _ : state) {
    db.countUsage(3);
    benchmark::DoNotOptimize(db.usage().data());
  }
}
BENCHMARK(BM_CountUsage)->Unit(benchmark::kMillisecond);

void BM_RefText(benchmark::State& state) {
  kov::InterlinearText& db = loaded();
  const auto& words = synthetic().wordPositions;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(db.refText(words[i]));
    // Steps 7919 word positions at a time, wrapping at the end, so that successive lookups land
    // far apart in the text.
    i = (i + 7919) % words.size();
  }
}
BENCHMARK(BM_RefText)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
