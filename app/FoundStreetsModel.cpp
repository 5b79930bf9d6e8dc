#include "app/FoundStreetsModel.h"

#include "table/Cp1251.h"
#include "table/FoundLines.h"

TFoundLine TFoundLine::from(const FoundLine& line) {
  TFoundLine shown{QString::fromStdString(cp1251::toUtf8(line.text)), {}};
  // Each byte of Windows-1251 is one UTF-16 character: the offsets carry over.
  for (const FindSpan& span : line.bold)
    shown.bold.append({static_cast<int>(span.at), static_cast<int>(span.length)});
  return shown;
}

TFoundStreetsModel::TFoundStreetsModel(const StreetTable& table, const StreetFinder& finder,
                                       QObject* parent)
    : QAbstractListModel(parent), table_(table), finder_(finder) {}

void TFoundStreetsModel::find(const QString& query, FindFields fields) {
  beginResetModel();
  query_ = FindQuery::parse(query.toStdString());
  fields_ = fields;
  rows_ = finder_.find(query_, fields_);
  endResetModel();
}

int TFoundStreetsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : found();
}

Qt::ItemFlags TFoundStreetsModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QVariant TFoundStreetsModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid))
    return {};
  const int street = rows_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
      const TFoundLines lines = linesOf(street);
      return lines.excerpt.text.isEmpty()
                 ? lines.name.text
                 : lines.name.text + QStringLiteral(". ") + lines.excerpt.text;
    }
    case LinesRole:
      return QVariant::fromValue(linesOf(street));
    case StreetRowRole:
      return street;
    default:
      return {};
  }
}

TFoundLines TFoundStreetsModel::linesOf(int street) const {
  // Where the query matches is the costly part: found once for both lines.
  const FoundLines lines =
      foundLines(table_.recordInNameOrder(street), finder_.highlights(query_, fields_, street));
  return {TFoundLine::from(lines.name), TFoundLine::from(lines.excerpt)};
}
