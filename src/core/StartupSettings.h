#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "core/Settings.h"

namespace kov {

struct AppState;

// What the start decided about the stored settings.
struct StartupSettingsResult {
  bool factoryTaken = false;      // the factory settings replaced the stored ones
  QStringList copiedPresets;      // presets copied from the factory files
  QStringList errors;             // stores that could not be read or written
  QString keptCopy;               // the previous settings file, kept when the settings were reset
  bool keptReadableKeys = false;  // a damaged file's readable keys were kept in the new settings
  QStringList unreadableKeys;     // the keys of that file that could not be read ("section/key")
  QStringList droppedLines;       // lines of the stored file that were no settings, dropped
};

// The message shown when a reset kept the previous settings file: where it is and, after damage,
// that the readable keys were kept and which were not, and which lines were no settings.
QString keptSettingsText(const StartupSettingsResult& r);

// Chooses between the stored and the factory settings at start-up: reads "StartUpMode",
// asks `askReset` ("Last KOV startup failed. ...") when the last start did not finish, marks
// this start as begun (startUpMode = 1, so a start that dies on the way leaves 1 behind),
// and lets the settings copy the factory settings and presets where needed. Sets
// app.startUpMode and app.resetSettings.
StartupSettingsResult selectStartupSettings(Settings& settings, AppState& app, const WorkArea& desktop,
                                            const std::function<bool()>& askReset);

// The text of the question asked after a start that did not finish.
QString resetQuestionText();

}  // namespace kov
