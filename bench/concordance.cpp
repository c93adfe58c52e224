// The word-study windows on the default database, as a user meets them: the concordant view
// collected, its table built and painted (H430 with the default lines; the most frequent word form
// of the Old Testament; every word of Genesis), and the Strong's note window of H430 and G3056
// filled and painted, and two keystrokes in its input while a word of the text is typed. Needs the
// default database in $KOV_HOME.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScreen>
#include <QTableView>

#include <algorithm>

#include "DefaultHebrew.h"
#include "db/InterlinearText.h"
#include "db/References.h"
#include "db/StreamLimits.h"
#include "db/StreamWalker.h"
#include "db/SublinearText.h"
#include "search/Concordance.h"
#include "search/SearchEngine.h"
#include "search/SearchQuery.h"
#include "texts/NoteSources.h"
#include "ui/study/ConcordantView.h"
#include "ui/study/StrongNoteWindow.h"
#include "ui/widgets/LineFont.h"

namespace {

using namespace kov;

struct Study {
  bench::DefaultHebrew hebrew;
  SearchEngine engine;
  ConcordantView view;
  Study() {
    if (!hebrew.ok) return;
    raiseMaxStreamPos(hebrew.db().lastPosition());
    engine.setDatabase(&hebrew.db());
    engine.setReferences(&hebrew.texts->references());
    view.resize(1920, 400);
  }
  InterlinearText& db() { return hebrew.db(); }
  // The stream position of a book's first verse.
  std::int32_t startOf(const char* book) {
    VerseRef r;
    r.bookCode = book;
    r.chapter = 1;
    r.verse = 1;
    return hebrew.texts->references().refToPosition(0, r);
  }
  std::vector<int> lines() {
    const KnownSublinears& k = db().known();
    std::vector<int> out;
    for (int slot : {k.strong, k.parsing, 0})
      if (slot >= 0) out.push_back(slot);
    return out;
  }
  // One cell of the first column (8-bit, as the list holds it) and a range of positions.
  void collect(int row, const QString& pattern, std::int32_t from = 0, std::int32_t to = -1) {
    const SublinearTable& table = db().appliedTable();
    std::vector<std::vector<QString>> typed(1, std::vector<QString>(std::size_t(table.slotCount)));
    typed[0][std::size_t(row)] = pattern;
    buildInterlinearQuery(*engine.query, typed, querySetupOf(table), false);
    engine.wordListStage();
    Concordance c;
    Concordance::Setup setup{lines()};
    setup.from = from;
    setup.to = to;
    c.collect(db(), *engine.matchLists.list(0), setup);
    ConcordanceTable t = concordanceTable(db(), c, {});
    std::vector<ConcordanceModel::LineLook> looks;
    for (int slot : c.columnSlots())
      looks.push_back({lineFont(db().appliedTable().slot(slot), 1.0, 96.0), false});
    view.setTable(std::move(t), std::move(looks));
    view.grab();
  }
};

Study& study() {
  bench::ensureApp<QApplication>();
  static Study s;
  return s;
}

void BM_ConcordantViewOfH430(benchmark::State& state) {
  Study& s = study();
  if (!s.hebrew.ok) return state.SkipWithError(qPrintable(s.hebrew.why));
  for (auto _ : state) s.collect(s.db().known().strong, QStringLiteral("H430"));
  state.counters["rows"] = s.view.model().rowCount();
}

void BM_ConcordantViewOfTheMostFrequentForm(benchmark::State& state) {
  Study& s = study();
  if (!s.hebrew.ok) return state.SkipWithError(qPrintable(s.hebrew.why));
  std::vector<std::int32_t> counts(s.db().list(0).entries.size());
  for (std::uint16_t c : s.db().stream())
    if (cell::isWord(c) && c < counts.size()) ++counts[c];
  // The most frequent form that is a word (not an empty gap), without the maqaf or sof pasuq after it.
  const auto wordOf = [&s](std::size_t w) {
    QString form = sublinearText(s.db().appliedTable().slot(0), s.db().list(0).entries[w].text);
    while (!form.isEmpty() && !form.back().isLetterOrNumber() && !form.back().isMark()) form.chop(1);
    return form;
  };
  std::size_t most = 0;
  for (std::size_t w = 1; w < counts.size(); ++w)
    if ((most == 0 || counts[w] > counts[most]) && !wordOf(w).isEmpty()) most = w;
  const QString form = wordOf(most);
  state.SetLabel(form.toStdString());
  for (auto _ : state) s.collect(0, form);
  state.counters["occurrences"] = counts[most];
  state.counters["hits"] = double(s.view.model().table().hits);
}

void BM_ConcordantViewOfGenesis(benchmark::State& state) {
  Study& s = study();
  if (!s.hebrew.ok) return state.SkipWithError(qPrintable(s.hebrew.why));
  const std::int32_t from = s.startOf("GEN"), to = s.startOf("EXO") - 1;
  for (auto _ : state) s.collect(s.db().known().strong, QStringLiteral("*"), from, to);
  state.counters["rows"] = s.view.model().rowCount();
}

// The Strong's note window over the default database's note collections, made once.
StrongNoteWindow& noteWindow(Study& s) {
  static StrongNoteWindow w(s.db());
  static const bool ready = [&] {
    const QString home = qEnvironmentVariable("KOV_HOME") + QLatin1Char('/');
    w.setSources(home, scanStrongNoteSources(home));
    w.resize(520, 600);
    return true;
  }();
  (void)ready;
  return w;
}

void BM_StrongNotes(benchmark::State& state, const char* number) {
  Study& s = study();
  if (!s.hebrew.ok) return state.SkipWithError(qPrintable(s.hebrew.why));
  StrongNoteWindow& w = noteWindow(s);
  for (auto _ : state) {
    w.showFor(QString());
    w.showFor(QString::fromLatin1(number));
    w.grab();
  }
  state.counters["chars"] = double(w.notesText().size());
}

// A word typed into the Strong's note window: the keystroke before the word is whole (no form of
// the text reads so) and the one that completes it (its Strong numbers listed, the first's notes shown).
void BM_StrongWordKeystrokes(benchmark::State& state) {
  Study& s = study();
  if (!s.hebrew.ok) return state.SkipWithError(qPrintable(s.hebrew.why));
  StrongNoteWindow& w = noteWindow(s);
  // A word of Genesis 1:1 (the third word cell).
  std::int32_t p = s.startOf("GEN");
  int seen = 0;
  for (; p <= s.db().lastPosition(); ++p)
    if (cell::isWord(s.db().stream()[std::size_t(p)]) && ++seen == 3) break;
  const QString word = sublinearText(s.db().appliedTable().slot(0),
                                     s.db().list(0).entries[s.db().stream()[std::size_t(p)]].text);
  const QString typing = word.chopped(1);
  for (auto _ : state) {
    w.showFor(typing);
    w.showFor(word);
  }
  state.SetLabel(word.toStdString());
  state.counters["renderings"] = double(w.renderings().size());
}

}  // namespace

BENCHMARK(BM_StrongWordKeystrokes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConcordantViewOfH430)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConcordantViewOfTheMostFrequentForm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConcordantViewOfGenesis)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StrongNotes, H430, "H430")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StrongNotes, G3056, "G3056")->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
