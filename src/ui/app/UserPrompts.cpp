/*
 * Holds the program-wide prompt set and its message-box form. The set starts as a function-local
 * MessageBoxPrompts; Override swaps in another for its lifetime and puts the previous one back, so
 * overrides must end in the reverse order of their creation.
 */
#include "ui/app/UserPrompts.h"

#include <QMessageBox>

namespace kov {

namespace {

// Returned by reference so Override can both read and replace it.
UserPrompts*& current() {
  static MessageBoxPrompts boxes;
  static UserPrompts* prompts = &boxes;
  return prompts;
}

QString title() { return QStringLiteral("KOV"); }

}  // namespace

UserPrompts& UserPrompts::program() { return *current(); }

UserPrompts::Override::Override(UserPrompts& prompts) : previous_(current()) { current() = &prompts; }

UserPrompts::Override::~Override() { current() = previous_; }

void MessageBoxPrompts::inform(QWidget* parent, const QString& text) {
  QMessageBox::information(parent, title(), text);
}

void MessageBoxPrompts::error(QWidget* parent, const QString& text) {
  QMessageBox::critical(parent, title(), text);
}

bool MessageBoxPrompts::ask(QWidget* parent, const QString& question) {
  return QMessageBox::question(parent, title(), question) == QMessageBox::Yes;
}

bool MessageBoxPrompts::confirm(QWidget* parent, const QString& text) {
  return QMessageBox::information(parent, title(), text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

}  // namespace kov
