// Whole searches (word-list stage, selection of every item, verse stage) on the default
// database of the program folder in KOV_HOME (variant readings, toggles and text comments walked
// as the program shows them), and on synthetic texts of Bible size so that a
// figure exists without one.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#include "db/InterlinearText.h"
#include "db/StreamLimits.h"
#include "search/SearchEngine.h"
#include "texts/TranslationReader.h"
#include "texts/TranslationWriter.h"

#include "DefaultHebrew.h"
#include "SyntheticTranslation.h"

namespace {

using kov::SearchEngine;
using kov::SearchQuery;

// One grid cell of a query: `row` is the line the pattern is typed in.
struct Column {
  int row;
  std::string pattern;
};

// One full search; returns the hit count.
int runSearch(SearchEngine& s, const std::vector<std::vector<Column>>& columns, kov::SearchLogic logic) {
  // Each outer element is a query column, and each Column in it fills the cell at its row. For
  // example, {{{strong, "H430"}}} gives one column with "H430" in row `strong`. columnCount is the
  // outer size cast to uint8_t. The stages run in order, with the verse stage working on the items
  // selected from the word-list matches. The hit count is read afterwards.
  SearchQuery& q = *s.query;
  q.clearCells();
  q.interlinear = 1;
  q.translationSlot = 0;
  q.logicMode = logic;
  for (std::size_t c = 0; c < columns.size(); ++c)
    for (const Column& col : columns[c]) q.cells[c][std::size_t(col.row)].text = col.pattern;
  q.columnCount = std::uint8_t(columns.size());
  s.wordListStage();
  s.selectAll();
  s.verseStage(true);
  return s.hitCount;
}

// The same three stages as runSearch, with the query built from one Latin-1 line for the
// translation in `slot`.
int runTranslation(SearchEngine& s, const char* line, kov::SearchLogic logic, int slot) {
  SearchQuery& q = *s.query;
  q.clearCells();
  q.logicMode = logic;
  kov::buildTranslationQuery(q, QString::fromLatin1(line), std::uint8_t(slot));
  s.wordListStage();
  s.selectAll();
  s.verseStage(true);
  return s.hitCount;
}

// ---- The default database ----

// The Hebrew text with its Strong and lemma lines and the KJV, opened as the command-line search
// opens them, with the line options of the preset the settings apply to the text.
struct DefaultDb {
  kov::bench::DefaultHebrew hebrew{false, QStringList{QStringLiteral("strong"), QStringLiteral("Lemma")}};
  bool ok = false;
  QString why;
  int kjv = 0;
  SearchEngine s;

