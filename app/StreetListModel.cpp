/*
 * Serves one field of the table's records as read-only rows, reading each text from the table on
 * request and keeping only a row count, which after construction changes only in reset().
 */
#include "app/StreetListModel.h"

TStreetListModel::TStreetListModel(const StreetTable& table, StreetField field, QObject* parent)
    : QAbstractTableModel(parent), table_(table), field_(field), rows_(table.count()) {}

void TStreetListModel::reset() {
  beginResetModel();
  rows_ = table_.count();
  endResetModel();
}

int TStreetListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int TStreetListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 1;
}

QVariant TStreetListModel::data(const QModelIndex& index, int role) const {
  // Between a table change and reset() the announced count can exceed the table's: with 10 rows
  // announced and 4 left, row 7 passes checkIndex and is stopped by the second test.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid) || index.row() >= table_.count()) {
    return {};
  }
  if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
    return {};
  return QString::fromStdString(StreetTable::fieldText(table_.recordAt(index.row()), field_));
}

Qt::ItemFlags TStreetListModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
