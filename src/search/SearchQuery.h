#pragma once
#include "db/VerseRef.h"
#include "db/WordList.h"
#include "search/PatternMatcher.h"

#include <QString>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kov {

struct SublinearTable;

// Fixed sizes of a query. Exceeding one while building a query throws SearchRangeError.
constexpr int kMaxQueryColumns = 10;
constexpr int kMaxQueryRows = 20;      // one per sublinear slot, in slot order
constexpr int kMaxQueryTextLen = 255;  // characters of a cell or of a query line

// How a verse search combines with the hit map of the previous one.
enum class SearchCombine : int32_t {
  Normal = 0,      // replaces the map
  Difference = 1,  // toggles every position found
  Subtract = 2,    // clears every position found
};

// How several query columns combine inside a verse.
enum class SearchLogic : uint8_t {
  NoOrder = 0,
  InOrder = 1,
  Phrase = 2,
};

// What started a verse search or a concordant collection.
enum class SearchOrigin : int32_t {
  Results = 2,  // the search results (also the state before any search button)
  SearchDialog = 3,
  MatchDialog = 4,
  StrongStepper = 5,
};

// One query cell: its pattern after normalisation and conversion to the sublinear's 8-bit
// letter code, ready for PatternMatcher::compile.
struct SearchWord {
  std::string text;
  uint8_t hasTags = 0;  // the cell holds '<' or '>': its words see markup literally
  uint8_t flag = 0;     // scratch byte of the engine
};

// A query as the dialogs fill it and the engine runs it. Plain data; the builders below fill
// the cells, the engine derives keySource, rangeFromPos/rangeToPos and usedColumns.
struct SearchQuery {
  uint8_t interlinear = 1;      // 1 over the interlinear text, 0 over a translation
  uint8_t translationSlot = 0;  // translation slot 1..10; 0 for an interlinear query
  uint8_t keySource = 0;        // translation: translationSlot; interlinear: the key row (set by the engine)
  uint8_t caseSens = 0;         // match ASCII letters with their case
  uint8_t skipPunct = 1;        // the verse stage steps over the translation's punctuation words
  SearchLogic logicMode = SearchLogic::NoOrder;
  int32_t usedColumns = 0;    // columns with a selection (run lists); set when selecting
  uint8_t allRenderings = 0;  // a key word counts whatever its other rows show
  SearchCombine combination = SearchCombine::Normal;
  SearchOrigin origin = SearchOrigin::Results;
  VerseRef rangeFrom;
  VerseRef rangeTo;
  int32_t rangeFromPos = 0;
  int32_t rangeToPos = 0;
  QString queryLine;  // the translation query line as entered
  std::array<std::array<SearchWord, kMaxQueryRows>, kMaxQueryColumns> cells{};  // [column][row]
  std::array<uint8_t, kMaxQueryColumns> keyRows{};  // per column the first row with a pattern
  uint8_t columnCount = 0;
  std::array<uint8_t, kMaxQueryRows> rowsUsed{};  // 1 when some column has a pattern in the row

  // Empties the cells, key rows, row marks and column count; options and range stay.
  void clearCells();
};

// What the query builder needs to know of one sublinear row. Fill it from the applied
// sublinear table (lineSetupOf) so the builder reads no database state itself.
struct QueryLineSetup {
  const StoredCharMap* charMap = nullptr;  // the row's character table, nullptr when it has none
  bool rightToLeft = false;
  QString name;  // the line's word-list name without extension ("strong"), for messages
};
QueryLineSetup lineSetupOf(const SublinearSlot& slot);
// The combining marks of a row's character table (none without a table), for the matcher.
MarkTable markTableOf(const StoredCharMap* charMap);
// One setup per query row (slots 0..19 of the applied table, up to its slot count). The
// result points into `applied`, which must outlive it.
std::vector<QueryLineSetup> querySetupOf(const SublinearTable& applied);

// Normalises a cell or a query line: leading blanks dropped, commas read as blanks, runs of
// blanks and of '*' collapsed, a trailing blank dropped; tags removed when removeTags is set
// (the translation query line). Throws SearchRangeError for a text above 255 characters.
std::string normalizeQueryText(const std::string& text, bool removeTags);
// The same for a typed cell, before its characters go through a character table (a table may
// map a typed letter to the byte of a comma or a blank, which must then stay a letter).
QString normalizeQueryText(const QString& text);

// Typed (16-bit) characters -> the row's 8-bit letter code. A code below 256 is kept; a larger
// one becomes the byte whose character-table entry shows it. A character the row cannot hold
// becomes 0x7F, which no entry holds, so the pattern cannot match by accident.
std::string queryTextTo8Bit(const QString& text, const StoredCharMap* charMap);

// The text of one interlinear cell as Compile wants it: converted to 8 bits through the row's
// table, normalised, and reversed for a right-to-left row when flipRtl is set (the platform's
// text input gives right-to-left words in visual order) unless it starts with a digit.
std::string prepareInterlinearCell(const QString& typed, const QueryLineSetup& row, bool flipRtl);

// Why the brackets or quotes of a query text as typed do not pair up, naming the character and
// its position (from 1); empty when they pair. A quote is the pattern's \" (it keeps blanks
// inside one word) and must be closed in the same text. `brackets` checks "(" and ")" too, which
// group the words of a translation line into one column: every "(" needs a ")" after it, and
// groups do not nest. Markup ("<...>") is not read, as the line drops it.
QString queryBalanceError(const QString& typed, bool brackets);

// Splits a normalised translation query line into columns: a blank ends a column except
// between '(' and ')', which group words into one column; the brackets are dropped (they end
// no column themselves). Empty columns are skipped; an unclosed '(' groups to the line's end.
// Throws SearchRangeError beyond 10 columns.
std::vector<std::string> splitQueryLine(const std::string& normalizedLine);

// The translation query's punctuation option: 0 when the line holds a character that the
// translation spells as a punctuation word (! " ' ( ) , - . : ; < > ? [ ] ` and 0xB4), else 1.
uint8_t skipPunctFor(const QString& queryLine);

// Fills query for a translation search of slot (1..10) from the line as entered: queryLine,
// Interlinear 0, translationSlot/keySource, allRenderings 1, skipPunct, the row-0 cells, keyRows,
// rowsUsed and columnCount. Options (caseSens, logicMode, combination, range) are left as set.
// Throws SearchRangeError for a line above 255 characters or more than 10 columns, and
// SearchQueryError for brackets or quotes that do not pair up (the query is left as it was).
void buildTranslationQuery(SearchQuery& query, const QString& line, uint8_t slot);

// Fills query for an interlinear search from the grid typed[column][row] (rows in sublinear
// order, at most 20; columns from the left, at most 10 non-empty ones). The first column whose
// cells are all empty ends the query. rows[r] describes sublinear row r; flipRtl says whether
// right-to-left rows are typed in visual order. Sets Interlinear 1, translationSlot 0, the cells,
// keyRows, rowsUsed and columnCount; other options are left as set.
// Throws SearchRangeError for more than 10 columns, 20 rows or a cell above 255 characters,
// and SearchQueryError for a cell whose quotes do not pair up (naming its column and line).
void buildInterlinearQuery(SearchQuery& query, const std::vector<std::vector<QString>>& typed,
                           std::span<const QueryLineSetup> rows, bool flipRtl);

}  // namespace kov
