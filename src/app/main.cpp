#include <QApplication>
#include <QMenu>
#include <QAction>
#include <QTimer>
#include <cstdio>

#include "core/AppState.h"
#include "core/LargeHeap.h"
#include "ui/app/Application.h"
#include "ui/app/MainWindow.h"
#include "ui/app/SplashWindow.h"
#include "ui/app/Startup.h"
#include "ui/app/UserPrompts.h"
#include "ui/passage/PassageBar.h"

namespace {

// KOV_SCREENSHOT=file.png: once the main window has painted, save a picture of it and quit.
// Used by the run script where no display is attached, and to look at the program.
void scheduleScreenshot(kov::Startup& startup) {
  const QString path = qEnvironmentVariable("KOV_SCREENSHOT");
  if (path.isEmpty()) return;
  QTimer::singleShot(500, &startup, [&startup, path] {
    QString stem = path;
    if (stem.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) stem.chop(4);
    // KOV_SCREENSHOT_GO="John 3:16": the passage selector with that reference typed, the window
    // after going there, and the bookmark list with that passage set as a bookmark.
    const QString go = qEnvironmentVariable("KOV_SCREENSHOT_GO");
    if (auto* w = startup.mainWindow(); w && !go.isEmpty() && w->passageSelector()) {
      kov::PassageSelector* selector = w->passageSelector();
      w->openPassageSelector(kov::PassageSelector::Mode::OldTestament);
      selector->typeReference(go);
      selector->grab().save(stem + QStringLiteral("-selector.png"), "PNG");
      selector->go();
      w->setBookmark();
      w->openPassageSelector(kov::PassageSelector::Mode::Bookmarks);
      selector->grab().save(stem + QStringLiteral("-bookmarks.png"), "PNG");
      selector->hide();
      // The beamer caption as it covers the band with the mouse below it.
      w->setBeamerMode(true);
      if (w->passageBar()->checkShow(w->frameGeometry().bottomLeft() - QPoint(-10, 10)))
        w->passageBar()->grab().save(stem + QStringLiteral("-beamer.png"), "PNG");
      w->setBeamerMode(false);
    }
    // KOV_SCREENSHOT_LINKS=1: with the translation links shown.
    if (auto* w = startup.mainWindow(); w && qEnvironmentVariableIsSet("KOV_SCREENSHOT_LINKS"))
      if (QAction* links = w->action(QStringLiteral("act_TranslationLinking"))) links->setChecked(true);
    if (auto* w = startup.mainWindow()) w->grab().save(path, "PNG");
    // The splash with its information log, beside it.
    if (auto* s = startup.splash()) {
      QString splashPath = path;
      if (splashPath.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) splashPath.chop(4);
      splashPath += QStringLiteral("-splash.png");
      s->grab().save(splashPath, "PNG");
    }
    // KOV_SCREENSHOT_MENUS="&View,&View/Zoom": pictures of those menus beside it, to look at them.
    const QStringList menus =
        qEnvironmentVariable("KOV_SCREENSHOT_MENUS").split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < menus.size(); ++i) {
      auto* w = startup.mainWindow();
      QMenu* m = w ? w->menu(menus[i]) : nullptr;
      if (!m) continue;
      m->popup(w->mapToGlobal(QPoint(0, 0)));
      QString menuPath = path;
      menuPath.chop(4);
      m->grab().save(menuPath + QStringLiteral("-menu%1.png").arg(i + 1), "PNG");
      m->hide();
    }
    QApplication::quit();
  });
}

// Message boxes; a scripted run also sees each error on standard output.
class TracedPrompts : public kov::MessageBoxPrompts {
 public:
  void error(QWidget* parent, const QString& text) override {
    if (qEnvironmentVariableIsSet("KOV_TRACE_STARTUP"))
      fprintf(stdout, "error: %s\n", qPrintable(text)), fflush(stdout);
    kov::MessageBoxPrompts::error(parent, text);
  }
};

}  // namespace

int main(int argc, char** argv) {
  kov::prepareLargeHeap();
  kov::Application app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("KOV"));

  TracedPrompts prompts;
  const kov::UserPrompts::Override inPlace(prompts);
  kov::Startup startup;
  bool started = false;
  // A failure the start-up steps did not handle themselves is reported like any other.
  if (!app.errors().run([&] { started = startup.start(); }) || !started || !startup.mainWindow()) return 1;
  QObject::connect(startup.mainWindow(), &kov::MainWindow::closing, &startup,
                   [&startup] { startup.shutdown(); });
  scheduleScreenshot(startup);
  // Scripted runs see when the program takes input, and follow its moves.
  if (qEnvironmentVariableIsSet("KOV_TRACE_STARTUP")) {
    fprintf(stdout, "started: instance %d\n", kov::theApp().instanceNo);
    fflush(stdout);
    QObject::connect(startup.mainWindow(), &kov::MainWindow::passageShown, [](const kov::VerseRef& r) {
      fprintf(stdout, "passage shown: %s %d:%d\n", r.bookCode.c_str(), int(r.chapter), int(r.verse));
      fflush(stdout);
    });
  }
  const int rc = QApplication::exec();
  if (!kov::theApp().closing) startup.shutdown();
  return rc;
}
