// Switching the panel layouts on the default database at 1920 x 1080, as a user meets it: from the
// layout button to the last paint of the window, between "Standard" (interlinear, concordant view,
// search results and translations showing) and "Search Results" (interlinear, a bar, the results).
// Needs the default database in $KOV_HOME.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <memory>

#include "DefaultHebrew.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Startup.h"
#include "ui/layouts/LayoutWindows.h"

namespace {

using namespace kov;

struct Program {
  QTemporaryDir config;
  std::unique_ptr<Startup> startup;
  QString why;

  Program() {
    bench::ensureApp<QApplication>();
    const QString home = qEnvironmentVariable("KOV_HOME");
    if (home.isEmpty() || !QDir(home + QStringLiteral("/interlinear/WLC")).exists()) {
      why = QStringLiteral("no default database: set KOV_HOME to a program folder built by scripts/run.sh");
      return;
    }
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    startup = std::make_unique<Startup>();
    if (!startup->start() || !startup->layoutWindows()) {
      why = QStringLiteral("the program did not start on ") + home;
      startup.reset();
      return;
    }
    MainWindow& main = *startup->mainWindow();
    main.resize(1920, 1080);
    main.show();
    QApplication::processEvents();
  }
};

Program& program() {
  static Program p;
  return p;
}

void switchLayouts(benchmark::State& state, int from, int to) {
  Program& p = program();
  if (!p.startup) {
    state.SkipWithError(p.why.toStdString().c_str());
    return;
  }
  MainWindow& main = *p.startup->mainWindow();
  LayoutWindows& layouts = *p.startup->layoutWindows();
  int n = from;
  for (auto _ : state) {
    n = n == from ? to : from;
    layouts.applyLayout(n, true);
    // Everything the switch asked for, painted.
    QApplication::processEvents();
    main.repaint();
  }
}

void BM_SwitchStandardAndSearchResults(benchmark::State& state) { switchLayouts(state, 1, 4); }
BENCHMARK(BM_SwitchStandardAndSearchResults)->Unit(benchmark::kMillisecond);

void BM_SwitchStandardAndInterlinear(benchmark::State& state) { switchLayouts(state, 1, 5); }
BENCHMARK(BM_SwitchStandardAndInterlinear)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
