/*
 * Wraps a verse column for the row drawer: it reports and moves the column's position as a packed
 * chapter/verse key, exposes its running height, and draws one verse at a temporary indent.
 */
#include "display/VerseColumnAdapter.h"

#include <limits>

#include "display/VerseColumn.h"

namespace kov {

ColumnKind VerseColumnAdapter::kind() const { return col_.kind; }

std::int32_t VerseColumnAdapter::verseKey() const {
  // A finished translation stands beyond every row.
  if (col_.kind == ColumnKind::Translation && col_.endOfText) return std::numeric_limits<std::int32_t>::max();
  return verseKeyOf(col_.current.chapter, col_.current.verse);
}

void VerseColumnAdapter::moveToVerse(std::int32_t key) {
  // The chapter sits above bit 16 and the verse in the low 16 bits, so 0x0003000A moves to chapter
  // 3, verse 10 before the source is reopened there.
  col_.current.chapter = std::uint8_t(key >> 16);
  col_.current.verse = std::int16_t(key & 0xFFFF);
  col_.openSource();
}

int VerseColumnAdapter::runningY() const { return col_.runningY; }

void VerseColumnAdapter::setRunningY(int y) { col_.runningY = y; }

int VerseColumnAdapter::lineHeight() const { return col_.lineGap; }

int VerseColumnAdapter::drawNextVerse(int indent) {
  col_.textLeft = baseLeft + indent;
  col_.drawNextVerse();
  // The indent applies to one verse only.
  col_.textLeft = baseLeft;
  return col_.lastBottom;
}

}  // namespace kov
