// The query language on arbitrary text: a translation query line or an interlinear grid is
// normalised, split and converted as the search dialog does, every cell is compiled by the
// pattern matcher, and each compiled row is matched against the rest of the input.
//
// Input: one byte of options, then the query (UTF-8) up to the first '\n', then the text the
// rows are matched against (8-bit, as a word list or translation holds it).
//   bit 0 case-sensitive   bits 1-2 matcher mode (3 reads as 0)   bit 3 translation line
//   bit 4 right-to-left row   bit 5 row with a character table   bit 6 typed in visual order
//   bit 7 widen star words to whole words
// In the interlinear grid '|' separates columns and '\t' the rows of a column.
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "search/PatternMatcher.h"
#include "search/SearchErrors.h"
#include "search/SearchQuery.h"

namespace {

// A letter-code table such as the Greek lists carry: bytes 0xC0.. show Greek letters.
const kov::StoredCharMap& greekTable() {
  static const kov::StoredCharMap map = [] {
    kov::StoredCharMap m{};
    for (int b = 0; b < 25; ++b) m[std::size_t(0xC0 + b)].target = std::uint16_t(0x03B1 + b);
    return m;
  }();
  return map;
}

void matchRow(kov::PatternMatcher& m, int row, const std::string& cell, std::string_view subject,
              bool extend) {
  m.compile(row, cell);
  if (!m.matchText(subject, extend)) return;
  // Every item must point into the text, or highlighting reads past it.
  const auto n = std::int32_t(subject.size());
  for (const kov::MatchItem& item : m.matches.items)
    for (std::int32_t p : {item.start, item.end, item.extStart, item.extEnd})
      if (p < 0 || p > n + 1) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t options = data[0];
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t cut = rest.find('\n');
  const QString query = QString::fromUtf8(rest.substr(0, cut));
  const std::string_view subject = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  const bool extend = options & 0x80;

  kov::PatternMatcher m;
  m.caseSens = options & 1;
  m.mode = (options >> 1 & 3) % 3;
  kov::SearchQuery q;
  try {
    if (options & 0x08) {
      kov::skipPunctFor(query);
      kov::buildTranslationQuery(q, query, 1);
      for (int c = 0; c < q.columnCount; ++c)
        matchRow(m, 0, q.Cells[std::size_t(c)][0].text, subject, extend);
      return 0;
    }
    std::vector<std::vector<QString>> grid;
    for (const QString& column : query.split(QLatin1Char('|'))) {
      const QStringList cells = column.split(QLatin1Char('\t'));
      grid.emplace_back(cells.begin(), cells.end());
    }
    std::vector<kov::QueryLineSetup> rows(kov::kMaxQueryRows);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      rows[r].rightToLeft = (options & 0x10) && r % 2 == 0;
      rows[r].charMap = (options & 0x20) && r % 3 == 0 ? &greekTable() : nullptr;
    }
    kov::buildInterlinearQuery(q, grid, rows, options & 0x40);
    for (int c = 0; c < q.columnCount; ++c)
      for (int r = 0; r < kov::kMaxQueryRows; ++r) {
        const std::string& cell = q.Cells[std::size_t(c)][std::size_t(r)].text;
        if (!cell.empty()) matchRow(m, r, cell, subject, extend);
      }
  } catch (const kov::SearchRangeError&) {
    // A query beyond the fixed sizes is refused with a message; that is the expected outcome.
  }
  return 0;
}
