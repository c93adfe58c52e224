/*
 * build lists the translations first, then one separator, then the chapter-note and verse-block
 * collections, capped at 30 entries. An entry's number is its 0-based index plus 1. firstNote_
 * holds the separator's number, and entries_[firstNote_] is the first note collection.
 */
#include "texts/SourceList.h"

#include <algorithm>
#include <string>

#include "core/ProgramFolder.h"
#include "texts/TranslationReader.h"
#include "texts/Translations.h"

namespace kov {

void SourceList::build(const Translations& translations, const std::vector<NoteSource>& notes) {
  entries_.clear();
  // At most kSlots translations are listed; translation slot n becomes entry n.
  const int shown = std::min(translations.count(), int(Translations::kSlots));
  for (int slot = 1; slot <= shown; ++slot) {
    const QString& name = translations.names()[slot - 1];
    entries_.push_back(
        {name, ColumnKind::Translation, name + QStringLiteral("  ") + translations.description(slot), 50});
  }
  // The separator is always added, so with no translations firstNote_ is 1.
  entries_.push_back({QString(), ColumnKind::Empty, QString(), 50});
  firstNote_ = count();
  for (const NoteSource& s : notes) {
    // The cap counts every entry: with 20 translations the separator is entry 21, and only 9
    // collections fit.
    if (count() >= kMaxEntries) break;
    // Only kinds 'N' and 'V' are listed; other letters from the scan are skipped.
    if (s.kind != 'N' && s.kind != 'V') continue;
    const ColumnKind kind = s.kind == 'N' ? ColumnKind::ChapterNotes : ColumnKind::VerseBlockNotes;
    entries_.push_back({s.name, kind, s.name, s.blockSize});
  }
  // Set only while empty, so a name set before build or kept from an earlier build survives.
  if (currentNotes_.isEmpty() && count() > firstNote_) currentNotes_ = entries_[std::size_t(firstNote_)].name;
}

const SourceEntry& SourceList::entry(int n) const {
  if (n < 1 || n > kMaxEntries || n > count())
    throw TextRangeError("source entry " + std::to_string(n) + " outside 1.." + std::to_string(count()));
  return entries_[std::size_t(n - 1)];
}

int SourceList::findByName(const QString& name) const {
  if (name.isEmpty()) return 0;
  for (int n = 1; n <= count(); ++n)
    if (entries_[std::size_t(n - 1)].name.compare(name, Qt::CaseInsensitive) == 0) return n;
  return 0;
}

QString SourceList::currentNotesPath(const QString& notesDir) const {
  if (currentNotes_.isEmpty()) return {};
  // The collection name is appended directly, with no slash after it.
  return withTrailingSlash(notesDir) + currentNotes_;
}

}  // namespace kov
