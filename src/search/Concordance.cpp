/*
 * Collects, for every walked position whose word passes a filter, the selection bytes the chosen
 * lines show there, and turns them into the concordant view's table. Both collect overloads build
 * a small Wanted filter and hand it to walk, which streams word forms, fills positions_ and passes
 * each kept occurrence to count. count merges identical (form, bytes) pairs into items_, indexed
 * per form by byForm_. concordanceTable then converts each item's bytes to line texts, merges
 * items whose texts coincide, sorts and groups the rows; setRunList turns chosen items back into a
 * search list, and countByBook tallies collected positions per book.
 */
#include "search/Concordance.h"

#include <QCollator>
#include <QHash>

#include <algorithm>
#include <bit>
#include <numeric>

#include "db/InterlinearText.h"
#include "db/ReferencePositions.h"
#include "db/StreamWalker.h"
#include "db/SublinearText.h"
#include "search/SearchEngine.h"
#include "search/SearchErrors.h"

namespace kov {

namespace {

constexpr std::int32_t kCancelPoll = 4096;  // positions between two looks at the cancel question

// Positions outside the selection read as 255, the same byte as a word without a chosen rendering.
std::uint8_t selectionAt(const RenderingSelection& sel, std::int32_t p) {
  return p >= 0 && std::size_t(p) < sel.size() ? sel[std::size_t(p)] : 255;
}

// The query's other rows: the occurrence shows the rendering the item asks for in each constrained row.
bool showsItem(const InterlinearText& db, const SearchList& list, const SearchItem& item, std::int32_t p) {
  // Row 0 is never checked here: the occurrence's word form already matched the item's key.
  for (int r = 1; r < kMaxQueryRows && r <= InterlinearText::kLists; ++r)
    if (list.rowConstraints[std::size_t(r)] && selectionAt(db.selection(r), p) != item.sel[std::size_t(r)])
      return false;
  return true;
}

}  // namespace

// Wanted supplies form(w), which lets the walker skip word forms without reading their positions,
// and position(w, p), the per-occurrence test. Each call starts from empty results.
template <typename Wanted>
bool Concordance::walk(const InterlinearText& db, const Setup& setup, const Cancelled& cancelled,
                       Wanted&& wanted) {
  // Thrown before any state is reset, so the previous collection survives a refused setup.
  if (setup.columnSlots.size() > std::size_t(kMaxColumns))
    throw SearchRangeError("a concordance of more than 20 columns");
  items_.clear();
  byForm_.clear();
  hits_ = 0;
  slots_ = setup.columnSlots;
  positions_.size(db.lastPosition(), true);
  std::vector<const RenderingSelection*> selections;
  for (int slot : slots_)
    selections.push_back(slot >= 1 && slot <= InterlinearText::kLists - 1 ? &db.selection(slot) : nullptr);

  StreamWalker walker;
  walker.setStream(&db.stream());
  walker.first = std::max(setup.from, 0);
  // A negative `to` walks to the end; a larger one is cut to the text's last position.
  walker.last = setup.to < 0 ? db.lastPosition() : std::min(setup.to, db.lastPosition());
  walker.start(db.appliedOptions());
  // Polling happens only when a callback was given; returning false keeps the items counted so
  // far.
  std::int32_t nextPoll = walker.first;  // asked at the first word, then every kCancelPoll positions
  std::array<std::uint8_t, kMaxColumns> bytes{};
  while (walker.nextWhere([&](std::uint16_t w) { return wanted.form(w); })) {
    const std::int32_t p = walker.valuePosition();
    if (cancelled && p >= nextPoll) {
      nextPoll = p + kCancelPoll;
      if (cancelled()) return false;
    }
    if (!wanted.position(walker.value(), p)) continue;
    bool unedited = false;
    for (std::size_t c = 0; c < slots_.size(); ++c) {
      bytes[c] = selections[c] ? selectionAt(*selections[c], p) : 0;
      // An occurrence is unedited when any column shows 255.
      unedited = unedited || bytes[c] == 255;
    }
    // With onlyNonEdited, occurrences with a chosen rendering in every column are dropped before
    // they are marked or counted.
    if (setup.onlyNonEdited && !unedited) continue;
    positions_.setHit(p);
    count(walker.value(), bytes, p);
  }
  return true;
}

// Items of the same form are scanned linearly. Example: form 7 with bytes {3,0} twice gives one
// item with count 2; a later {4,0} adds a second item whose firstPosition is where it first
// appeared.
void Concordance::count(std::uint16_t w, const std::array<std::uint8_t, kMaxColumns>& bytes, std::int32_t p) {
  ++hits_;
  if (byForm_.size() <= w) byForm_.resize(std::size_t(w) + 1);
  for (std::int32_t i : byForm_[w]) {
    Item& item = items_[std::size_t(i)];
    if (item.bytes == bytes) {
      ++item.count;
      return;
    }
  }
  byForm_[w].push_back(std::int32_t(items_.size()));
  items_.push_back(Item{w, bytes, 1, p});
}

bool Concordance::collect(const InterlinearText& db, const SearchList& list, const Setup& setup,
                          const Cancelled& cancelled) {
  struct Wanted {
    const InterlinearText& db;
    const SearchList& list;
    bool all;
    bool form(std::uint16_t w) const { return w < list.index.size() && list.index[w] != 0; }
    bool position(std::uint16_t w, std::int32_t p) const {
      if (all) return true;
      // Walks item numbers downward from list.index[w] while the key is still w; an item whose
      // constrained rows all match accepts the position.
      for (std::int32_t i = list.index[w]; i >= 1 && list.item(i).key == w; --i)
        if (showsItem(db, list, list.item(i), p)) return true;
      return false;
    }
  };
  // Either flag switches off the row check, so every occurrence of a listed form counts.
  return walk(db, setup, cancelled, Wanted{db, list, setup.allRenderings || list.allRenderings != 0});
}

bool Concordance::collect(const InterlinearText& db, const HitMap& hits, const Setup& setup,
                          const Cancelled& cancelled) {
  struct Wanted {
    const HitMap& hits;
    // Every form passes; the hit bit alone decides.
    bool form(std::uint16_t) const { return true; }
    bool position(std::uint16_t, std::int32_t p) const { return hits.isHit(p); }
  };
  return walk(db, setup, cancelled, Wanted{hits});
}

// Replaces all run lists with one list whose items are 1-based, numbered by the pre-increment.
// Only slots 1..kMaxQueryRows-1 become row constraints; the main text is represented by the key.
// Out-of-range item indices are skipped. Sorting and indexing afterwards is what the index-based
// lookup in collect relies on.
void setRunList(const Concordance& c, const std::vector<int>& items, WordListResults& runLists) {
  runLists.freeFrom(0);
  runLists.rowConstraints.fill(0);
  SearchList& list = runLists.ensure(0, false);
  list.allocate(false);
  list.allRenderings = 0;
  list.rowConstraints.fill(0);
  const std::vector<int>& lineSlots = c.columnSlots();
  for (int slot : lineSlots)
    if (slot >= 1 && slot < kMaxQueryRows)
      list.rowConstraints[std::size_t(slot)] = runLists.rowConstraints[std::size_t(slot)] = 1;
  for (int i : items) {
    if (i < 0 || std::size_t(i) >= c.items().size()) continue;
    const Concordance::Item& from = c.items()[std::size_t(i)];
    SearchItem& item = list.itemForWrite(++list.itemCount);
    item = SearchItem{};
    item.key = from.wordForm;
    for (std::size_t k = 0; k < lineSlots.size(); ++k)
      if (lineSlots[k] >= 1 && lineSlots[k] < kMaxQueryRows)
        item.sel[std::size_t(lineSlots[k])] = from.bytes[k];
  }
  SearchEngine::sortList(list);
  SearchEngine::buildIndex(list);
  runLists.listCount = 1;
}

std::vector<int> countByBook(const InterlinearText& db, const HitMap& positions) {
  const ReferencePositions& calc = db.calc();
  std::vector<int> counts(std::size_t(std::max(calc.bookCount(), 0)) + 1, 0);
  const std::vector<std::uint32_t>& words = positions.words();
  for (std::size_t i = 0; i < words.size(); ++i) {
    // bits &= bits - 1 clears the lowest set bit each turn. Example: word 2 holding 0b1010 yields
    // positions 65 and 67.
    for (std::uint32_t bits = words[i]; bits != 0; bits &= bits - 1) {
      const auto p = std::int32_t(i * 32 + std::size_t(std::countr_zero(bits)));
      const int book = calc.placeOf(p).bookNr;
      // Places with a book number outside 1..bookCount are not counted; index 0 stays 0.
      if (book >= 1 && std::size_t(book) < counts.size()) ++counts[std::size_t(book)];
    }
  }
  return counts;
}

ConcordanceTable concordanceTable(InterlinearText& db, const Concordance& c,
                                  const ConcordanceLayout& layout) {
  ConcordanceTable t;
  const SublinearTable& table = db.appliedTable();
  const std::vector<int>& lineSlots = c.columnSlots();
  const int columns = int(lineSlots.size());
  t.headers << QStringLiteral("Count");
  for (int slot : lineSlots)
    t.headers << (slot < table.slotCount ? table.slot(slot).fileName.section(QLatin1Char('.'), 0, 0)
                                         : QString());
  // With this option a 255 byte is still looked up as a rendering; otherwise its cell stays empty.
  const bool nonEntries = db.appliedOptions().flag(LineOptions::ShowNonEntries);

  // One row per combination of texts: word forms the lines show alike are counted together.
  const std::vector<Concordance::Item>& items = c.items();
  std::vector<QStringList> texts;
  std::vector<std::vector<int>> members;
  std::vector<std::int64_t> counts;
  QHash<QString, int> rowOf;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Concordance::Item& item = items[i];
    QStringList row;
    for (int k = 0; k < columns; ++k) {
      const int slot = lineSlots[std::size_t(k)];
      const std::uint8_t b = item.bytes[std::size_t(k)];
      std::string text8;
      if (slot == 0)
        text8 = db.entry(0, item.wordForm).text;
      else if (b != 255 || nonEntries)
        text8 = db.rendering(slot, item.wordForm, b);
      row << (slot < table.slotCount ? sublinearText(table.slot(slot), text8) : QString());
    }
    t.hits += item.count;
    // Joined with U+001F so column boundaries stay in the key: ["ab","c"] and ["a","bc"] give
    // different keys.
    const QString key = row.join(QChar(0x1f));
    int at = rowOf.value(key, -1);
    if (at < 0) {
      at = int(texts.size());
      rowOf.insert(key, at);
      // Column 0 is a placeholder for the count, filled once all merged items are summed.
      texts.push_back(QStringList{QString()} + row);
      members.emplace_back();
      counts.push_back(0);
    }
    members[std::size_t(at)].push_back(int(i));
    counts[std::size_t(at)] += item.count;
  }
  for (std::size_t r = 0; r < texts.size(); ++r)
    texts[r][0] = QString::asprintf("%4lld", static_cast<long long>(counts[r]));

