/*
 * Holds three sets of ten verse columns, one set per view, plus ten note readers that column i of
 * every set shares. Columns get their source entries through assign or assignByNames, and names()
 * returns what is shown for storage. Because note reader i is shared, bindNotes points it at the
 * verse-block collection of one column on assign, and prepareWalk does this for a whole set; a
 * view calls prepareWalk before walking its columns. Indexes are 1-based outside and 0-based in
 * the arrays, and any index out of range throws DisplayRangeError.
 */
#include "display/ColumnSets.h"

#include <string>

#include "core/ProgramFolder.h"
#include "display/RenderErrors.h"
#include "texts/SourceList.h"
#include "texts/Translations.h"

namespace kov {

ColumnSets::ColumnSets(VerseTextLayout& layout, TextRenderer& render, Translations* translations,
                       const QString& prgDir, const QString& notesDir, References* refs)
    : translations_(translations), notesDir_(withTrailingSlash(notesDir)), refs_(refs) {
  const QString prg = withTrailingSlash(prgDir);
  // One note reader per column number, owned here.
  for (int i = 1; i <= kColumns; ++i) notes_[std::size_t(i - 1)] = std::make_unique<NoteReader>(i);
  for (int set = 1; set <= kSets; ++set) {
    for (int i = 1; i <= kColumns; ++i) {
      auto c = std::make_unique<VerseColumn>(i, layout, render);
      // Every set's column i holds the same reader pointer.
      c->notes = notes_[std::size_t(i - 1)].get();
      c->prgDir = prg;
      c->notesDir = notesDir_;
      columns_[std::size_t(set - 1)][std::size_t(i - 1)] = std::move(c);
    }
  }
}

std::size_t ColumnSets::setIndex(ColumnSet set) {
  const int n = int(set);
  if (n < 1 || n > kSets) throw DisplayRangeError("verse column set " + std::to_string(n) + " out of range");
  return std::size_t(n - 1);
}

VerseColumn& ColumnSets::column(ColumnSet set, int i) {
  // The set is checked here as well as in setIndex so the message names both indexes.
  if (int(set) < 1 || int(set) > kSets || i < 1 || i > kColumns)
    throw DisplayRangeError("verse column " + std::to_string(int(set)) + "/" + std::to_string(i) +
                            " out of range");
  return *columns_[setIndex(set)][std::size_t(i - 1)];
}

NoteReader& ColumnSets::notes(int i) {
  if (i < 1 || i > kColumns) throw DisplayRangeError("note reader " + std::to_string(i) + " out of range");
  return *notes_[std::size_t(i - 1)];
}

void ColumnSets::assign(ColumnSet set, int i, int entryNumber, const SourceList& list) {
  VerseColumn& c = column(set, i);
  const SourceEntry& e = list.entry(entryNumber);  // throws before anything changes
  c.kind = e.kind;
  c.entry = entryNumber;
  c.name = e.name;
  // Leading lines skipped so far are shown again.
  c.skipLines = 0;
  if (e.kind == ColumnKind::Translation) {
    c.slot = entryNumber;
    // Null when there are no translations; a non-translation entry keeps the column's earlier slot
    // and reader.
    c.reader = translations_ ? &translations_->reader(entryNumber) : nullptr;
  }
  // The block size is kept per column for later bindNotes calls.
  blockSizes_[setIndex(set)][std::size_t(i - 1)] = e.blockSize;
  bindNotes(set, i);
}

void ColumnSets::assignByNames(const Names& names, const SourceList& list) {
  for (int n = 1; n <= kSets; ++n) {
    const auto set = ColumnSet(n);
    for (int i = 1; i <= kColumns; ++i) {
      const int found = list.findByName(names[std::size_t(n - 1)][std::size_t(i - 1)]);
      // A name that is not found, or an empty one, falls back to entry 1 while the list has any
      // entries.
      if (found > 0) {
        assign(set, i, found, list);
      } else if (list.count() > 0) {
        assign(set, i, 1, list);
      } else {
        // With an empty list the column is emptied directly; its block size and slot stay as they
        // were.
        VerseColumn& c = column(set, i);
        c.kind = ColumnKind::Empty;
        c.entry = 0;
        c.name.clear();
        c.skipLines = 0;
      }
    }
  }
}

ColumnSets::Names ColumnSets::names() const {
  Names out;
  for (std::size_t s = 0; s < std::size_t(kSets); ++s)
    for (std::size_t i = 0; i < std::size_t(kColumns); ++i) {
      const VerseColumn& c = *columns_[s][i];
      // An empty column gives an empty name even if it still holds an old one.
      out[s][i] = c.kind == ColumnKind::Empty ? QString() : c.name;
    }
  return out;
}

void ColumnSets::prepareWalk(ColumnSet set) {
  for (int i = 1; i <= kColumns; ++i) bindNotes(set, i);
}

void ColumnSets::bindNotes(ColumnSet set, int i) {
  // Chapter-note columns point their reader at the collection whenever they open it.
  VerseColumn& c = column(set, i);
  // Only verse-block note columns with a reader are bound.
  if (c.kind != ColumnKind::VerseBlockNotes || !c.notes) return;
  const int block = blockSizes_[setIndex(set)][std::size_t(i - 1)];
  // The column kind, cast to char, tells the reader which kind of collection it opens.
  c.notes->setBlockCollection(notesDir_, c.name, static_cast<char>(c.kind), block, refs_);
}

}  // namespace kov
