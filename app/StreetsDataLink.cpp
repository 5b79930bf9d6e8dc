/*
 * Keeps a form's grid, navigators and text panes in step with the table's current record. User
 * actions in the controls only move the table; its listener then calls tableChanged(), which marks
 * the controls as behind and, unless updates are deferred, has updateControls() refresh them. The
 * flags outlive a deferral, so one later call to updateControls() catches up with all the changes
 * made meanwhile.
 */
#include "app/StreetsDataLink.h"

#include "controls/MemoPane.h"
#include "controls/NavigatorBar.h"
#include "controls/RecordGrid.h"

#include <QItemSelectionModel>

#include <stdexcept>

namespace {

StreetField fieldOf(const QWidget* control) {
  const std::string name = control->property("dataField").toString().toStdString();
  const auto field = streetFieldByName(name);
  if (!field) {
    throw std::invalid_argument("data link: " + control->objectName().toStdString() + " shows \"" +
                                name + "\", which is no column");
  }
  return *field;
}

}  // namespace

TStreetsDataLink::TStreetsDataLink(StreetTable& table, QObject* parent)
    : QObject(parent),
      table_(table),
      subscription_(
          table_.addListener([this](StreetTable::Change change) { tableChanged(change); })) {}

void TStreetsDataLink::bindControls(QWidget* form) {
  for (QWidget* control : form->findChildren<QWidget*>()) {
    // Matching is by this link's object name, so the name must be set before the controls are
    // bound.
    if (control->property("dataSource").toString() != objectName())
      continue;
    if (auto* grid = qobject_cast<TRecordGrid*>(control)) {
      bindGrid(grid, fieldOf(grid));
    } else if (auto* navigator = qobject_cast<TNavigatorBar*>(control)) {
      bindNavigator(navigator);
    } else if (auto* memo = qobject_cast<TMemoPane*>(control)) {
      memos_.push_back({memo, fieldOf(memo)});
      // Makes the next update write the panes even if the record has not changed, since the new
      // pane has no text from it yet.
      panesWritten_ = false;
    }
  }
}

void TStreetsDataLink::bindGrid(TRecordGrid* grid, StreetField field) {
  grid_ = grid;
  model_ = new TStreetListModel(table_, field, this);
  grid->setModel(model_);
  const auto goTo = [this](int row) {
    // A row outside the table's present view is ignored, such as one clicked while the grid still
    // shows a longer, older view.
    if (row >= 0 && row < table_.count())
      table_.goTo(row);
  };
  connect(grid, &TRecordGrid::rowClicked, this, goTo);
  connect(grid, &TRecordGrid::rowChosen, this, goTo);
  connect(grid, &TRecordGrid::stepRequested, this, [this](TGridStep step) {
    switch (step) {
      case TGridStep::Prior:
        return table_.prior();
      case TGridStep::Next:
        return table_.next();
      case TGridStep::PageUp:
        // At least one row, so that paging still moves when the grid reports no full row.
        return table_.moveBy(-std::max(1, grid_->pageRows()));
      case TGridStep::PageDown:
        return table_.moveBy(std::max(1, grid_->pageRows()));
      case TGridStep::First:
        return table_.first();
      case TGridStep::Last:
        return table_.last();
    }
  });
}

void TStreetsDataLink::bindNavigator(TNavigatorBar* navigator) {
  navigators_.push_back(navigator);
  connect(navigator, &TNavigatorBar::buttonClicked, this, [this](TNavigateButton button) {
    switch (button) {
      case TNavigateButton::First:
        return table_.first();
      case TNavigateButton::Prior:
        return table_.prior();
      case TNavigateButton::Next:
        return table_.next();
      case TNavigateButton::Last:
        return table_.last();
    }
  });
}

void TStreetsDataLink::tableChanged(StreetTable::Change change) {
  controlsBehind_ = true;
  // Once set, this stays set until an update: a view reset followed by a plain move during a
  // deferral must still reset the model.
  viewBehind_ = viewBehind_ || change == StreetTable::Change::ViewReset;
  if (deferrals_ == 0)
    updateControls();
  emit dataChange();
}

void TStreetsDataLink::updateControls() {
  if (!controlsBehind_)
    return;
  // The reset comes before the row is selected: with 10 rows announced and the table now at
  // position 20 of 25, index(19, 0) would be invalid until the model announces 25.
  if (model_ && viewBehind_)
    model_->reset();
  controlsBehind_ = viewBehind_ = false;
  showCurrentRow();
  for (const auto& navigator : navigators_) {
    if (navigator)
      navigator->setEdges(table_.atBeginning(), table_.atEnd());
  }
  // Shaping a pane's text is the costliest part of an update: a record the
  // panes already show is not written again.
  if (panesWritten_ && panesRecord_ == table_.current())
    return;
  for (const auto& memo : memos_) {
    if (memo.pane)
      memo.pane->setText(QString::fromStdString(table_.fieldText(memo.field)));
  }
  panesWritten_ = true;
  panesRecord_ = table_.current();
}

void TStreetsDataLink::showCurrentRow() {
  if (!grid_ || !model_)
    return;
  QItemSelectionModel* selection = grid_->selectionModel();
  if (table_.count() == 0) {
    selection->clear();
    return;
  }
  // Table positions count from 1 and model rows from 0, so position 1 is row 0.
  const QModelIndex current = model_->index(table_.position() - 1, 0);
  selection->setCurrentIndex(current,
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  grid_->showRow(current.row());
}
