/*
 * Chooses between the stored and the factory settings at start-up and turns the outcome into one
 * result and one message. selectStartupSettings first sets the AppState fields and writes the
 * start-up mark. Only then does it call Settings::selectSettings, copying that object's reports
 * into the result. keptSettingsText later words that result for the user.
 */
#include "core/StartupSettings.h"

#include "core/AppState.h"

namespace kov {

QString keptSettingsText(const StartupSettingsResult& r) {
  const QString dropped =
      r.droppedLines.isEmpty() ? QString() : QLatin1Char('\n') + droppedLinesText(r.droppedLines);
  // A reset with no damage found: the message gives only where the old file went, then any dropped
  // lines.
  if (!r.keptReadableKeys)
    return QStringLiteral(
               "The settings were reset to the factory settings. The previous settings file is kept as\n%1")
               .arg(r.keptCopy) +
           dropped;
  QString text =
      QStringLiteral(
          "The settings file was damaged. What could still be read of it is kept; the rest was reset "
          "to the factory settings. The previous settings file is kept as\n%1")
          .arg(r.keptCopy);
  // A few names say what to look at; a long list would only hide the message.
  constexpr qsizetype kShown = 8;
  // For example, 11 unreadable keys show the first 8 followed by " and 3 more"; with none this
  // line is left out.
  if (!r.unreadableKeys.isEmpty())
    text += QStringLiteral("\nNot readable: ") + r.unreadableKeys.mid(0, kShown).join(QStringLiteral(", ")) +
            (r.unreadableKeys.size() > kShown
                 ? QStringLiteral(" and %1 more").arg(r.unreadableKeys.size() - kShown)
                 : QString());
  return text + dropped;
}

QString resetQuestionText() {
  return QStringLiteral("Last KOV startup failed. Do you want to reset you settings?");
}

StartupSettingsResult selectStartupSettings(Settings& settings, AppState& app, const WorkArea& desktop,
                                            const std::function<bool()>& askReset) {
  StartupSettingsResult r;
  app.startUpMode = settings.readStartUpMode();
  switch (decideStartUp(app.startUpMode)) {
    case StartUpDecision::Reset:
      app.resetSettings = true;
      break;
    case StartUpDecision::AskUser:
      // An empty askReset counts as "no", so the stored settings are kept.
      app.resetSettings = askReset && askReset();
      break;
    case StartUpDecision::Keep:
      break;
  }
  QString error;
  // A failed write of the mark is reported but does not stop the start; the selection below still
  // runs.
  if (!settings.writeStartUpMode(1, &error)) r.errors << error;
  error.clear();
  SettingsReset resetBy = SettingsReset::None;
  // Only an answered question counts as Chosen. A chosen reset drops the whole file, while a
  // Forced one keeps the keys still readable and the user's presets.
  if (app.resetSettings)
    resetBy = decideStartUp(app.startUpMode) == StartUpDecision::AskUser ? SettingsReset::Chosen
                                                                         : SettingsReset::Forced;
  if (!settings.selectSettings(resetBy, desktop, &r.copiedPresets, &error, &r.factoryTaken))
    r.errors << error;
  // Read after selectSettings, which sets these values during that call.
  r.keptCopy = settings.keptCopy();
  r.keptReadableKeys = settings.keptReadableKeys();
  r.unreadableKeys = settings.unreadableKeys();
  // Those the repair of a kept file did not tell already.
  r.droppedLines = settings.takeDroppedLines();
  // One store that cannot be read fails every step that uses it: say it once.
  r.errors.removeDuplicates();
  return r;
}

}  // namespace kov
