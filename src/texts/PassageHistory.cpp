/*
 * Keeps the visits as a list with the newest first, and selected_ as the index the Back and
 * Forward buttons stand on (-1 while the list is empty). add inserts at the selected index, so the
 * newer entries ahead of it are kept. Back moves to higher, older indices and Forward to lower
 * ones.
 */
#include "texts/PassageHistory.h"

namespace kov {

QString PassageHistory::entryText(const VerseRef& ref) {
  return referenceLabel(QString::fromStdString(ref.bookAbbrev), ref.chapter, ref.verse);
}

bool PassageHistory::add(const VerseRef& ref) {
  if (selected_ >= 0) {
    const VerseRef& at = entries_[std::size_t(selected_)].ref;
    // Only the selected entry is compared, by book code, chapter and verse; the same passage
    // elsewhere in the list is added again.
    if (at.bookCode == ref.bookCode && at.chapter == ref.chapter && at.verse == ref.verse) return false;
  }
  const int at = selected_ < 0 ? 0 : selected_;
  entries_.insert(entries_.begin() + at, Entry{entryText(ref), ref});
  selected_ = at;
  return true;
}

bool PassageHistory::canGoBack() const { return size() >= 2 && selected_ < size() - 1; }

bool PassageHistory::canGoForward() const { return size() >= 2 && selected_ > 0; }

const VerseRef* PassageHistory::back() {
  if (!canGoBack()) return nullptr;
  return &entries_[std::size_t(++selected_)].ref;
}

const VerseRef* PassageHistory::forward() {
  if (!canGoForward()) return nullptr;
  return &entries_[std::size_t(--selected_)].ref;
}

}  // namespace kov
