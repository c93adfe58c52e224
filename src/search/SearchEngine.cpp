/*
 * Runs a search in two stages over the interlinear text or one translation. The word-list stage
 * matches each query column's pattern against the word lists, giving per column a SearchList of
 * word numbers (with the chosen rendering per row), sorted by key, numbered from 1, and indexed
 * from key to its last item. selectItems then copies the chosen items into runLists. The verse
 * stage walks the stream over the range from setRange, tests each word against the first run list
 * and the other columns within its verse, and records hits in results and hitMap. Progress goes to
 * onProgress, whose refusal throws SearchCancelled, and status text goes to onStatus.
 */
#include "search/SearchEngine.h"

#include <QScopeGuard>

#include <algorithm>
#include <cctype>

#include "core/FileLookup.h"
#include "db/InterlinearText.h"
#include "db/References.h"
#include "db/StreamLimits.h"
#include "search/SearchErrors.h"

namespace kov {

// ---- Lists ----

void SearchList::allocate(bool counting) {
  // Item 0 is a placeholder, so items are numbered from 1 and an index entry of 0 can mean that a
  // word has no item.
  items.assign(1, SearchItem{});
  itemCount = 0;
  withCounters = counting;
  counters.clear();
  index.assign(kSrchIndexSize, 0);
}

SearchItem& SearchList::itemForWrite(std::int32_t n) {
  // Grows to at least n+1 entries, doubling when that is larger, so appending items one at a time
  // reallocates only now and then.
  if (std::size_t(n) >= items.size()) items.resize(std::max(std::size_t(n) + 1, items.size() * 2));
  return items[std::size_t(n)];
}

SearchList& WordListResults::ensure(int column, bool withCounters) {
  // Throws rather than returning null, so callers may use the reference without a check.
  if (column < 0 || column >= kMaxQueryColumns) throw SearchRangeError("query column out of range");
  auto& slot = lists[std::size_t(column)];
  if (!slot) {
    slot = std::make_unique<SearchList>();
    slot->allocate(withCounters);
  }
  return *slot;
}

void WordListResults::freeFrom(int from) {
  // Starts at column 1 at the least: column 0, which the constructor creates, stays allocated even
  // when from is 0.
  for (int c = std::max(from, 1); c < kMaxQueryColumns; ++c) lists[std::size_t(c)].reset();
}

// ---- Engine ----

SearchEngine::SearchEngine() {
  // Column 0 of the match lists keeps occurrence counters; the run lists, which selectItems fills,
  // do not.
  matchLists.ensure(0, true);
  runLists.ensure(0, false);
  results.reserve(kResultsGrowth);
}

SearchEngine::~SearchEngine() = default;

void SearchEngine::setTranslation(int slot, TranslationReader* reader) {
  // Slots outside 1 to 10 are ignored and translation() answers null for them; slot 0 stands for
  // the interlinear text.
  if (slot >= 1 && slot <= 10) translations_[std::size_t(slot)] = reader;
}

TranslationReader* SearchEngine::translation(int slot) const {
  return slot >= 1 && slot <= 10 ? translations_[std::size_t(slot)] : nullptr;
}

void SearchEngine::reportProgress(std::int64_t done, std::int64_t total) {
  if (!onProgress) return;
  // Each part gets an equal share of the bar. With 3 parts, part 1 at 512 of 2048 reports 2560 of
  // 6144. A total of zero is taken as 1 so that the share never vanishes.
  total = std::max<std::int64_t>(total, 1);
  // A false answer from the callback cancels by throwing SearchCancelled out of whichever stage is
  // running.
  if (!onProgress(progressPart_ * total + done, progressParts_ * total)) throw SearchCancelled();
}

void SearchEngine::sizeHitMap(bool clear) { hitMap.size(maxStreamPos(), clear); }

std::int32_t SearchEngine::rowListSize(int row) const {
  const WordList& l = db_->list(row);
  // A count larger than the stored entries is capped, so every index below this bound can be read.
  return std::min<std::int32_t>(l.count, std::int32_t(l.entries.size()));
}

// ---- Word-list stage ----

namespace {
// How often the stages report: every this many words of a list, every this many stream positions.
constexpr std::int32_t kProgressStep = 1024;
constexpr std::int32_t kProgressPositions = 8192;

QString limitText(const char* before, int limit, const char* after) {
  return QString::fromLatin1(before) + QString::number(limit) + QString::fromLatin1(after);
}
}  // namespace

// A word-list stage's list is complete: counters cleared, sorted and indexed.
void SearchEngine::finishList(SearchList& list, WordListStageResult& result) {
  // Items sit at 1..matchCount, written by itemForWrite. Counters hold one zeroed pair per item
  // plus unused slot 0, and countOccurrences fills them later.
  list.itemCount = matchCount;
  if (list.withCounters) list.counters.assign(std::size_t(matchCount) + 1, {0u, 0u});
  sortList(list);
  buildIndex(list);
  result.items = matchCount;
}

// Compiles the patterned rows of a column into the matcher and marks them in the list; a row
// index past the database's lists cannot be matched. Returns the patterned rows in order.
std::vector<int> SearchEngine::compileColumn(SearchList& list, int column) {
  SearchQuery& q = *query;
  std::vector<int> rows;
  for (int r = 0; r < kMaxQueryRows && r < InterlinearText::kLists; ++r) {
    const SearchWord& cell = q.cells[std::size_t(column)][std::size_t(r)];
    if (cell.text.empty()) continue;
    matcher.caseSens = q.caseSens != 0;
    matcher.mode = MatchMode::AnyOrder;
    const SublinearTable& table = db_->appliedTable();
    // Each patterned row is compiled under its own row number; rows whose table slot has a
    // character map match with its mark table, other rows with none.
    matcher.marks =
        r < table.slotCount && table.slot(r).hasCharMap ? markTableOf(&table.slot(r).charMap) : MarkTable{};
    matcher.compile(r, cell.text);
    // rowConstraints marks the rows that rowBytesMatch must check in the verse stage.
    list.rowConstraints[std::size_t(r)] = 1;
    rows.push_back(r);
  }
  if (!rows.empty()) {
    // The first patterned row becomes the key row; the query's key source follows it only in
    // ordinary runs.
    list.keyRow = std::uint8_t(rows.front());
    if (runMode == SearchRunMode::Ordinary) q.keySource = list.keyRow;
  }
  for (int r = 0; r < kMaxQueryRows; ++r)
    matchLists.rowConstraints[std::size_t(r)] |= list.rowConstraints[std::size_t(r)];
  return rows;
}

// The renderings of word w in sublinear row r that match the row's pattern, by their number in
// w's ring (a link outside the list or back to w ends it); returns how many renderings the ring
// holds, or -1 when the row's list has no entry w.
int SearchEngine::matchRenderings(int r, std::int32_t w, std::vector<std::uint8_t>& hits) {
  const WordList& l = db_->list(r);
  const std::int32_t n = rowListSize(r);
  // A word form beyond this row's list has no renderings here, and that makes the whole word fail
  // in matchWordRows.
  if (w >= n) return -1;
  std::int32_t cur = w;
  int k = 0;
  // Walks w's ring: the k-th entry visited is rendering k, so k=0 is entry w itself. Example: ring
  // w→a→b→w with only a matching gives hits {1} and returns 3.
  for (;;) {
    if (k >= kMaxRenderings) throw SearchRangeError("more than 256 renderings of one entry");
    if (matcher.matchText(l.entries[std::size_t(cur)].text, false)) {
      // A match numbered above 254 is refused, because 255 is the value rowBytesMatch reads for a
      // position that has no selection byte.
      if (k > 254) throw SearchRangeError("more than 256 renderings of one entry");
      hits.push_back(std::uint8_t(k));
    }
    ++k;
    const std::int32_t next = l.entries[std::size_t(cur)].next;
    // The walk ends on coming back to w or on a link outside the list; the check at the top of the
    // loop bounds rings that never return.
    if (next == w || next < 0 || next >= n) break;
    cur = next;
  }
  return k;
}

// Matches word w in every patterned row: hits[i] gets the matching renderings of rows[i] and
// counts the renderings per row. False when some row has no match.
bool SearchEngine::matchWordRows(std::int32_t w, const std::vector<int>& rows,
                                 std::vector<std::vector<std::uint8_t>>& hits,
                                 std::array<std::uint8_t, kMaxQueryRows>& counts) {
  // Rows without a pattern keep count 255; patterned rows get their ring size, capped at 255.
  counts.fill(255);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int r = rows[i];
    matcher.currentRow = r;
    hits[i].clear();
    if (r == 0) {
      // The main list holds the word form itself: one rendering.
      counts[std::size_t(r)] = 1;
      // Row 0's single rendering is numbered 0.
      if (matcher.matchText(db_->list(0).entries[std::size_t(w)].text, false)) hits[i].push_back(0);
    } else {
      const int k = matchRenderings(r, w, hits[i]);
      if (k < 0) return false;
      counts[std::size_t(r)] = std::uint8_t(std::min(k, 255));
    }
    // Returns false at the first row without a match; the hit vectors of later rows may still hold
    // an earlier word's hits, but they are not read.
    if (hits[i].empty()) return false;
  }
  return true;
}

