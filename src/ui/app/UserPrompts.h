#pragma once
#include <QString>

class QWidget;

namespace kov {

// The questions and messages the windows put to the user. The program has one set at a time
// (message boxes unless replaced), so that tests and scripted runs can answer them and no window
// keeps a callback that must be cleared when its owner goes.
class UserPrompts {
 public:
  virtual ~UserPrompts() = default;

  virtual void inform(QWidget* parent, const QString& text) = 0;
  virtual void error(QWidget* parent, const QString& text) = 0;
  // A Yes/No question; true for Yes.
  virtual bool ask(QWidget* parent, const QString& question) = 0;
  // A warning the user may accept (OK, true) or cancel.
  virtual bool confirm(QWidget* parent, const QString& text) = 0;

  // The set in use: message boxes, or the one an `Override` put in place.
  static UserPrompts& program();

  // Puts `prompts` in place while it lives; the previous set comes back after it.
  class Override {
   public:
    explicit Override(UserPrompts& prompts);
    ~Override();
    Override(const Override&) = delete;
    Override& operator=(const Override&) = delete;

   private:
    UserPrompts* previous_;
  };
};

// Message boxes titled "KOV".
class MessageBoxPrompts : public UserPrompts {
 public:
  void inform(QWidget* parent, const QString& text) override;
  void error(QWidget* parent, const QString& text) override;
  bool ask(QWidget* parent, const QString& question) override;
  bool confirm(QWidget* parent, const QString& text) override;
};

}  // namespace kov
