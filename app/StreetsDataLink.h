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
// raises dataChange() once; while a DeferControls lives, only dataChange() is
// raised per change and the controls follow once, when it ends. A pane is
// written only when the current record is another than the one it shows.
class TStreetsDataLink final : public QObject {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(TStreetsDataLink)

 public:
  // For an operation of several table steps whose states in between nobody
  // sees: the list is reset, and the navigator and the panes written, once
  // for them all, when the last DeferControls of the link ends. (The window's
  // header reads the table, not the controls, so it follows every step.)
  class DeferControls {
   public:
    explicit DeferControls(TStreetsDataLink& link) : link_(link) { ++link_.deferrals_; }
    ~DeferControls() {
      if (--link_.deferrals_ == 0)
        link_.updateControls();
    }
    DeferControls(const DeferControls&) = delete;
    DeferControls& operator=(const DeferControls&) = delete;

   private:
    TStreetsDataLink& link_;
  };

  // Listens to the table until the link is destroyed.
  // REQUIRES: the table is not open yet and outlives the link.
  explicit TStreetsDataLink(StreetTable& table, QObject* parent = nullptr);

  // Binds every control below `form` whose `dataSource` names this link.
  // Throws std::invalid_argument for a `dataField` that is no column.
  void bindControls(QWidget* form);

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
  void updateControls();
  void showCurrentRow();

  StreetTable& table_;
  TStreetListModel* model_ = nullptr;
  QPointer<TRecordGrid> grid_;
  std::vector<QPointer<TNavigatorBar>> navigators_;
  std::vector<BoundMemo> memos_;
  int deferrals_ = 0;            // DeferControls alive
  bool controlsBehind_ = false;  // the table changed since the controls were updated
  bool viewBehind_ = false;      // … and its view too, so the list needs a reset
  bool panesWritten_ = false;    // the panes show panesRecord_
  const StreetRecord* panesRecord_ = nullptr;
  StreetTable::Subscription subscription_;  // last: ends first, before the members it uses
};
