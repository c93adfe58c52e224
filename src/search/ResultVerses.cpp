/*
 * Groups the engine's hit records into verse rows and formats them. resultVerses folds runs of
 * records that share a marker position into one row. resultVerseOf maps a record index back to its
 * row by binary search over firstRecord, and resultListText builds the plain-text list from each
 * row's text().
 */
#include "search/ResultVerses.h"

#include <algorithm>

#include "db/ReferencePositions.h"
#include "db/References.h"
#include "search/SearchEngine.h"

namespace kov {

QString ResultVerse::label() const {
  return referenceLabel(QString::fromStdString(ref.bookAbbrev.empty() ? ref.bookCode : ref.bookAbbrev),
                        ref.chapter, ref.verse, QLatin1Char(ref.verseMark));
}

QString ResultVerse::text() const {
  QString t = label();
  if (records > 1) t += QStringLiteral("*%1").arg(records);
  return t;
}

std::vector<ResultVerse> resultVerses(const SearchEngine& engine, References& refs, int slot) {
  std::vector<ResultVerse> rows;
  for (int r = 0; r < engine.resultCount; ++r) {
    const HitRecord& hit = engine.results[std::size_t(r)];
    // Only adjacent records merge, so two records of one marker that are separated by another
    // verse's record would make two rows.
    if (!rows.empty() && rows.back().marker == hit.markerPosition) {
      ++rows.back().records;
      continue;
    }
    ResultVerse v;
    v.marker = hit.markerPosition;
    v.firstRecord = r;
    v.records = 1;
    if (slot == 0) {
      v.ref = refs.positionToRef(0, hit.markerPosition);
      if (const ReferencePositions* books = refs.calculator(1))
        if (const int nr = books->bookNumberOf(v.ref.bookCode); nr > 0 && !books->book(nr).bookAbbrev.empty())
          v.ref.bookAbbrev = books->book(nr).bookAbbrev;
    } else {
      // For a translation the chapter comes from the marker position and the verse number from the
      // record itself, with a blank verse mark.
      v.ref = refs.positionToChapter(slot, hit.markerPosition);
      v.ref.verse = hit.verse;
      v.ref.verseMark = ' ';
    }
    rows.push_back(std::move(v));
  }
  return rows;
}

int resultVerseOf(const std::vector<ResultVerse>& rows, int record) {
  const auto after = std::upper_bound(rows.begin(), rows.end(), record,
                                      [](int r, const ResultVerse& v) { return r < v.firstRecord; });
  // Example: rows starting at records 0, 3 and 5 with record 4 put upper_bound on the third row,
  // so the answer is 2 - 1 = 1; an empty list gives -1.
  return int(after - rows.begin()) - 1;
}

QString resultListText(const std::vector<ResultVerse>& rows, int hitCount, const QString& sourceName) {
  QString out = QStringLiteral("Search Results %1 verses - %2 found [%3]\n\n")
                    .arg(rows.size())
                    .arg(hitCount)
                    .arg(sourceName);
  for (const ResultVerse& v : rows) out += v.text() + QLatin1Char('\n');
  return out;
}

}  // namespace kov
