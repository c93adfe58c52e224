/*
 * Turns typed query text into SearchQuery cells. Each text is checked for pairing brackets and
 * quotes, normalised, and converted to a row's 8-bit letter code through its character table. A
 * translation line is then split into columns of row 0, while an interlinear grid keeps its
 * column-by-row layout and records each column's key row. lineSetupOf, querySetupOf and
 * markTableOf derive per-row settings from the sublinear table, so the builders read no database
 * state. Range and balance errors are thrown as SearchRangeError and SearchQueryError.
 */
#include "search/SearchQuery.h"

#include "db/InterlinearText.h"
#include "db/ScriptTransform.h"
#include "db/TextUtils.h"
#include "search/SearchErrors.h"

#include <algorithm>

namespace kov {

namespace {

// byteOf returns this when no table entry shows the character, and queryTextTo8Bit tests for it to
// decide whether to try decomposing the character.
constexpr char kUnmappable = '\x7F';

void checkTextLength(qsizetype length) {
  if (length > kMaxQueryTextLen) {
    throw SearchRangeError("Query text longer than " + std::to_string(kMaxQueryTextLen) + " characters");
  }
}

bool hasTags(const std::string& text) { return text.find_first_of("<>") != std::string::npos; }

void tooManyColumns() {
  throw SearchRangeError("More than " + std::to_string(kMaxQueryColumns) + " query columns");
}

}  // namespace

void SearchQuery::clearCells() {
  for (auto& column : cells) {
    for (SearchWord& cell : column) cell = SearchWord{};
  }
  keyRows.fill(0);
  rowsUsed.fill(0);
  columnCount = 0;
}

QueryLineSetup lineSetupOf(const SublinearSlot& slot) {
  QueryLineSetup setup;
  if (slot.hasCharMap) setup.charMap = &slot.charMap;
  setup.rightToLeft = slot.rtl;
  // Keeps the text before the first dot: "strong.lst" gives "strong"; a name without a dot stays
  // whole.
  setup.name = slot.fileName.section(u'.', 0, 0);
  return setup;
}

MarkTable markTableOf(const StoredCharMap* charMap) {
  MarkTable marks;
  if (charMap == nullptr) return marks;
  // Every byte of the table is checked; entries whose target is 0 or not a combining mark are
  // skipped, and a mark's Unicode canonical combining class goes into order.
  for (std::size_t b = 0; b < charMap->size(); ++b) {
    const QChar ch((*charMap)[b].target);
    if (ch.unicode() == 0 || !ch.isMark()) continue;
    marks.mark[b] = 1;
    marks.order[b] = static_cast<uint8_t>(ch.combiningClass());
    marks.any = true;
  }
  return marks;
}

std::vector<QueryLineSetup> querySetupOf(const SublinearTable& applied) {
  std::vector<QueryLineSetup> rows;
  // Rows past kMaxQueryRows are dropped, and a negative slot count gives an empty result through
  // the max(0).
  const int count = std::min<int>(applied.slotCount, kMaxQueryRows);
  rows.reserve(std::size_t(std::max(0, count)));
  for (int s = 0; s < count; ++s) rows.push_back(lineSetupOf(applied.slot(s)));
  return rows;
}

QString normalizeQueryText(const QString& text) {
  checkTextLength(text.size());
  QString out;
  out.reserve(text.size());
  qsizetype i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  QChar previous;
  for (; i < text.size(); ++i) {
    // The comma becomes a blank before the repeat test, so "a, b" gives "a", " ", then a skipped
    // second " ", then "b": "a b". Likewise "**x" gives "*x".
    const QChar ch = text[i] == u',' ? QChar(u' ') : text[i];
    const bool repeat = (ch == u' ' || ch == u'*') && previous == ch;
    previous = ch;
    if (!repeat) out.append(ch);
  }
  // Runs are already collapsed, so at most one trailing blank can remain.
  if (out.endsWith(u' ')) out.chop(1);
  return out;
}

std::string normalizeQueryText(const std::string& text, bool removeTagsToo) {
  checkTextLength(static_cast<qsizetype>(text.size()));
  return cleanSearchText(text, removeTagsToo);
}

namespace {

// Linear search of all 256 entries; when several bytes show the same character, the lowest byte
// wins.
char byteOf(char16_t code, const StoredCharMap* charMap) {
  if (charMap != nullptr)
    for (int b = 0; b < 256; ++b)
      if ((*charMap)[static_cast<std::size_t>(b)].target == code) return static_cast<char>(b);
  return kUnmappable;
}

}  // namespace

std::string queryTextTo8Bit(const QString& text, const StoredCharMap* charMap) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  for (const QChar ch : text) {
    const char16_t code = ch.unicode();
    // Codes below 256 are kept as they are and never looked up in the table.
    if (code < 256) {
      out.push_back(static_cast<char>(code));
      continue;
    }
    const char byte = byteOf(code, charMap);
    // Decomposition is only tried with a table. If NFD leaves the character unchanged, it falls
    // through to the unmappable byte; a part the table lacks also becomes that byte.
    if (byte == kUnmappable && charMap != nullptr) {
      // A letter typed with its accents (tonos or oxia alike) is stored as the letter and a byte
      // per mark; a final sigma as sigma, the display makes the final form.
      const QString parts =
          code == u'\u03C2' ? QStringLiteral("\u03C3") : QString(ch).normalized(QString::NormalizationForm_D);
      if (parts != QString(ch)) {
        for (const QChar part : parts) out.push_back(byteOf(part.unicode(), charMap));
        continue;
      }
    }
    out.push_back(byte);
  }
  return out;
}

