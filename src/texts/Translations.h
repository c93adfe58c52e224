#pragma once
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

#include "db/ReferencePositions.h"
#include "texts/TranslationReader.h"

namespace kov {

class TranslationCheckMemory;

// The translations of the program folder: up to ten folders "<name>.t", each opened into its
// slot (1..10) with a verse index and a text reader. Found once at start-up.
class Translations {
 public:
  static constexpr int kSlots = 10;

  Translations();

  // The names of the "*.t" folders of the program folder, the first ten in listing order.
  static QStringList find(const QString& prgDir);

  // Finds the translations and opens each. Returns the log lines of the opening
  // ("init calcpos error: n", "<name> initialized.", "<name> could not be opened: ...").
  QStringList open(const QString& prgDir);
  // Opens translation `name` of the program folder into `slot` and checks its files against each
  // other. A translation whose files are missing, damaged or do not fit together is not
  // initialised and its reader is closed, so its columns stay empty. Appends the log lines.
  bool openSlot(const QString& prgDir, int slot, const QString& name, QStringList& log);
  // Translations found whole before, whose files have not changed since, are not read through
  // again (not owned; nullptr checks every time).
  void setCheckMemory(TranslationCheckMemory* memory) { memory_ = memory; }

  const QStringList& names() const { return names_; }
  // Why translations could not be opened, one line a slot that failed at its last opening.
  QStringList failures() const;
  int count() const { return int(names_.size()); }
  // Slot 1..10; the objects of empty slots exist too.
  ReferencePositions& calc(int slot) { return *calcs_.at(std::size_t(slot - 1)); }
  TranslationReader& reader(int slot) { return *readers_.at(std::size_t(slot - 1)); }
  bool initialized(int slot) const { return ready_.at(std::size_t(slot - 1)); }
  // Why the translation of `slot` could not be opened; empty when it opened.
  const QString& failure(int slot) const { return failure_.at(std::size_t(slot - 1)); }
  // The description of a translation: the first line of its book table file.
  QString description(int slot) const;

 private:
  QStringList names_;
  std::array<std::unique_ptr<ReferencePositions>, kSlots> calcs_;
  std::array<std::unique_ptr<TranslationReader>, kSlots> readers_;
  std::array<bool, kSlots> ready_{};
  std::array<QString, kSlots> failure_;
  TranslationCheckMemory* memory_ = nullptr;
};

}  // namespace kov
