#include "app/FoundStreetsModel.h"

#include <QRegularExpression>

namespace {

// The characters an excerpt shows.
constexpr int kExcerptWidth = 70;
const QString kEllipsis = QStringLiteral("…");

QString textOf(const StreetRecord& record, FindField field) {
  return QString::fromStdString(StreetTable::fieldText(record, streetFieldOf(field)));
}

QList<TFoundLine::Run> runsOf(const std::vector<FindSpan>& spans) {
  QList<TFoundLine::Run> runs;
  for (const FindSpan& span : spans)
    runs.append({static_cast<int>(span.at), static_cast<int>(span.length)});
  return runs;
}

}  // namespace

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
  const StreetRecord& record = table_.recordInNameOrder(street);
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
      // Where the query matches is the costly part: found once for both lines.
      const FindHighlights spans = finder_.highlights(query_, fields_, street);
      const QString name = nameLine(record, spans).text;
      const QString excerpt = excerptLine(record, spans).text;
      return excerpt.isEmpty() ? name : name + QStringLiteral(". ") + excerpt;
    }
    case NameLineRole:
      return QVariant::fromValue(nameLine(record, finder_.highlights(query_, fields_, street)));
    case ExcerptLineRole:
      return QVariant::fromValue(excerptLine(record, finder_.highlights(query_, fields_, street)));
    case StreetRowRole:
      return street;
    default:
      return {};
  }
}

TFoundLine TFoundStreetsModel::nameLine(const StreetRecord& record, const FindHighlights& spans) {
  TFoundLine line{textOf(record, FindField::Name),
                  runsOf(spans[static_cast<std::size_t>(FindField::Name)])};
  const QString place = placeOf(textOf(record, FindField::Location));
  if (!place.isEmpty())
    line.text += QStringLiteral(" — ") + place;
  return line;
}

TFoundLine TFoundStreetsModel::excerptLine(const StreetRecord& record,
                                           const FindHighlights& spans) {
  for (const FindField field : {FindField::Location, FindField::Directions, FindField::Note}) {
    const auto& inField = spans[static_cast<std::size_t>(field)];
    if (!inField.empty())
      return excerptOf(textOf(record, field), inField, kExcerptWidth);
  }
  // Only the name matched: the location's beginning tells more of the street.
  return {textOf(record, FindField::Location).left(kExcerptWidth), {}};
}

QString TFoundStreetsModel::placeOf(const QString& location) {
  // "Заречный р-н", "р-н Кировский", "м/р Старый город и Соборный", "пос. Торфяной".
  static const QRegularExpression place(
      QStringLiteral("\\b\\w[\\w-]* р-н\\b|р-н \\w[\\w-]*|(?:м/р|пос\\.) \\w[^.,;()]*"),
      QRegularExpression::UseUnicodePropertiesOption);
  QStringList found;
  for (auto match = place.globalMatch(location); match.hasNext();)
    found.append(match.next().captured().trimmed());
  return found.join(QStringLiteral(", "));
}

TFoundLine TFoundStreetsModel::excerptOf(const QString& text, const std::vector<FindSpan>& spans,
                                         int width) {
  if (spans.empty())
    return {};
  const auto size = static_cast<int>(text.size());
  const int first = static_cast<int>(spans.front().at);
  // A text that fits is shown whole. Otherwise the excerpt begins a tenth
  // of the width before the first match, and both ends move out to the
  // nearest spaces, so that no word is cut.
  int begin = 0;
  int end = size;
  if (size > width) {
    const int lead = width / 10;
    if (first > lead) {
      const auto space = text.lastIndexOf(u' ', first - lead);
      begin = space < 0 ? 0 : static_cast<int>(space) + 1;
    }
    end = std::min(size, begin + width);
    if (end < size) {
      const auto space = text.indexOf(u' ', end);
      end = space < 0 ? size : static_cast<int>(space);
    }
  }
  TFoundLine line;
  const int shift = begin > 0 ? static_cast<int>(kEllipsis.size()) - begin : 0;
  line.text = (begin > 0 ? kEllipsis : QString()) + text.mid(begin, end - begin) +
              (end < size ? kEllipsis : QString());
  for (const FindSpan& span : spans) {
    const int at = static_cast<int>(span.at);
    const int stop = std::min(end, at + static_cast<int>(span.length));
    if (at >= begin && at < end)
      line.bold.append({at + shift, stop - at});
  }
  return line;
}
