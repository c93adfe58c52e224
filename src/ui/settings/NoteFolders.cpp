/*
 * Lists note collections found as folders and makes the folder for a new one. strongNoteSources
 * starts from scanStrongNoteSources on the program folder and adds qualifying folders from the
 * notes folder. createNoteSource makes a "<name>.s" or "<name>.n" folder in the program folder.
 */
#include "ui/settings/NoteFolders.h"

#include <QDir>

#include "texts/NoteSources.h"

namespace kov {

QStringList strongNoteSources(const QString& programFolder, const QString& notesFolder) {
  constexpr int kMost = 21;
  QStringList found = scanStrongNoteSources(programFolder);
  if (!notesFolder.isEmpty()) {
    const QDir notes(notesFolder);
    // Only subfolders whose names end in "00" are looked at, in case-insensitive name order.
    for (const QString& d : notes.entryList({QStringLiteral("*00")}, QDir::Dirs | QDir::NoDotAndDotDot,
                                            QDir::Name | QDir::IgnoreCase)) {
      // A digit second ("G00", "H03") marks the folders of a dictionary collection.
      if (d.size() < 3 || d[1].isDigit()) continue;
      const QStringList files = QDir(notes.filePath(d)).entryList({QStringLiteral("?000??.*"), QStringLiteral("?000??")},
                                                                  QDir::Files, QDir::Name | QDir::IgnoreCase);
      if (files.isEmpty()) continue;
      // The kind is read from the first block file in name order. For example, folder "ABC00"
      // whose first file is "g00001.dat" adds "ABC".
      const QChar kind = files.first()[0].toUpper();
      if (kind == QLatin1Char('G') || kind == QLatin1Char('H')) found << d.chopped(2);
    }
  }
  // Anything past the 21st name is dropped, whichever folder it came from.
  return found.mid(0, kMost);
}

bool createNoteSource(const QString& programFolder, const QString& name, bool strong) {
  // QDir::mkpath also returns true when the folder already exists.
  return QDir(programFolder).mkpath(name + (strong ? QStringLiteral(".s") : QStringLiteral(".n")));
}

}  // namespace kov
