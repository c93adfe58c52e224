/*
 * Serves a ConcordanceTable to a QTableView: rows and columns come from the table's rows and
 * headers, column 0 is the count, and line column c takes its font and direction from looks_[c-1].
 * A preview map from (row, column) to text overrides the shown text and paints those cells yellow.
 * setTable swaps the table inside a model reset and drops the preview, because the preview's
 * coordinates belong to the old table.
 */
#include "ui/study/ConcordanceModel.h"

#include <QColor>

namespace kov {

void ConcordanceModel::setTable(ConcordanceTable table, std::vector<LineLook> looks) {
  beginResetModel();
  table_ = std::move(table);
  looks_ = std::move(looks);
  preview_.clear();
  endResetModel();
}

const std::vector<int>& ConcordanceModel::itemsOf(int row) const {
  static const std::vector<int> none;
  // Out-of-range rows get a static empty vector, so the returned reference is always valid.
  return row >= 0 && std::size_t(row) < table_.rows.size() ? table_.rows[std::size_t(row)].items : none;
}

void ConcordanceModel::setPreview(QHash<QPair<int, int>, QString> cells) {
  preview_ = std::move(cells);
  // Signals the whole table, since any cell may gain or lose preview text; this is skipped when
  // there are no rows, because index(-1, ...) would be invalid.
  if (!table_.rows.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int ConcordanceModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(table_.rows.size());
}

int ConcordanceModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(table_.headers.size());
}

QVariant ConcordanceModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || std::size_t(index.row()) >= table_.rows.size()) return {};
  const ConcordanceTable::Row& row = table_.rows[std::size_t(index.row())];
  const int column = index.column();
  const LineLook* look =
      column >= 1 && std::size_t(column - 1) < looks_.size() ? &looks_[std::size_t(column - 1)] : nullptr;
  switch (role) {
    case Qt::DisplayRole:
      if (const auto it = preview_.constFind({index.row(), column}); it != preview_.constEnd()) return *it;
      return column < row.texts.size() ? row.texts[column].trimmed() : QString();
    case Qt::BackgroundRole:
      if (preview_.contains({index.row(), column})) return QColor(0xFF, 0xF0, 0x80);
      return {};
    case Qt::FontRole:
      if (look) return look->font;
      return {};
    case Qt::TextAlignmentRole:
      if (column == 0 || (look && look->rtl)) return int(Qt::AlignRight | Qt::AlignVCenter);
      return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
      return {};
  }
}

QVariant ConcordanceModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= table_.headers.size())
    return QAbstractTableModel::headerData(section, orientation, role);
  return table_.headers[section];
}

}  // namespace kov
