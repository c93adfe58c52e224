#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kov {

class InterlinearText;

// A copy of one word list's texts and ring links, taken on the user-interface thread, so that a
// search on another thread never reads a list the editors may be changing.
struct RenderingSnapshot {
  std::vector<std::string> texts;
  std::vector<std::int32_t> next;
  std::int32_t count = 0;  // entries in use
  std::int32_t forms = 0;  // word forms of the main text: entries below this head a ring
  bool mainList = false;
};
RenderingSnapshot snapshotOf(const InterlinearText& db, int slot);

// A rendering found: the word form whose ring holds it, and its text (8-bit).
struct RenderingHit {
  std::int32_t wordForm = 0;
  std::string rendering;
};

// Every entry whose text equals `text` without regard to the case of ASCII letters, reported
// under its word form, at most `limit`; each hit also goes to `found` as it is met. Ends early
// when `stop` is set.
std::vector<RenderingHit> findRendering(const RenderingSnapshot& list, const std::string& text,
                                        const std::atomic<bool>& stop, std::size_t limit = 1001,
                                        const std::function<void(const RenderingHit&)>& found = {});

}  // namespace kov