  // Numbers inside texts sort as numbers ("H430" before "H1254").
  QCollator collator;
  collator.setNumericMode(true);
  collator.setCaseSensitivity(Qt::CaseSensitive);
  const int sortColumn = std::clamp(layout.sortColumn, 0, columns);
  std::vector<int> order;
  // The sort column comes first, then the later columns, then the earlier ones. Example: 3
  // columns, sortColumn 2 gives 2, 3, 1; sortColumn 0 gives 1, 2, 3.
  for (int k = sortColumn == 0 ? 1 : sortColumn; k <= columns; ++k) order.push_back(k);
  for (int k = 1; k < sortColumn; ++k) order.push_back(k);
  // Negative when a sorts before b; blanks last.
  const auto compare = [&](const QString& a, const QString& b) {
    if (a == b) return 0;
    if (a.isEmpty() != b.isEmpty()) return a.isEmpty() ? 1 : -1;
    return collator.compare(a, b);
  };
  std::vector<int> rows(texts.size());
  std::iota(rows.begin(), rows.end(), 0);
  // With sortColumn 0 the larger count wins first; rows equal in all texts fall back to the larger
  // count, and stable_sort keeps first-seen order after that.
  std::stable_sort(rows.begin(), rows.end(), [&](int x, int y) {
    const std::int64_t a = counts[std::size_t(x)], b = counts[std::size_t(y)];
    if (sortColumn == 0 && a != b) return a > b;
    for (int k : order)
      if (const int verdict = compare(texts[std::size_t(x)][k], texts[std::size_t(y)][k])) return verdict < 0;
    return a > b;
  });

