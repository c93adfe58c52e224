/*
 * Edits the renderings of word forms in the sublinear slots. Each word form heads a ring of
 * word-list entries, and a selection byte per stream position picks which rendering of the ring
 * that position shows (kNone for none). buildSubList reads a ring into a RenderingList;
 * countSubList and sortSubList order it by use; storeSubList writes it back into the word list,
 * reusing the old entries where it can; renumberSelections makes the selection bytes follow a
 * sort. applySubList, setCellText, markRange and markCells change memory first and then save the
 * list and selection files unless deferSave is set; setCellText and markCells also append lines to
 * the slot's edit log.
 */
#include "db/RenderingEditor.h"

#include <QDateTime>

#include <algorithm>

#include "core/FileLookup.h"
#include "core/IniFile.h"
#include "core/KeyTreeStore.h"
#include "db/EditLog.h"
#include "db/InterlinearText.h"
#include "db/StreamWalker.h"

namespace kov {

namespace {

// Set by storeSubList on each ring entry except the last, which closes the ring with flags 0.
// countRings counts only forms carrying it.
constexpr std::uint8_t kInRing = 32;
// Also the length of each per-form count vector in countRings, so that selections 0..254 index it
// directly.
constexpr std::uint8_t kNone = 255;

QString withoutExtension(const QString& fileName) {
  const qsizetype dot = fileName.lastIndexOf(u'.');
  return dot < 0 ? fileName : fileName.left(dot);
}

// Breaks ties between equal counts in sortSubList, ignoring case.
bool lessNoCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

RenderingList RenderingEditor::buildSubList(int slot, std::int32_t head, int selected) const {
  RenderingList l;
  l.slot = slot;
  l.head = head;
  l.selected = selected;
  const WordList& list = db_.list(slot);
  // An unknown head returns the list with no items.
  if (!list.contains(head)) return l;
  // A ring is followed at most as far as the list is long, so a damaged one cannot loop.
  std::int32_t at = head;
  l.complete = false;
  for (std::int32_t steps = 0; steps <= list.highIndex() && l.count() < RenderingList::kMaxItems; ++steps) {
    const WordListEntry& e = list.entries[std::size_t(at)];
    l.items.push_back({e.text, 0, 0});
    l.links.push_back({e.next, e.flags});
    // Both a link back to the head and a link of 0 close the ring. For example, 7 → 12 → 7 gives
    // two items.
    if (e.next == head || e.next == 0) {
      l.complete = true;
      break;
    }
    // A link outside the list stops with complete false, which storeSubList then refuses.
    if (!list.contains(e.next)) break;
    at = e.next;
  }
  return l;
}

void RenderingEditor::walkWords(int slot,
                                const std::function<void(std::int32_t, std::uint8_t)>& visit) const {
  const RenderingSelection& sel = db_.selection(slot);
  StreamWalker walker;
  walker.setStream(&db_.stream());
  walker.first = 1;
  // The walk covers positions 1 to the last position, under the applied options.
  walker.last = db_.lastPosition();
  walker.start(db_.appliedOptions());
  while (walker.next()) {
    const auto p = std::size_t(walker.valuePosition());
    // Positions beyond the selection array count as having no selection.
    visit(walker.value(), p < sel.size() ? sel[p] : kNone);
  }
}

void RenderingEditor::countSubList(RenderingList& list, bool noneAsFirst) const {
  for (EditedRendering& i : list.items) i.count = 0;
  walkWords(list.slot, [&](std::int32_t form, std::uint8_t selection) {
    if (form != list.head) return;
    int s = selection;
    if (s == kNone) {
      // Only when noneAsFirst is set is an unselected position counted as a use of the first
      // rendering.
      if (!noneAsFirst) return;
      s = 0;
    }
    // Counts saturate at 0xFFFF, and selections beyond the list's items are not counted.
    if (s < list.count() && list.items[std::size_t(s)].count < 0xFFFF) ++list.items[std::size_t(s)].count;
  });
}

std::map<std::int32_t, std::vector<std::uint16_t>> RenderingEditor::countRings(int slot) const {
  std::map<std::int32_t, std::vector<std::uint16_t>> counts;
  const WordList& list = db_.list(slot);
  // Only indices below list 0's count, and within this list, are treated as word forms.
  const std::int32_t forms = std::min<std::int32_t>(db_.list(0).count, std::int32_t(list.entries.size()));
  for (std::int32_t w = 0; w < forms; ++w)
    if (list.entries[std::size_t(w)].flags & kInRing) counts[w].assign(std::size_t(kNone), 0);
  walkWords(slot, [&](std::int32_t form, std::uint8_t selection) {
    const auto it = counts.find(form);
    if (it == counts.end() || selection == kNone) return;
    std::uint16_t& n = it->second[selection];
    if (n < 0xFFFF) ++n;
  });
  return counts;
}

void RenderingEditor::sortSubList(RenderingList& list) const {
  const int n = list.count();
  // newPlaces maps an item's old index to its new one, and before records each item's original
  // index.
  list.newPlaces.resize(std::size_t(n));
  for (int k = 0; k < n; ++k) {
    list.items[std::size_t(k)].before = std::uint8_t(k);
    list.newPlaces[std::size_t(k)] = std::uint8_t(k);
  }
  if (n <= 1) return;
  // Bubble sort, most-used first, with ties ordered alphabetically without case. selected follows
  // the item it pointed to.
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int i = 0; i + 1 < n; ++i) {
      EditedRendering& a = list.items[std::size_t(i)];
      EditedRendering& b = list.items[std::size_t(i + 1)];
      if (a.count < b.count || (a.count == b.count && lessNoCase(b.text, a.text))) {
        std::swap(a, b);
        // For example, items [x(1), y(3)] swap: newPlaces[1] = 0 and newPlaces[0] = 1.
        list.newPlaces[a.before] = std::uint8_t(i);
        list.newPlaces[b.before] = std::uint8_t(i + 1);
        if (list.selected == i)
          list.selected = i + 1;
        else if (list.selected == i + 1)
          list.selected = i;
        swapped = true;
      }
    }
  }
}

