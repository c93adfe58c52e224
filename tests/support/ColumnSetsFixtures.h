#pragma once
// The verse columns a view is built with. Header-only: only test programs that link the display
// layer (or above) include it.
#include <memory>

#include "display/ColumnSets.h"
#include "texts/SourceList.h"
#include "texts/Translations.h"

namespace kov::test {

// The source list of `translations` (no note collections) and the three column sets, every column
// showing the first source, as a start with no stored column names has them.
struct ColumnSetsFixture {
  SourceList sources;
  std::unique_ptr<ColumnSets> sets;

  ColumnSetsFixture(VerseTextLayout& layout, TextRenderer& render, Translations* translations,
                    References* refs = nullptr) {
    if (translations) sources.build(*translations, {});
    sets = std::make_unique<ColumnSets>(layout, render, translations, QString(), QString(), refs);
    sets->assignByNames({}, sources);
  }
};

}  // namespace kov::test
