#pragma once
#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "core/PresetRecords.h"

namespace kov {

// Cell values of the word stream.
namespace cell {
constexpr std::uint16_t kFirstMarker = 64000;
constexpr std::uint16_t kSignFirst = 64001, kSignLast = 64003;
constexpr std::uint16_t kBracketOn = 64010, kBracketOff = 64011;
constexpr std::uint16_t kVariantEndFirst = 64010, kVariantEndLast = 64020;
constexpr std::uint16_t kToggleFirst = 64110, kToggleLast = 64120;
constexpr std::uint16_t kVariantFirst = 64401, kVariantLast = 64405;
constexpr std::uint16_t kVerse = 65000;
constexpr std::uint16_t kNewChapterFlag = 1u << 13;
constexpr std::uint16_t kNewBookFlag = 1u << 14;
inline bool isWord(std::uint16_t c) { return c < kFirstMarker; }
inline bool isVerse(std::uint16_t c) { return c >= kVerse; }
}  // namespace cell

// Walks a stream of 16-bit cells word by word, honouring variant readings, toggles and
// brackets as the applied display options say. One shared instance serves the search, the
// verse lookups and the counting; a caller finishes its walk before another starts one.
class StreamWalker {
 public:
  static constexpr int kMaxStepOver = 51;

  // The source: the database's stream (not owned; must outlive the walk)...
  void setStream(const std::vector<std::uint16_t>* cells);
  // ...or a file of 16-bit little-endian cells, read whole and read again only when the name changes.
  bool setFile(const QString& path, QString* error = nullptr);

  int first = 1;  // first position of the walk
  int last = 0;   // last position of the walk (inclusive)
  // Word values the walk steps over (at most 51 are used).
  std::vector<std::uint16_t> stepOver;

  void start(const LineOptions& applied);
  // Returns the next shown word; false at the end.
  bool next() {
    // Most cells are words outside any marker: taken here, inline in the callers' loops.
    if (!end_ && cells_ && index_ >= 0 && std::size_t(index_) < cells_->size() && stepOver.empty()) {
      const std::uint16_t c = (*cells_)[std::size_t(index_)];
      if (cell::isWord(c)) {
        variant_ = -1;
        value_ = c;
        valuePos_ = index_;
        moveOn();
        return true;
      }
    }
    return nextPastMarkers();
  }
  // Like next(), but passes over the plain words that `wanted(value)` refuses without stopping at
  // them: a search for a few word values runs through the stream in a tight loop. Words after a
  // marker are returned by next() and then asked.
  template <typename Wanted>
  bool nextWhere(Wanted wanted) {
    for (;;) {
      if (!end_ && cells_ && index_ >= 0 && stepOver.empty()) {
        const std::uint16_t* cells = cells_->data();
        const std::int64_t stop = std::min<std::int64_t>(last, std::int64_t(cells_->size()) - 1);
        std::int64_t i = index_;
        while (i <= stop && cell::isWord(cells[i]) && !wanted(cells[i])) ++i;
        if (i > last) {  // every word to the end refused: the walk is over
          index_ = last;
          end_ = true;
          value_ = 0;
          return false;
        }
        index_ = int(i);
      }
      if (!next()) return false;
      if (wanted(value_)) return true;
    }
  }
  void backToVerseStart();

  bool vsMode() const { return vsMode_; }
  void setVsMode(bool on);

  // State after next().
  std::uint16_t value() const { return value_; }
  int valuePosition() const { return valuePos_; }
  int variant() const { return variant_; }  // the variant reading of the word, -1 when none
  bool inBracket() const { return bracket_; }
  bool atEnd() const { return end_; }
  int currentIndex() const { return index_; }
  int verse() const { return verse_; }
  char mark() const { return mark_; }
  int markerPosition() const { return markerPos_; }
  std::uint16_t verseFlags() const { return verseFlags_; }
  bool newVerse() const { return newVerse_; }
  void clearNewVerse() { newVerse_ = false; }

  // Three counters callers keep per verse; saved with vsMode and at each verse marker.
  std::array<int, 3> counters{};

 private:
  std::uint16_t cellAt(int i) const;
  bool nextPastMarkers();
  void moveOn() {
    if (index_ < last)
      ++index_;
    else
      end_ = true;
  }
  bool isSteppedOver(std::uint16_t c) const;

  const std::vector<std::uint16_t>* cells_ = nullptr;
  std::vector<std::uint16_t> fileCells_;
  QString fileName_;

  int index_ = 0;
  bool end_ = true;
  int verse_ = 0;
  char mark_ = ' ';
  int markerPos_ = 1;
  std::uint16_t verseFlags_ = 0;
  bool newVerse_ = false;
  std::uint16_t value_ = 0;
  int valuePos_ = 0;
  int variant_ = -1;
  bool bracket_ = false;
  std::array<bool, 5> toggleOn_{};
  std::array<bool, 5> variantOn_{};
  bool vsMode_ = false;
  int savedIndex_ = 0;
  bool savedEnd_ = false;
  std::array<int, 3> savedCounters_{};
  std::array<int, 3> verseCounters_{};
};

}  // namespace kov
