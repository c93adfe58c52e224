/*
 * Stores one bit per stream position in 32-bit words: position p lives in word p >> 5 at bit p &
 * 31.
 */
#include "search/HitMap.h"

#include <algorithm>
#include <bit>

namespace kov {

std::size_t HitMap::wordsFor(std::int32_t maxPos) {
  if (maxPos < 0) maxPos = 0;
  return std::size_t(maxPos + 1) / 4 + 1;
}

bool HitMap::size(std::int32_t maxPos, bool clearAll) {
  bool grown = false;
  // The map only ever grows; sizedFor_ keeps the largest maxPos seen, and an empty map is always
  // allocated.
  if (maxPos > sizedFor_ || words_.empty()) {
    words_.resize(wordsFor(maxPos), 0u);
    sizedFor_ = std::max(maxPos, sizedFor_);
    grown = true;
  }
  if (clearAll) clear();
  return grown;
}

void HitMap::clear() { std::fill(words_.begin(), words_.end(), 0u); }
void HitMap::fill() { std::fill(words_.begin(), words_.end(), ~0u); }

void HitMap::setHit(std::int32_t p) {
  if (p < 0) return;
  // Example: p = 70 sets bit 6 of word 2; a word index past the end is ignored.
  const auto w = std::size_t(p) >> 5;
  if (w < words_.size()) words_[w] |= 1u << (std::uint32_t(p) & 31u);
}

void HitMap::clearHit(std::int32_t p) {
  if (p < 0) return;
  const auto w = std::size_t(p) >> 5;
  if (w < words_.size()) words_[w] &= ~(1u << (std::uint32_t(p) & 31u));
}

void HitMap::toggleHit(std::int32_t p) {
  if (p < 0) return;
  const auto w = std::size_t(p) >> 5;
  if (w < words_.size()) words_[w] ^= 1u << (std::uint32_t(p) & 31u);
}

void HitMap::copyTo(HitMap& to) const {
  to.words_ = words_;
  to.sizedFor_ = sizedFor_;
}

std::int64_t HitMap::count() const {
  std::int64_t n = 0;
  // Counts set bits word by word; fill() sets every bit, including those past sizedFor_.
  for (std::uint32_t w : words_) n += std::popcount(w);
  return n;
}

}  // namespace kov