void RenderingEditor::renumberSelections(const RenderingList& list) {
  RenderingSelection& sel = db_.selection(list.slot);
  // Clamped to the selection array so that a short selection file is never overrun. Position 0 is
  // skipped.
  const std::int32_t last = std::min<std::int32_t>(db_.lastPosition(), std::int32_t(sel.size()) - 1);
  for (std::int32_t p = 1; p <= last; ++p) {
    if (db_.cellAt(p) != list.head) continue;
    std::uint8_t& s = sel[std::size_t(p)];
    // Needs newPlaces from a prior sortSubList; selections outside it are left as they are.
    if (s != kNone && s < list.newPlaces.size()) s = list.newPlaces[s];
  }
}

bool RenderingEditor::storeSubList(RenderingList& list) {
  if (list.count() < 1) return fail(QStringLiteral("nothing to store"));
  if (list.count() > RenderingList::kMaxItems) return fail(QStringLiteral("more than 254 renderings"));
  if (!list.complete)
    return fail(
        QStringLiteral("the renderings of word form %1 do not form a closed ring of at most 254 entries")
            .arg(list.head));
  for (const EditedRendering& i : list.items)
    if (i.text.size() > std::size_t(InterlinearText::kMaxCellText))
      return fail(QStringLiteral("a rendering longer than 255 characters"));
  // Gives each item a link to read in the loop below.
  list.links.resize(list.items.size());

  WordList& wl = db_.list(list.slot);
  // The head must lie below count, where new entries are appended.
  if (!wl.contains(list.head) || list.head >= wl.count) return fail(QStringLiteral("no such word form"));
  std::int32_t n = wl.count;  // the next free entry
  std::int32_t w = list.head;
  // Entries already written in this pass: a link met twice (a hand-made list, say) gets a
  // new entry rather than overwriting an item written before.
  std::vector<std::int32_t> used{list.head};
  const int last = list.count() - 1;
  for (int i = 0;; ++i) {
    const std::string& text = list.items[std::size_t(i)].text;
    const std::int32_t e = list.links[std::size_t(i)].next;
    if (i == last) {
      // The last item always closes the ring, whatever entry it came from.
      wl.entries[std::size_t(w)] = {0, list.head, text};
      break;
    }
    // An old link is reused only if it lies after the head, below count, and not yet written. Ring
    // 7→12→7 edited to items A, B, C: 7 gets A → 12, 12 gets B → count, and that new entry gets C
    // → 7.
    if (e > list.head && e < wl.count && std::find(used.begin(), used.end(), e) == used.end()) {
      // The old ring's next entry is reused for the next item.
      wl.entries[std::size_t(w)] = {kInRing, e, text};
      w = e;
    } else {
      wl.ensureAllocated(n);
      wl.entries[std::size_t(w)] = {kInRing, n, text};
      w = n++;
    }
    used.push_back(w);
  }
  // Entries the old ring used but the new one does not are left in place.
  wl.count = std::max(wl.count, n);
  SublinearSlot& slot = db_.appliedTable().slot(list.slot);
  // The slot header mirrors the list's counts, so saving writes matching values.
  slot.entryCount = wl.count;
  slot.highIndex = wl.highIndex();
  slot.listHeader.dateModify = nowAsDays();
  ++slot.editCnt;
  return true;
}

