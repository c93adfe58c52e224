#include "search/RenderingCheck.h"

#include <cctype>

#include "db/InterlinearText.h"

namespace kov {

namespace {

bool sameNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    // ASCII letters only: the 8-bit codes above 127 are letters of the line's own alphabet.
    if (x != y && (x > 127 || y > 127 || std::tolower(x) != std::tolower(y))) return false;
  }
  return true;
}

}  // namespace

RenderingSnapshot snapshotOf(const InterlinearText& db, int slot) {
  RenderingSnapshot s;
  if (slot < 0 || slot >= db.appliedTable().slotCount) return s;
  const WordList& list = db.list(slot);
  s.count = std::min<std::int32_t>(list.count, std::int32_t(list.entries.size()));
  s.forms = db.list(0).count;
  s.mainList = slot == 0;
  s.texts.reserve(std::size_t(s.count));
  s.next.reserve(std::size_t(s.count));
  for (std::int32_t i = 0; i < s.count; ++i) {
    s.texts.push_back(list.entries[std::size_t(i)].text);
    s.next.push_back(list.entries[std::size_t(i)].next);
  }
  return s;
}

std::vector<RenderingHit> findRendering(const RenderingSnapshot& list, const std::string& text,
                                        const std::atomic<bool>& stop, std::size_t limit,
                                        const std::function<void(const RenderingHit&)>& found) {
  std::vector<RenderingHit> hits;
  if (text.empty()) return hits;
  // Entry 0 is no word form of the text; its empty text never matches.
  for (std::int32_t i = 0; i < list.count && hits.size() < limit; ++i) {
    if (stop.load(std::memory_order_relaxed)) break;
    if (!sameNoCase(list.texts[std::size_t(i)], text)) continue;
    std::int32_t w = i;
    if (!list.mainList && i >= list.forms) {
      // A further rendering: its ring leads back to the word form. A damaged ring that never
      // does is left out rather than followed for ever.
      w = -1;
      std::int32_t at = i;
      for (std::int32_t steps = 0; steps < list.count; ++steps) {
        const std::int32_t n = list.next[std::size_t(at)];
        if (n < 0 || n >= list.count) break;
        if (n < list.forms) {
          w = n;
          break;
        }
        at = n;
      }
      if (w < 0) continue;
    }
    hits.push_back({w, list.texts[std::size_t(i)]});
    if (found) found(hits.back());
  }
  return hits;
}

}  // namespace kov
