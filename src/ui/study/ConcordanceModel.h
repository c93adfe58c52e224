#pragma once
#include <QAbstractTableModel>
#include <QFont>
#include <QHash>
#include <QPair>

#include <vector>

#include "search/Concordance.h"

namespace kov {

// The concordant view's table for a QTableView: the count, then one column per line in that
// line's font and direction; the empty rows between groups are drawn as thin gaps.
class ConcordanceModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  struct LineLook {
    QFont font;
    bool rtl = false;
  };

  using QAbstractTableModel::QAbstractTableModel;

  void setTable(ConcordanceTable table, std::vector<LineLook> looks);
  const ConcordanceTable& table() const { return table_; }
  // The collection's items a row counts; none for a gap between groups.
  const std::vector<int>& itemsOf(int row) const;
  // Cells shown with another text on a highlight (a find-and-replace preview), until the next table.
  void setPreview(QHash<QPair<int, int>, QString> cells);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  ConcordanceTable table_;
  std::vector<LineLook> looks_;
  QHash<QPair<int, int>, QString> preview_;  // (row, column) -> text
};

}  // namespace kov
