#pragma once
#include <QObject>
#include <QPointer>

#include "db/VerseRef.h"
#include "texts/NoteReader.h"

namespace kov {

class InterlinearView;
class MainWindow;
class MemoWindow;
class Settings;
class Translations;
class TranslationsWindow;
class VerseColumn;

// The memo window and what opens it: F7 (Window > Memo), and a double click on a verse of a
// translation or note column of the interlinear or the translations window. A chapter note is edited and saved into its collection; a
// verse-block note and a translation's verse are shown for copying.
class MemoWindows : public QObject {
  Q_OBJECT
 public:
  struct Context {
    Settings& settings;
    Translations& translations;
    MainWindow& main;
    InterlinearView* interlinear = nullptr;
    TranslationsWindow* translationsWindow = nullptr;
  };
  explicit MemoWindows(const Context& context);
  ~MemoWindows() override;

  MemoWindow* window() const;
  // Opens verse `ref` of `column` in the memo window; a column with no source opens nothing.
  void openVerse(const VerseColumn& column, const VerseRef& ref);

 private:
  QString bookName(const std::string& bookCode);
  void saveNote(const QString& text);

  Context ctx_;
  QPointer<MemoWindow> window_;  // a tool window of the main window, which deletes it
  // The note being edited: a reader of its own, so that a column changing its source meanwhile
  // does not change where the note is saved.
  NoteReader edited_;
  bool editingNote_ = false;
  QString loadedText_;
};

}  // namespace kov
