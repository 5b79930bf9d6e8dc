#pragma once

#include "table/StreetTable.h"

#include <QAbstractTableModel>

// The street table's view as a one-column list model: row r is record r of
// the view, showing one field (the name). Read-only.
//
// The table tells the link after it has changed, so the model keeps the row
// count it last announced and moves to the new one inside reset(): views
// never see a count that differs from what the model has announced.
class TStreetListModel final : public QAbstractTableModel {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(TStreetListModel)

 public:
  TStreetListModel(const StreetTable& table, StreetField field, QObject* parent = nullptr);

  // Announces a rebuilt view.
  void reset();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  const StreetTable& table_;
  StreetField field_;
  int rows_ = 0;
};
