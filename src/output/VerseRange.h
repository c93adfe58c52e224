#pragma once
#include <cstdint>
#include <optional>

#include "db/VerseRef.h"

namespace kov {

class InterlinearText;
class References;

// A range of the interlinear text as stream positions: from the first verse's marker to the last
// position of the last verse.
struct PositionRange {
  std::int32_t first = 0, last = -1;
};

// The range from verse `from` to verse `to`; none when either is not in the text or `to` comes
// before `from`. `toChapterEnd` runs it on to the end of the last verse's chapter.
std::optional<PositionRange> verseRange(const InterlinearText& db, References& refs, const VerseRef& from,
                                        const VerseRef& to, bool toChapterEnd = false);

}  // namespace kov
