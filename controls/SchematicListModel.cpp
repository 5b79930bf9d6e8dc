/*
 * Presents a view's schematic plan as a two-level tree: lines at the top, and under each line its
 * stations in the order the line passes them. Nothing is cached: rows, texts and roles are read
 * from the view's geometry and highlight on each call, so the view must outlive the model's use.
 * An index carries only numbers, its row and an internal id, from which the parent and the data
 * are worked out again. A new plan resets the whole tree, while a new highlight only announces
 * changed texts.
 */
#include "controls/SchematicListModel.h"

#include "controls/SchematicView.h"

#include <algorithm>

TSchematicListModel::TSchematicListModel(const TSchematicView& view, QObject* parent)
    : QAbstractItemModel(parent), view_(view) {
  // Indexes hold line and station positions of the plan they were made for, so a new plan has to
  // invalidate them all.
  connect(&view, &TSchematicView::planChanged, this, [this] {
    beginResetModel();
    endResetModel();
  });
  connect(&view, &TSchematicView::highlightChanged, this, &TSchematicListModel::highlightChanged);
}

QModelIndex TSchematicListModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0 || row >= rowCount(parent))
    return {};
  if (!parent.isValid())
    return createIndex(row, 0, kLineItem);
  return createIndex(row, 0, quintptr(parent.row()) + 1);
}

QModelIndex TSchematicListModel::parent(const QModelIndex& child) const {
  if (!child.isValid() || child.internalId() == kLineItem)
    return {};
  return createIndex(int(child.internalId() - 1), 0, kLineItem);
}

int TSchematicListModel::rowCount(const QModelIndex& parent) const {
  if (!view_.hasPlan() || parent.column() > 0)
    return 0;
  const std::vector<TPlanLine>& lines = view_.geometry().plan().lines;
  if (!parent.isValid())
    return int(lines.size());
  if (parent.internalId() != kLineItem)
    return 0;
  // A station has a row under each line that passes it, so these counts can add up to more than
  // the plan's stations.
  return int(lines[std::size_t(parent.row())].stations.size());
}

int TSchematicListModel::columnCount(const QModelIndex&) const {
  return 1;
}

Qt::ItemFlags TSchematicListModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QVariant TSchematicListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !view_.hasPlan())
    return {};
  const bool isLine = index.internalId() == kLineItem;
  const int line = isLine ? index.row() : int(index.internalId() - 1);
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return isLine ? lineText(line) : stationText(line, index.row());
    case LineRole:
      return line;
    case StationRole:
      if (isLine)
        return {};
      // The row is a position along the line; the role gives the station's index in the plan.
      return view_.geometry().plan().lines[std::size_t(line)].stations[std::size_t(index.row())];
    default:
      return {};
  }
}

QModelIndex TSchematicListModel::indexOfStation(int station) const {
  if (!view_.hasPlan())
    return {};
  // Of the station's several rows this picks the one under its lowest-numbered line, since
  // linesAt() is ascending.
  const std::vector<int>& lines = view_.geometry().linesAt(station);
  if (lines.empty())
    return {};
  const std::vector<int>& stations =
      view_.geometry().plan().lines[std::size_t(lines.front())].stations;
  const auto at = std::find(stations.begin(), stations.end(), station);
  return index(int(at - stations.begin()), 0, index(lines.front(), 0));
}

QString TSchematicListModel::lineText(int line) const {
  const TSchematicPlan& plan = view_.geometry().plan();
  const TPlanLine& l = plan.lines[std::size_t(line)];
  QString text = QStringLiteral("%1: %2 — %3, остановок: %4")
                     .arg(l.name, plan.stations[std::size_t(l.stations.front())].name,
                          plan.stations[std::size_t(l.stations.back())].name)
                     .arg(l.stations.size());
  const std::vector<TSchematicLeg>& path = view_.highlight().path;
  if (std::any_of(path.begin(), path.end(),
                  [line](const TSchematicLeg& leg) { return leg.line == line; }))
    text += QStringLiteral("; на пути");
  return text;
}

QString TSchematicListModel::stationText(int line, int position) const {
  const TSchematicGeometry& geometry = view_.geometry();
  const TSchematicPlan& plan = geometry.plan();
  const int station = plan.lines[std::size_t(line)].stations[std::size_t(position)];
  QString text = plan.stations[std::size_t(station)].name;
  QStringList others;
  for (const int other : geometry.linesAt(station)) {
    if (other != line)
      others.append(plan.lines[std::size_t(other)].name);
  }
  if (!others.isEmpty())
    text += QStringLiteral("; также ") + others.join(QStringLiteral(", "));
  const TSchematicHighlight& highlight = view_.highlight();
  if (std::find(highlight.stations.begin(), highlight.stations.end(), station) !=
      highlight.stations.end())
    text += QStringLiteral("; выделена");
  // On the path: inside one of its legs on this line; a change where one leg ends and the next
  // begins.
  for (std::size_t k = 0; k < highlight.path.size(); ++k) {
    const TSchematicLeg& leg = highlight.path[k];
    if (leg.line != line)
      continue;
    // A leg may run against the line's order: from position 7 to 3 it covers 3 to 7, and the
    // change, if another leg follows, is at 3.
    const auto [low, high] = std::minmax(leg.fromPosition, leg.toPosition);
    if (position < low || position > high)
      continue;
    text += position == leg.toPosition && k + 1 < highlight.path.size()
                ? QStringLiteral("; пересадка")
                : QStringLiteral("; на пути");
    // The first leg that covers the position decides, so the text gets at most one such remark.
    break;
  }
  return text;
}

void TSchematicListModel::highlightChanged() {
  const int lines = rowCount();
  if (lines == 0)
    return;
  // dataChanged covers rows of a single parent, so the lines are announced here and each line's
  // stations separately below.
  emit dataChanged(index(0, 0), index(lines - 1, 0));
  for (int line = 0; line < lines; ++line) {
    const QModelIndex parent = index(line, 0);
    const int stations = rowCount(parent);
    // The last row is valid because the geometry refuses a line of fewer than two stations.
    emit dataChanged(index(0, 0, parent), index(stations - 1, 0, parent));
  }
}