int RenderingEditor::applySubList(const std::vector<std::string>& texts, bool sorted, RenderingList& list,
                                  int currentRow, const FocusedCell& focus, bool assign) {
  std::size_t rows = texts.size();
  // A trailing empty row, such as one left by a final line break, is dropped.
  if (rows > 0 && texts.back().empty()) --rows;
  // Rows beyond the format's limit are refused, never silently dropped.
  if (rows > std::size_t(RenderingList::kMaxItems)) {
    fail(QStringLiteral("more than 254 renderings"));
    return -1;
  }
  // The working copy changes only when the rows could be stored.
  RenderingList work = list;
  work.items.resize(rows);
  work.links.resize(rows);
  for (std::size_t i = 0; i < rows; ++i) work.items[i].text = texts[i];
  if (!storeSubList(work)) return -1;
  list = std::move(work);
  // Memory first, files after: a failing save leaves the lists and selections consistent.
  const bool hasSelection = isSublinear(list.slot);
  // Relies on newPlaces filled by an earlier sortSubList on this list.
  if (sorted && hasSelection) renumberSelections(list);
  if (currentRow >= 0) list.selected = currentRow;
  // Only a position that holds this word form can take one of its renderings.
  if (assign && hasSelection && focus.slot == list.slot && db_.cellAt(focus.position) == list.head) {
    RenderingSelection& sel = db_.selection(list.slot);
    if (focus.position > 0 && std::size_t(focus.position) < sel.size())
      sel[std::size_t(focus.position)] = std::uint8_t(std::clamp(list.selected, 0, 255));
  }
  // With deferSave, both files are left for a later save and only memory changes.
  if (!db_.deferSave) {
    if (!saveList(list.slot)) return -1;
    if (hasSelection && !saveSelection(list.slot)) return -1;
  }
  return list.selected;
}

bool RenderingEditor::setCellText(const std::string& text, const FocusedCell& focus) {
  if (!isSublinear(focus.slot)) return fail(QStringLiteral("no sublinear in slot %1").arg(focus.slot));
  RenderingSelection& sel = db_.selection(focus.slot);
  if (focus.position <= 0 || std::size_t(focus.position) >= sel.size() || focus.position > db_.lastPosition())
    return fail(QStringLiteral("no word at position %1").arg(focus.position));
  const std::uint16_t form = db_.cellAt(focus.position);
  if (!cell::isWord(form)) return fail(QStringLiteral("no word at position %1").arg(focus.position));
  const int current = sel[std::size_t(focus.position)];
  RenderingList list = buildSubList(focus.slot, form, current);
  // The previous text goes into the log; it is empty when the position had no selection.
  const std::string old =
      current != kNone && current < list.count() ? list.items[std::size_t(current)].text : std::string();
  if (list.count() == 1 && list.items[0].text.empty()) {
    // A word form without renderings: its one empty entry is taken by the new text.
    list.items.clear();
  }
  int found = -1;
  // The match is exact and case-sensitive, so "Word" and "word" become two renderings.
  for (int i = 0; i < list.count() && found < 0; ++i)
    if (list.items[std::size_t(i)].text == text) found = i;
  std::string code;
  if (found < 0) {
    found = list.count();
    list.items.push_back({text, 0, 0});
    list.links.resize(list.items.size());
    list.links.back() = {0, 0};
    if (!storeSubList(list)) return false;
    // A leading A marks a new rendering (the save below reads it) and S an existing one; the
    // second letter depends on batch.
    code = batch ? "AI" : "AC";
  } else {
    code = batch ? "SI" : "SC";
  }
  sel[std::size_t(focus.position)] = std::uint8_t(found);
  const bool added = code[0] == 'A';
  // The list file is written only when a rendering was added; the selection file always is.
  if (!db_.deferSave && ((added && !saveList(focus.slot)) || !saveSelection(focus.slot))) return false;
  // The reference makes the log readable without the database at hand.
  return writeLog(focus.slot, focus.position, code + '\t' + old + '\t' + text, db_.refText(focus.position));
}

