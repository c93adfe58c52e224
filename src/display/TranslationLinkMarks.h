#pragma once
#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

#include "display/CellDrawer.h"
#include "texts/TranslationLinks.h"

namespace kov {

class InterlinearText;
class ReferencePositions;
class References;

// The link marks of the interlinear words for the views: which shown translations link a word,
// and whether it belongs to the active link. A translation's link verses are its own verses
// in the order of its reference table; an interlinear word is found by its verse's reference
// and its distance from the verse's first cell.
class TranslationLinkMarks : public LinkMarkSource {
 public:
  TranslationLinkMarks(const InterlinearText& db, References& refs) : db_(db), refs_(refs) {}

  // Shows the links of one translation slot (not owned); the table numbers its verses.
  void setLinks(int slot, const TranslationLinks* links, const ReferencePositions& verses);
  void clear() { shown_.clear(); }
  bool isEmpty() const { return shown_.empty(); }

  // The link verse of a reference in the slot's numbering, -1 when the translation lacks it.
  int linkVerse(int slot, const QString& bookCode, int chapter, int verse) const;
  // The slot's link verse and word offset of an interlinear word; verse -1 when none.
  struct Place {
    int verse = -1;
    int16_t offset = 0;
  };
  Place placeOf(int slot, std::int32_t position) const;

  // The link made active by a click: its words get the first mark, every other linked word the
  // second while all links are shown.
  void setActive(int slot, int verse, int16_t tag);
  bool showAll = true;

  void marksOf(std::int32_t position, std::vector<Mark>& out) const override;

 private:
  struct Shown {
    int slot = 0;
    const TranslationLinks* links = nullptr;
    QHash<QString, int> chapterStart;  // "GEN 1" -> link verse of its verse 1
  };
  const Shown* shown(int slot) const;

  const InterlinearText& db_;
  References& refs_;
  std::vector<Shown> shown_;
  int activeSlot_ = 0, activeVerse_ = -1;
  int16_t activeTag_ = TranslationLinks::kNoTag;
};

}  // namespace kov
