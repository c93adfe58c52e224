#pragma once
#include "display/CellDrawer.h"
#include "search/SearchEngine.h"

namespace kov {

// The cell assembly's view of the search results: a position is a hit while results are
// shown and the last search ran over the interlinear text.
class SearchCellHits : public SearchHitSource {
 public:
  explicit SearchCellHits(const SearchEngine& search) : search_(search) {}
  bool isHit(std::int32_t position) const override { return search_.isInterlinearHit(position); }

 private:
  const SearchEngine& search_;
};

}  // namespace kov
