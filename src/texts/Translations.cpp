/*
 * Finds the translation folders of the program folder and opens each into its slot. open clears
 * the slots' outcome and calls openSlot for each name found, in listing order. openSlot
 * initialises the slot's verse index and points the reader at it, then reads the files; unless the
 * check memory vouches for them as unchanged, it also checks them against each other. The ready
 * flag and failure text of the slot record the outcome, and failures() gathers the texts.
 */
#include "texts/Translations.h"

#include <QDir>

#include "core/ProgramFolder.h"
#include "texts/TranslationCheck.h"
#include "texts/TranslationCheckMemory.h"

namespace kov {

// The objects of all ten slots exist even when fewer translations are found; the reader of slot n
// gets trnIndex n.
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
    // Drops the ".t" ending, so folder "abc.t" gives "abc".
    names << d.left(d.size() - 2);
  }
  return names;
}

QStringList Translations::open(const QString& prgDir) {
  QStringList log;
  names_ = find(prgDir);
  // Slots beyond the translations found stay not ready and have no failure text.
  ready_.fill(false);
  for (QString& f : failure_) f.clear();
  for (int slot = 1; slot <= count(); ++slot) openSlot(prgDir, slot, names_[slot - 1], log);
  return log;
}

bool Translations::openSlot(const QString& prgDir, int slot, const QString& name, QStringList& log) {
  const auto i = std::size_t(slot - 1);
  const QString dir = withTrailingSlash(prgDir) + name + QStringLiteral(".t/");
  ReferencePositions& c = calc(slot);
  c.setDir(dir);
  c.setName(name);
  std::vector<ReferencePositionsError> indexErrors;
  const int indexFailures = c.init(&indexErrors);
  if (indexFailures != 0) log << QStringLiteral("init calcpos error: %1").arg(indexFailures);
  TranslationReader& r = reader(slot);
  r.setDir(dir);
  r.setName(name);
  r.setPositionCalculator(&c);
  if (c.bookCount() > 0) r.curRef.bookCode = c.book(1).bookCode;
  QStringList why;
  for (const ReferencePositionsError& e : indexErrors) why << e.text;
  // What the files are now, taken before they are read: a change while they are read is seen
  // at the next start.
  const QString stamp = memory_ ? TranslationCheckMemory::stampOf(dir) : QString();
  const bool passedBefore = memory_ && memory_->passed(dir, stamp);
  // A translation that does not fit the reader's tables is left out; the others open.
  try {
    if (!r.init())
      why << r.error();
    else if (!passedBefore)
      why << translationProblems(r, c);
  } catch (const std::exception& e) {
    why << QString::fromUtf8(e.what());
  }
  // Index errors count as well: a slot whose reader opened still fails when its verse index
  // reported errors.
  ready_[i] = why.isEmpty();
  failure_[i].clear();
  // A failing folder is forgotten, and a newly passed one is remembered with the stamp taken
  // before reading; one that passed before is left as it is.
  if (memory_) {
    if (!ready_[i])
      memory_->forget(dir);
    else if (!passedBefore)
      memory_->remember(dir, stamp);
  }
  if (ready_[i]) {
    log << name + QStringLiteral(" initialized.");
    return true;
  }
  // Its columns stay empty rather than showing what a damaged stream would make of them.
  if (r.isOpen()) r.toggleOpen();
  failure_[i] = name + QStringLiteral(" could not be opened: ") + why.join(QStringLiteral("; "));
  log << failure_[i];
  return false;
}

QStringList Translations::failures() const {
  QStringList out;
  for (const QString& f : failure_)
    if (!f.isEmpty()) out << f;
  return out;
}

QString Translations::description(int slot) const {
  if (slot < 1 || slot > count()) return {};
  const ReferencePositions& c = *calcs_[std::size_t(slot - 1)];
  return QString::fromLatin1(c.description().c_str());
}

}  // namespace kov