// One item per combination of the rows' matching renderings, the last row varying fastest.
// False when the list reached `limit` first.
bool SearchEngine::appendCombinations(SearchList& list, std::int32_t w, const std::vector<int>& rows,
                                      const std::vector<std::vector<std::uint8_t>>& hits,
                                      const std::array<std::uint8_t, kMaxQueryRows>& counts,
                                      std::int32_t limit) {
  // pick works as an odometer over the rows' hit lists. Example: hits {0,2} and {1,3} give sel
  // pairs (0,1), (0,3), (2,1), (2,3).
  std::vector<std::size_t> pick(rows.size(), 0);
  for (;;) {
    // The limit is checked before each item, so a word can be cut off after only some of its
    // combinations; false tells the caller to stop.
    if (matchCount >= limit) return false;
    SearchItem& item = list.itemForWrite(++matchCount);
    item.key = std::uint16_t(w);
    // Unpatterned rows keep selection 0, and only patterned rows are compared later.
    item.sel.fill(0);
    item.count = counts;
    for (std::size_t i = 0; i < rows.size(); ++i) item.sel[std::size_t(rows[i])] = hits[i][pick[i]];
    int i = int(rows.size()) - 1;
    while (i >= 0 && ++pick[std::size_t(i)] >= hits[std::size_t(i)].size()) pick[std::size_t(i--)] = 0;
    if (i < 0) return true;
  }
}

