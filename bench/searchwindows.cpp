// The search windows on the default database, as a user meets them: from the search dialog's
// search button to the results panel painted (the word-list stage, the verse stage over the Old
// Testament, the verse list and the first page of verses drawn, the interlinear window marked),
// and scrolling the results panel by one page. Needs the default database in $KOV_HOME.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include "DefaultHebrew.h"
#include "core/IniFile.h"
#include "search/SearchEngine.h"
#include "ui/app/MainWindow.h"
#include "ui/layouts/StackPanel.h"
#include "ui/search/SearchDialog.h"
#include "ui/search/SearchResultsPanel.h"
#include "ui/search/SearchWindows.h"
#include "ui/app/Startup.h"
#include "ui/app/UserPrompts.h"

namespace {

using namespace kov;

// A full match list says so in a box; nobody is there to close it.
class SilentPrompts : public UserPrompts {
 public:
  void inform(QWidget*, const QString&) override {}
  void error(QWidget*, const QString&) override {}
  bool ask(QWidget*, const QString&) override { return true; }
  bool confirm(QWidget*, const QString&) override { return true; }
};

// The program started once on the default database, at 1920 x 1080 with a 500-pixel results panel.
// Its folder links to the default one; only the Hebrew preset is a copy, with the lemma line added so
// that the grid offers it.
struct Program {
  QTemporaryDir config;
  QTemporaryDir folder;
  SilentPrompts silent;
  UserPrompts::Override silentInPlace{silent};
  std::unique_ptr<Startup> startup;
  QString why;

