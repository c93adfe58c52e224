#include "texts/Translations.h"

#include <QDir>

#include "core/ProgramFolder.h"

namespace kov {

Translations::Translations() {
  for (int i = 0; i < kSlots; ++i) {
    calcs_[std::size_t(i)] = std::make_unique<ReferencePositions>();
    readers_[std::size_t(i)] = std::make_unique<TranslationReader>(i + 1);
  }
}

QStringList Translations::find(const QString& prgDir) {
  QStringList names;
  const QStringList dirs = QDir(prgDir).entryList({QStringLiteral("*.t")}, QDir::Dirs | QDir::NoDotAndDotDot,
                                                  QDir::Name | QDir::IgnoreCase);
  for (const QString& d : dirs) {
    if (names.size() >= kSlots) break;
    names << d.left(d.size() - 2);
  }
  return names;
}

QStringList Translations::open(const QString& prgDir) {
  QStringList log;
  names_ = find(prgDir);
  failures_.clear();
  ready_.fill(false);
  for (int slot = 1; slot <= count(); ++slot) {
    const QString& name = names_[slot - 1];
    const QString dir = withTrailingSlash(prgDir) + name + QStringLiteral(".t/");
    ReferencePositions& c = calc(slot);
    c.setDir(dir);
    c.setName(name);
    const int failures = c.init();
    if (failures != 0) log << QStringLiteral("init calcpos error: %1").arg(failures);
    TranslationReader& r = reader(slot);
    r.setDir(dir);
    r.setName(name);
    r.setPositionCalculator(&c);
    if (c.bookCount() > 0) r.curRef.bks = c.book(1).bks;
    // A translation that does not fit the reader's tables is left out; the others open.
    try {
      ready_[std::size_t(slot - 1)] = r.init();
    } catch (const std::exception& e) {
      failures_ << name + QStringLiteral(" could not be opened: ") + QString::fromUtf8(e.what());
      log << failures_.back();
    }
    if (ready_[std::size_t(slot - 1)]) log << name + QStringLiteral(" initialized.");
  }
  return log;
}

QString Translations::description(int slot) const {
  if (slot < 1 || slot > count()) return {};
  const ReferencePositions& c = *calcs_[std::size_t(slot - 1)];
  return QString::fromLatin1(c.description().c_str());
}

}  // namespace kov
