#pragma once
#include <QObject>

#include <memory>

namespace kov {

class BookNames;
class BookmarkList;
class InstanceSlots;
class InterlinearText;
class MainWindow;
class PassageCatalog;
class PassageSelector;
class PeerMessages;
class Settings;
class Translations;

// Choosing a passage: the passage selector over the books a user can choose (the first
// translation's, else the text's own), the bookmark list the settings keep, and the passages
// other running copies send.
class PassageWindows : public QObject {
  Q_OBJECT
 public:
  struct Context {
    Settings& settings;
    InterlinearText* db;
    Translations* translations;
    const BookNames& books;
    InstanceSlots* runningCopies;  // the server other copies send passages to; may be null
  };

  PassageWindows(const Context& context, MainWindow& main);
  ~PassageWindows() override;

  BookmarkList& bookmarks() { return *bookmarks_; }
  // The bookmarks the settings keep, into the list and the selector.
  void readBookmarks();
  void storeSettings();

 private:
  Context ctx_;
  MainWindow& main_;
  std::unique_ptr<PassageCatalog> catalog_;
  std::unique_ptr<BookmarkList> bookmarks_;
  std::unique_ptr<PeerMessages> peers_;
};

}  // namespace kov
