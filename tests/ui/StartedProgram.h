#pragma once
// The program started in-process on a fixture program folder, with factory presets "p" (the
// Old Testament's) and "q" (the New Testament's, with justified rows).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <memory>

#include "core/IniFile.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Startup.h"

namespace kov::test {

// Presets "p" and "q" naming the text TST, a missing sublinear and a gloss; a help contents page.
inline void writeFactory(const QString& prg) {
  QDir().mkpath(prg + QStringLiteral("Default.ini"));
  IniFile k(prg + QStringLiteral("Default.ini/KOV.ini"));
  // Only presets the settings name are copied into a new settings store.
  k.writeString(QStringLiteral("misc"), QStringLiteral("presetName"), QStringLiteral("p"));
  k.writeString(QStringLiteral("misc"), QStringLiteral("presetOT"), QStringLiteral("p"));
  k.writeString(QStringLiteral("misc"), QStringLiteral("presetNT"), QStringLiteral("q"));
  ASSERT_TRUE(k.save());
  for (const QString& name : {QStringLiteral("p"), QStringLiteral("q")}) {
    IniFile p(prg + QStringLiteral("Default.ini/") + name + QStringLiteral(".pre"));
    p.writeString(QStringLiteral("OrgTxt"), QStringLiteral("1"), QStringLiteral("TST"));
    p.writeInteger(QStringLiteral("WL"), QStringLiteral("max"), 2);
    p.writeString(QStringLiteral("WL"), QStringLiteral("0Name"), QStringLiteral("TST.WL0"));
    p.writeString(QStringLiteral("WL"), QStringLiteral("1Name"), QStringLiteral("missing.wl"));
    p.writeString(QStringLiteral("WL"), QStringLiteral("2Name"), QStringLiteral("gloss.wl"));
    p.writeBool(QStringLiteral("LineOption"), QStringLiteral("justify"), name == QStringLiteral("q"));
    for (int v = 1; v <= 2; ++v)
      p.writeBool(QStringLiteral("LineOption"), QStringLiteral("VariantBool%1").arg(v), true);
    ASSERT_TRUE(p.save());
  }
  QDir().mkpath(prg + QStringLiteral("help"));
  QFile page(prg + QStringLiteral("help/index.html"));
  ASSERT_TRUE(page.open(QIODevice::WriteOnly));
  page.write("<html><head><title>Contents</title></head><body>Contents</body></html>");
}

// One preset "p" for both testaments, naming the text TST and these sublinear files in order.
inline void writeSinglePresetFactory(const QString& prg, const QStringList& sublinears) {
  QDir().mkpath(prg + QStringLiteral("Default.ini"));
  IniFile k(prg + QStringLiteral("Default.ini/KOV.ini"));
  for (const char* key : {"presetName", "presetNT", "presetOT"})
    k.writeString(QStringLiteral("misc"), QString::fromLatin1(key), QStringLiteral("p"));
  ASSERT_TRUE(k.save());
  IniFile p(prg + QStringLiteral("Default.ini/p.pre"));
  p.writeString(QStringLiteral("OrgTxt"), QStringLiteral("1"), QStringLiteral("TST"));
  p.writeInteger(QStringLiteral("WL"), QStringLiteral("max"), int(sublinears.size()));
  p.writeString(QStringLiteral("WL"), QStringLiteral("0Name"), QStringLiteral("TST.WL0"));
  for (int n = 0; n < sublinears.size(); ++n)
    p.writeString(QStringLiteral("WL"), QStringLiteral("%1Name").arg(n + 1), sublinears[n]);
  ASSERT_TRUE(p.save());
}

// Shows a window and waits until it is the active one, so that its shortcuts take keys.
inline bool showActive(QWidget* w) {
  w->show();
  w->activateWindow();
  return QTest::qWaitForWindowActive(w);
}

// Starts the program on a program folder with its own settings folder and running-copy names.
class StartedProgram {
 public:
  explicit StartedProgram(const QString& prg) {
    qputenv("KOV_HOME", prg.toUtf8());
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    qputenv("USER", QUuid::createUuid().toString(QUuid::Id128).left(10).toUtf8());
    Startup::Prompts prompts;
    prompts.error = [this](const QString& e) { messages << e; };
    prompts.information = [this](const QString& e) { messages << e; };
    startup = std::make_unique<Startup>(prompts);
    started = startup->start();
  }
  ~StartedProgram() {
    startup.reset();
    qunsetenv("KOV_HOME");
    qunsetenv("XDG_CONFIG_HOME");
  }
  MainWindow* window() const { return startup->mainWindow(); }

  QStringList messages;
  std::unique_ptr<Startup> startup;
  bool started = false;

 private:
  QTemporaryDir config_;
};

}  // namespace kov::test
