#pragma once

#include <QAbstractItemModel>

class TSchematicView;

// The schematic a view shows, as a list for a screen reader and the
// keyboard: each line (its name and its two ends), and under it its stations
// in the line's order, each with the other lines that pass it and what the
// highlight makes of it ("выделена", "на пути", "пересадка"). A tree of two
// levels; read-only. It follows the view: anew when the plan changes, and
// each item's text when the highlight does.
//
// The view must outlive the model. Not copyable.
class TSchematicListModel final : public QAbstractItemModel {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(TSchematicListModel)

 public:
  // The station a station's item stands for (an int); nothing for a line's.
  static constexpr int StationRole = Qt::UserRole + 1;
  // The line an item belongs to (an int).
  static constexpr int LineRole = Qt::UserRole + 2;

  explicit TSchematicListModel(const TSchematicView& view, QObject* parent = nullptr);

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The item of a station under its first line; invalid when no line passes it.
  QModelIndex indexOfStation(int station) const;

 private:
  // An item's internal id: 0 for a line, 1 + line for a station under it.
  static constexpr quintptr kLineItem = 0;

  QString lineText(int line) const;
  QString stationText(int line, int position) const;
  void highlightChanged();

  const TSchematicView& view_;
};
