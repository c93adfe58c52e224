#pragma once
#include <QString>

#include <cstdint>
#include <vector>

#include "db/VerseRef.h"

namespace kov {

class References;
class SearchEngine;

// One row of a results list: a verse with hit records, the first of them and how many.
struct ResultVerse {
  VerseRef ref;
  std::int32_t marker = 0;  // stream position of the verse marker
  int firstRecord = 0;
  int records = 0;
  // "Gen 1:1 *3": abbreviation, chapter, verse and suffix; "*" and the count for several records.
  QString text() const;
  // "Gen 1:1 ": the reference alone.
  QString label() const;
};

// The verses of the engine's hit records in order (consecutive records of one verse marker form
// one verse); `slot` is the source searched (0 the interlinear text). Books are abbreviated as
// the first translation, whose books the book list shows, abbreviates them.
std::vector<ResultVerse> resultVerses(const SearchEngine& engine, References& refs, int slot);
// The row of record `record`: the last row whose first record is at or before it; -1 for none.
int resultVerseOf(const std::vector<ResultVerse>& rows, int record);
// "Search Results 10 verses - 12 found [KJV]", an empty line, then one reference a line.
QString resultListText(const std::vector<ResultVerse>& rows, int hitCount, const QString& sourceName);

}  // namespace kov
