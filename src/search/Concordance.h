#pragma once
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "search/HitMap.h"

namespace kov {

class InterlinearText;
struct SearchList;
struct WordListResults;

// How a word is rendered and how often: every occurrence of a query's words (or of search hits)
// noted with the renderings it shows in a chosen set of lines, identical combinations counted
// together. The concordant view shows it as a table; kov-query prints the same collection.
class Concordance {
 public:
  static constexpr int kMaxColumns = 20;

  // One distinct combination: the word form and, per column, the rendering shown there (the
  // selection byte; 0 for the main text, 255 for a word without a chosen rendering).
  struct Item {
    std::uint16_t wordForm = 0;
    std::array<std::uint8_t, kMaxColumns> bytes{};
    std::int32_t count = 0;
    std::int32_t firstPosition = 0;
  };

  struct Setup {
    std::vector<int> columnSlots;  // 0 the main text, n the sublinear of slot n; at most 20
    bool allRenderings = false;    // every occurrence of a matched word, whatever the query's other rows ask
    bool onlyNonEdited = false;    // only occurrences that have no chosen rendering in some column
    std::int32_t from = 0;         // the positions walked; `to` below 0 walks to the text's end
    std::int32_t to = -1;
  };

  // Polled while walking; true stops the collection (the items so far are kept).
  using Cancelled = std::function<bool()>;

  // Collects the occurrences of the words of `list` (a word-list stage's match list) that show
  // the renderings its items require. Returns false when cancelled.
  bool collect(const InterlinearText& db, const SearchList& list, const Setup& setup,
               const Cancelled& cancelled = {});
  // Collects the occurrences at the positions set in `hits` (search results).
  bool collect(const InterlinearText& db, const HitMap& hits, const Setup& setup,
               const Cancelled& cancelled = {});

  const std::vector<Item>& items() const { return items_; }
  const std::vector<int>& columnSlots() const { return slots_; }
  std::int64_t hits() const { return hits_; }
  // The positions collected.
  const HitMap& positions() const { return positions_; }

 private:
  template <typename Wanted>
  bool walk(const InterlinearText& db, const Setup& setup, const Cancelled& cancelled, Wanted&& wanted);
  void count(std::uint16_t w, const std::array<std::uint8_t, kMaxColumns>& bytes, std::int32_t p);

  std::vector<Item> items_;
  std::vector<int> slots_;
  std::vector<std::vector<std::int32_t>> byForm_;  // word form -> its items
  std::int64_t hits_ = 0;
  HitMap positions_;
};

// Makes combinations `items` of a collection the one run list of a search: each item's word form
// a key, with the renderings of its lines (the main text's aside) as the rows it requires.
void setRunList(const Concordance& c, const std::vector<int>& items, WordListResults& runLists);

// How many of `positions` each book holds, by book number (index 0 unused; one entry per book of
// the text's book table).
std::vector<int> countByBook(const InterlinearText& db, const HitMap& positions);

// The collection as the concordant view's table shows it: a count column and one column per line,
// sorted by one column (then by the others, left to right; blanks last), an empty row between
// groups of equal sort-column values, repeated values optionally left blank. Combinations the
// lines show alike (two word forms of the same text) are one row.
struct ConcordanceTable {
  struct Row {
    std::vector<int> items;  // the collection's items the row counts; none for the gap between groups
    QStringList texts;       // the count ("%4d"), then each column's text
    bool isGap() const { return items.empty(); }
  };
  QStringList headers;  // "Count", then each line's word-list file name without extension
  std::vector<Row> rows;
  int items = 0;
  int groups = 0;
  std::int64_t hits = 0;
};

// The rows (gaps left out) whose texts in line columns `a` and `b` (1-based) differ, case aside:
// where a translator's line departs from another.
int rowsDiffering(const ConcordanceTable& table, int a, int b);

struct ConcordanceLayout {
  int sortColumn = 1;      // 0 the count (largest first), 1.. the line columns
  bool autoBlank = false;  // a cell equal to the one above it is left blank
  bool groupGaps = true;   // an empty row where the sort column's value changes
};

// The texts the program shows for each item (converted from the lists' letter codes), sorted and grouped.
ConcordanceTable concordanceTable(InterlinearText& db, const Concordance& c, const ConcordanceLayout& layout);

}  // namespace kov
