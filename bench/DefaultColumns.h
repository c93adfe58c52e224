#pragma once
// The verse columns the views draw with over the default database: its translations opened and
// every column showing the first source.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

#include "DefaultHebrew.h"
#include "display/ColumnSets.h"
#include "display/TextRenderer.h"
#include "display/VerseTextLayout.h"
#include "texts/SourceList.h"
#include "texts/Translations.h"

namespace kov::bench {

// The default database with every verse on its own row, loaded once for the widgets that draw
// it; null, the run skipped with the reason, when it cannot be read.
inline DefaultHebrew* defaultTextOrSkip(benchmark::State& state) {
  ensureApp<QApplication>();
  static DefaultHebrew l(true);
  if (l.ok) return &l;
  state.SkipWithError(l.why.toStdString().c_str());
  return nullptr;
}

struct DefaultColumns {
  TextRenderer render;
  VerseTextLayout layout{render};
  SourceList sources;
  std::unique_ptr<ColumnSets> columns;

  explicit DefaultColumns(DefaultHebrew& l) {
    l.texts->openTranslations();
    sources.build(l.texts->translations(), {});
    columns = std::make_unique<ColumnSets>(layout, render, &l.texts->translations(), l.texts->prgDir(), QString(),
                                           &l.texts->references());
    columns->assignByNames({}, sources);
  }
};

inline VerseRef genesisOne() {
  VerseRef gen;
  gen.bookCode = "GEN";
  gen.chapter = 1;
  gen.verse = 1;
  return gen;
}

}  // namespace kov::bench
