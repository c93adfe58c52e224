/*
 * Builds the parts the main window uses to choose a passage: a catalog of books, a bookmark list,
 * and a selector that reads both. It also forwards peer messages from other running copies to the
 * main window. Bookmarks move between the settings and the list only through readBookmarks and
 * storeSettings.
 */
#include "ui/passage/PassageWindows.h"

#include "core/InstanceSlots.h"
#include "core/PeerMessages.h"
#include "core/Settings.h"
#include "db/InterlinearText.h"
#include "texts/BookmarkList.h"
#include "texts/PassageCatalog.h"
#include "texts/Translations.h"
#include "ui/app/MainWindow.h"
#include "ui/passage/PassageSelector.h"

namespace kov {

PassageWindows::PassageWindows(const Context& context, MainWindow& main) : ctx_(context), main_(main) {
  // The catalog comes from translation 1 only when that translation is initialized. Otherwise it
  // is built from the interlinear text, and with no text it gets null sources.
  Translations* t = ctx_.translations;
  // The first translation has every book; a folder without one chooses from the text itself.
  if (t && t->count() >= 1 && t->initialized(1))
    catalog_ = std::make_unique<PassageCatalog>(&t->calc(1), &t->reader(1));
  else
    catalog_ = std::make_unique<PassageCatalog>(ctx_.db ? &ctx_.db->calc() : nullptr, nullptr, ctx_.db);
  bookmarks_ = std::make_unique<BookmarkList>();
  // The catalog and the bookmark list are created first because the selector keeps references to
  // both. The main window becomes the selector's parent.
  main_.setPassageSelector(new PassageSelector(*catalog_, *bookmarks_, ctx_.books, &main_));
  peers_ = std::make_unique<PeerMessages>(ctx_.runningCopies ? ctx_.runningCopies->server() : nullptr);
  connect(peers_.get(), &PeerMessages::received, &main_, &MainWindow::receivePeerMessage);
}

PassageWindows::~PassageWindows() = default;

void PassageWindows::readBookmarks() {
  // Once the list is loaded, the selector rebuilds its bookmark rows from it.
  bookmarks_->load(ctx_.settings.bookmarks, *catalog_);
  if (main_.passageSelector()) main_.passageSelector()->refreshBookmarks();
}

void PassageWindows::storeSettings() { ctx_.settings.bookmarks = bookmarks_->toStored(); }

}  // namespace kov
