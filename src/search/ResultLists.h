#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "search/HitMap.h"
#include "search/SearchEngine.h"

namespace kov {

// The result lists of the last verse searches, so that the user can step back to an earlier
// list and forward again. Each keeps the engine's hit records, counters and hit map.
class ResultLists {
 public:
  static constexpr int kKept = 10;

  // Keeps the engine's current results as the newest list (the oldest goes beyond 10); lists
  // after the current one (stepped back from) are dropped first.
  void keep(const SearchEngine& engine);
  // Puts list `index` back into the engine; false for an index out of range.
  bool restore(int index, SearchEngine& engine);
  int count() const { return int(lists_.size()); }
  int current() const { return current_; }
  void clear();

 private:
  struct List {
    std::vector<HitRecord> results;
    std::int32_t resultCount = 0, hitCount = 0, verseCount = 0;
    std::uint8_t slot = 0;
    HitMap hits;
  };
  std::deque<List> lists_;
  int current_ = -1;
};

}  // namespace kov
