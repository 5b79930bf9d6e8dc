#pragma once

#include "app/StreetListModel.h"
#include "table/StreetTable.h"

#include <QObject>
#include <QPointer>

#include <vector>

class TMemoPane;
class TNavigatorBar;
class TRecordGrid;

// The data link between the street table and the window's data-aware
// controls. The controls named in the layout with the dynamic property
// `dataSource` equal to the link's object name are bound to it: the list
// (a TRecordGrid showing its `dataField`), the navigator and the memo panes
// (each showing its `dataField`).
//
// The table is the only state: the list's current row and selection, the
// navigator's buttons and the panes' texts are written from it, never read
// back. The user's requests (list keys, clicks, the list's scroll bar, the
// navigator's buttons) go to the table's cursor operations. After every change
// of the table the link first brings every bound control up to date, then
// raises dataChange() once.
class TStreetsDataLink final : public QObject {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(TStreetsDataLink)

 public:
  // Listens to the table until the link is destroyed.
  // REQUIRES: the table is not open yet and outlives the link.
  explicit TStreetsDataLink(StreetTable& table, QObject* parent = nullptr);

  // Binds every control below `form` whose `dataSource` names this link.
  // Throws std::invalid_argument for a `dataField` that is no column.
  void bindControls(QWidget* form);

  const StreetTable& table() const { return table_; }

 signals:
  // The table opened, its cursor moved or its view changed.
  void dataChange();

 private:
  struct BoundMemo {
    QPointer<TMemoPane> pane;
    StreetField field;
  };

  void bindGrid(TRecordGrid* grid, StreetField field);
  void bindNavigator(TNavigatorBar* navigator);
  void tableChanged(StreetTable::Change change);
  void showCurrentRow();

  StreetTable& table_;
  TStreetListModel* model_ = nullptr;
  QPointer<TRecordGrid> grid_;
  std::vector<QPointer<TNavigatorBar>> navigators_;
  std::vector<BoundMemo> memos_;
  StreetTable::Subscription subscription_;  // last: ends first, before the members it uses
};
