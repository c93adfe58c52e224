#pragma once
// The program started in-process on a fixture program folder, and the factory files such a
// folder needs. Only the ui and e2e tests link this (it needs the widgets).
#include <gtest/gtest.h>
#include <QByteArray>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

#include "ui/app/Startup.h"
#include "ui/app/UserPrompts.h"

class QWidget;

namespace kov {
class MainWindow;
}  // namespace kov

namespace kov::test {

// Factory presets "p" (the Old Testament's) and "q" (the New Testament's, with justified rows),
// both naming the text TST, a missing sublinear and a gloss; a help contents page.
void writeFactory(const QString& prg);

// One preset "p" for both testaments, naming the text TST and these sublinear files in order.
void writeSinglePresetFactory(const QString& prg, const QStringList& sublinears);
// The factory preset of the search fixture text: its strong, Lemma and gloss lines.
void writeSearchFixtureFactory(const QString& prg);

// Shows a window and waits until it is the active one, so that its shortcuts take keys.
bool showActive(QWidget* w);

// What a copy of the program started as a process reads: the program folder, the settings
// folder, the running-copy name (copies of one user see each other), offscreen, with the start
// traced on standard output.
QProcessEnvironment programEnvironment(const QString& home, const QString& config, const QString& user);

// Keeps every message and question in `messages` in the order they came, and answers each
// question with `answer`.
class RecordedPrompts : public UserPrompts {
 public:
  explicit RecordedPrompts(QStringList& messages) : messages_(messages) {}
  void inform(QWidget*, const QString& text) override { messages_ << text; }
  void error(QWidget*, const QString& text) override { messages_ << text; }
  bool ask(QWidget*, const QString& question) override;
  bool confirm(QWidget*, const QString& text) override;
  bool answer = false;

 private:
  QStringList& messages_;
};

// Starts the program in this process on a program folder. Questions are answered No (or
// Yes, see `Options::yes` and `prompts`); errors, information and questions are kept in `messages` in the
// order they came, from the start and from the windows while it lives. The environment it set is put back
// when it goes.
class StartedProgram {
 public:
  struct Options {
    QString config;    // the settings folder; empty: one of its own, removed with it
    QString user;      // the running-copy name; empty: one of its own, so no other copy is seen
    bool yes = false;  // questions are answered Yes instead
  };

  explicit StartedProgram(const QString& home);
  StartedProgram(const QString& home, const Options& options);
  ~StartedProgram();
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;

  MainWindow* window() const;
  QString configPath() const { return config_; }

  QStringList messages;
  RecordedPrompts prompts{messages};
  std::unique_ptr<Startup> startup;
  bool started = false;  // the start ran to its end (a start that threw says why in `messages`)

 private:
  struct SavedVariable {
    const char* name;
    std::optional<QByteArray> value;
  };
  std::vector<SavedVariable> saved_;
  std::unique_ptr<QTemporaryDir> ownConfig_;
  QString config_;
  UserPrompts::Override promptsInPlace_{prompts};
};

// Starts the program (again) on a program folder with a settings folder kept between starts, its
// main window at `size` and the active one; says what went wrong when it did not start.
::testing::AssertionResult startShown(std::unique_ptr<StartedProgram>& program, const QString& home,
                                      const QString& config, QSize size);

}  // namespace kov::test
