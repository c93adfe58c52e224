/*
 * Holds one interlinear text: the sublinear table in a pending and an applied copy, the word lists
 * and their rendering selections, the word stream, and the reference calculator built from the
 * ".gs" file. Loading normally runs setRootFolder and setMainName, then readGs, then loadAll, then
 * applyPending; openWithAllLists does all of these in that order. readGs installs the stream with
 * two closing cells after `last_`, and the passage operations rely on them, as well as on `last_`
 * marking the final word position. Sublinear slots are compacted during loading, so list and
 * selection number i always belong to pending slot i.
 */
#include "db/InterlinearText.h"
#include "core/RegularFile.h"

#include <QDir>

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <stdexcept>

#include "core/FileLookup.h"
#include "core/IniFile.h"
#include "core/KeyTreeStore.h"
#include "core/Manifest.h"
#include "core/ProgramFolder.h"
#include "db/StreamLimits.h"

namespace kov {

// ---- Sublinear table ----

SublinearSlot& SublinearTable::slot(int n) {
  // Slot -1 is stored at index 0, so slot(0), the main text, is slotRecords[1] and slot(20) is the
  // last element.
  if (n < kFirstSlot || n > kLastSlot) throw std::out_of_range("sublinear slot " + std::to_string(n));
  return slotRecords[std::size_t(n - kFirstSlot)];
}

// The const overload reuses the checked non-const one, so it throws for the same numbers.
const SublinearSlot& SublinearTable::slot(int n) const { return const_cast<SublinearTable*>(this)->slot(n); }

SublinearFont toSlotFont(const SlotFont& f) { return SublinearFont{f.name, f.height, f.color, f.dyH, f.dyL}; }

SlotFont toPresetFont(const SublinearFont& f) {
  return SlotFont{f.fontName, f.fontHeight, f.fontColor, f.spaceAbove, f.spaceBelow};
}

// Entries fill slots 0 upward, main text first. Slots past the copied count keep their earlier
// contents; slotCount is what marks them unused.
void fillFromPreset(SublinearTable& table, const PresetSublinearTable& preset) {
  const int n = std::min<int>(int(preset.entries.size()), kMaxSlots);
  for (int i = 0; i < n; ++i) {
    const PresetSublinear& e = preset.entries[std::size_t(i)];
    SublinearSlot& s = table.slot(i);
    s.fileName = e.fileName;
    s.visible = e.visible;
    for (int p = 0; p < kPresentations; ++p) s.fonts[std::size_t(p)] = toSlotFont(e.fonts[std::size_t(p)]);
  }
  table.slotCount = std::uint8_t(n);
  table.presentations = preset.presentations;
}

// Resizing keeps the existing entries' other fields, and only the file name, visibility and fonts
// of each entry are overwritten.
void storeToPreset(const SublinearTable& table, PresetSublinearTable& preset) {
  const int n = std::min<int>(table.slotCount, kMaxSlots);
  preset.entries.resize(std::size_t(n));
  for (int i = 0; i < n; ++i) {
    const SublinearSlot& s = table.slot(i);
    PresetSublinear& e = preset.entries[std::size_t(i)];
    e.fileName = s.fileName;
    e.visible = s.visible;
    for (int p = 0; p < kPresentations; ++p) e.fonts[std::size_t(p)] = toPresetFont(s.fonts[std::size_t(p)]);
  }
  preset.presentations = table.presentations;
}

// ---- InterlinearText ----

InterlinearText::InterlinearText() {
  // Both tables start with each slot's default fonts; the scratch slot -1 and slot numbers from
  // kMaxSlots upward take slot 1's defaults.
  for (SublinearTable* table : {&pending_, &applied_}) {
    for (int n = SublinearTable::kFirstSlot; n <= SublinearTable::kLastSlot; ++n) {
      const auto fonts = defaultSlotFonts(n < 0 || n >= kMaxSlots ? 1 : n);
      for (int p = 0; p < kPresentations; ++p)
        table->slot(n).fonts[std::size_t(p)] = toSlotFont(fonts[std::size_t(p)]);
    }
  }
}

// The trailing slash lets mainFolder and the file lookups append names directly.
void InterlinearText::setRootFolder(const QString& folder) { root_ = withTrailingSlash(folder); }

void InterlinearText::setMainName(const QString& name) { mainName_ = name; }

QString InterlinearText::mainFolder() const { return root_ + mainName_ + QLatin1Char('/'); }

// The applied folder is computed from the current root and main name at the moment of applying.
void InterlinearText::applyPending() {
  applied_ = pending_;
  appliedOptions_ = pendingOptions_;
  appliedMainName_ = mainName_;
  appliedFolder_ = mainFolder();
}

// Only the main name is rolled back; the root folder is left as it is.
void InterlinearText::discardPending() {
  pending_ = applied_;
  pendingOptions_ = appliedOptions_;
  mainName_ = appliedMainName_;
}

// Lists are numbered 0..19. Selections below are numbered 1..20 and index the array directly, so
// its element 0 is never used.
WordList& InterlinearText::list(int n) {
  if (n < 0 || n >= kLists) throw std::out_of_range("word list " + std::to_string(n));
  return lists_[std::size_t(n)];
}

const WordList& InterlinearText::list(int n) const { return const_cast<InterlinearText*>(this)->list(n); }

RenderingSelection& InterlinearText::selection(int n) {
  if (n < 1 || n > kLists) throw std::out_of_range("selection array " + std::to_string(n));
  return selections_[std::size_t(n)];
}

const RenderingSelection& InterlinearText::selection(int n) const {
  return const_cast<InterlinearText*>(this)->selection(n);
}

// Positions past `last_` but inside the closing cells still read the stored closing cells; only
// positions outside the vector read as the variant end marker.
std::uint16_t InterlinearText::cellAt(std::int32_t position) const {
  if (position < 0 || std::size_t(position) >= stream_.size()) return cell::kVariantEndLast;
  return stream_[std::size_t(position)];
}

// ---- Loading ----

namespace {

// A missing file gives "<path> - not found!", and any other failure gives "<path> - <reason>".
std::optional<QByteArray> readWhole(const QString& path, QString* error) {
  QFile f(path);
  QString why;
  if (!openForReading(f, &why)) {
    // A missing file keeps its old message; anything else says what is wrong.
    if (error)
      *error = path + (why == QLatin1String("not found") ? QStringLiteral(" - not found!") : " - " + why);
    return std::nullopt;
  }
  return f.readAll();
}

// "Lemma.wl" gives "Lemma" and "a.b.wl" gives "a.b"; a name with no dot is returned whole.
QString baseName(const QString& fileName) {
  const qsizetype dot = fileName.lastIndexOf(u'.');
  return dot < 0 ? fileName : fileName.left(dot);
}

}  // namespace

// Installing empty content first means every early return leaves no calculator tables, no variants
// and no stream from an earlier text. When the file's bytes disagree with the folder's manifest,
// parsing is refused. Read errors already name the path, so only the parse errors get the path
// prefix.
GsReadResult InterlinearText::readGs() {
  installGs(GsContent{});
  GsReadResult result;
  QString error;
  const QString path = findNoCase(mainFolder(), mainName_ + QStringLiteral(".gs"));
  const std::optional<QByteArray> bytes = readWhole(path, &error);
  if (!bytes) {
    result.errors.append(error);
    return result;
  }
  if (const QString changed = manifestMismatch(path, *bytes); !changed.isEmpty()) {
    result.errors.append(path + QStringLiteral(": ") + changed);
    return result;
  }
  GsContent content;
  result = parseGs(*bytes, content);
  if (result.valid) installGs(std::move(content), &result.errors);
  for (QString& e : result.errors) e = path + QStringLiteral(": ") + e;
  return result;
}

// The calculator is rebuilt from scratch, and the usage counts and stream are dropped, because
// they describe the old stream. If the chapter table is rejected, the books alone are tried again
// so that book references still resolve. Without a stream chunk, `last_` stays -1.
void InterlinearText::installGs(GsContent content, QStringList* errors) {
  calc_ = ReferencePositions();
  calc_.setDir(mainFolder());
  calc_.setName(mainName_);
  stream_.clear();
  last_ = -1;
  usage_.clear();
  usageList_ = -1;
  QString error;
  if (!calc_.setTables(content.books, content.chapters, &error)) {
    if (errors) errors->append(QStringLiteral("chapter table: ") + error);
    // Keep the books at least: references to them still work without positions.
    if (!calc_.setTables(content.books, {}, &error) && errors)
      errors->append(QStringLiteral("book table: ") + error);
  }
  variants_ = std::move(content.variants);
  ont_ = content.ont;
  if (!content.hasStream) return;
  stream_ = std::move(content.stream);
  // With 10 cells, `last_` is 9 and, after the two closing cells, the vector holds 12.
  last_ = std::int32_t(stream_.size()) - 1;
  if (last_ >= 0 && cell::isVerse(stream_.back()) && errors)
    errors->append(QStringLiteral("the word stream ends inside a verse marker"));
  // The end of the text reads as the start of a new book.
  stream_.push_back(std::uint16_t(cell::kVerse + 1));
  stream_.push_back(cell::kNewBookFlag);
  raiseMaxStreamPos(last_);
}

// Reads the other text's file directly, with case-insensitive name lookup and no manifest check;
// any read failure gives an empty word.
QString InterlinearText::testamentOf(const QString& text) const {
  const QString folder = findNoCase(root_, text) + QLatin1Char('/');
  const std::optional<QByteArray> bytes =
      readWhole(findNoCase(folder, text + QStringLiteral(".gs")), nullptr);
  return bytes ? ontOf(*bytes) : QString();
}

// Names are compared case-insensitively, and each role takes the pending slot number. A later slot
// with the same file name replaces an earlier one. The parsing role also needs the slot's parsing
// list to be 1.
void InterlinearText::recordKnownRole(int slot) {
  const SublinearSlot& s = pending_.slot(slot);
  auto is = [&](const char* name) {
    return s.fileName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
  };
  if (is("TL_KJV.wl")) known_.gloss = slot;
  if (is("strong.wl")) known_.strong = slot;
  if (is("Lemma.wl")) known_.lemma = slot;
  if (is("Transliteration.wl")) known_.transliteration = slot;
  if (is("P_WHM.wl") && s.parsingList == 1) known_.parsing = slot;
  if (is("CGTS.wl")) known_.connected = slot;
  if (is("CHES2.wl")) known_.connected2 = slot;
  if (is("CGES_id.wl")) known_.connectedIds = slot;
}

void InterlinearText::clearData() {
  for (WordList& l : lists_) l.clear();
  for (RenderingSelection& s : selections_) s.clear();
  usage_.clear();
  usageList_ = -1;
  single_ = {};
  // Every role is found again; a role left from the previous load would name the wrong slot.
  known_ = KnownSublinears{};
}

// Slot 0 is the main text, and the folder's ".wl" files fill slots 1..19 in name order; files
// beyond 19 are ignored. The .gs file is read before loadAll, because loadAll uses `last_` to pad
// the selections.
LoadReport InterlinearText::openWithAllLists(const QString& root, const QString& name, GsReadResult* gs) {
  setRootFolder(root);
  setMainName(name);
  pending_.slot(0).fileName = name + QStringLiteral(".WL0");
  int n = 1;
  for (const QString& f : QDir(mainFolder()).entryList({QStringLiteral("*.wl")}, QDir::Files, QDir::Name))
    if (n < kLists) pending_.slot(n++).fileName = f;
  pending_.slotCount = std::uint8_t(n);
  const GsReadResult read = readGs();
  if (gs) *gs = read;
  LoadReport report = loadAll();
  applyPending();
  return report;
}

// Clears every list first, so a failed main text leaves nothing loaded and a slot count of 0.
LoadReport InterlinearText::loadAll(const KeyTreeStore* registry) {
  LoadReport report;
  clearData();
  const QString folder = mainFolder();
  SublinearSlot& main = pending_.slot(0);
  main.fileName = mainName_ + QStringLiteral(".WL0");
  report.mainFile = main.fileName;

  if (!QFileInfo::exists(listPath(folder, main.fileName))) {
    report.main = LoadReport::Main::Missing;
    pending_.slotCount = 0;
    return report;
  }
  const WlLoadResult mr = loadList(folder, main, lists_[0]);
  if (mr.missing > 0) {
    report.main = LoadReport::Main::Failed;
    report.mainErrors = mr.errors;
    lists_[0].clear();
    pending_.slotCount = 0;
    return report;
  }
  pendingOptions_.setFlag(LineOptions::Hebrew,
                          main.lng.compare(QStringLiteral("hebrew"), Qt::CaseInsensitive) == 0);

  // At least 1, so the main text counts even when the pending count was 0. `j` reads the listed
  // slots and `i` writes the next dense one. For example, if slot 1 is missing and slot 2 loads,
  // slot 2's record is copied into slot 1 and loaded into list 1, while the report still gives the
  // failure as slot 1.
  const int count = std::clamp<int>(pending_.slotCount, 1, kMaxSlots);
  int i = 1;
  for (int j = 1; j < count; ++j) {
    if (i < j) pending_.slot(i) = pending_.slot(j);
    SublinearSlot& s = pending_.slot(i);
    const QString path = folder + s.fileName;
    if (s.fileName.isEmpty() || !QFileInfo::exists(listPath(folder, s.fileName))) {
      // A file the folder's manifest lists was lost, not left out: that is told.
      if (!s.fileName.isEmpty() && Manifest::read(folder).find(s.fileName))
        report.failed.push_back(
            {j, s.fileName, path, {s.fileName + QStringLiteral(": missing, the manifest lists it")}});
      else
        report.dropped.append(s.fileName);
      continue;
    }
    WordList& list = lists_[std::size_t(i)];
    RenderingSelection& sel = selections_[std::size_t(i)];
    const SublinearLoadResult lr = loadSublinear(folder, s, list, sel);
    if (lr.failed != 0) {
      report.failed.push_back({j, s.fileName, path, lr.errors, lr.failed});
      list.clear();
      sel.clear();
      continue;
    }
    // Positions the file does not reach have no rendering; filling them keeps every
    // position of the stream addressable for edits.
    if (last_ >= 0 && sel.size() < std::size_t(last_) + 1) {
      report.shortSelections.append(s.fileName);
      // For example, with `last_` at 99 and a 60-byte selection, 40 bytes of 255 ("no selection")
      // are appended.
      sel.resize(std::size_t(last_) + 1, 255);
    }
    recordKnownRole(i);
    ++i;
  }
  pending_.slotCount = std::uint8_t(i);
  bool anyVisible = false;
  for (int k = 0; k < i; ++k) anyVisible = anyVisible || pending_.slot(k).visible;
  // If no loaded row would show, the main text is made visible so the grid is never empty.
  if (!anyVisible) main.visible = true;
  if (registry) readEditStatistics(*registry);
  return report;
}

// Roles are recomputed from the refreshed headers, and the main text's language is read again to
// set the Hebrew option.
QStringList InterlinearText::reloadHeaders() {
  QStringList errors;
  const QString folder = mainFolder();
  known_ = KnownSublinears{};
  const int count = std::min<int>(pending_.slotCount, kMaxSlots);
  for (int k = 0; k < count; ++k) {
    const WlLoadResult r = refreshHeader(folder, pending_.slot(k));
    errors += r.errors;
    if (k > 0) recordKnownRole(k);
  }
  if (count > 0)
    pendingOptions_.setFlag(LineOptions::Hebrew,
                            pending_.slot(0).lng.compare(QStringLiteral("hebrew"), Qt::CaseInsensitive) == 0);
  return errors;
}

// Each sublinear is read from a section named by its file's base name, under the main text's key;
// missing values read as 0. The main text, slot 0, is skipped.
void InterlinearText::readEditStatistics(const KeyTreeStore& registry) {
  IniFile ini;
  if (!registry.open(QStringLiteral("EditInfo\\WL\\") + mainName_, ini)) return;
  const int count = std::min<int>(pending_.slotCount, kMaxSlots);
  for (int k = 1; k < count; ++k) {
    SublinearSlot& s = pending_.slot(k);
    const QString section = baseName(s.fileName);
    s.editCnt = ini.readInteger(section, QStringLiteral("EditCnt"), 0);
    s.lastLocalBackup = ini.readFloat(section, QStringLiteral("lastLB"), 0);
    s.lastUpload = ini.readFloat(section, QStringLiteral("lastUB"), 0);
  }
}

// ---- Passage access ----

WordListEntry InterlinearText::entry(int list, std::int32_t index) const {
  if (list < 0 || list >= kLists) return {};
  const WordList& l = lists_[std::size_t(list)];
  return l.contains(index) ? l.entries[std::size_t(index)] : WordListEntry{};
}

// The entries of one word form are linked in a ring through `next`, starting at w. For example,
// with w=4, entries[4].next=9, entries[9].next=4 and s=3, the first step reaches 9 and the second
// would return to 4, so the walk stops and gives 9.
std::int32_t InterlinearText::renderingIndex(int list, std::int32_t w, int s) const {
  if (list < 0 || list >= kLists) return -1;
  const WordList& l = lists_[std::size_t(list)];
  const std::int32_t n = std::min<std::int32_t>(l.count, std::int32_t(l.entries.size()));
  if (w < 0 || w >= n) return -1;
  if (s == 255) s = 0;
  // At most s steps, and never more than the list has entries: a next outside the list
  // or a ring that never comes back ends the walk at the last entry reached.
  const int steps = std::min<std::int32_t>(s, n);
  std::int32_t cur = w;
  for (int k = 0; k < steps; ++k) {
    const std::int32_t next = l.entries[std::size_t(cur)].next;
    if (next == w || next < 0 || next >= n) break;
    cur = next;
  }
  return cur;
}

// The single-rendering flag comes from bit 32 of the word form's own entry, not from the entry
// selected.
std::string InterlinearText::rendering(int list, std::int32_t w, int s) {
  const std::int32_t idx = renderingIndex(list, w, s);
  if (idx < 0) return {};
  const WordList& l = lists_[std::size_t(list)];
  single_[std::size_t(list)] = (l.entries[std::size_t(w)].flags & 32) == 0;
  return l.entries[std::size_t(idx)].text;
}

bool InterlinearText::singleRendering(int list) const {
  return list >= 0 && list < kLists && single_[std::size_t(list)];
}

std::string InterlinearText::cellText(int list, std::int32_t position) {
  if (list < 0 || list >= kLists || position < 0 || position > last_) return {};
  const std::uint16_t c = stream_[std::size_t(position)];
  if (!cell::isWord(c)) return {};
  std::string text;
  // For the main list, the cell value itself is the entry index.
  if (list == 0) {
    text = entry(0, c).text;
  } else {
    const RenderingSelection& sel = selections_[std::size_t(list)];
    int s = std::size_t(position) < sel.size() ? sel[std::size_t(position)] : 255;
    // A selection of 255 means none. With ShowNonEntries it is passed on, and the rendering treats
    // it as 0, the first rendering. The text is cut to 255 bytes.
    if (s == 255 && !appliedOptions_.flag(LineOptions::ShowNonEntries)) return {};
    text = rendering(list, c, s);
  }
  if (text.size() > std::size_t(kMaxCellText)) text.resize(kMaxCellText);
  return text;
}

// Counts over positions 1..`last_` with the applied options, position 0 excluded. The main list
// uses selection 0, so each word form counts itself. Positions past the selection's end also count
// as selection 0.
void InterlinearText::countUsage(int list) {
  usage_.clear();
  usageList_ = -1;
  if (list < 0 || list >= kLists) return;
  const WordList& l = lists_[std::size_t(list)];
  usage_.assign(l.entries.size(), 0);
  usageList_ = list;
  const RenderingSelection* sel = list > 0 ? &selections_[std::size_t(list)] : nullptr;
  walker_.setStream(&stream_);
  walker_.first = 1;
  walker_.last = last_;
  walker_.stepOver.clear();
  walker_.start(appliedOptions_);
  while (walker_.next()) {
    const std::int32_t p = walker_.valuePosition();
    int s = 0;
    if (sel && std::size_t(p) < sel->size()) s = (*sel)[std::size_t(p)];
    // The entry counted is the one shown: the same ring walk as the cells use.
    const std::int32_t idx = renderingIndex(list, walker_.value(), s);
    if (idx >= 0) ++usage_[std::size_t(idx)];
  }
}

// The low byte of the cell after the marker is the mark, and 0 reads as a space.
char InterlinearText::markOf(std::int32_t markerPosition) const {
  // A marker in the last cell has no flags cell of its own.
  if (markerPosition + 1 > last_) return ' ';
  const char m = char(stream_[std::size_t(markerPosition) + 1] & 0xFF);
  return m == 0 ? ' ' : m;
}

// Returns the first marker with that verse number at or after chapterStart, even one in a later
// chapter; with no match it returns `last_`.
std::int32_t InterlinearText::verseMarkerOf(std::int32_t chapterStart, int verse) const {
  for (std::int32_t p = std::max(chapterStart, 0); p <= last_;) {
    const std::uint16_t c = stream_[std::size_t(p)];
    if (cell::isVerse(c)) {
      if (c - cell::kVerse == verse) return p;
      p += 2;  // a flags cell is never a marker
    } else {
      ++p;
    }
  }
  return last_;
}

// The search never reaches position 0. With no marker in the window, the result is verse -1 and
// mark ' '.
VerseAt InterlinearText::verseAt(std::int32_t position) const {
  VerseAt r;
  const std::int32_t from = std::min(position, last_);
  const std::int32_t to = std::max(position - 1000, 1);
  for (std::int32_t p = from; p >= to; --p) {
    const std::uint16_t c = stream_[std::size_t(p)];
    if (cell::isVerse(c)) {
      r.verse = c - cell::kVerse;
      r.mark = markOf(p);
      break;
    }
  }
  return r;
}

// Each verse marker met moves the remaining count one step toward 0 (not the one at the
// start); so 1 from inside a verse reaches the next marker, -1 the verse's own marker
// and -1 from a marker the previous one. The walk stops at the text's ends.
VerseStep InterlinearText::stepVerses(std::int32_t position, int count, bool clampAtEnd) const {
  // Without a stream the position comes back unchanged and the verse keeps its default. The round
  // limit bounds a walk that never reaches its count, and a backward walk stops at position 1.
  VerseStep r;
  r.position = position;
  if (last_ < 0) return r;
  std::int32_t pos = std::clamp(position, 0, last_);
  int remaining = count;
  for (int round = 0; round < 9999; ++round) {
    const std::uint16_t c = stream_[std::size_t(pos)];
    if (cell::isVerse(c)) {
      r.position = pos;
      r.verse = c - cell::kVerse;
      r.mark = markOf(pos);
      if (round > 0) remaining += remaining > 0 ? -1 : (remaining < 0 ? 1 : 0);
    }
    if (remaining == 0) break;
    // For example, count 1 from position 5 with a marker at 8: round 0 at 5 counts nothing, and
    // the marker reached at 8 brings the count to 0, so the result is 8.
    if (remaining < 1) {
      if (pos < 2) break;
      --pos;
    } else if (pos < last_) {
      ++pos;
    } else {
      if (clampAtEnd) r.position = last_;
      break;
    }
  }
  return r;
}

// The word count runs from the verse marker through `pos` with the applied options, so it counts
// the word at `pos` as well. The book and chapter come from the calculator, and are empty and 0
// when it finds no reference.
std::string InterlinearText::refText(std::int32_t position) {
  if (last_ < 0) return {};
  const std::int32_t pos = std::clamp(position, 0, last_);
  calc_.setPosition(pos);
  const std::string book = calc_.found() ? calc_.bookCode() : std::string();
  const int chapter = calc_.found() ? calc_.chapter() : 0;
  std::int32_t marker = pos;
  while (marker > 0 && !cell::isVerse(stream_[std::size_t(marker)])) --marker;
  walker_.setStream(&stream_);
  walker_.first = marker;
  walker_.last = pos;
  walker_.stepOver.clear();
  walker_.start(appliedOptions_);
  int words = 0;
  while (walker_.next()) ++words;
  const int verse =
      cell::isVerse(stream_[std::size_t(marker)]) ? stream_[std::size_t(marker)] - cell::kVerse : 0;
  return book + ' ' + std::to_string(chapter) + ':' + std::to_string(verse) + '.' + std::to_string(words);
}

// Adapts this text to the StreamVerses interface, with the same result as verseMarkerOf.
std::int32_t InterlinearText::findVerse(std::int32_t chapterStart, int verse) {
  return verseMarkerOf(chapterStart, verse);
}

// The verse is narrowed to 16 bits for the interface, so verse -1 comes back as -1.
void InterlinearText::verseAt(std::int32_t position, std::int16_t& verse, char& mark) {
  const VerseAt v = verseAt(position);
  verse = std::int16_t(v.verse);
  mark = v.mark;
}

}  // namespace kov
