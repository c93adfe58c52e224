#pragma once
#include <QTableWidget>

namespace kov {

// A read-only table of places, one row a place, chosen a whole row at a time: what the log view and
// the correction editor show, each row leading to its place when clicked.
inline QTableWidget* placeTable(int columns, QWidget* parent) {
  auto* t = new QTableWidget(0, columns, parent);
  t->setObjectName(QStringLiteral("AdvStringGrid1"));
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  return t;
}

}  // namespace kov