std::string prepareInterlinearCell(const QString& typed, const QueryLineSetup& row, bool flipRtl) {
  // Normalising happens on the 16-bit text, before the table can turn a letter into the byte of a
  // blank or comma. Reversal happens after conversion.
  std::string text = queryTextTo8Bit(normalizeQueryText(typed), row.charMap);
  if (row.rightToLeft && flipRtl) text = flipWord(text);
  return text;
}

QString queryBalanceError(const QString& typed, bool brackets) {
  // Converts a 0-based index into the 1-based position the messages show.
  const auto at = [](qsizetype i) { return QString::number(i + 1); };
  qsizetype quoteAt = -1;
  qsizetype groupAt = -1;
  bool inTag = false;
  for (qsizetype i = 0; i < typed.size(); ++i) {
    const QChar ch = typed[i];
    // With brackets on, everything from '<' up to and including the next '>' is skipped, so
    // brackets and quotes inside markup are not counted.
    if (brackets && (inTag || ch == u'<')) {
      inTag = ch != u'>';
      continue;
    }
    // An escaped quote opens or closes the quote at the backslash's position. A backslash at the
    // very end is read as a plain character.
    if (ch == u'\\' && i + 1 < typed.size()) {
      const QChar next = typed[i + 1];
      if (next == u'"') quoteAt = quoteAt < 0 ? i : -1;
      // The pattern reads the next character as escaped; the line's split still sees a bracket.
      if (!(brackets && (next == u'(' || next == u')'))) ++i;
      continue;
    }
    // Without brackets, only quotes are checked.
    if (!brackets) continue;
    if (ch == u'(') {
      // Groups do not nest: in "(a (b)", the "(" at 4 is reported as opening inside the group at
      // 1.
      if (groupAt >= 0)
        return QStringLiteral("\"(\" at position %1 opens a group inside the group opened at position %2")
            .arg(at(i), at(groupAt));
      groupAt = i;
    } else if (ch == u')') {
      if (groupAt < 0) return QStringLiteral("\")\" at position %1 closes no \"(\"").arg(at(i));
      groupAt = -1;
    }
  }
  // An unclosed group is reported before an unclosed quote.
  if (groupAt >= 0) return QStringLiteral("\"(\" at position %1 is not closed").arg(at(groupAt));
  if (quoteAt >= 0) return QStringLiteral("the quote \\\" at position %1 is not closed").arg(at(quoteAt));
  return {};
}

std::vector<std::string> splitQueryLine(const std::string& normalizedLine) {
  std::vector<std::string> columns;
  std::string current;
  bool grouped = false;
  // The column limit is checked only when an eleventh non-empty column arrives; blank-only pieces
  // are dropped first.
  auto endColumn = [&] {
    // Blanks next to the brackets ("( a b )") are not part of the group's words.
    std::string trimmed = trimBlanks(current);
    current.clear();
    if (trimmed.empty() || trimmed == " ") return;
    if (static_cast<int>(columns.size()) == kMaxQueryColumns) tooManyColumns();
    columns.push_back(std::move(trimmed));
  };
  for (const char ch : normalizedLine) {
    // Brackets only switch grouping on and off and are dropped. So "(b c)d" gives one column "b
    // cd", and a stray ')' merely ends nothing.
    if (ch == '(') {
      grouped = true;
    } else if (ch == ')') {
      grouped = false;
    } else if (ch == ' ' && !grouped) {
      endColumn();
    } else {
      current.push_back(ch);
    }
  }
  endColumn();
  return columns;
}

