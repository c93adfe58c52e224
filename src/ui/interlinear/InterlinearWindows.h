#pragma once
#include <QObject>

#include <memory>

#include "db/VerseRef.h"

namespace kov {

class ColumnSets;
class InterlinearText;
class InterlinearView;
class MainWindow;
class ParsingDecoder;
class Settings;
class SourceList;
class TextRenderer;
class Translations;
class VerseTextLayout;
class WordInfoPopup;

// The interlinear window and the word information window beside it: made from the settings,
// placed in the main window's interlinear panel, wired to the translation-source menu, and
// their place and layout written back at shut-down.
class InterlinearWindows : public QObject {
  Q_OBJECT
 public:
  struct Context {
    Settings& settings;
    InterlinearText& db;
    Translations* translations;
    TextRenderer& render;
    VerseTextLayout& layout;
    const ParsingDecoder& parsing;
    ColumnSets& columns;  // set 1 is the window's translation columns
    SourceList& sources;
  };

  InterlinearWindows(const Context& context, MainWindow& main);
  ~InterlinearWindows() override;

  // Owned by the main window's panel; null once the main window is gone.
  InterlinearView* view() const;
  // Shows the stored passage, or the text's first book when the text lacks the stored one.
  void showStoredPassage();
  // The place, zoom, division and layout the settings keep.
  void storeSettings();

 private:
  void applySettings();
  void chooseSource(int entry, const QObject* requester);

  Context ctx_;
  MainWindow& main_;
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace kov