  // On failure it returns before opening the KJV, so `kjv` stays 0, which the benchmarks treat as
  // no translation.
  DefaultDb() {
    ok = hebrew.ok;
    why = hebrew.why;
    if (!ok) return;
    kjv = hebrew.texts->openTranslation(QStringLiteral("KJV"));
    hebrew.texts->attachSearch(s);
  }
  kov::InterlinearText& db() { return hebrew.db(); }
};

// Opened on the first call and shared by every default-database benchmark. A failed open is seen
// by each of them through `ok` and `why`.
DefaultDb& defaultDb() {
  static DefaultDb d;
  return d;
}

bool skipWithoutDb(benchmark::State& state) {
  if (defaultDb().ok) return false;
  state.SkipWithError(defaultDb().why.toStdString().c_str());
  return true;
}

void BM_DefaultStrongH430(benchmark::State& state) {
  if (skipWithoutDb(state)) return;
  DefaultDb& d = defaultDb();
  // A line number of 0 means the line is absent.
  if (!d.db().known().strong) return state.SkipWithError("no strong.wl sublinear");
  // The Old Testament: Genesis 1:1 to Malachi 4:6 (the whole text when it has no Genesis).
  SearchQuery& q = *d.s.query;
  // The range is set on the shared engine's query.
  q.rangeFrom = kov::VerseRef{"GEN", "GEN", 0, 1, 1, ' '};
  q.rangeTo = kov::VerseRef{"MAL", "MAL", 0, 4, 6, ' '};
  int hits = 0;
  for (auto _ : state) hits = runSearch(d.s, {{{d.db().known().strong, "H430"}}}, kov::SearchLogic::NoOrder);
  // The range is reset after the loop because the query belongs to the shared engine. Otherwise
  // later benchmarks would inherit the range.
  q.rangeFrom = q.rangeTo = kov::VerseRef{};
  state.counters["hits"] = hits;
}
BENCHMARK(BM_DefaultStrongH430)->Unit(benchmark::kMillisecond);

void BM_DefaultLemmaStar(benchmark::State& state) {
  if (skipWithoutDb(state)) return;
  DefaultDb& d = defaultDb();
  if (!d.db().known().lemma) return state.SkipWithError("no Lemma.wl sublinear");
  int hits = 0;
  for (auto _ : state) hits = runSearch(d.s, {{{d.db().known().lemma, "a*"}}}, kov::SearchLogic::NoOrder);
  state.counters["hits"] = hits;
}
BENCHMARK(BM_DefaultLemmaStar)->Unit(benchmark::kMillisecond);

void BM_DefaultKjvPhrase(benchmark::State& state) {
  if (skipWithoutDb(state)) return;
  DefaultDb& d = defaultDb();
  if (!d.kjv) return state.SkipWithError("no KJV translation");
  int hits = 0;
  for (auto _ : state) hits = runTranslation(d.s, "the LORD", kov::SearchLogic::Phrase, d.kjv);
  state.counters["hits"] = hits;
}
BENCHMARK(BM_DefaultKjvPhrase)->Unit(benchmark::kMillisecond);

void BM_DefaultThreeColumnsInOrder(benchmark::State& state) {
  if (skipWithoutDb(state)) return;
  DefaultDb& d = defaultDb();
  const int strong = d.db().known().strong;
  if (!strong) return state.SkipWithError("no strong.wl sublinear");
  int hits = 0;
  // Three columns, one number each, searched with InOrder logic.
  for (auto _ : state)
    hits = runSearch(d.s, {{{strong, "H7225"}}, {{strong, "H1254"}}, {{strong, "H430"}}},
                     kov::SearchLogic::InOrder);
  state.counters["hits"] = hits;
}
BENCHMARK(BM_DefaultThreeColumnsInOrder)->Unit(benchmark::kMillisecond);

// The main list's pointed forms (about 62,000): a word typed with its points, and the same
// consonants typed bare, which match whatever points the forms carry.
void mainListSearch(benchmark::State& state, const char* utf8) {
  if (skipWithoutDb(state)) return;
  DefaultDb& d = defaultDb();
  SearchQuery& q = *d.s.query;
  // The line setup is computed once, outside the loop.
  const std::vector<kov::QueryLineSetup> rows = kov::querySetupOf(d.db().appliedTable());
  int hits = 0;
  for (auto _ : state) {
    // The logic mode is set and the query rebuilt from the single typed cell on every iteration,
    // so whatever an earlier benchmark left in the shared query is overwritten each time.
    q.logicMode = kov::SearchLogic::NoOrder;
    kov::buildInterlinearQuery(q, {{QString::fromUtf8(utf8)}}, rows, false);
    d.s.wordListStage();
    d.s.selectAll();
    d.s.verseStage(true);
    hits = d.s.hitCount;
  }
  state.counters["hits"] = hits;
}
void BM_DefaultMainPointed(benchmark::State& state) {
  mainListSearch(state, "\u05D0\u05B1\u05DC\u05B9\u05D4\u05B4\u05D9\u05DD");
}
BENCHMARK(BM_DefaultMainPointed)->Unit(benchmark::kMillisecond);
void BM_DefaultMainConsonants(benchmark::State& state) {
  // The same letters as the pointed form above, with its three point code points (U+05B1, U+05B9,
  // U+05B4) left out.
  mainListSearch(state, "\u05D0\u05DC\u05D4\u05D9\u05DD");
}
BENCHMARK(BM_DefaultMainConsonants)->Unit(benchmark::kMillisecond);

// ---- Synthetic texts of Bible size ----

// 31,000 verses of 25 words over 8,000 word forms; every form has a Strong number
// "H<form mod 8674>" and a lemma of its first four letters.
struct SyntheticInterlinear {
  kov::InterlinearText db;
  SearchEngine s;
  int strong = 1, lemma = 2;