uint8_t skipPunctFor(const QString& queryLine) {
  // A single one of these characters in the line turns punctuation skipping off.
  static const QString kPunct = QStringLiteral("!\"'(),-.:;<>?[]`") + QChar(0xB4);
  for (const QChar ch : queryLine) {
    if (kPunct.contains(ch)) return 0;
  }
  return 1;
}

void buildTranslationQuery(SearchQuery& query, const QString& line, uint8_t slot) {
  checkTextLength(line.size());
  if (const QString error = queryBalanceError(line, true); !error.isEmpty())
    throw SearchQueryError(QStringLiteral("query line \"%1\": %2").arg(line, error).toStdString());
  // Converted without a table, so characters at or above 256 become the unmappable byte; tags are
  // removed while normalising.
  const std::string normalized = normalizeQueryText(queryTextTo8Bit(line, nullptr), true);
  const std::vector<std::string> columns = splitQueryLine(normalized);
  // Cells are cleared only after every check has passed, so a throw leaves the query as it was.
  query.clearCells();
  query.queryLine = line;
  query.interlinear = 0;
  query.translationSlot = slot;
  query.keySource = slot;
  query.allRenderings = 1;
  query.skipPunct = skipPunctFor(line);
  for (std::size_t c = 0; c < columns.size(); ++c) {
    SearchWord& cell = query.cells[c][0];
    cell.text = columns[c];
    cell.hasTags = hasTags(cell.text) ? 1 : 0;
    query.keyRows[c] = 0;
  }
  query.columnCount = static_cast<uint8_t>(columns.size());
  if (!columns.empty()) query.rowsUsed[0] = 1;
}

void buildInterlinearQuery(SearchQuery& query, const std::vector<std::vector<QString>>& typed,
                           std::span<const QueryLineSetup> rows, bool flipRtl) {
  query.clearCells();
  query.interlinear = 1;
  query.translationSlot = 0;
  query.skipPunct = 1;
  int columnCount = 0;
  // A row beyond `rows` gets a default setup: no table, left to right, and "line N" in messages.
  for (const std::vector<QString>& column : typed) {
    if (static_cast<int>(column.size()) > kMaxQueryRows) {
      throw SearchRangeError("More than " + std::to_string(kMaxQueryRows) + " query rows");
    }
    std::array<std::string, kMaxQueryRows> texts;
    int keyRow = -1;
    for (std::size_t r = 0; r < column.size(); ++r) {
      const QueryLineSetup setup = r < rows.size() ? rows[r] : QueryLineSetup{};
      if (const QString error = queryBalanceError(column[r], false); !error.isEmpty()) {
        const QString line = setup.name.isEmpty() ? QStringLiteral("line %1").arg(r + 1) : setup.name;
        throw SearchQueryError(QStringLiteral("column %1, %2 \"%3\": %4")
                                   .arg(columnCount + 1)
                                   .arg(line, column[r], error)
                                   .toStdString());
      }
      texts[r] = prepareInterlinearCell(column[r], setup, flipRtl);
      // The key row is the first row whose converted text is non-empty; a cell that normalises to
      // nothing does not count.
      if (keyRow < 0 && !texts[r].empty()) keyRow = static_cast<int>(r);
    }
    // Later columns are ignored even when they hold text.
    if (keyRow < 0) break;  // the first empty column ends the query
    // Only columns with some pattern reach this check, so the eleventh non-empty one throws, with
    // the columns before it already written.
    if (columnCount == kMaxQueryColumns) tooManyColumns();
    for (std::size_t r = 0; r < column.size(); ++r) {
      SearchWord& cell = query.cells[static_cast<std::size_t>(columnCount)][r];
      cell.text = std::move(texts[r]);
      cell.hasTags = hasTags(cell.text) ? 1 : 0;
      if (!cell.text.empty()) query.rowsUsed[r] = 1;
    }
    query.keyRows[static_cast<std::size_t>(columnCount)] = static_cast<uint8_t>(keyRow);
    ++columnCount;
  }
  query.columnCount = static_cast<uint8_t>(columnCount);
}

}  // namespace kov