  // Points into texts, which is no longer modified, so the pointer stays valid. With sortColumn 0
  // rows group by their count text.
  const QString* groupValue = nullptr;
  const QStringList* above = nullptr;
  for (int i : rows) {
    const QStringList& full = texts[std::size_t(i)];
    const QString& value = full[sortColumn];
    if (!groupValue || value != *groupValue) {
      // A gap row (no items) precedes every group but the first.
      if (groupValue && layout.groupGaps) t.rows.push_back({});
      ++t.groups;
      groupValue = &value;
      above = nullptr;  // each group shows its values in full on its first row
    }
    ConcordanceTable::Row row{members[std::size_t(i)], full};
    // Compared against the row above in full, not its blanked copy, so three equal cells in a run
    // leave the last two blank. Column 0 is never blanked.
    if (layout.autoBlank && above)
      for (int k = 1; k <= columns; ++k)
        if (full[k] == (*above)[k]) row.texts[k].clear();
    above = &full;
    t.rows.push_back(std::move(row));
  }
  // The number of merged rows, not of collection items.
  t.items = int(texts.size());
  return t;
}

int rowsDiffering(const ConcordanceTable& table, int a, int b) {
  int n = 0;
  for (const ConcordanceTable::Row& r : table.rows) {
    // With autoBlank, cleared cells compare as empty strings, so blanked rows may count as
    // differing.
    if (r.isGap() || a >= r.texts.size() || b >= r.texts.size()) continue;
    if (r.texts[a].compare(r.texts[b], Qt::CaseInsensitive) != 0) ++n;
  }
  return n;
}

}  // namespace kov