  Program() {
    bench::ensureApp<QApplication>();
    const QString home = qEnvironmentVariable("KOV_HOME");
    if (home.isEmpty() || !QDir(home + QStringLiteral("/interlinear/WLC")).exists()) {
      why = QStringLiteral("no default database: set KOV_HOME to a program folder built by scripts/run.sh");
      return;
    }
    if (!linkProgramFolder(home)) {
      why = QStringLiteral("cannot prepare a program folder in ") + folder.path();
      return;
    }
    qputenv("KOV_HOME", folder.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    startup = std::make_unique<Startup>();
    const bool started = startup->start() && startup->searchWindows();
    qputenv("KOV_HOME", home.toUtf8());
    if (!started) {
      why = QStringLiteral("the program did not start on ") + home;
      startup.reset();
      return;
    }
    MainWindow& main = *startup->mainWindow();
    main.resize(1920, 1080);
    StackPanel* dock = main.panel(MainWindow::Panel::SearchResults);
    dock->setMinimumHeight(500);
    dock->show();
  }

  bool linkProgramFolder(const QString& home) {
    const QDir from(home);
    const QString to = folder.path() + QLatin1Char('/');
    for (const QString& entry : from.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
      if (entry != QLatin1String("Default.ini") && !QFile::link(from.filePath(entry), to + entry))
        return false;
    QDir().mkpath(to + QStringLiteral("Default.ini"));
    const QDir factory(from.filePath(QStringLiteral("Default.ini")));
    for (const QString& f : factory.entryList(QDir::Files))
      if (!QFile::copy(factory.filePath(f), to + QStringLiteral("Default.ini/") + f)) return false;
    IniFile preset(to + QStringLiteral("Default.ini/Hebrew.pre"));
    if (!preset.load()) return false;
    const QString wl = QStringLiteral("WL");
    const int last = preset.readInteger(wl, QStringLiteral("max"), 4) + 1;
    preset.writeInteger(wl, QStringLiteral("max"), last);
    preset.writeString(wl, QStringLiteral("%1Name").arg(last), QStringLiteral("Lemma.wl"));
    preset.writeInteger(wl, QStringLiteral("%1visible").arg(last), 1);
    return preset.save();
  }
  SearchWindows& windows() { return *startup->searchWindows(); }

  // Types `pattern` into the grid row of the line named `line`, in the first `columns` columns.
  bool type(const QString& line, const QString& pattern, int columns = 1) {
    SearchDialog& d = *windows().dialog();
    d.showTab(true);
    QTableWidget* grid = d.grid();
    int row = -1;
    for (int r = 0; r < grid->rowCount(); ++r) {
      if (grid->item(r, 0)->text().compare(line, Qt::CaseInsensitive) == 0) row = r;
      for (int c = 0; c < SearchDialog::kQueryColumns; ++c) d.setCell(c, r, QString());
    }
    if (row < 0) return false;
    for (int c = 0; c < columns; ++c) d.setCell(c, row, pattern);
    return true;
  }
  void search() { windows().dialog()->findChild<QPushButton*>(QStringLiteral("Bn_Next"))->click(); }
};

Program& program() {
  static Program p;
  return p;
}

void searchToPanel(benchmark::State& state, const QString& line, const QString& pattern, int columns = 1) {
  Program& p = program();
  if (!p.startup) {
    state.SkipWithError(p.why.toStdString().c_str());
    return;
  }
  if (!p.type(line, pattern, columns)) {
    state.SkipWithError("no such line in the preset");
    return;
  }
  for (auto _ : state) p.search();
  SearchEngine& e = *p.startup->search();
  state.counters["hits"] = e.hitCount;
  state.counters["verses"] = e.verseCount;
  state.counters["areaHeight"] = p.windows().panel()->area()->height();
}

void BM_SearchStrongH430ToPanel(benchmark::State& state) {
  searchToPanel(state, QStringLiteral("strong"), QStringLiteral("H430"));
}
BENCHMARK(BM_SearchStrongH430ToPanel)->Unit(benchmark::kMillisecond);

void BM_SearchLemmaWithStarToPanel(benchmark::State& state) {
  searchToPanel(state, QStringLiteral("Lemma"), QStringLiteral("א*ל*"));
}
BENCHMARK(BM_SearchLemmaWithStarToPanel)->Unit(benchmark::kMillisecond);

// Two columns that match every word: two full match lists and a hit at nearly every word.
void BM_SearchTwoBroadColumnsToPanel(benchmark::State& state) {
  if (program().startup) program().windows().dialog()->setLogicMode(int(SearchLogic::NoOrder));
  searchToPanel(state, QStringLiteral("strong"), QStringLiteral("*"), 2);
}
BENCHMARK(BM_SearchTwoBroadColumnsToPanel)->Unit(benchmark::kMillisecond);

// Ten columns that match every word, in order: ten full match grids and a long verse stage. Besides
// the time, the longest stretch in which the program handled no event (longestStallMs): how long the
// windows froze at most.
void BM_SearchTenBroadColumnsInOrderToPanel(benchmark::State& state) {
  Program& p = program();
  if (!p.startup || !p.type(QStringLiteral("strong"), QStringLiteral("*"), SearchDialog::kQueryColumns)) {
    state.SkipWithError(p.why.isEmpty() ? "no such line in the preset" : p.why.toStdString().c_str());
    return;
  }
  p.windows().dialog()->setLogicMode(int(SearchLogic::InOrder));
  QElapsedTimer sinceEvents;
  qint64 longest = 0;
  QTimer tick;
  tick.setInterval(0);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    longest = std::max(longest, sinceEvents.elapsed());
    sinceEvents.start();
  });
  for (auto _ : state) {
    tick.start();
    sinceEvents.start();
    p.search();
    longest = std::max(longest, sinceEvents.elapsed());
    tick.stop();
  }
  SearchEngine& e = *p.startup->search();
  state.counters["longestStallMs"] = double(longest);
  state.counters["verses"] = e.verseCount;
  p.windows().dialog()->setLogicMode(int(SearchLogic::NoOrder));
}
BENCHMARK(BM_SearchTenBroadColumnsInOrderToPanel)->Unit(benchmark::kMillisecond);

// One page down the results of H430 (2,600 hits): the next verses drawn where the last left off.
void BM_ScrollResultsOnePage(benchmark::State& state) {
  Program& p = program();
  if (!p.startup || !p.type(QStringLiteral("strong"), QStringLiteral("H430"))) {
    state.SkipWithError(p.why.toStdString().c_str());
    return;
  }
  p.search();
  SearchResultsPanel& panel = *p.windows().panel();
  const int rows = int(panel.rows().size());
  int drawn = 0;
  for (auto _ : state) {
    // A page: the verse below the last one drawn comes to the top.
    const int next = panel.area()->firstRow() + std::max(1, panel.area()->rowsDrawn());
    panel.showRow(next < rows ? next : 0);
    drawn += panel.area()->rowsDrawn();
  }
  state.counters["versesPerPage"] = double(drawn) / double(std::max<std::int64_t>(1, state.iterations()));
  state.counters["rows"] = rows;
  state.counters["hits"] = p.startup->search()->hitCount;
  state.counters["rows"] = rows;
}
BENCHMARK(BM_ScrollResultsOnePage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
