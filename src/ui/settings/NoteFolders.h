#pragma once
#include <QString>
#include <QStringList>

namespace kov {

// The Strong's note collections: the program folder's "*.s" folders, then the notes folder's
// "<name>00" folders whose first block file ("?000??.*") starts with "G" or "H", at most 21.
QStringList strongNoteSources(const QString& programFolder, const QString& notesFolder);

// Makes the folder of a new, empty note collection in the program folder: "<name>.n" for verse
// notes, "<name>.s" for Strong's notes.
bool createNoteSource(const QString& programFolder, const QString& name, bool strong);

}  // namespace kov