WordListStageResult SearchEngine::wordListStageInterlinear(int column) {
  WordListStageResult result;
  if (!db_ || column < 0 || column >= kMaxQueryColumns) return result;
  SearchList& list = matchLists.ensure(column, true);
  list.rowConstraints.fill(0);
  list.allRenderings = query->allRenderings;
  const std::vector<int> rows = compileColumn(list, column);

  matchCount = 0;
  bool full = false;
  const std::int32_t mainCount = rowListSize(0);
  std::vector<std::vector<std::uint8_t>> hits(rows.size());
  std::array<std::uint8_t, kMaxQueryRows> counts{};
  // The item limit is the smaller of the user setting and kMaxSrchItems, the same bound used in
  // wordListStageTranslation and selectItems.
  const std::int32_t limit = std::min(itemLimit, kMaxSrchItems);
  // Entry 0 is searched too: the stream may hold code 0 as a word, which would otherwise
  // never be found.
  for (std::int32_t w = 0; w < mainCount && w < kSrchIndexSize && !rows.empty() && !full; ++w) {
    // Words stop short of kSrchIndexSize because each key indexes list.index; progress is reported
    // every kProgressStep words.
    if (w % kProgressStep == 0) reportProgress(w, mainCount);
    if (matchWordRows(w, rows, hits, counts)) full = !appendCombinations(list, w, rows, hits, counts, limit);
  }

  // The message also appears when the last combination lands exactly on the limit.
  if (full || matchCount >= limit)
    result.limitMessage = limitText("Search word list has reached the limit of ", limit, " items.");
  finishList(list, result);
  return result;
}

WordListStageResult SearchEngine::wordListStageTranslation(int column) {
  WordListStageResult result;
  if (column < 0 || column >= kMaxQueryColumns) return result;
  SearchQuery& q = *query;
  SearchList& list = matchLists.ensure(column, true);
  list.rowConstraints.fill(0);
  // A translation has only row 0, so the key row is 0 and satisfies treats its items as matching
  // every rendering.
  list.rowConstraints[0] = 1;
  list.keyRow = 0;
  list.allRenderings = q.allRenderings;
  matchLists.rowConstraints[0] = 1;
  matchCount = 0;
  TranslationReader* reader = translation(q.translationSlot);
  const SearchWord& cell = q.cells[std::size_t(column)][0];
  matcher.caseSens = q.caseSens != 0;
  matcher.mode = MatchMode::AnyOrder;
  matcher.marks = MarkTable{};
  // The matcher is compiled even when there is no reader or no pattern; the list then stays empty.
  matcher.compile(0, cell.text);
  matcher.currentRow = 0;
  const std::int32_t limit = std::min(itemLimit, kMaxSrchItems);
  if (reader && !cell.text.empty()) {
    std::string scratch;
    const int words = std::min(reader->wordCount(), kSrchIndexSize);
    for (int n = 0; n < words; ++n) {
      if (matchCount >= limit) break;
      if (n % kProgressStep == 0) reportProgress(n, words);
      const std::string word = reader->getWord(n);
      // Each word is matched after passing through dropSwitchBytes, with scratch given to it,
      // rather than as the reader stores it.
      if (!matcher.matchText(dropSwitchBytes(word, scratch), false)) continue;
      SearchItem& item = list.itemForWrite(++matchCount);
      item = SearchItem{};
      // Items carry only the word number; a count of 255 in every row marks all rows as
      // unpatterned.
      item.key = std::uint16_t(n);
      item.count.fill(255);
    }
  }
  if (matchCount >= limit)
    result.limitMessage = limitText("Words found >", limit, " search is not completed");
  finishList(list, result);
  return result;
}

