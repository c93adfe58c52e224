/*
 * Runs the program's own Startup inside the test process under a temporary environment, a settings
 * folder of its own or the caller's, and recorded prompts, and writes the factory files a fixture
 * program folder needs. The constructor saves and overrides KOV_HOME, XDG_CONFIG_HOME and USER,
 * resets the shared AppState only when no other StartedProgram is alive, and then starts. The
 * destructor destroys Startup before it puts each variable back. startShown and showActive build
 * on this to give tests a sized main window that is active and so takes keys.
 */
#include "support/StartedProgram.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <QUuid>
#include <QWidget>

#include <exception>

#include "core/AppState.h"
#include "core/IniFile.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Startup.h"

namespace kov::test {

namespace {

// Started programs alive in this process: the first of them begins from a fresh process state.
int alive = 0;

// Ten characters of a fresh UUID, so each start gets a running-copy name that no other copy
// shares.
QString newUserName() { return QUuid::createUuid().toString(QUuid::Id128).left(10); }

}  // namespace

void writeFactory(const QString& prg) {
  // The folder made here is named Default.ini; it holds KOV.ini and the .pre presets.
  QDir().mkpath(prg + QStringLiteral("Default.ini"));
  IniFile k(prg + QStringLiteral("Default.ini/KOV.ini"));
  // Only presets the settings name are copied into a new settings store.
  k.writeString(QStringLiteral("misc"), QStringLiteral("presetName"), QStringLiteral("p"));
  k.writeString(QStringLiteral("misc"), QStringLiteral("presetOT"), QStringLiteral("p"));
  k.writeString(QStringLiteral("misc"), QStringLiteral("presetNT"), QStringLiteral("q"));
  // ASSERT_TRUE returns from this void function on failure, so no later file is written.
  ASSERT_TRUE(k.save());
  for (const QString& name : {QStringLiteral("p"), QStringLiteral("q")}) {
    IniFile p(prg + QStringLiteral("Default.ini/") + name + QStringLiteral(".pre"));
    p.writeString(QStringLiteral("OrgTxt"), QStringLiteral("1"), QStringLiteral("TST"));
    p.writeInteger(QStringLiteral("WL"), QStringLiteral("max"), 2);
    p.writeString(QStringLiteral("WL"), QStringLiteral("0Name"), QStringLiteral("TST.WL0"));
    p.writeString(QStringLiteral("WL"), QStringLiteral("1Name"), QStringLiteral("missing.wl"));
    p.writeString(QStringLiteral("WL"), QStringLiteral("2Name"), QStringLiteral("gloss.wl"));
    // Only preset q is justified; both presets switch on variant flags 1 and 2.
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

void writeSearchFixtureFactory(const QString& prg) {
  writeSinglePresetFactory(
      prg, {QStringLiteral("strong.wl"), QStringLiteral("Lemma.wl"), QStringLiteral("gloss.wl")});
}

void writeSinglePresetFactory(const QString& prg, const QStringList& sublinears) {
  QDir().mkpath(prg + QStringLiteral("Default.ini"));
  IniFile k(prg + QStringLiteral("Default.ini/KOV.ini"));
  // All three keys name p, so both testaments and the preset name share one preset.
  for (const char* key : {"presetName", "presetNT", "presetOT"})
    k.writeString(QStringLiteral("misc"), QString::fromLatin1(key), QStringLiteral("p"));
  ASSERT_TRUE(k.save());
  IniFile p(prg + QStringLiteral("Default.ini/p.pre"));
  p.writeString(QStringLiteral("OrgTxt"), QStringLiteral("1"), QStringLiteral("TST"));
  // max counts only the sublinears; 0Name is always the main text's TST.WL0, so names run from
  // 0Name to maxName.
  p.writeInteger(QStringLiteral("WL"), QStringLiteral("max"), int(sublinears.size()));
  p.writeString(QStringLiteral("WL"), QStringLiteral("0Name"), QStringLiteral("TST.WL0"));
  for (int n = 0; n < sublinears.size(); ++n)
    p.writeString(QStringLiteral("WL"), QStringLiteral("%1Name").arg(n + 1), sublinears[n]);
  ASSERT_TRUE(p.save());
}

::testing::AssertionResult startShown(std::unique_ptr<StartedProgram>& program, const QString& home,
                                      const QString& config, QSize size) {
  // The previous program is destroyed first, so its variables are back and alive has dropped
  // before the new one saves the environment and decides whether to reset AppState.
  program.reset();
  StartedProgram::Options options;
  options.config = config;
  program = std::make_unique<StartedProgram>(home, options);
  if (!program->started)
    return ::testing::AssertionFailure() << "not started: " << program->messages.join('\n').toStdString();
  program->window()->resize(size);
  if (!showActive(program->window())) return ::testing::AssertionFailure() << "the main window is not active";
  return ::testing::AssertionSuccess();
}

bool showActive(QWidget* w) {
  w->show();
  w->activateWindow();
  // False when the window has not become active within QTest's default wait.
  return QTest::qWaitForWindowActive(w);
}

QProcessEnvironment programEnvironment(const QString& home, const QString& config, const QString& user) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("KOV_HOME"), home);
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
  env.insert(QStringLiteral("USER"), user);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("KOV_TRACE_STARTUP"), QStringLiteral("1"));
  return env;
}

StartedProgram::StartedProgram(const QString& home) : StartedProgram(home, Options{}) {}

StartedProgram::StartedProgram(const QString& home, const Options& options) : config_(options.config) {
  // With no folder given, a temporary one is owned and is removed with this object.
  if (config_.isEmpty()) {
    ownConfig_ = std::make_unique<QTemporaryDir>();
    config_ = ownConfig_->path();
  }
  const QString user = options.user.isEmpty() ? newUserName() : options.user;
  for (const auto& [name, value] :
       {std::pair{"KOV_HOME", home}, std::pair{"XDG_CONFIG_HOME", config_}, std::pair{"USER", user}}) {
    // Set-but-empty is kept apart from unset, so the destructor can unset a variable that was
    // absent instead of leaving it empty.
    saved_.push_back({name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
    qputenv(name, value.toUtf8());
  }
  // A copy started beside a running one shares its process state, as a second process would see
  // the first one's; otherwise each start begins as a new process does.
  if (alive++ == 0) theApp() = AppState{};

  // The answer is set before Startup exists, so questions asked during the start already get it.
  prompts.answer = options.yes;
  startup = std::make_unique<Startup>();
  try {
    // A std::exception leaves started false and puts its text in messages; other throws propagate
    // to the test.
    started = startup->start();
  } catch (const std::exception& e) {
    messages << QString::fromUtf8(e.what());
  }
}

StartedProgram::~StartedProgram() {
  // Startup is destroyed while the overridden variables are still in place; they are then restored
  // in the reverse of the order they were set.
  startup.reset();
  --alive;
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    if (it->value)
      qputenv(it->name, *it->value);
    else
      qunsetenv(it->name);
  }
}

bool RecordedPrompts::ask(QWidget*, const QString& question) {
  messages_ << question;
  // answer is read at each call, so changing prompts.answer mid-test affects only later questions.
  return answer;
}

bool RecordedPrompts::confirm(QWidget*, const QString& text) {
  messages_ << text;
  return answer;
}

MainWindow* StartedProgram::window() const { return startup->mainWindow(); }

}  // namespace kov::test
