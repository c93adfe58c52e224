// What checking the manifests adds to opening the default database: every file of the Hebrew text's
// folder and of the KJV checked against its folder's manifest, as the readers do at open. The readers
// hold the files already, so the bytes are read once beforehand; the KJV's code stream, which the
// reader reads in blocks, is read through for its check as the reader does. Needs $KOV_HOME.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

#include <cstdio>
#include <vector>

#include "core/Manifest.h"

namespace {

struct HeldFile {
  QString path;
  QByteArray bytes;
};

std::vector<HeldFile> heldFiles(const QString& home, qint64* total) {
  std::vector<HeldFile> files;
  for (const QString& folder : {home + QStringLiteral("/interlinear/WLC"), home + QStringLiteral("/KJV.t")}) {
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files)) {
      if (info.fileName() == kov::Manifest::kFileName || info.suffix() == QLatin1String("GD")) continue;
      QFile f(info.filePath());
      if (!f.open(QIODevice::ReadOnly)) continue;
      files.push_back({info.filePath(), f.readAll()});
      *total += files.back().bytes.size();
    }
  }
  return files;
}

void BM_CheckDefaultDatabaseAtOpen(benchmark::State& state) {
  const QString home = qEnvironmentVariable("KOV_HOME");
  if (home.isEmpty() || !QFile::exists(home + QStringLiteral("/interlinear/WLC/") + kov::Manifest::kFileName)) {
    state.SkipWithError("no default database with manifests: set KOV_HOME to one built by scripts/run.sh");
    return;
  }
  qint64 total = 0;
  const std::vector<HeldFile> files = heldFiles(home, &total);
  const QString gd = home + QStringLiteral("/KJV.t/KJV.GD");
  total += QFileInfo(gd).size();
  for (auto _ : state) {
    int changed = 0;
    for (const HeldFile& f : files) changed += kov::manifestMismatch(f.path, f.bytes).isEmpty() ? 0 : 1;
    changed += kov::manifestMismatchOfFile(gd).isEmpty() ? 0 : 1;
    if (changed != 0) state.SkipWithError("a file of the default database does not match its manifest");
    benchmark::DoNotOptimize(changed);
  }
  state.SetBytesProcessed(state.iterations() * total);
  state.counters["files"] = double(files.size() + 1);
}
BENCHMARK(BM_CheckDefaultDatabaseAtOpen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
