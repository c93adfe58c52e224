#pragma once
#include <QString>
#include <vector>

#include "core/Settings.h"
#include "db/VerseRef.h"

namespace kov {

class PassageCatalog;

// The bookmark list, newest first: every passage chosen in the passage selector and every
// bookmark set. Each entry shows the verse's text in the first translation. Ten are kept
// between runs.
class BookmarkList {
 public:
  struct Entry {
    VerseRef ref;
    QString text;  // the verse in the first translation, "___" when it lacks the book
  };
  static constexpr int kStored = 10;

  // Reads the stored bookmarks, stopping at the first without a book code.
  void load(const std::vector<StoredRef>& stored, const PassageCatalog& catalog);
  // The first ten entries, in list order, as the settings store them.
  std::vector<StoredRef> toStored() const;
  // Puts a passage at the top (the same passage twice gives two entries, as chosen twice).
  void addTop(const VerseRef& ref, const PassageCatalog& catalog);

  int size() const { return int(entries_.size()); }
  const Entry& entry(int i) const { return entries_.at(std::size_t(i)); }
  // "Gen 1 : 3": abbreviation, chapter, " : ", verse (at most 20 characters).
  static QString label(const VerseRef& ref);

 private:
  std::vector<Entry> entries_;
};

}  // namespace kov