  SyntheticInterlinear() {
    constexpr int kForms = 8000, kVerses = 31000, kWords = 25;
    kov::GsContent gs;
    // The stream starts with a 0. Each verse is a verse code kVerse + 1 + v % 30, which cycles
    // through 30 values, then a 0, then 25 form numbers.
    gs.stream.push_back(0);
    std::uint32_t seed = 12345;
    for (int v = 0; v < kVerses; ++v) {
      gs.stream.push_back(std::uint16_t(kov::cell::kVerse + 1 + v % 30));
      gs.stream.push_back(0);
      for (int w = 0; w < kWords; ++w) {
        seed = seed * 1103515245u + 12345u;
        // Skewed towards small form numbers, as running text is.
        const std::uint32_t r = (seed >> 8) % kForms;
        gs.stream.push_back(std::uint16_t(1 + (r * r) / kForms));
      }
    }
    gs.hasStream = true;
    db.installGs(std::move(gs));
    // Each list gets entries 0 to 8000. Entry f holds the text for form f and points `next` at
    // itself.
    auto fill = [&](int list, auto text) {
      kov::WordList& l = db.list(list);
      l.reset(kForms + 1);
      for (int f = 0; f <= kForms; ++f) {
        l.entries[std::size_t(f)].text = text(f);
        l.entries[std::size_t(f)].next = f;
      }
    };
    const char* syll[] = {"ba", "lo", "ki", "me", "su", "ta", "ra", "no"};
    auto formText = [&](int f) {
      std::string t;
      // The base-8 digits of f, lowest first, each spelled as a syllable. For example, 10 gives
      // "ki" then "lo", so "kilo"; form 0 gives an empty string.
      for (int k = f; k > 0; k /= 8) t += syll[k % 8];
      return t;
    };
    fill(0, formText);
    // f never exceeds 8000, below 8674, so each form gets its own number and "H430" names form 430
    // alone.
    fill(strong, [](int f) { return "H" + std::to_string(f % 8674); });
    // Four letters are the first two syllables, so "lo*" matches the lemmas of forms with f % 8 ==
    // 1.
    fill(lemma, [&](int f) { return formText(f).substr(0, 4); });
    // Selection vectors for both lines, one zero per stream position.
    for (int r : {strong, lemma}) db.selection(r).assign(db.stream().size(), 0);
    // The stream limit is raised before the engine is attached and its hit map sized.
    kov::raiseMaxStreamPos(db.lastPosition());
    s.setDatabase(&db);
    s.sizeHitMap(true);
  }
};

SyntheticInterlinear& synthetic() {
  static SyntheticInterlinear d;
  return d;
}

void BM_SyntheticStrong(benchmark::State& state) {
  SyntheticInterlinear& d = synthetic();
  int hits = 0;
  for (auto _ : state) hits = runSearch(d.s, {{{d.strong, "H430"}}}, kov::SearchLogic::NoOrder);
  state.counters["hits"] = hits;
}
BENCHMARK(BM_SyntheticStrong)->Unit(benchmark::kMillisecond);

void BM_SyntheticLemmaStar(benchmark::State& state) {
  SyntheticInterlinear& d = synthetic();
  int hits = 0;
  for (auto _ : state) hits = runSearch(d.s, {{{d.lemma, "lo*"}}}, kov::SearchLogic::NoOrder);
  state.counters["hits"] = hits;
}
BENCHMARK(BM_SyntheticLemmaStar)->Unit(benchmark::kMillisecond);

void BM_SyntheticThreeColumnsInOrder(benchmark::State& state) {
  SyntheticInterlinear& d = synthetic();
  int hits = 0;
  for (auto _ : state)
    hits = runSearch(d.s, {{{d.strong, "H1"}}, {{d.strong, "H2"}}, {{d.strong, "H3"}}},
                     kov::SearchLogic::InOrder);
  state.counters["hits"] = hits;
}
BENCHMARK(BM_SyntheticThreeColumnsInOrder)->Unit(benchmark::kMillisecond);

// 31,000 verses of 25 words; "ye" and "bring" stand on either side of a comma.
struct SyntheticTranslation {
  // The translation is written into a temporary folder, read back through `calc` and `reader`, and
  // the reader is attached to the engine as slot 1. Any failure aborts, since no benchmark can run
  // without the data.
  QTemporaryDir dir;
  QString path;
  kov::ReferencePositions calc;
  kov::TranslationReader reader{1};
  SearchEngine s;
  SyntheticTranslation() {
    path = dir.path() + QStringLiteral("/B.t/");
    std::vector<kov::TranslationWriterVerse> verses;
    kov::BookTable names;
    const char* words[] = {"And",   "the",       "LORD",     "said",   "unto",  "Moses", ",",
                           "Speak", "children",  "of",       "Israel", "that",  "they",  "bring",
                           "me",    "an",        "offering", ":",      "every", "man",   "giveth",
                           "it",    "willingly", "with",     "his",    "heart", "ye"};
    verses =
        kov::bench::syntheticTranslation(std::vector<const char*>(std::begin(words), std::end(words)), names);
    QString error;
    if (!kov::writeTranslationData(path, QStringLiteral("B"), verses, names, &error)) {
      fprintf(stderr, "%s\n", qPrintable(error));
      std::abort();
    }
    calc.setDir(path);
    calc.setName(QStringLiteral("B"));
    calc.init();
    reader.setDir(path);
    reader.setName(QStringLiteral("B"));
    // The position calculator is set and initialized before reader.init() is called.
    reader.setPositionCalculator(&calc);
    if (!reader.init()) std::abort();
    s.setTranslation(1, &reader);
    s.sizeHitMap(true);
  }
};

void BM_SyntheticTranslationPhrase(benchmark::State& state) {
  // Static, so the translation is built only on the first run of this benchmark.
  static SyntheticTranslation t;
  int hits = 0;
  for (auto _ : state) hits = runTranslation(t.s, "ye bring", kov::SearchLogic::Phrase, 1);
  state.counters["hits"] = hits;
}
BENCHMARK(BM_SyntheticTranslationPhrase)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
