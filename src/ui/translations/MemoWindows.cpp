/*
 * Connects the memo window to the main window's Memo command, which shows or hides it, and to the
 * memo requests of the interlinear and translations windows, which go to openVerse. openVerse
 * loads a chapter note for editing, or a verse-block note or a translation's verse for copying.
 * For a chapter note it keeps its own copy of the reader and the text as loaded, which saveNote
 * uses to skip unchanged text, to write the note and then to rebuild the passage.
 */
#include "ui/translations/MemoWindows.h"

#include <QAction>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

#include "core/Settings.h"
#include "display/ColumnSets.h"
#include "display/VerseColumn.h"
#include "texts/TranslationReader.h"
#include "texts/Translations.h"
#include "ui/app/MainWindow.h"
#include "ui/app/UserPrompts.h"
#include "ui/interlinear/InterlinearView.h"
#include "ui/translations/MemoWindow.h"
#include "ui/translations/TranslationsWindow.h"

namespace kov {

namespace {

// A kept font (its name and height in pixels, negative as stored) at the views' zoom.
QFont zoomedFont(const QString& name, int height, double zoom) {
  QFont f(name);
  // The stored height is made positive, scaled and truncated, with at least 1 pixel: height -13 at
  // zoom 1.5 gives 19 pixels, and height 0 gives 1.
  f.setPixelSize(std::max(1, int(std::abs(height) * zoom)));
  return f;
}

}  // namespace

MemoWindows::MemoWindows(const Context& context) : ctx_(context) {
  // Parented to the main window, so it goes with the main window; window_ is a QPointer and
  // becomes null if that happens first.
  window_ = new MemoWindow(&ctx_.main);
  connect(window_, &MemoWindow::saveRequested, this, &MemoWindows::saveNote);
  QAction& memo = ctx_.main.command(Command::MemoWindow);
  memo.setEnabled(true);
  memo.setStatusTip(QString());
  connect(&memo, &QAction::triggered, this, [this] {
    if (window_->isVisible()) {
      window_->hide();
    } else {
      window_->show();
      window_->raise();
    }
  });
  // Each source view is optional. A request's column index is turned into that view's VerseColumn
  // only when the request arrives.
  if (ctx_.interlinear) {
    InterlinearView* v = ctx_.interlinear;
    connect(v, &InterlinearView::memoRequested, this, [this, v](int column, const VerseRef& ref) {
      openVerse(v->columnSets().column(ColumnSet::InterlinearWindow, column), ref);
    });
  }
  if (TranslationsWindow* t = ctx_.translationsWindow)
    connect(t, &TranslationsWindow::memoRequested, this,
            [this, t](int column, const VerseRef& ref) { openVerse(t->column(column), ref); });
}

MemoWindows::~MemoWindows() = default;

MemoWindow* MemoWindows::window() const { return window_; }

QString MemoWindows::bookName(const std::string& bookCode) {
  Translations& t = ctx_.translations;
  // Each initialized translation in slot order is asked for the code, and the first name found is
  // taken; with none, the code itself is shown. Every calculator asked keeps the code set on it.
  for (int slot = 1; slot <= t.count(); ++slot) {
    if (!t.initialized(slot)) continue;
    ReferencePositions& calc = t.calc(slot);
    calc.setBookCode(bookCode);
    if (calc.found()) return QString::fromLatin1(calc.bookName().c_str());
  }
  return QString::fromStdString(bookCode);
}

void MemoWindows::openVerse(const VerseColumn& column, const VerseRef& ref) {
  // Another verse would replace a changed note unasked.
  if (!window_->settleUnsavedWork()) return;
  // Both views use the interlinear's zoom; without an interlinear the fonts are unscaled.
  const double zoom = ctx_.interlinear ? ctx_.interlinear->shared().zoom : 1.0;
  const QString place = referenceLabel(bookName(ref.bookCode), ref.chapter, ref.verse);
  const Settings& s = ctx_.settings;
  switch (column.kind) {
    case ColumnKind::ChapterNotes:
    case ColumnKind::VerseBlockNotes: {
      if (!column.notes) return;
      // A copy, so opening, closing and moving it here leaves the column's own reader where it
      // was.
      NoteReader reader = *column.notes;
      reader.setOpen(false);
      // The column may not have drawn since it took this collection.
      if (column.kind == ColumnKind::ChapterNotes) reader.setChapterCollection(column.chapterNotesFolder());
      reader.setRef(ref);
      reader.setOpen(true);
      reader.readNote();
      // A verse without a note opens with empty text.
      const QString text = reader.found() ? reader.noteText() : QString();
      reader.setOpen(false);
      const QFont font = zoomedFont(s.fonts.note[0].name, s.fonts.note[0].height, zoom);
      if (column.kind == ColumnKind::ChapterNotes) {
        // The copy is kept so that a later save goes to this collection and verse even if the
        // column moves on.
        edited_ = reader;
        editingNote_ = true;
        // Compared against in saveNote, so an unchanged note is never written.
        loadedText_ = text;
        window_->editNote(place + QStringLiteral(" Notes"), noteTextToRuns(text), font);
      } else {
        // Cleared so that a save signal from a copy-only memo stores nothing.
        editingNote_ = false;
        window_->showForCopy(tr("Memo Copy to Clipboard"), noteTextToRuns(text), font);
      }
      break;
    }
    case ColumnKind::Translation: {
      // A column with no reader, or a closed one, opens nothing and the window keeps what it
      // showed.
      if (!column.reader || !column.reader->isOpen()) return;
      TranslationReader& r = *column.reader;
      r.curRef = ref;
      QString verse;
      // If the reference is not found, verse stays empty and only the name and the place are
      // shown.
      if (r.gotoRef()) {
        r.readVerse();
        verse = QString::fromLatin1(r.verseText().c_str());
        // The layout's control bytes (italic words) mean nothing in copied text.
        verse.removeIf([](QChar c) { return c.unicode() < 0x20; });
      }
      // The column name in superscript, then a space, the place, the verse and a blank line: a
      // column "X" gives superscript "X" followed by " " + place + " " + verse text + "\n\n".
      NoteRun name;
      name.text = column.name;
      name.superscript = true;
      NoteRun rest;
      rest.text = QLatin1Char(' ') + place + QLatin1Char(' ') + verse + QStringLiteral("\n\n");
      editingNote_ = false;
      window_->showForCopy(tr("Memo for copy to Clipboard"), {name, rest},
                           zoomedFont(s.fonts.tran[0].name, s.fonts.tran[0].height, zoom));
      break;
    }
    case ColumnKind::Empty:
      break;
  }
}

void MemoWindows::saveNote(const QString& text) {
  // Only a chapter note opened by openVerse is stored; unchanged text only clears the modified
  // flag, so settleUnsavedWork returns true without a write.
  if (!editingNote_) return;
  if (text == loadedText_) {
    window_->editor()->document()->setModified(false);
    return;
  }
  // The reader is closed both before and after the write, so it is never left open between saves.
  edited_.setOpen(false);
  const bool saved = edited_.saveNote(text);
  edited_.setOpen(false);
  if (!saved) {
    // The note stays in the window, so that nothing typed is lost.
    UserPrompts::program().error(&ctx_.main, tr("The note could not be saved: %1").arg(edited_.error()));
    window_->show();
    return;
  }
  // The saved text becomes the new base, and the passage is rebuilt so the note column shows it.
  loadedText_ = text;
  window_->editor()->document()->setModified(false);
  ctx_.main.showPassage(InterlinearView::Refresh::Rebuild, true, true);
}

}  // namespace kov
