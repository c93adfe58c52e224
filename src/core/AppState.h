#pragma once
#include <QString>
#include <QStringList>
#include <array>

namespace kov {

// Application identity and the process-wide values many parts of the program read.
// One instance for the process (`theApp()`); everything runs on the UI thread.
struct AppState {
  QString productName = QStringLiteral("Vantrelle");
  QString shortName = QStringLiteral("KOV");
  QString registryRoot = QStringLiteral("KOV2");
  bool starting = false;
  bool closing = false;

  QString prgDir;           // program folder, ends in '/'
  QString defaultDir;       // prgDir + "Default.ini/"
  QString interlinearRoot;  // prgDir + "interlinear/"
  QString helpFile;         // prgDir + "help/index.html"

  int instanceNo = 1;  // 1..3
  QString iniSuffix = QStringLiteral(".ini");
  std::array<QString, 4> instanceTable;  // [1..3]: the other copies' endpoints, empty when none
  bool resetSettings = false;
  int startUpMode = -1;
  bool languageSupportMissing = false;
  QStringList translations;  // at most 10 folder names found at start

  // Fonts used to initialise every font slot.
  QString greekFont = QStringLiteral("koine KOV");
  QString hebrewFont = QStringLiteral("Hebrew KOV");
  QString arialFont = QStringLiteral("Arial");
  QString symbolFont = QStringLiteral("symbol");
  QString systemFont = QStringLiteral("system");
  QString timesFont = QStringLiteral("Times New Roman");

  // Sets the folders from a program folder (ends in '/').
  void setProgramFolder(const QString& folder);
  // ".ini" for the first copy, ".ini2"/".ini3" for the others.
  static QString iniSuffixFor(int instanceNo);
  QString versionText() const;  // the four version numbers joined with '.'
};

AppState& theApp();

}  // namespace kov
