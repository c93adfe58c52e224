#pragma once
// What the concordant view's table shows, for the ui tests. Header-only.
#include <QStringList>

#include "ui/study/ConcordanceModel.h"
#include "ui/study/ConcordantView.h"

namespace kov::test {

// A row as "count|text|...", the gaps between groups as "".
inline QStringList concordanceRows(const ConcordantView& view) {
  QStringList rows;
  const ConcordanceModel& m = view.model();
  for (int r = 0; r < m.rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < m.columnCount(); ++c) cells << m.data(m.index(r, c), Qt::DisplayRole).toString();
    rows << (m.itemsOf(r).empty() ? QString() : cells.join(QLatin1Char('|')));
  }
  return rows;
}

}  // namespace kov::test
