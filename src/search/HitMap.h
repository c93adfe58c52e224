#pragma once
#include <cstdint>
#include <vector>

namespace kov {

// A bit set over stream positions: bit p set means position p is a search hit. Positions
// outside the map read as no hit and are ignored by the setters, so a stale map never
// writes past its end after the database changed.
class HitMap {
 public:
  // Words needed for streams up to maxPos: (maxPos + 1) div 4 + 1.
  static std::size_t wordsFor(std::int32_t maxPos);

  // Reallocates for maxPos when it grew since the last call (new words are clear); with
  // `clearAll` every bit is cleared. Returns true when the map was reallocated.
  bool size(std::int32_t maxPos, bool clearAll);
  std::int32_t sizedFor() const { return sizedFor_; }
  std::size_t wordCount() const { return words_.size(); }

  void clear();
  void fill();
  void setHit(std::int32_t p);
  void clearHit(std::int32_t p);
  void toggleHit(std::int32_t p);
  bool isHit(std::int32_t p) const {
    if (p < 0) return false;
    const auto w = std::size_t(p) >> 5;
    return w < words_.size() && (words_[w] >> (std::uint32_t(p) & 31u) & 1u) != 0;
  }
  // Copies the bits into `to`, which is resized to this map's length when it differs.
  void copyTo(HitMap& to) const;
  // Number of set bits (for tests and status texts).
  std::int64_t count() const;

  const std::vector<std::uint32_t>& words() const { return words_; }

 private:
  std::vector<std::uint32_t> words_;
  std::int32_t sizedFor_ = -1;
};

}  // namespace kov
