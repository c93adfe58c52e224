#pragma once
// A small program folder for the printing and export tests: a Greek-like text of two chapters
// with a gloss line, the KJV beside it, opened as the program opens its folder.
#include <QPainter>

#include <memory>
#include <string>

#include "output/PageEngine.h"
#include "support/ProgramTextsFixtures.h"
#include "support/TranslationFixtures.h"
#include "texts/SourceList.h"

namespace kov::test {

struct OutputFixture {
  std::unique_ptr<InterlinearFixture> fx;
  std::unique_ptr<ProgramTexts> texts;
  SourceList sources;
  std::unique_ptr<PageEngine> engine;

  explicit OutputFixture(const std::string& text, const LineOptions& options = {}) {
    InterlinearSpec s;
    // Word form 0 is the gap word: a first book holds it alone.
    s.text = "#ZZZ 1: _ " + text;
    s.sublinears = {sublinear(QStringLiteral("gloss.wl"),
                              {{"logos", {"word"}}, {"kai", {"and"}}, {"theos", {"God"}}, {"arche", {"beginning"}}})};
    fx = buildInterlinear(s);
    testing::writeTranslation(fx->dir.path() + QStringLiteral("/KJV.t/"), QStringLiteral("KJV"),
                              {testing::wordsVerse("MAT", 1, 1, {"In", "the", "beginning", "was", "the", "Word"}),
                               testing::wordsVerse("MAT", 1, 2, {"And", "God", "spoke"}),
                               testing::wordsVerse("MAT", 2, 1, {"Then", "came", "light"})});
    texts = openFixtureFolder(*fx, options);
    // Print fonts the size the factory presets give them.
    SublinearTable& t = db().appliedTable();
    for (int j = 0; j < t.slotCount; ++j)
      for (int p = 1; p < kPresentations; ++p)
        t.slot(j).fonts[std::size_t(p)] = SublinearFont{QStringLiteral("DejaVu Sans"), p == 1 ? -60 : -40, 0, 0, 0};
    sources.build(texts->translations(), {});
    engine = std::make_unique<PageEngine>(db(), texts->references(), &texts->translations(), sources,
                                          texts->prgDir(), QString());
  }
  InterlinearText& db() { return texts->interlinear(); }

  // One column with the KJV, print preset A.
  static PageSetup withKjv() {
    PageSetup s;
    s.columnCount = 1;
    s.columnNames[0] = QStringLiteral("KJV");
    return s;
  }
};

}  // namespace kov::test
