#pragma once
#include <QString>

#include <optional>

#include "core/IniFile.h"

namespace kov {

// Remembers the translations found whole, by the size and time stamp of each of their files, so
// that one whose files have not changed since is not read through again at every start. Kept in
// an INI file of the user's settings folder; a file that cannot be read or written only means
// that the checks run again.
class TranslationCheckMemory {
 public:
  explicit TranslationCheckMemory(QString file);

  // What the translation folder's files are now: their names, sizes and modification times.
  static QString stampOf(const QString& folder);
  // The folder was found whole when its files were as `stamp` says.
  bool passed(const QString& folder, const QString& stamp) const;
  void remember(const QString& folder, const QString& stamp);
  void forget(const QString& folder);

 private:
  // The file, read once; nullptr when it cannot be read.
  IniFile* store() const;

  QString file_;
  mutable std::optional<IniFile> store_;
  mutable bool unreadable_ = false;
};

}  // namespace kov