WordListStageResult SearchEngine::wordListStage() {
  WordListStageResult total;
  const SearchQuery& q = *query;
  const int columns = std::min<int>(q.columnCount, kMaxQueryColumns);
  matchLists.rowConstraints.fill(0);
  // Lists of columns beyond this query are freed, and column 0 always stays.
  matchLists.freeFrom(std::max(columns, 1));
  // A stage that stops leaves no column counted as done, nor a list the others could take as whole.
  matchLists.listCount = 0;
  // Whether the loop ends normally or a cancellation throws, progress goes back to a single part
  // for the verse stage.
  const auto reportWhole = qScopeGuard([this] {
    progressPart_ = 0;
    progressParts_ = 1;
  });
  progressParts_ = std::max(columns, 1);
  for (int c = 0; c < columns; ++c) {
    progressPart_ = c;
    const WordListStageResult r = q.interlinear ? wordListStageInterlinear(c) : wordListStageTranslation(c);
    total.items += r.items;
    // The first limit message met is the one reported for the whole stage.
    if (total.limitMessage.isEmpty()) total.limitMessage = r.limitMessage;
  }
  matchLists.listCount = std::uint8_t(columns);
  // With no columns, column 0's list is emptied so that later stages see no words.
  if (columns == 0 && matchLists.list(0)) matchLists.list(0)->itemCount = 0;
  return total;
}

void SearchEngine::sortList(SearchList& list) {
  // Items 1..itemCount are ordered by key so that all items of one word are adjacent, which
  // satisfies and countOccurrences need when they walk back from the index.
  if (list.itemCount <= 1) return;
  std::sort(list.items.begin() + 1, list.items.begin() + 1 + list.itemCount,
            [](const SearchItem& a, const SearchItem& b) { return a.key < b.key; });
}

void SearchEngine::clearIndex(SearchList& list) {
  std::fill(list.index.begin(), list.index.end(), std::uint16_t(0));
}

void SearchEngine::buildIndex(SearchList& list) {
  clearIndex(list);
  if (list.index.size() < std::size_t(kSrchIndexSize)) list.index.assign(kSrchIndexSize, 0);
  // Later items overwrite earlier ones, so index[key] holds the last item with that key. Example:
  // keys 5, 5, 9 at items 1..3 give index[5]=2 and index[9]=3.
  for (std::int32_t i = 1; i <= list.itemCount; ++i)
    list.index[list.items[std::size_t(i)].key] = std::uint16_t(i);
}

int SearchEngine::columnWithoutWords() const {
  for (int c = 0; c < matchLists.listCount; ++c) {
    const SearchList* m = matchLists.list(c);
    // Answers the first column with no list or no items, else -1.
    if (!m || m->itemCount == 0) return c;
  }
  return -1;
}

// ---- Selection ----

QString SearchEngine::selectItems(const std::vector<std::vector<bool>>& selected) {
  const int columns = std::min<int>(int(selected.size()), matchLists.listCount);
  // Every column is checked first, so a selection over the limit returns its message before any
  // run list is changed.
  for (int c = 0; c < columns; ++c) {
    const SearchList* m = matchLists.list(c);
    if (!m) continue;
    int n = 0;
    for (std::int32_t i = 1; i <= m->itemCount && std::size_t(i) < selected[std::size_t(c)].size(); ++i)
      n += selected[std::size_t(c)][std::size_t(i)] ? 1 : 0;
    const int limit = std::min(itemLimit, kMaxSrchItems);
    if (n > limit) return limitText("Selection Count >", limit, "");
  }
  int out = 0;
  runLists.rowConstraints.fill(0);
  // Leaving out a column that matched nothing would answer a query with one word fewer.
  const bool nothingToRun = columnWithoutWords() >= 0;
  // If any column matched no words, no run lists are built and out stays 0, so the verse stage
  // finds nothing.
  for (int c = 0; c < columns && !nothingToRun; ++c) {
    const SearchList* m = matchLists.list(c);
    if (!m) continue;
    const auto& sel = selected[std::size_t(c)];
    // Run lists are packed: when a column's selection is empty, the next column reuses the same
    // run list, so runLists column numbers can differ from the query's.
    SearchList& run = runLists.ensure(out, false);
    run.itemCount = 0;
    for (std::int32_t i = 1; i <= m->itemCount && std::size_t(i) < sel.size(); ++i)
      if (sel[std::size_t(i)]) run.itemForWrite(++run.itemCount) = m->items[std::size_t(i)];
    if (run.itemCount == 0) continue;
    run.rowConstraints = m->rowConstraints;
    run.keyRow = m->keyRow;
    run.allRenderings = query->allRenderings;
    buildIndex(run);
    for (int r = 0; r < kMaxQueryRows; ++r)
      runLists.rowConstraints[std::size_t(r)] |= run.rowConstraints[std::size_t(r)];
    ++out;
  }
  runLists.listCount = std::uint8_t(out);
  // Run lists beyond the last used column are freed, keeping column 0.
  runLists.freeFrom(std::max(out, 1));
  if (out == 0 && runLists.list(0)) runLists.list(0)->itemCount = 0;
  // usedColumns tells how many columns actually run.
  query->usedColumns = out;
  return {};
}

