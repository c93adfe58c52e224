#include "output/VerseRange.h"

#include "db/InterlinearText.h"
#include "db/References.h"
#include "db/StreamWalker.h"

namespace kov {

namespace {

// The marker of a verse, -1 when the text does not have it (the lookup gives the text's end then).
std::int32_t markerOf(const InterlinearText& db, References& refs, const VerseRef& ref) {
  if (ref.bookCode.empty()) return -1;
  const std::int32_t p = refs.refToPosition(0, ref);
  if (p < 0 || !cell::isVerse(db.cellAt(p)) || db.cellAt(p) - cell::kVerse != ref.verse) return -1;
  return p;
}

}  // namespace

std::optional<PositionRange> verseRange(const InterlinearText& db, References& refs, const VerseRef& from,
                                        const VerseRef& to, bool toChapterEnd) {
  const std::int32_t a = markerOf(db, refs, from), b = markerOf(db, refs, to);
  if (a < 0 || b < 0 || b < a) return std::nullopt;
  const ReferencePositions& calc = db.calc();
  std::int32_t end = b + 2;  // past the marker and its flags cell
  if (toChapterEnd) {
    const int record = calc.placeOf(b).recordIndex;
    end = record + 1 < calc.chapterCount() ? calc.chapterRecord(record + 1).position : db.lastPosition() + 1;
  } else {
    while (end <= db.lastPosition() && !cell::isVerse(db.cellAt(end))) ++end;
  }
  return PositionRange{a, std::min(end, db.lastPosition() + 1) - 1};
}

}  // namespace kov
