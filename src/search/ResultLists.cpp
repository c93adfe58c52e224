/*
 * Keeps a history of at most kKept verse-search result lists, with a cursor on the current one.
 * keep copies the engine's records, counters, source slot and hit map in after the cursor, and
 * restore copies one back into the engine and moves the cursor there.
 */
#include "search/ResultLists.h"

namespace kov {

void ResultLists::keep(const SearchEngine& engine) {
  // Lists ahead of the cursor are dropped, so a new search made after stepping back starts a fresh
  // forward branch.
  if (current_ + 1 < count()) lists_.erase(lists_.begin() + (current_ + 1), lists_.end());
  List l;
  l.results.assign(engine.results.begin(), engine.results.begin() + engine.resultCount);
  l.resultCount = engine.resultCount;
  l.hitCount = engine.hitCount;
  l.verseCount = engine.verseCount;
  l.slot = engine.lastSlot;
  engine.copyHitMap(l.hits);
  lists_.push_back(std::move(l));
  while (count() > kKept) lists_.pop_front();
  current_ = count() - 1;
}

bool ResultLists::restore(int index, SearchEngine& engine) {
  if (index < 0 || index >= count()) return false;
  const List& l = lists_[std::size_t(index)];
  engine.results = l.results;
  engine.resultCount = l.resultCount;
  engine.hitCount = l.hitCount;
  engine.verseCount = l.verseCount;
  engine.lastSlot = l.slot;
  l.hits.copyTo(engine.hitMap);
  current_ = index;
  return true;
}

void ResultLists::clear() {
  lists_.clear();
  current_ = -1;
}

}  // namespace kov
