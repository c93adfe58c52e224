#pragma once
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "db/StreamWalker.h"
#include "search/HitMap.h"
#include "search/PatternMatcher.h"
#include "search/SearchQuery.h"
#include "texts/TranslationReader.h"

namespace kov {

class InterlinearText;
class References;

constexpr int kMaxSrchItems = 32000;   // items of one list
constexpr int kSrchIndexSize = 64001;  // one index entry per word number
constexpr int kMaxHitWords = 51;
constexpr int kMaxRenderings = 256;  // renderings of one entry in one row
constexpr int kResultsGrowth = 16000;

// Who drives the engine: an ordinary search, or the concordant view collecting its table.
enum class SearchRunMode : std::uint8_t { Ordinary = 0, ConcordantView = 1 };

// One match item: the key word and, per sublinear row, the rendering the item requires
// (meaningful for constrained rows) and the number of renderings the entry has there
// (255 for rows without a pattern).
struct SearchItem {
  std::uint16_t key = 0;
  std::array<std::uint8_t, kMaxQueryRows> sel{};
  std::array<std::uint8_t, kMaxQueryRows> count{};
};

// The items of one query column. Items are numbered from 1; entry 0 holds no item.
struct SearchList {
  std::vector<SearchItem> items;  // Items[0] unused
  std::int32_t itemCount = 0;
  std::vector<std::array<std::uint32_t, 2>> counters;  // per item: word, word + renderings
  std::vector<std::uint16_t> index;                    // word -> last item with that key
  std::uint8_t allRenderings = 0;
  std::array<std::uint8_t, kMaxQueryRows> rowConstraints{};
  std::uint8_t keyRow = 0;

  bool withCounters = false;  // the match lists count their items' occurrences

  // An empty list (entry 0 only), counting when `withCounters`, with its index. Items grow as
  // they are written: a search that finds a few words touches little memory.
  void allocate(bool withCounters);
  // Item n (from 1) to be written; the list grows to hold it.
  SearchItem& itemForWrite(std::int32_t n);
  const SearchItem& item(int n) const { return items[std::size_t(n)]; }
};

struct WordListResults {
  std::array<std::unique_ptr<SearchList>, kMaxQueryColumns> lists;
  std::uint8_t listCount = 0;
  std::array<std::uint8_t, kMaxQueryRows> rowConstraints{};

  // Creates list `column` when it does not exist yet.
  SearchList& ensure(int column, bool withCounters);
  SearchList* list(int column) const {
    return column >= 0 && column < kMaxQueryColumns ? lists[std::size_t(column)].get() : nullptr;
  }
  // Frees the lists from `from` on.
  void freeFrom(int from);
};

// One hit as the results panel lists it.
struct HitRecord {
  std::int32_t position = 0;        // the stream position of the hit
  std::int32_t markerPosition = 0;  // the stream position of its verse marker
  std::int16_t verse = 0;
};

// What a word-list stage did. `limitMessage` is the text to show in a box (OK button) when
// the list reached the item limit; empty otherwise.
struct WordListStageResult {
  std::int32_t items = 0;
  QString limitMessage;
};

// The search engine: word-list stage over word lists, verse stage over the text stream,
// the hit map and the hit records. One per program, used on the interface thread only.
class SearchEngine : public TranslationHits {
 public:
  SearchEngine();
  ~SearchEngine() override;

  // ---- Sources (not owned) ----
  void setDatabase(InterlinearText* db) { db_ = db; }
  void setReferences(References* refs) { refs_ = refs; }
  // The reader of translation slot 1..10 (nullptr removes it).
  void setTranslation(int slot, TranslationReader* reader);
  TranslationReader* translation(int slot) const;

  // ---- Fields ----
  SearchQuery ownQuery;
  SearchQuery* query = &ownQuery;  // the record being run
  PatternMatcher matcher;
  WordListResults matchLists;
  WordListResults runLists;
  std::int32_t matchCount = 0;
  HitMap hitMap;
  std::uint8_t lastSlot = 0;
  std::vector<HitRecord> results;  // the first resultCount are in use
  std::int32_t resultCount = 0;
  std::int32_t hitCount = 0;
  std::int32_t verseCount = 0;
  std::vector<std::int32_t> hitWords;
  SearchRunMode runMode = SearchRunMode::Ordinary;
  std::uint8_t aborted = 0;
  // Items a list may hold; lowered only by tests to exercise the limit on small data.
  std::int32_t itemLimit = kMaxSrchItems;

  // Receives the status text every 1000 hits and at the end of a verse search.
  std::function<void(const QString&)> onStatus;
  // Told how far a stage has come (`done` of `total` of its steps) a few hundred times a stage at
  // most; returning false stops the search with SearchCancelled. Unset, nothing can stop it.
  std::function<bool(std::int64_t done, std::int64_t total)> onProgress;
  // Calls onProgress; throws SearchCancelled when it asks to stop. Long work done for a search
  // outside the engine (filling the match grids) reports through here too.
  void reportProgress(std::int64_t done, std::int64_t total);

