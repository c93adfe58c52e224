#pragma once
// Opening fixture program folders the way the program opens its folder. Header-only: only test
// programs that link the search layer (or above) include it.
#include <QString>

#include <memory>

#include "search/ProgramTexts.h"
#include "support/InterlinearFixtures.h"

namespace kov::test {

// The preset of a fixture: its main text and its sublinears in order, with `options`.
inline TextPreset fixturePreset(const InterlinearFixture& fx, const LineOptions& options = {}) {
  TextPreset preset;
  preset.mainText = fx.desc.main;
  preset.table.entries.resize(fx.desc.sublinears.size() + 1);
  preset.table.entries[0].fileName = fx.desc.main + QStringLiteral(".WL0");
  for (std::size_t i = 0; i < fx.desc.sublinears.size(); ++i)
    preset.table.entries[i + 1].fileName = fx.desc.sublinears[i].fileName;
  preset.options = options;
  return preset;
}

// Opens the program folder of a fixture through the program's opener: the fixture's text with its
// sublinears and `options`, and every translation the folder holds. `opening` receives what the
// opening of the text found.
inline std::unique_ptr<ProgramTexts> openFixtureFolder(const InterlinearFixture& fx,
                                                       const LineOptions& options = {},
                                                       InterlinearOpening* opening = nullptr) {
  auto texts = std::make_unique<ProgramTexts>(fx.dir.path());
  ProgramTexts::InterlinearRequest request;
  request.text = fx.desc.main;
  request.preset = fixturePreset(fx, options);
  const InterlinearOpening opened = texts->openInterlinear(request);
  if (opening) *opening = opened;
  texts->openTranslations();
  return texts;
}

}  // namespace kov::test