QString SearchEngine::selectAll() {
  std::vector<std::vector<bool>> all;
  for (int c = 0; c < matchLists.listCount; ++c) {
    const SearchList* m = matchLists.list(c);
    // One flag per item plus the unused index 0; a missing list gets an empty selection.
    all.emplace_back(m ? std::size_t(m->itemCount) + 1 : 0, true);
  }
  return selectItems(all);
}

// ---- Range and walker ----

void SearchEngine::setRange() {
  SearchQuery& q = *query;
  // n is the source passed to the reference calculator: 0 for the interlinear text, else the
  // translation slot.
  const int n = q.interlinear ? 0 : q.translationSlot;
  TranslationReader* reader = q.interlinear ? nullptr : translation(q.translationSlot);
  std::int32_t endPos = 0;
  if (q.interlinear)
    endPos = db_ ? db_->lastPosition() : -1;
  else
    endPos = reader ? reader->lastRecord() : -1;

  auto resolve = [&](const VerseRef& ref) -> std::int32_t {
    if (!refs_ || ref.bookCode.empty()) return -1;
    return refs_->refToPosition(n, ref);
  };
  std::int32_t from = resolve(q.rangeFrom);
  // A range start that does not resolve makes the search start at position 1.
  if (from < 0) from = 1;
  std::int32_t to = resolve(q.rangeTo);
  if (to < 0) {
    to = endPos;
  } else {
    // Up to the next verse marker, so that the whole last verse is inside.
    VerseStep step;
    if (q.interlinear && db_)
      step = db_->stepVerses(to, 1, true);
    else if (reader)
      step = reader->stepVerses(to, 1, true);
    // The next verse's marker is taken when a verse was found or the position moved forward;
    // otherwise the range runs to the end.
    to = step.verse >= 0 || step.position > to ? step.position : endPos;
  }
  q.rangeFromPos = from;
  // The end never passes the source's last position, which is -1 when there is no source.
  q.rangeToPos = std::min(to, endPos);
}

bool SearchEngine::prepareWalker() {
  const SearchQuery& q = *query;
  walker_.stepOver.clear();
  // rowSel_ gets a selection only for sublinear rows that some run list constrains; the other rows
  // read as 255 in rowBytesMatch.
  rowSel_.fill(nullptr);
  LineOptions options;
  if (q.interlinear) {
    if (!db_) return false;
    walker_.setStream(&db_->stream());
    options = db_->appliedOptions();
    for (int r = 1; r < kMaxQueryRows && r <= InterlinearText::kLists; ++r)
      if (runLists.rowConstraints[std::size_t(r)]) rowSel_[std::size_t(r)] = &db_->selection(r);
  } else {
    TranslationReader* reader = translation(q.translationSlot);
    if (!reader) return false;
    // The translation's stream is read from the file named after it with extension .GD in its
    // directory, found without regard to case.
    const QString path = findNoCase(reader->dir(), reader->name() + QStringLiteral(".GD"));
    if (!walker_.setFile(path)) return false;
    // With skipPunct, the walker passes over the reader's punctuation words.
    if (q.skipPunct)
      for (int w : reader->punctWords()) walker_.stepOver.push_back(std::uint16_t(w));
  }
  // These positions come from setRange, which must run first.
  walker_.first = q.rangeFromPos;
  walker_.last = q.rangeToPos;
  walker_.start(options);
  return true;
}

// ---- Verse stage ----

bool SearchEngine::rowBytesMatch(const SearchItem& item, const SearchList& list, std::int32_t p) const {
  // Row 0 is never compared, because the key itself is the word form.
  for (int r = 1; r < kMaxQueryRows; ++r) {
    if (!list.rowConstraints[std::size_t(r)]) continue;
    const std::vector<std::uint8_t>* sel = rowSel_[std::size_t(r)];
    // A position without a selection byte reads as 255, which no item's sel can equal, since
    // matchRenderings refuses numbers above 254.
    const std::uint8_t s = sel && p >= 0 && std::size_t(p) < sel->size() ? (*sel)[std::size_t(p)] : 255;
    if (s != item.sel[std::size_t(r)]) return false;
  }
  return true;
}

