#pragma once
#include <QString>

#include <array>
#include <memory>

#include "display/DisplayModes.h"
#include "display/VerseColumn.h"
#include "texts/NoteReader.h"

namespace kov {

class References;
class TextRenderer;
class SourceList;
class Translations;
class VerseTextLayout;

// The verse columns of the three views, one set each. Column i (1..10) of every set reads notes through note
// reader i; a translation column reads through the text reader of its translation slot.
class ColumnSets {
 public:
  static constexpr int kSets = 3;
  static constexpr int kColumns = 10;
  using Names = std::array<std::array<QString, kColumns>, kSets>;

  // `translations` and `refs` are not owned and may be null (no translation readers; verse-block
  // notes then find no serial verse numbers).
  ColumnSets(VerseTextLayout& layout, TextRenderer& render, Translations* translations, const QString& prgDir,
             const QString& notesDir, References* refs = nullptr);
  ColumnSets(const ColumnSets&) = delete;
  ColumnSets& operator=(const ColumnSets&) = delete;

  // Column 1..10 of a set; throws DisplayRangeError otherwise.
  VerseColumn& column(ColumnSet set, int i);
  NoteReader& notes(int i);

  // Shows source entry `entryNumber` in a column (throws TextRangeError for an entry the list
  // does not hold; the column is then unchanged). A translation entry also becomes the
  // column's translation slot; leading lines skipped so far are shown again.
  void assign(ColumnSet set, int i, int entryNumber, const SourceList& list);
  // Every column from stored source names. A name the list does not know, or an empty one,
  // gives entry 1: the first translation, or the empty column when there is none.
  void assignByNames(const Names& names, const SourceList& list);
  // The source names shown, to be stored ("" for an empty column).
  Names names() const;

  // Points the note readers of the set's verse-block columns at their collections again; the
  // readers are shared by the three sets, so a view calls this before it walks its columns.
  void prepareWalk(ColumnSet set);

 private:
  static std::size_t setIndex(ColumnSet set);
  void bindNotes(ColumnSet set, int i);

  Translations* translations_;
  QString notesDir_;
  References* refs_;
  std::array<std::unique_ptr<NoteReader>, kColumns> notes_;
  std::array<std::array<std::unique_ptr<VerseColumn>, kColumns>, kSets> columns_;
  std::array<std::array<int, kColumns>, kSets> blockSizes_{};
};

}  // namespace kov
