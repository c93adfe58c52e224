/*
 * A three-level book/chapter/verse index over flat key tables and a cursor that walks it. Each
 * level stores its key texts concatenated, with 1-based start positions, and entries pairing a key
 * index with a link into the level below. For the verse level, the link is a text offset.
 * setLevels checks and installs the levels and resets the cursor. find, step, stepSaved and locate
 * move the working cursor and set the text offset. saveCursor copies the working cursor to the
 * saved one and reloads the current keys from it.
 */
#include "db/VerseIndex.h"

#include <algorithm>

namespace kov {

std::string VerseIndexEntry::key(int e) const {
  if (e < 0 || e >= size()) return {};
  const std::int32_t k = entries[std::size_t(e)].key;
  // Key k needs both starts[k] and starts[k+1], so k must be below starts.size() - 1.
  if (k < 0 || std::size_t(k) + 1 >= starts.size()) return {};
  const std::int64_t from = starts[std::size_t(k)], to = starts[std::size_t(k) + 1];
  if (from < 1 || to < from || std::size_t(to - 1) > keys.size()) return {};
  // With keys "GENEXO" and starts [1,4,7], key index 1 gives from 4, to 7, so substr(3,3) yields
  // "EXO".
  return keys.substr(std::size_t(from - 1), std::size_t(to - from));
}

std::int32_t VerseIndexEntry::link(int e) const {
  if (e < 0 || e >= size()) return 0;
  return entries[std::size_t(e)].link;
}

VerseIndexEntry VerseIndexEntry::make(const std::vector<std::string>& keys,
                                      const std::vector<std::int32_t>& links) {
  VerseIndexEntry out;
  // The start after each key is its 1-based end plus one; keys {"a","bc",""} give keys "abc" and
  // starts [1,2,4,4], and entry i names key i.
  out.starts.push_back(1);
  // Extra keys or links beyond the shorter vector are ignored.
  const std::size_t n = std::min(keys.size(), links.size());
  for (std::size_t i = 0; i < n; ++i) {
    out.keys += keys[i];
    out.starts.push_back(static_cast<std::int32_t>(out.keys.size() + 1));
    out.entries.push_back({static_cast<std::int32_t>(i), links[i]});
  }
  return out;
}

namespace {

bool checkLevel(const VerseIndexEntry& l, const char* name, std::int32_t linkLimit, bool ascendingLinks,
                std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = std::string(name) + ": " + why;
    return false;
  };
  if (l.entries.empty()) return fail("no closing entry");
  // The chain check requires starts to be non-decreasing and to stay within keys.size() + 1, so
  // every key(e) slice lies inside `keys`.
  if (l.starts.empty() || l.starts[0] != 1) return fail("key starts must begin at 1");
  for (std::size_t i = 1; i < l.starts.size(); ++i)
    if (l.starts[i] < l.starts[i - 1] || std::size_t(l.starts[i] - 1) > l.keys.size())
      return fail("key start " + std::to_string(i) + " out of range");
  for (std::size_t e = 0; e < l.entries.size(); ++e) {
    const auto& en = l.entries[e];
    const bool closing = e + 1 == l.entries.size();
    // The closing entry's key index is not checked, since key() is never needed for it.
    if (!closing && (en.key < 0 || std::size_t(en.key) + 1 >= l.starts.size()))
      return fail("entry " + std::to_string(e) + " has key index " + std::to_string(en.key));
    // A negative linkLimit means there is no upper bound; the verse level uses this because its
    // links are text offsets.
    if (en.link < 0 || (linkLimit >= 0 && en.link > linkLimit))
      return fail("entry " + std::to_string(e) + " has link " + std::to_string(en.link));
    if (ascendingLinks && e > 0 && en.link < l.entries[e - 1].link)
      return fail("entry " + std::to_string(e) + " links before the entry before it");
  }
  return true;
}

}  // namespace

bool VerseIndex::setLevels(VerseIndexEntry books, VerseIndexEntry chapters, VerseIndexEntry verses,
                           std::string* error) {
  // Book links point into the chapter level and chapter links into the verse level; the
  // closing entries may point at the closing entry below. Verse links are text offsets.
  if (!checkLevel(verses, "verses", -1, true, error)) return false;
  // The verses are checked first because their size sets the chapter link limit: chapters may link
  // up to verses.size() - 1, which is the closing verse entry.
  if (!checkLevel(chapters, "chapters", verses.size() - 1, true, error)) return false;
  if (!checkLevel(books, "books", chapters.size() - 1, true, error)) return false;
  levels_[0] = std::move(books);
  levels_[1] = std::move(chapters);
  levels_[2] = std::move(verses);
  // Cursors, offset and keys are reset only after all three checks pass, so a rejected index
  // leaves the old state untouched.
  cursor_ = saved_ = Cursor{};
  offset_ = -1;
  refreshKeys();
  return true;
}

