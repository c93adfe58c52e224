#pragma once

namespace kov {

// What a verse column shows. The values are the letters the source list and the note folders use.
enum class ColumnKind : char {
  Empty = '-',  // no source; also the separator entry of the source list
  Translation = 'T',
  ChapterNotes = 'N',
  VerseBlockNotes = 'V',
};

inline bool showsNotes(ColumnKind k) {
  return k == ColumnKind::ChapterNotes || k == ColumnKind::VerseBlockNotes;
}

}  // namespace kov
