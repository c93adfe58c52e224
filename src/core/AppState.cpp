/*
 * Fills the program folders from one base folder, names the settings-file suffix for each running
 * copy, and holds the single process-wide AppState.
 */
#include "core/AppState.h"

#include "core/AppVersion.h"
#include "core/ProgramFolder.h"

namespace kov {

void AppState::setProgramFolder(const QString& folder) {
  prgDir = withTrailingSlash(folder);
  defaultDir = prgDir + QStringLiteral("Default.ini/");
  interlinearRoot = prgDir + QStringLiteral("interlinear/");
  helpFile = prgDir + QStringLiteral("help/index.html");
}

QString AppState::iniSuffixFor(int instanceNo) {
  // Any number of 1 or below gives ".ini"; 2 gives ".ini2".
  return instanceNo <= 1 ? QStringLiteral(".ini") : QStringLiteral(".ini%1").arg(instanceNo);
}

QString AppState::versionText() const { return QString::fromLatin1(kAppVersionText); }

AppState& theApp() {
  // Created on the first call and shared by every later caller.
  static AppState app;
  return app;
}

}  // namespace kov
