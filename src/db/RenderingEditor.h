#pragma once
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kov {

class KeyTreeStore;
class InterlinearText;

// One rendering of a word form while it is being edited.
struct EditedRendering {
  std::string text;
  std::uint16_t count = 0;  // occurrences in the text
  std::uint8_t before = 0;  // index before sorting
};

// The working copy of one word form's renderings in one sublinear.
struct RenderingList {
  static constexpr int kMaxItems = 254;

  int slot = 0;           // sublinear slot (0 the main text's list)
  std::int32_t head = 0;  // the word form: the index of the ring's first entry
  int selected = 255;     // item selected for the position being edited; 255 none
  std::vector<EditedRendering> items;
  // False when the ring went on past kMaxItems entries or did not lead back to its head:
  // writing such a list back would cut the rest of the ring off, so storeSubList refuses it.
  bool complete = true;
  struct Link {
    std::int32_t next = 0;  // the entry's next field; 0 for a new item
    std::uint8_t flags = 0;
  };
  // One per item position: the ring entry that follows the entry written for position i.
  // They stay in place when the items are sorted, so the ring's own entries are reused in
  // the new order instead of new ones being appended.
  std::vector<Link> links;
  std::vector<std::uint8_t> newPlaces;  // after sorting: new index of the item that had index k

  int count() const { return int(items.size()); }
};

// The cell being edited: its sublinear slot and stream position (the word form and the
// current selection are read from the database).
struct FocusedCell {
  int slot = 0;
  std::int32_t position = 0;
};

// Edits of the applied sublinears: renderings of a word form, the selection of a position,
// ranges, and the edit log. Unless the database's deferSave is set, every committed change is
// on disk (word list, selection file, log line) before the call returns.
class RenderingEditor {
 public:
  explicit RenderingEditor(InterlinearText& db) : db_(db) {}

  // While set, log lines carry the batch codes "AI"/"SI" instead of "AC"/"SC".
  bool batch = false;

  RenderingList buildSubList(int slot, std::int32_t head, int selected) const;
  void countSubList(RenderingList& list, bool noneAsFirst) const;
  // The uses of each ring's entries by the selections of a slot, for every word form whose first
  // entry carries the ring mark (counts by entry index, at most 0xFFFF): one walk for all.
  std::map<std::int32_t, std::vector<std::uint16_t>> countRings(int slot) const;
  void sortSubList(RenderingList& list) const;
  void renumberSelections(const RenderingList& list);
  // Writes the items back into the ring; false with error() for a list the format cannot hold.
  bool storeSubList(RenderingList& list);
  // The edit dialog's commit: texts of its rows, whether it sorted, the row current in it
  // (-1: none), and whether the dialog assigns the rendering to the focused position.
  // Returns the selected index, or -1 with error() when nothing could be stored.
  int applySubList(const std::vector<std::string>& texts, bool sorted, RenderingList& list, int currentRow,
                   const FocusedCell& focus, bool assign = true);
  // Chooses `text` for the focused position, adding it to the word form's renderings when new.
  // The log line carries the position's reference text (refText), so the log reads without
  // the database at hand. Saves the list and selection files unless deferSave is set.
  bool setCellText(const std::string& text, const FocusedCell& focus);
  // Both save the changed file unless deferSave is set; false with error() when it fails.
  bool markRange(int slot, std::int32_t from, std::int32_t to, bool none);
  // Takes the rendering away from each word position (`none`: selection 255), or gives the first
  // rendering to each position that has none. Every change is logged ("=", the rendering it had or
  // takes) and counted as an edit; the selection file is saved unless deferSave is set.
  bool markCells(int slot, const std::vector<std::int32_t>& positions, bool none);
  bool setEntryText(int slot, std::int32_t index, const std::string& text);
  bool writeLog(int slot, std::int32_t position, const std::string& data, const std::string& reference);

  // The slot's word list and selection file, written from the applied state.
  bool saveList(int slot);
  bool saveSelection(int slot);

  // Edit statistics in the registry: read into the pending sublinears (after loading),
  // written from the applied ones.
  void loadEditInfo(const KeyTreeStore& registry);
  bool saveEditInfo(const KeyTreeStore& registry);

  const QString& error() const { return error_; }
  // The log file of a slot: applied folder + file name without extension + ".log".
  QString logPath(int slot) const;

 private:
  bool isSublinear(int slot) const;
  // Each word of the text the applied options show: its word form and selection byte in `slot`.
  void walkWords(int slot, const std::function<void(std::int32_t form, std::uint8_t selection)>& visit) const;
  bool fail(const QString& e) {
    error_ = e;
    return false;
  }
  InterlinearText& db_;
  QString error_;
};

}  // namespace kov
