#pragma once
#include <QWidget>
#include <optional>

#include "db/VerseRef.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace kov {

class BookNames;
class BookmarkList;
class PassageCatalog;

// The pop-up that chooses a passage: the books of a testament, the chapters and verses of the
// book chosen, a box to type a reference into, and the bookmark list. Every passage chosen here
// goes to the top of the bookmark list.
class PassageSelector : public QWidget {
  Q_OBJECT
 public:
  enum class Mode { OldTestament, NewTestament, Bookmarks };

  PassageSelector(const PassageCatalog& catalog, BookmarkList& bookmarks, const BookNames& names,
                  QWidget* parent = nullptr);

  // Shows the selector at a screen point (kept inside the screen) in a mode, on `current`.
  void open(Mode mode, const QPoint& at, const VerseRef& current);
  Mode mode() const { return mode_; }
  // The testament mode whose book list holds a book (the Old Testament when unknown).
  Mode testamentModeOf(const std::string& code) const;
  // Sets a bookmark: the passage goes to the top of the bookmark list, selected.
  void addBookmark(const VerseRef& ref);
  void refreshBookmarks();

  // ---- what a user does, reachable for the keys and for tests ----
  // Types into the reference box as the user would; the lists follow.
  void typeReference(const QString& text);
  // Goes to the passage the lists (or the typed box) stand on. False when they name none.
  bool go();
  // Goes to the bookmark at a row of the bookmark list.
  bool goToBookmark(int row);
  // The passage the lists stand on now.
  std::optional<VerseRef> chosen() const;
  // What the box under the reference field says: the book's name, or why nothing was found.
  QString typedNote() const;

  QListWidget* bookList() const { return books_; }
  QListWidget* chapterList() const { return chapters_; }
  QListWidget* verseList() const { return verses_; }
  QListWidget* bookmarkList() const { return marks_; }
  QLineEdit* referenceBox() const { return edit_; }

 signals:
  void passageChosen(const VerseRef& ref);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void fillBooks(char testament);
  void chooseBook(bool keepChapter);
  void chooseChapter(bool keepVerse);
  void showChoiceInBox();
  void selectBookCode(const std::string& code);
  void selectNumber(QListWidget* list, int value);
  void layoutForMode();
  void referenceEdited(const QString& text);
  // The line under the box: a book's name, or in red why the typed text names no passage.
  void setNote(const QString& text, bool error);

  const PassageCatalog& catalog_;
  BookmarkList& bookmarks_;
  const BookNames& names_;
  Mode mode_ = Mode::OldTestament;
  char testament_ = 0;
  QListWidget* books_;
  QListWidget* chapters_;
  QListWidget* verses_;
  QListWidget* marks_;
  QLineEdit* edit_;
  QLabel* bookName_;
  QLabel* chapterCaption_;
  QLabel* verseCaption_;
  QLabel* marksCaption_;
  VerseRef wanted_;          // the passage to stand on when lists are filled
  bool editing_ = false;     // the box is being typed into: the lists must not write it back
  bool typedError_ = false;  // the typed text names no passage
};

}  // namespace kov
