#pragma once
// Notes saved as the program saves them, so that their folder's manifest lists them.
#include <QString>

#include <string>

#include "texts/NoteReader.h"

namespace kov::test {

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
