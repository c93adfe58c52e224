#pragma once
#include <QObject>
#include <QPointer>

namespace kov {

class ColumnSets;
class MainWindow;
class References;
class Settings;
class SourceList;
class TextRenderer;
class Translations;
class TranslationsWindow;

// The translations window: made from the settings, placed in the main window's translations
// panel, moved with the other windows, and its place and column count written back at shut-down.
class TranslationsWindows : public QObject {
  Q_OBJECT
 public:
  struct Context {
    Settings& settings;
    Translations* translations;
    References& refs;
    TextRenderer& render;
    ColumnSets& columns;  // set 2 is the window's columns
    SourceList& sources;
  };

  TranslationsWindows(const Context& context, MainWindow& main);
  ~TranslationsWindows() override;

  // Owned by the main window's panel; null once the main window is gone.
  TranslationsWindow* window() const;
  void storeSettings();

 private:
  void applySettings();
  void chooseSource(int entry, const QObject* requester);

  Context ctx_;
  MainWindow& main_;
  QPointer<TranslationsWindow> window_;
  int menuColumn_ = 0;  // the column the source menu was opened over
};

}  // namespace kov