bool SearchEngine::satisfies(const SearchList& list, std::int32_t p, std::uint16_t w, bool useIndex) const {
  // Rendering bytes are ignored when the query or the list asks for all renderings, and always for
  // a translation.
  const bool all = query->allRenderings || list.allRenderings || !query->interlinear;
  if (useIndex) {
    if (w >= list.index.size()) return false;
    // Walks back from w's last item while the key holds; an index entry of 0 leaves the loop
    // empty.
    for (std::int32_t i = list.index[w]; i >= 1 && list.items[std::size_t(i)].key == w; --i)
      if (all || rowBytesMatch(list.items[std::size_t(i)], list, p)) return true;
    return false;
  }
  // Without the index every item is scanned.
  for (std::int32_t i = 1; i <= list.itemCount; ++i)
    if (list.items[std::size_t(i)].key == w && (all || rowBytesMatch(list.items[std::size_t(i)], list, p)))
      return true;
  return false;
}

// Seeks a word satisfying `list` inside the current verse, in verse mode. After a rewind
// the first step re-reads the verse's own marker, which does not end the verse.
bool SearchEngine::seekColumn(const SearchList& list, bool useIndex, bool rewound, bool nextOnly) {
  walker_.clearNewVerse();
  // ownMarker lets exactly one verse change pass: the one right after backToVerseStart.
  bool ownMarker = rewound;
  while (walker_.next()) {
    if (walker_.newVerse()) {
      // Reaching another verse marker ends the search within this verse.
      if (!ownMarker) return false;
      walker_.clearNewVerse();
    }
    ownMarker = false;
    if (satisfies(list, walker_.valuePosition(), walker_.value(), useIndex)) {
      // hitWords is bounded by kMaxHitWords, the capacity verseStage reserves.
      if (int(hitWords.size()) >= kMaxHitWords) throw SearchRangeError("more than 51 words in one hit");
      hitWords.push_back(walker_.valuePosition());
      return true;
    }
    // In phrase mode only the very next word may satisfy the column.
    if (nextOnly) return false;
  }
  return false;
}

bool SearchEngine::phraseInVariants(std::int32_t p, bool useIndex) {
  // Words after p read alike in every combination unless a variant reading starts after p in
  // the verse (a reading begun before p shows or hides p with them). Most verses have none, and
  // the walks below would retrace the verse for every word of the first column.
  const std::vector<std::uint16_t>& cells = db_->stream();
  const std::int32_t end = std::min<std::int32_t>(query->rangeToPos, std::int32_t(cells.size()) - 1);
  bool variantAfter = false;
  for (std::int32_t i = p + 1; i <= end && !variantAfter && !cell::isVerse(cells[std::size_t(i)]); ++i)
    variantAfter =
        cells[std::size_t(i)] >= cell::kVariantFirst && cells[std::size_t(i)] <= cell::kVariantLast;
  if (!variantAfter) return false;
  const LineOptions& applied = db_->appliedOptions();
  std::vector<int> shown;
  // Only variant readings whose flag is on can be toggled; readings already hidden stay hidden.
  for (int v = 0; v < 5; ++v)
    if (applied.flag(LineOptions::VariantBool1 + v)) shown.push_back(v);
  if (shown.empty()) return false;
  // full has one bit per shown reading. Example: two shown readings give full = 3, so masks 0, 1
  // and 2 are tried.
  const unsigned full = (1u << shown.size()) - 1u;
  StreamWalker walk;
  walk.setStream(&db_->stream());
  // Each combination walks the verse again from its marker up to p; if p is hidden in that
  // combination, the combination is skipped.
  walk.first = walker_.markerPosition();
  walk.last = query->rangeToPos;
  // The combination with every shown reading on is the ordinary walk, already tried.
  for (unsigned mask = 0; mask < full; ++mask) {
    LineOptions options = applied;
    for (std::size_t i = 0; i < shown.size(); ++i)
      options.setFlag(LineOptions::VariantBool1 + shown[i], ((mask >> i) & 1u) != 0);
    walk.start(options);
    bool atFirst = false;
    while (walk.next()) {
      if (walk.valuePosition() >= p) {
        atFirst = walk.valuePosition() == p;
        break;
      }
    }
    if (!atFirst) continue;
    std::vector<std::int32_t> words{p};
    bool ok = true;
    // Each further column must be the word that immediately follows, within the same verse, as in
    // the phrase mode of seekColumn.
    for (int c = 1; c < runLists.listCount && ok; ++c) {
      walk.clearNewVerse();
      ok = walk.next() && !walk.newVerse() &&
           satisfies(*runLists.list(c), walk.valuePosition(), walk.value(), useIndex);
      if (ok) words.push_back(walk.valuePosition());
    }
    if (ok) {
      // On success the hit's words are those of the combination that matched.
      hitWords = std::move(words);
      return true;
    }
  }
  return false;
}