  // ---- Hit map ----
  void sizeHitMap(bool clear);
  void clearHitMap() { hitMap.clear(); }
  void fillHitMap() { hitMap.fill(); }
  void setHit(std::int32_t p) { hitMap.setHit(p); }
  void clearHit(std::int32_t p) { hitMap.clearHit(p); }
  bool isHit(std::int32_t p) const { return hitMap.isHit(p); }
  void copyHitMap(HitMap& to) const { hitMap.copyTo(to); }

  // ---- What the views ask ----
  // Set by the results panel while search-results mode is on.
  bool resultsShown = false;
  // Translation readers: hit marks only for the slot of the last verse search.
  bool isHit(int slot, std::int32_t position) const override {
    return resultsShown && slot != 0 && slot == lastSlot && hitMap.isHit(position);
  }
  // Interlinear cells: is this position a hit of the last interlinear search. The display's
  // hit interface wraps this.
  bool isInterlinearHit(std::int32_t position) const {
    return resultsShown && lastSlot == 0 && hitMap.isHit(position);
  }

  // ---- Word-list stage ----
  // Both throw SearchRangeError for a pattern outside the matcher's limits or an entry with
  // more than 256 renderings in one row, and SearchCancelled (the list then incomplete).
  WordListStageResult wordListStageInterlinear(int column);
  WordListStageResult wordListStageTranslation(int column);
  // Runs the stage for every column of the query and frees the lists of unused columns.
  WordListStageResult wordListStage();

  static void sortList(SearchList& list);
  static void clearIndex(SearchList& list);
  static void buildIndex(SearchList& list);

  void countOccurrences(int column);

  // The first column (from 0) of the last word-list stage whose patterns matched no word;
  // -1 when each column matched some.
  int columnWithoutWords() const;

  // ---- Selection (the word-list match dialog) ----
  // selected[column][item] (item numbers from 1; index 0 ignored) says which items of each
  // match list run. A column the user selected nothing of is left out; a column that matched no
  // word leaves nothing to run, as no verse can hold it (columnWithoutWords). Returns
  // "Selection Count >32000" when a column selects too many items (nothing is changed then),
  // else an empty text.
  QString selectItems(const std::vector<std::vector<bool>>& selected);
  // Selects every item of every match list.
  QString selectAll();

  // ---- Verse stage ----
  // Turns rangeFrom/rangeTo into rangeFromPos/rangeToPos. A reference that does not resolve
  // (no calculator, unknown book) stands for the start or the end of the text.
  void setRange();
  // Throws SearchCancelled: the hit map and the hit records are then incomplete.
  void verseStage(bool useIndex = true);
  // "12 found in 10 verses", or "10 verses" for a several-column search not in phrase mode;
  // "verse" when there is one.
  QString statusText() const;
  void showStatus();

  // The first record of list `row` (from 1 up to the largest record number of the lists)
  // whose text equals `text` ignoring case; that largest number when none does.
  std::int32_t findEntry(int row, const std::string& text) const;

 private:
  void finishList(SearchList& list, WordListStageResult& result);
  std::vector<int> compileColumn(SearchList& list, int column);
  int matchRenderings(int row, std::int32_t w, std::vector<std::uint8_t>& hits);
  bool matchWordRows(std::int32_t w, const std::vector<int>& rows,
                     std::vector<std::vector<std::uint8_t>>& hits,
                     std::array<std::uint8_t, kMaxQueryRows>& counts);
  bool appendCombinations(SearchList& list, std::int32_t w, const std::vector<int>& rows,
                          const std::vector<std::vector<std::uint8_t>>& hits,
                          const std::array<std::uint8_t, kMaxQueryRows>& counts, std::int32_t limit);
  bool otherColumnsMatch(std::int32_t p, bool useIndex);
  bool satisfies(const SearchList& list, std::int32_t p, std::uint16_t w, bool useIndex) const;
  bool rowBytesMatch(const SearchItem& item, const SearchList& list, std::int32_t p) const;
  bool seekColumn(const SearchList& list, bool useIndex, bool rewound, bool nextOnly);
  bool phraseInVariants(std::int32_t p, bool useIndex);
  void recordHit(bool multiColumn);
  void appendRecord(std::int32_t position, std::int32_t marker, std::int16_t verse);
  bool prepareWalker();
  std::int32_t rowListSize(int row) const;

  // A stage run column by column reports each column as its share of the whole: part of parts.
  std::int64_t progressPart_ = 0;
  std::int64_t progressParts_ = 1;

  InterlinearText* db_ = nullptr;
  References* refs_ = nullptr;
  std::array<TranslationReader*, 11> translations_{};
  StreamWalker walker_;
  std::int32_t lastRecordMarker_ = -1;
  // Selections of the constrained rows of the current verse search (index = row).
  std::array<const std::vector<std::uint8_t>*, kMaxQueryRows> rowSel_{};
};

}  // namespace kov
