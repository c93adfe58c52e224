#pragma once
#include <QString>
#include <vector>

#include "db/VerseRef.h"

namespace kov {

// The passages visited in this run, newest first, with the one the Back and Forward buttons stand
// on. Not stored: a new run starts with an empty history.
class PassageHistory {
 public:
  struct Entry {
    QString text;  // "Gen 1:1": abbreviation, chapter, ":", verse
    VerseRef ref;
  };

  // Records a visit at the selected place (the top when none is selected) and selects it; a visit
  // to the passage already selected is not recorded twice. False when nothing was added.
  bool add(const VerseRef& ref);
  // The older / newer entry becomes the selected one; its reference, or nullptr at the end.
  const VerseRef* back();
  const VerseRef* forward();
  bool canGoBack() const;
  bool canGoForward() const;

  int size() const { return int(entries_.size()); }
  int selected() const { return selected_; }
  const Entry& entry(int i) const { return entries_.at(std::size_t(i)); }
  static QString entryText(const VerseRef& ref);

 private:
  std::vector<Entry> entries_;
  int selected_ = -1;
};

}  // namespace kov
