/*
 * Keeps bookmarks as verse references paired with their verse text, and converts them to and from
 * the form the settings store. Every entry is completed through the passage catalog before its
 * text is fetched. load and addTop fall back to the book code when the catalog gives no
 * abbreviation.
 */
#include "texts/BookmarkList.h"

#include <algorithm>

#include "texts/PassageCatalog.h"

namespace kov {

void BookmarkList::load(const std::vector<StoredRef>& stored, const PassageCatalog& catalog) {
  entries_.clear();
  for (const StoredRef& s : stored) {
    if (s.bookCode.empty()) break;
    VerseRef r;
    r.bookCode = s.bookCode;
    // Stored values are ints; clamping fits them into the reference's narrower fields, so chapter
    // 300 becomes 255 and verse -5 becomes -1.
    r.chapter = std::uint8_t(std::clamp(s.chapter, 0, 255));
    r.verse = std::int16_t(std::clamp(s.verse, -1, 32767));
    r.verseMark = s.mark;
    r = catalog.complete(r);
    if (r.bookAbbrev.empty()) r.bookAbbrev = r.bookCode;
    entries_.push_back({r, catalog.verseText(r)});
  }
}

std::vector<StoredRef> BookmarkList::toStored() const {
  std::vector<StoredRef> out;
  for (const Entry& e : entries_) {
    if (int(out.size()) == kStored) break;
    out.push_back(StoredRef{e.ref.bookCode, e.ref.chapter, e.ref.verse, e.ref.verseMark});
  }
  return out;
}

void BookmarkList::addTop(const VerseRef& ref, const PassageCatalog& catalog) {
  VerseRef r = catalog.complete(ref);
  if (r.bookAbbrev.empty()) r.bookAbbrev = r.bookCode;
  entries_.insert(entries_.begin(), Entry{r, catalog.verseText(r)});
}

QString BookmarkList::label(const VerseRef& ref) {
  return QStringLiteral("%1 %2 : %3")
      .arg(QString::fromStdString(ref.bookAbbrev))
      .arg(int(ref.chapter))
      .arg(ref.verse)
      .left(20);
}

}  // namespace kov