bool RenderingEditor::markRange(int slot, std::int32_t from, std::int32_t to, bool none) {
  if (!isSublinear(slot)) return fail(QStringLiteral("no sublinear in slot %1").arg(slot));
  RenderingSelection& sel = db_.selection(slot);
  // Position 0 is never touched. An empty range still saves the selection.
  from = std::max<std::int32_t>(from, 1);
  to = std::min<std::int32_t>(to, std::int32_t(sel.size()) - 1);
  for (std::int32_t p = from; p <= to; ++p) sel[std::size_t(p)] = none ? kNone : 0;
  return db_.deferSave || saveSelection(slot);
}

bool RenderingEditor::markCells(int slot, const std::vector<std::int32_t>& positions, bool none) {
  if (!isSublinear(slot)) return fail(QStringLiteral("no sublinear in slot %1").arg(slot));
  RenderingSelection& sel = db_.selection(slot);
  std::vector<std::pair<std::int32_t, std::string>> changed;
  for (const std::int32_t p : positions) {
    if (p <= 0 || std::size_t(p) >= sel.size()) continue;
    std::uint8_t& b = sel[std::size_t(p)];
    // Only cells whose state actually changes are logged and counted.
    if ((b == kNone) != none) {
      // The rendering the word had (gray), or the one it takes (white).
      changed.emplace_back(p, db_.rendering(slot, db_.cellAt(p), none ? b : 0));
      b = none ? kNone : 0;
    }
  }
  // With no change there is no edit count, save or log line.
  if (changed.empty()) return true;
  ++db_.appliedTable().slot(slot).editCnt;
  if (!db_.deferSave && !saveSelection(slot)) return false;
  for (const auto& [position, text] : changed)
    if (!writeLog(slot, position, "=\t" + text + '\t', db_.refText(position))) return false;
  return true;
}

bool RenderingEditor::setEntryText(int slot, std::int32_t index, const std::string& text) {
  WordList& wl = db_.list(slot);
  // Only entries below count may be renamed, not spare allocated ones.
  if (!wl.contains(index) || index >= wl.count) return fail(QStringLiteral("no entry %1").arg(index));
  if (text.size() > std::size_t(InterlinearText::kMaxCellText))
    return fail(QStringLiteral("a rendering longer than 255 characters"));
  wl.entries[std::size_t(index)].text = text;
  db_.appliedTable().slot(slot).listHeader.dateModify = nowAsDays();
  return db_.deferSave || saveList(slot);
}

// Slot 0 and slots at or past slotCount have no selection or log.
bool RenderingEditor::isSublinear(int slot) const { return slot >= 1 && slot < db_.appliedTable().slotCount; }

QString RenderingEditor::logPath(int slot) const {
  // An existing log is appended to whatever the case of its name.
  return findNoCase(db_.appliedFolder(),
                    withoutExtension(db_.appliedTable().slot(slot).fileName) + QStringLiteral(".log"));
}

bool RenderingEditor::writeLog(int slot, std::int32_t position, const std::string& data,
                               const std::string& reference) {
  return appendEditLog(logPath(slot), editLogLine(QDateTime::currentDateTime(), position, reference, data),
                       &error_);
}

bool RenderingEditor::saveList(int slot) {
  return kov::saveList(db_.appliedFolder(), db_.appliedTable().slot(slot), db_.list(slot), &error_);
}

bool RenderingEditor::saveSelection(int slot) {
  return kov::saveSelection(db_.appliedFolder(), db_.appliedTable().slot(slot), db_.selection(slot), &error_);
}

void RenderingEditor::loadEditInfo(const KeyTreeStore& registry) { db_.readEditStatistics(registry); }

bool RenderingEditor::saveEditInfo(const KeyTreeStore& registry) {
  IniFile ini;
  // The main name is already the main file's name without ".WL0"; it names the key as the
  // reader builds it (a name with a dot must not lose its tail here).
  if (!registry.open(QStringLiteral("EditInfo\\WL\\") + db_.appliedMainName(), ini, &error_)) return false;
  const SublinearTable& t = db_.appliedTable();
  // Slot 0 is skipped, just as isSublinear excludes it.
  for (int k = 1; k < t.slotCount; ++k) {
    const SublinearSlot& s = t.slot(k);
    // Each slot's section is its file name without the extension, the same name its log uses.
    const QString section = withoutExtension(s.fileName);
    ini.writeInteger(section, QStringLiteral("EditCnt"), s.editCnt);
    ini.writeFloat(section, QStringLiteral("lastLB"), s.lastLocalBackup);
    ini.writeFloat(section, QStringLiteral("lastUB"), s.lastUpload);
  }
  return ini.save(&error_);
}

}  // namespace kov
