#pragma once
#include "display/CellDrawer.h"

namespace kov {

class VerseColumn;

// Lets the row drawer walk a verse column beside the interlinear rows: each row's verses go into
// the column at the row's height, the verse number in the indent the row drawer leaves for it.
class VerseColumnAdapter : public VerseColumnSource {
 public:
  explicit VerseColumnAdapter(VerseColumn& column) : col_(column) {}

  // The column's text left before any indent.
  int baseLeft = 0;

  ColumnKind kind() const override;
  std::int32_t verseKey() const override;
  void moveToVerse(std::int32_t verseKey) override;
  int runningY() const override;
  void setRunningY(int y) override;
  int lineHeight() const override;
  int drawNextVerse(int indent) override;

  VerseColumn& column() { return col_; }

 private:
  VerseColumn& col_;
};

}  // namespace kov
