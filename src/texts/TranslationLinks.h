#pragma once
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// Links between the words of a translation's verses and the interlinear words of the same
// verses. A link is a tag (1..999) unique within its verse: every text range and every
// interlinear word of a verse that carry the same tag belong together.

namespace kov {

namespace tlktag {
constexpr int16_t kFile = -5000;
constexpr int16_t kInfo = 1000;
constexpr int16_t kReserved = 1010;
constexpr int16_t kXmlHeader = 1100;
constexpr int16_t kRangeStarts = 5100;
constexpr int16_t kRanges = 5110;
constexpr int16_t kWordStarts = 5200;
constexpr int16_t kWords = 5210;
}  // namespace tlktag

// Characters of a verse's text: 1-based start and length.
struct LinkRange {
  int16_t tag = 0;
  int16_t start = 0;
  int16_t length = 0;
  bool operator==(const LinkRange&) const = default;
};

// An interlinear word: its position minus the position of the verse's first cell.
struct WordLink {
  int16_t tag = 0;
  int16_t offset = 0;
  bool operator==(const WordLink&) const = default;
};

// The word around a 1-based character position of a verse text: markup between "<" and ">" is
// stepped over and never ends a word. nullopt when the position is not on a word character.
std::optional<LinkRange> wordAround(std::string_view text, int charPos);

// One translation's link set: per verse (0-based, in the translation's verse order) its text
// ranges and its word links, each kept as a start table and an entry array so that the file
// holds them as they are in memory.
class TranslationLinks {
 public:
  static constexpr int kMaxTag = 999;
  static constexpr int16_t kNoTag = -1;

  // An empty set for `verseCount` verses.
  void init(int verseCount);
  int verseCount() const { return int(rangeStarts_.size()) - 1; }
  bool isEmpty() const { return ranges_.empty() && words_.empty(); }

  std::span<const LinkRange> ranges(int verse) const;
  std::span<const WordLink> wordLinks(int verse) const;

  // The lowest tag not used by a range or a word link of the verse; kNoTag when all are.
  int16_t newTag(int verse) const;
  bool hasTag(int verse, int16_t tag) const;

  // Adds the range at the end of the verse's block unless one of its tag covers it, then joins
  // ranges of one tag that only a blank of `text` separates. False for a verse out of range,
  // a tag outside 1..999 or a range outside the text.
  bool addRange(int verse, LinkRange r, std::string_view text);
  // Adds the word around `charPos` of the verse's text with `tag`.
  bool linkText(int verse, std::string_view text, int charPos, int16_t tag);
  bool linkWord(int verse, int16_t offset, int16_t tag);

  void removeRange(int verse, int i);
  void removeWordLink(int verse, int i);
  // The first range and the first word link of the tag in the verse.
  void removeTag(int verse, int16_t tag);
  // Every range of the verse.
  void clearVerse(int verse);
  // Every range and word link of every verse.
  void clearAll();

  // The range holding the character position, or nullopt.
  std::optional<LinkRange> rangeAt(int verse, int charPos) const;
  // The tag of the interlinear word, or kNoTag.
  int16_t tagOfWord(int verse, int16_t offset) const;
  // The word offsets linked with the tag.
  std::vector<int16_t> wordsOfTag(int verse, int16_t tag) const;

  // The file's bytes: header, info record stamped with `writtenDays` (days since 30 Dec 1899),
  // the reserved records and the XML header of the file last read, then the four tables.
  QByteArray toBytes(double writtenDays) const;
  // Reads a link file. False with *error, leaving the set empty, for bytes that are not a
  // whole and consistent link file.
  bool fromBytes(const QByteArray& bytes, QString* error = nullptr);

  // Reading and writing the file itself; a missing file reads as an empty set of `verseCount`.
  bool load(const QString& path, int verseCount, QString* error = nullptr);
  bool save(const QString& path, QString* error = nullptr) const;

  bool operator==(const TranslationLinks& o) const {
    return rangeStarts_ == o.rangeStarts_ && ranges_ == o.ranges_ && wordStarts_ == o.wordStarts_ &&
           words_ == o.words_;
  }

 private:
  template <class Entry>
  static void insertEntry(std::vector<int32_t>& starts, std::vector<Entry>& entries, int verse, Entry e);
  template <class Entry>
  static void eraseEntry(std::vector<int32_t>& starts, std::vector<Entry>& entries, int verse, int i);
  void mergeNeighbours(int verse, std::string_view text);
  bool validVerse(int verse) const { return verse >= 0 && verse < verseCount(); }

  std::vector<int32_t> rangeStarts_{0};
  std::vector<LinkRange> ranges_;
  std::vector<int32_t> wordStarts_{0};
  std::vector<WordLink> words_;
  int32_t reservedCount_ = 0;
  QByteArray reserved_;  // as read, carried over to the next write
  QByteArray xml_;
};

// The link file of a translation beside its data: "<translation>_<main text>.tlk".
QString linkFileName(const QString& translation, const QString& mainText);

}  // namespace kov
