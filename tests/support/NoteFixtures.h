#pragma once
// Note collections for the verse-column tests, and notes saved as the program saves them (so
// that their folder's manifest lists them). Header-only.
#include <QString>

#include <string>

#include "support/TestFiles.h"
#include "texts/NoteReader.h"

namespace kov::test {

// Chapter notes "Study" in the program folder (`prgDir` ends in '/'): notes on verses 1, 3 and 5
// of Matthew 1, each naming its verse; the first runs over three lines.
inline constexpr const char* kStudyNoteOne = "Note one\rsecond line\rthird line";
inline void writeStudyNotes(const QString& prgDir) {
  writeFile(prgDir + QStringLiteral("Study.N/MAT/00001.vs"),
            "00001\r\nNote one\r\nsecond line\r\nthird line\r\n00003\r\nNote three\r\n00005\r\nNote five\r\n");
}

// Verse-block notes "Block" (kind 'V', 50 verses a file) in the notes folder `notesDir` (ends in
// '/') on the same verses: Matthew 1:1 is serial verse 1.
inline void writeBlockNotes(const QString& notesDir) {
  writeFile(notesDir + QStringLiteral("Block00/V00000"),
            "00001\r\nBlock one\r\n00003\r\nBlock three\r\n00005\r\nBlock five\r\n");
  // The second file only tells the block size.
  writeFile(notesDir + QStringLiteral("Block00/V00050"), "");
}

inline VerseRef verseRef(const std::string& book, int chapter, int verse) {
  VerseRef r;
  r.bookCode = book;
  r.chapter = std::uint8_t(chapter);
  r.verse = std::int16_t(verse);
  return r;
}

// Saves `text` as the chapter note of a verse in the collection folder `collection` ("<name>.N/");
// empty when it was saved, else why not.
inline QString saveChapterNote(const QString& collection, const VerseRef& ref, const QString& text) {
  NoteReader notes;
  notes.setChapterCollection(collection);
  notes.setRef(ref);
  return notes.saveNote(text) ? QString() : notes.error();
}

}  // namespace kov::test
