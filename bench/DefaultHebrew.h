#pragma once
// The default database's Hebrew text opened as the program opens it, with the preset the settings
// apply to it, for the benchmarks. Needs the default database in $KOV_HOME (scripts/run.sh builds it).
#include <QDir>
#include <QGuiApplication>

#include <memory>
#include <optional>

#include "search/ProgramTexts.h"

namespace kov::bench {

// The application object the fonts need; a widget benchmark passes its own kind.
template <class App = QGuiApplication>
void ensureApp() {
  static int argc = 1;
  static char name[] = "kov_bench";
  static char* argv[] = {name, nullptr};
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  static App* a = new App(argc, argv);  // never destroyed
  (void)a;
}

struct DefaultHebrew {
  std::unique_ptr<ProgramTexts> texts;
  bool ok = false;
  QString why;  // why it did not open

  // `lists`: only these sublinears instead of the preset's; `nextVerseNewLine` replaces the
  // preset's choice so that figures stay comparable.
  // `text` opens another text of the folder (the Greek one) the same way.
  explicit DefaultHebrew(bool nextVerseNewLine = false, std::optional<QStringList> lists = {},
                         const QString& text = QStringLiteral("WLC")) {
    const QString home = qEnvironmentVariable("KOV_HOME");
    if (home.isEmpty() || !QDir(home + QStringLiteral("/interlinear/") + text).exists()) {
      why = QStringLiteral("no default database: set KOV_HOME to a program folder built by scripts/run.sh");
      return;
    }
    texts = std::make_unique<ProgramTexts>(home);
    ProgramTexts::InterlinearRequest request;
    request.text = text;
    request.settings = texts->settingsPaths();
    request.lists = std::move(lists);
    const InterlinearOpening opening = texts->openInterlinear(request);
    db().pendingOptions().setFlag(LineOptions::NextVerseNewLine, nextVerseNewLine);
    db().appliedOptions().setFlag(LineOptions::NextVerseNewLine, nextVerseNewLine);
    ok = opening.ok();
    if (!ok)
      why = opening.failures().join(QStringLiteral("; ")) + opening.unknownLists.join(QStringLiteral(", "));
  }
  InterlinearText& db() { return texts->interlinear(); }
};

}  // namespace kov::bench
