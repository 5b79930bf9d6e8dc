/*
 * Presents one answer of the search engine as list rows. find() replaces the answer, works out
 * where the heading stands and empties the line cache, all within one model reset. After that
 * hitOf() is the single place that turns a row into a hit or, for the heading, into none, and
 * data() and match() both go through it. linesOf() fills the cache row by row as rows are asked
 * for, so its entries hold only until the next find().
 */
#include "app/FoundStreetsModel.h"

#include "table/Cp1251.h"
#include "table/FoundLines.h"
#include "table/NamePrefix.h"

#include <QPoint>

#include <algorithm>

TFoundLine TFoundLine::from(const FoundLine& line) {
  TFoundLine shown{QString::fromStdString(cp1251::toUtf8(line.text)), {}};
  // Each byte of Windows-1251 is one UTF-16 character: the offsets carry over.
  for (const FindSpan& span : line.bold)
    shown.bold.append({static_cast<int>(span.at), static_cast<int>(span.length)});
  return shown;
}

TFoundStreetsModel::TFoundStreetsModel(const StreetSearch& search, QObject* parent)
    : QAbstractListModel(parent), search_(search) {}

void TFoundStreetsModel::find(const QString& query, FindFields fields) {
  beginResetModel();
  answer_ = search_.search(query.toStdString(), fields);
  asked_ = !answer_.textQuery.isEmpty();
  // near_ has to be set before found() is called below, as found() subtracts it from the number of
  // hits. The heading's place also relies on the near hits standing last in the answer. With 5
  // hits of which 2 are near, found() is 3 and heading_ is 3, and lines_ gets 6 slots: rows 0 to
  // 2, the heading, then rows 4 and 5.
  near_ = static_cast<int>(
      std::count_if(answer_.hits.begin(), answer_.hits.end(),
                    [](const SearchHit& hit) { return hit.tier == SearchTier::Near; }));
  heading_ = near_ > 0 ? found() : -1;
  lines_.assign(answer_.hits.size() + (near_ > 0 ? 1 : 0), std::nullopt);
  endResetModel();
}

int TFoundStreetsModel::rowCount(const QModelIndex& parent) const {
  // The cache has one slot per row, the heading included, so its size is the row count.
  return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

Qt::ItemFlags TFoundStreetsModel::flags(const QModelIndex& index) const {
  if (!index.isValid() || index.row() == heading_)
    return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

const SearchHit* TFoundStreetsModel::hitOf(int row) const {
  if (row == heading_)
    return nullptr;
  // Rows below the heading stand one further down than their hits: with the heading at row 3, row
  // 4 shows hit 3. The index is not checked here, so callers must pass a row within rowCount().
  const int hit = heading_ >= 0 && row > heading_ ? row - 1 : row;
  return &answer_.hits[static_cast<std::size_t>(hit)];
}

const TFoundLines& TFoundStreetsModel::linesOf(int row) const {
  // The reference returned points into the cache and stays valid until find() assigns it anew.
  std::optional<TFoundLines>& lines = lines_[static_cast<std::size_t>(row)];
  if (!lines) {
    if (const SearchHit* hit = hitOf(row)) {
      // Where the query matches is the costly part: found once for both lines.
      const FoundLines found = searchLines(search_.table().recordInNameOrder(hit->row),
                                           search_.match(answer_, *hit), answer_.house, hit->house);
      lines = TFoundLines{TFoundLine::from(found.name), TFoundLine::from(found.excerpt)};
    } else {
      lines = TFoundLines{{headingText(), {{0, static_cast<int>(headingText().size())}}}, {}};
    }
  }
  return *lines;
}

QVariant TFoundStreetsModel::data(const QModelIndex& index, int role) const {
  // Turns away indexes that are invalid or out of range before hitOf() and linesOf() use the row
  // unchecked.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid))
    return {};
  const SearchHit* hit = hitOf(index.row());
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
      const TFoundLines& lines = linesOf(index.row());
      QString text = lines.excerpt.text.isEmpty()
                         ? lines.name.text
                         : lines.name.text + QStringLiteral(". ") + lines.excerpt.text;
      // The heading is passed by; the first street under it says it.
      if (role == Qt::AccessibleTextRole && heading_ >= 0 && index.row() == heading_ + 1)
        text = headingText() + u' ' + text;
      return text;
    }
    case LinesRole:
      return QVariant::fromValue(linesOf(index.row()));
    case StreetRowRole:
      // The heading gives an invalid value rather than a number; TFindWindow::chooseRow() tells it
      // from a street by that.
      return hit ? QVariant(hit->row) : QVariant();
    case HeadingRole:
      return hit == nullptr;
    case DirectionsPartRole: {
      if (!hit || !hit->house)
        return {};
      const std::string_view directions =
          streetText(search_.table().recordInNameOrder(hit->row), StreetField::Geoplace);
      if (const auto part = housePart(directions, *hit->house))
        return QPoint(static_cast<int>(part->at), static_cast<int>(part->length));
      return {};
    }
    default:
      return {};
  }
}

QModelIndexList TFoundStreetsModel::match(const QModelIndex& start, int role, const QVariant& value,
                                          int hits, Qt::MatchFlags flags) const {
  const Qt::MatchFlags kind = flags & Qt::MatchTypeMask;
  if (role != Qt::DisplayRole || kind != Qt::MatchStartsWith || !start.isValid() ||
      (flags & Qt::MatchCaseSensitive))
    return QAbstractListModel::match(start, role, value, hits, flags);
  // The names, not the whole lines: one comparison per row, no lines made.
  const NamePrefix prefix = NamePrefix::fromUtf8(value.toString().toStdString());
  QModelIndexList found;
  const int rows = rowCount();
  const int first = start.row();
  // With wrapping, k runs past the last row and the remainder brings it back: from row 4 of 6, k
  // goes from 4 to 9 and visits rows 4, 5, 0, 1, 2, 3. With no rows the loop body is not entered,
  // so nothing is divided by zero. Negative hits mean no limit.
  const int end = (flags & Qt::MatchWrap) ? first + rows : rows;
  for (int k = first; k < end && (hits < 0 || found.size() < hits); ++k) {
    const int row = k % rows;
    const SearchHit* hit = hitOf(row);
    if (hit && prefix.matches(
                   streetText(search_.table().recordInNameOrder(hit->row), StreetField::Descript)))
      found.append(index(row));
  }
  return found;
}