void SearchEngine::appendRecord(std::int32_t position, std::int32_t marker, std::int16_t verse) {
  // results grows by kResultsGrowth. verseCount rises only when the marker differs from the
  // previous record's, so adjacent records of one verse count once.
  if (std::size_t(resultCount) >= results.size()) results.resize(results.size() + kResultsGrowth);
  if (resultCount == 0 || results[std::size_t(resultCount - 1)].markerPosition != marker) ++verseCount;
  results[std::size_t(resultCount++)] = HitRecord{position, marker, verse};
  lastRecordMarker_ = marker;
}

void SearchEngine::recordHit(bool multiColumn) {
  const SearchQuery& q = *query;
  if (q.combination == SearchCombine::Normal) {
    for (std::int32_t p : hitWords) hitMap.setHit(p);
    const std::int32_t marker = walker_.markerPosition();
    const bool onePerVerse = multiColumn && !q.interlinear;
    // In a multi-column translation search a verse gets one record however many hits it holds,
    // while hitCount still counts every hit.
    if (!(onePerVerse && lastRecordMarker_ == marker))
      appendRecord(walker_.valuePosition(), marker, std::int16_t(walker_.verse()));
    ++hitCount;
    // The status is refreshed every 1000 hits.
    if (hitCount % 1000 == 0) showStatus();
  } else if (q.combination == SearchCombine::Difference) {
    // Difference flips each hit word in the map kept from the last search; any other combination
    // clears those words instead.
    for (std::int32_t p : hitWords) hitMap.toggleHit(p);
  } else {
    for (std::int32_t p : hitWords) hitMap.clearHit(p);
  }
}

// The columns after the first, from the word at p that satisfied it, as the logic mode says;
// a phrase may also lie inside one reading where several variant readings are shown.
bool SearchEngine::otherColumnsMatch(std::int32_t p, bool useIndex) {
  const SearchQuery& q = *query;
  bool ok = true;
  // The loop stops at the first column that fails, and a missing run list fails the hit.
  for (int c = 1; c < runLists.listCount && ok; ++c) {
    const SearchList* list = runLists.list(c);
    if (!list) {
      ok = false;
      break;
    }
    switch (q.logicMode) {
      case SearchLogic::InOrder:
        // In order: the column's word may be anywhere later in the verse.
        ok = seekColumn(*list, useIndex, false, false);
        break;
      case SearchLogic::Phrase:
        ok = seekColumn(*list, useIndex, false, true);
        break;
      case SearchLogic::NoOrder:
      default:
        // No order: each column rewinds to the verse start and searches the whole verse.
        walker_.backToVerseStart();
        ok = seekColumn(*list, useIndex, true, false);
        break;
    }
  }
  // Only interlinear phrase searches try again through the variant readings.
  if (!ok && q.logicMode == SearchLogic::Phrase && q.interlinear) ok = phraseInVariants(p, useIndex);
  return ok;
}

void SearchEngine::verseStage(bool useIndex) {
  SearchQuery& q = *query;
  resultCount = 0;
  hitCount = 0;
  verseCount = 0;
  lastRecordMarker_ = -1;
  results.clear();
  // results is filled with kResultsGrowth default records so that appendRecord can write by index.
  results.resize(kResultsGrowth);
  sizeHitMap(false);
  // The hit map is resized without clearing, and only a Normal search clears it, because the
  // combinations work on the previous search's hits.
  if (q.combination == SearchCombine::Normal) hitMap.clear();
  // lastSlot records the source for resultVerses and ResultLists.
  lastSlot = q.interlinear ? 0 : q.translationSlot;
  const int lists = runLists.listCount;
  if (lists == 0 || !runLists.list(0)) {
    showStatus();
    return;
  }
  setRange();
  // Without a stream or a translation file, the results stay empty.
  if (!prepareWalker()) {
    showStatus();
    return;
  }
  const SearchList& first = *runLists.list(0);
  const bool combine = q.combination != SearchCombine::Normal;
  hitWords.reserve(kMaxHitWords);

  // Through the index most words are no key of the list at all; unless a combination with the
  // last results asks about every word, the walk passes over them without stopping.
  const auto isKey = [&first](std::uint16_t w) { return w < first.index.size() && first.index[w] >= 1; };
  const bool skipNonKeys = useIndex && !combine;
  // Progress is reported as the offset into the range, at most once every kProgressPositions
  // stream positions.
  const std::int32_t span = q.rangeToPos - q.rangeFromPos + 1;
  std::int32_t reported = q.rangeFromPos;
  reportProgress(0, span);
  while (skipNonKeys ? walker_.nextWhere(isKey) : walker_.next()) {
    const std::int32_t p = walker_.valuePosition();
    const std::uint16_t w = walker_.value();
    if (p - reported >= kProgressPositions) {
      reported = p;
      reportProgress(p - q.rangeFromPos, span);
    }
    // With the index, a word that is no key is rejected before satisfies is called.
    if ((!useIndex || isKey(w)) && satisfies(first, p, w, useIndex)) {
      hitWords.clear();
      hitWords.push_back(p);
      if (lists == 1) {
        recordHit(false);
      } else {
        // Verse mode is on only while the later columns are sought, so those seeks stop at the end
        // of the verse.
        walker_.setVsMode(true);
        if (otherColumnsMatch(p, useIndex)) recordHit(true);
        walker_.setVsMode(false);
      }
    }
    // In a combination search each position whose hit bit is set after the update becomes a
    // record, so the results list the combined hits.
    if (combine && hitMap.isHit(p)) {
      ++hitCount;
      appendRecord(p, walker_.markerPosition(), std::int16_t(walker_.verse()));
      if (resultCount % 1000 == 0) showStatus();
    }
  }
  showStatus();
}

