#include "core/LargeHeap.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#define KOV_LARGE_HEAP 1
#endif

namespace kov {

#ifdef KOV_LARGE_HEAP
namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;
// Room the first growth takes: the whole Hebrew Bible with its lines fits with margin.
constexpr std::size_t kFirstGrowth = std::size_t(32) << 20;
constexpr std::size_t kTopPad = std::size_t(32) << 20;
constexpr int kUsualTopPad = 128 * 1024;  // the C library's own
// Blocks above this still get their own mapping (and go back to the system when freed).
constexpr int kOwnMappingFrom = 64 << 20;

}  // namespace

void prepareLargeHeap() {
  // Large blocks from the heap rather than from mappings of their own, so they can lie in the
  // marked range and be reused; freed room at the top is kept rather than trimmed away.
  if (mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom) == 0) return;
  mallopt(M_TRIM_THRESHOLD, 2 * kOwnMappingFrom);
  mallopt(M_TOP_PAD, int(kTopPad));
  auto* const before = static_cast<char*>(sbrk(0));
  void* const block = std::malloc(kFirstGrowth);
  auto* const after = static_cast<char*>(sbrk(0));
  // Later growth (and the heaps of other threads) in the usual steps again.
  mallopt(M_TOP_PAD, kUsualTopPad);
  // Only when the heap grew for the block (another allocator may serve it from elsewhere).
  auto* const start = static_cast<char*>(block);
  if (!block || after <= before || start >= after || std::size_t(after - start) < kFirstGrowth) {
    std::free(block);
    return;
  }
  const auto at = reinterpret_cast<std::uintptr_t>(start);
  const auto from = (at + kHugePage - 1) & ~(kHugePage - 1);
  const auto to = reinterpret_cast<std::uintptr_t>(after);
  if (from >= to || madvise(start + (from - at), to - from, MADV_HUGEPAGE) != 0) {
    std::free(block);
    return;
  }
  std::free(block);
  // The room below the first huge page would be handed out first, in small pages. A block
  // that is never freed and never touched takes it; the heap's next block starts at the boundary.
  constexpr std::size_t kChunkHeader = 16;
  const std::size_t gap = from - at;
  if (gap <= 4 * kChunkHeader) return;
  static void* below = nullptr;
  below = std::malloc(gap - kChunkHeader);
  if (reinterpret_cast<std::uintptr_t>(below) != at) {  // served from elsewhere: it would only waste room
    std::free(below);
    below = nullptr;
  }
}

#else

void prepareLargeHeap() {}

#endif

}  // namespace kov
