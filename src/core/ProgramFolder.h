#pragma once
#include <QString>

namespace kov {

// The program folder, always ending in '/': $KOV_HOME when set; else the folder of the
// executable when it holds the factory settings ("Default.ini"); else, for an installed program,
// the user's data folder ($XDG_DATA_HOME/kov, by default ~/.local/share/kov); else the folder of
// the executable.
QString programFolder();

// The shared data of an installed program ("<prefix>/share/kov/" beside "<prefix>/bin/", holding
// the database scripts); empty when the program does not run from an installation.
QString installedDataFolder();

// Appends '/' unless the path already ends in one.
QString withTrailingSlash(const QString& path);

}  // namespace kov