void VerseIndex::saveCursor() {
  saved_ = cursor_;
  refreshKeys();
}

void VerseIndex::refreshKeys() {
  keys_ = {levels_[0].key(saved_.book), levels_[1].key(saved_.chapter), levels_[2].key(saved_.verse)};
}

std::int32_t VerseIndex::find(const VerseIndexKey& keys) {
  offset_ = -1;
  // A failed search leaves the cursor where it was; only offset_ becomes -1.
  if (empty()) return offset_;
  const VerseIndexEntry& books = levels_[0];
  const VerseIndexEntry& chapters = levels_[1];
  const VerseIndexEntry& verses = levels_[2];
  int b = 0;
  while (b < lastEntry(0) && books.key(b) != keys.book) ++b;
  // A missing book returns before anything is saved.
  if (b >= lastEntry(0)) return offset_;
  cursor_.book = b;
  // Links were checked to ascend, so a book's chapters end where the next book's begin.
  int c = books.link(b);
  const int cEnd = books.link(b + 1);
  while (c < cEnd && chapters.key(c) != keys.chapter) ++c;
  // A missing chapter saves a cursor whose book is new but whose chapter and verse are left from
  // before.
  if (c >= cEnd) {
    saveCursor();
    return offset_;
  }
  cursor_.chapter = c;
  int v = chapters.link(c);
  cursor_.verse = v;
  // The offset is first set to the chapter's first verse, and it stays there when the verse key is
  // not among the chapter's verses.
  offset_ = verses.link(v);
  const int vEnd = chapters.link(c + 1);
  while (v < vEnd && verses.key(v) != keys.verse) ++v;
  if (v < vEnd) {
    cursor_.verse = v;
    offset_ = verses.link(v);
  }
  saveCursor();
  return offset_;
}

bool VerseIndex::step(int count) {
  if (empty()) return false;
  const VerseIndexEntry& books = levels_[0];
  const VerseIndexEntry& chapters = levels_[1];
  const VerseIndexEntry& verses = levels_[2];
  bool ok = true;
  for (; count > 0; --count) {
    // A forward step never moves past the closing verse entry, so the cursor stops there with its
    // text-end link.
    if (cursor_.verse >= lastEntry(2)) break;
    ++cursor_.verse;
    // A verse entry crosses into the next chapter once it reaches that chapter's first verse link;
    // the closing chapter and closing book are never entered.
    while (cursor_.chapter + 1 < lastEntry(1) && cursor_.verse >= chapters.link(cursor_.chapter + 1))
      ++cursor_.chapter;
    while (cursor_.book + 1 < lastEntry(0) && cursor_.chapter >= books.link(cursor_.book + 1)) ++cursor_.book;
  }
  for (; count < 0; ++count) {
    if (cursor_.verse <= 0) {
      ok = false;
      break;
    }
    --cursor_.verse;
    while (cursor_.chapter > 0 && cursor_.verse < chapters.link(cursor_.chapter)) --cursor_.chapter;
    while (cursor_.book > 0 && cursor_.chapter < books.link(cursor_.book)) --cursor_.book;
  }
  // Reaching the closing entry counts as failure even when every step was taken, which tells
  // readers that no verse follows.
  if (cursor_.verse >= lastEntry(2)) ok = false;
  // On the closing entry the offset becomes that entry's link, which is the end of the text.
  offset_ = verses.link(cursor_.verse);
  return ok;
}

bool VerseIndex::stepSaved(int count) {
  // Starting from and saving back to the saved cursor leaves cursor_ and saved_ equal afterwards.
  cursor_ = saved_;
  const bool ok = step(count);
  saveCursor();
  return ok;
}

void VerseIndex::locate(int verseEntry) {
  if (empty()) return;
  const VerseIndexEntry& books = levels_[0];
  const VerseIndexEntry& chapters = levels_[1];
  if (verseEntry < 0) verseEntry = 0;
  // The value is clamped to [0, closing entry]; the closing entry itself is allowed, and its
  // offset is the text end.
  if (verseEntry > lastEntry(2)) verseEntry = lastEntry(2);
  cursor_.verse = verseEntry;
  int b = lastEntry(0) - 1;
  while (b > 0 && chapters.link(books.link(b)) > verseEntry) --b;
  cursor_.book = b < 0 ? 0 : b;
  int c = lastEntry(1) - 1;
  while (c > 0 && chapters.link(c) > verseEntry) --c;
  cursor_.chapter = c < 0 ? 0 : c;
  offset_ = levels_[2].link(verseEntry);
  saveCursor();
}

}  // namespace kov