QString SearchEngine::statusText() const {
  QString verses =
      QString::number(verseCount) + (verseCount == 1 ? QStringLiteral(" verse") : QStringLiteral(" verses"));
  // A hit count is shown only for a single column or a phrase; otherwise only the verses are
  // counted.
  if (query->columnCount <= 1 || query->logicMode == SearchLogic::Phrase)
    return QString::number(hitCount) + QStringLiteral(" found in ") + verses;
  return verses;
}

void SearchEngine::showStatus() {
  if (onStatus) onStatus(statusText());
}

// ---- Counting ----

void SearchEngine::countOccurrences(int column) {
  SearchList* list = matchLists.list(column);
  if (!list || !list->withCounters) return;
  // Counters start again at zero. Element 0 counts every occurrence of the item's word in the
  // range; element 1 counts only those whose row bytes also match, in the interlinear text only.
  list->counters.assign(std::size_t(list->itemCount) + 1, {0u, 0u});
  setRange();
  // The row selections of this list's constrained rows.
  const auto saved = runLists.rowConstraints;
  runLists.rowConstraints = list->rowConstraints;
  const bool ready = prepareWalker();
  // The run lists' constraints are restored before any return, so the verse stage is not affected.
  runLists.rowConstraints = saved;
  if (!ready) return;
  const bool interlinear = query->interlinear != 0;
  const std::int32_t span = query->rangeToPos - query->rangeFromPos + 1;
  std::int32_t reported = query->rangeFromPos;
  // Unlike the verse stage, this walk visits every word.
  while (walker_.next()) {
    const std::uint16_t w = walker_.value();
    if (walker_.valuePosition() - reported >= kProgressPositions) {
      reported = walker_.valuePosition();
      reportProgress(reported - query->rangeFromPos, span);
    }
    if (w >= list->index.size()) continue;
    // Every item of the word is counted, walking back from the index as satisfies does.
    for (std::int32_t i = list->index[w]; i >= 1 && list->items[std::size_t(i)].key == w; --i) {
      ++list->counters[std::size_t(i)][0];
      if (interlinear && rowBytesMatch(list->items[std::size_t(i)], *list, walker_.valuePosition()))
        ++list->counters[std::size_t(i)][1];
    }
  }
}

// ---- Lookup ----

std::int32_t SearchEngine::findEntry(int row, const std::string& text) const {
  if (!db_) return 0;
  // The not-found answer is the largest list size, which is above every valid entry number; with
  // no database the answer is 0.
  std::int32_t largest = 0;
  for (int l = 0; l < InterlinearText::kLists; ++l) largest = std::max(largest, rowListSize(l));
  // A row outside the lists gets the not-found answer.
  if (row < 0 || row >= InterlinearText::kLists) return largest;
  const WordList& list = db_->list(row);
  const std::int32_t n = rowListSize(row);
  // The comparison ignores case through std::tolower on each byte, and entry 0 is never compared.
  auto lower = [](unsigned char c) { return char(std::tolower(c)); };
  for (std::int32_t i = 1; i < largest && i < n; ++i) {
    const std::string& t = list.entries[std::size_t(i)].text;
    if (t.size() == text.size() && std::equal(t.begin(), t.end(), text.begin(), [&](char a, char b) {
          return lower((unsigned char)a) == lower((unsigned char)b);
        }))
      return i;
  }
  return largest;
}

}  // namespace kov
