// A translation folder as the program finds it at start-up: "<name>.t" in the program folder
// with its book table (.bk), chapter table (.gdi), word tables (.WI1, .WI2, .wgp) and code
// stream (.GD). The folder is opened by Translations, then every book is read from its start,
// and references are converted both ways as the views and the search do.
//
// Input: six parts (FuzzParts.h) in the order .bk, .gdi, .WI1, .WI2, .wgp, .GD.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

#include "FuzzParts.h"
#include "db/References.h"
#include "texts/Translations.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QTemporaryDir prg;
  static const char* const kExtensions[] = {".bk", ".gdi", ".WI1", ".WI2", ".wgp", ".GD"};
  const QString folder = prg.path() + QStringLiteral("/F.t/");
  QDir().mkpath(folder);
  const std::vector<QByteArray> parts = kov::fuzz::splitParts(data, size, 6);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    QFile f(folder + QStringLiteral("F") + QLatin1String(kExtensions[i]));
    if (f.open(QIODevice::WriteOnly)) f.write(parts[i]);
  }

  kov::Translations translations;
  translations.open(prg.path());
  if (translations.count() != 1) __builtin_trap();
  translations.description(1);
  if (!translations.initialized(1)) return 0;

  kov::ReferencePositions& calc = translations.calc(1);
  kov::TranslationReader& reader = translations.reader(1);
  kov::References refs;
  kov::TranslationSlotVerses verses;
  refs.setCalculator(1, &calc);
  verses.setReader(1, &reader);
  refs.setTranslationVerses(&verses);

  const int books = std::min(calc.bookCount(), 70);
  for (int b = 1; b <= books; ++b) {
    reader.curRef = kov::VerseRef{};
    reader.curRef.bookCode = calc.book(b).bookCode;
    reader.curRef.chapter = 1;
    reader.curRef.verse = 1;
    if (!reader.gotoRef()) continue;
    const std::int32_t start = reader.position();
    for (int v = 0; v < 30 && !reader.readVerse(); ++v) {
    }
    const kov::VerseRef at = refs.positionToRef(1, start);
    refs.refToPosition(1, at);
    refs.serialVerse(at);
    refs.formatRef(1, at, true);
  }
  reader.stepVerses(0, 3, true);
  reader.stepVerses(reader.lastRecord(), -3, false);
  return 0;
}
