#pragma once

#include "table/FindQuery.h"
#include "table/StreetFinder.h"
#include "table/StreetTable.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include <vector>

// A line of a found street as the list shows it: plain text and the runs of
// it to set in bold. Intentionally copyable.
struct TFoundLine {
  struct Run {
    int at;
    int length;
    friend bool operator==(const Run&, const Run&) = default;
  };
  QString text;
  QList<Run> bold;
};
Q_DECLARE_METATYPE(TFoundLine)

// The streets a query finds, as a read-only list: row r is the r-th street
// found, in the table's name order. Each row offers
//  - NameLineRole: the name, matched words in bold, then its place (the
//    district and neighbourhood of its location text), so that namesakes
//    can be told apart;
//  - ExcerptLineRole: a piece of the first of location, directions and note
//    that holds a match, matched words in bold; when only the name holds
//    one, the beginning of the location;
//  - Qt::DisplayRole and Qt::AccessibleTextRole: both lines as plain text;
//  - StreetRowRole: the street's row in the table's name order.
// Lines are made when asked for, so a new query costs the finder's answer only.
class TFoundStreetsModel final : public QAbstractListModel {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(TFoundStreetsModel)

 public:
  enum Role { NameLineRole = Qt::UserRole + 1, ExcerptLineRole, StreetRowRole };

  // REQUIRES: the table is open; it and the finder outlive the model.
  TFoundStreetsModel(const StreetTable& table, const StreetFinder& finder,
                     QObject* parent = nullptr);

  // Answers a query typed by the user over the texts `fields` chooses.
  void find(const QString& query, FindFields fields);
  int found() const { return static_cast<int>(rows_.size()); }
  // True iff the last query asked for something (it may still find nothing).
  bool asked() const { return !query_.isEmpty(); }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The district and neighbourhood a location text names: its parts with
  // "р-н", "м/р" or "пос.", in their order, joined by commas.
  static QString placeOf(const QString& location);
  // A piece of `text` around its first bold run: whole words, about
  // `width` characters, "…" where it is cut; runs moved to match.
  static TFoundLine excerptOf(const QString& text, const std::vector<FindSpan>& spans, int width);

 private:
  static TFoundLine nameLine(const StreetRecord& record, const FindHighlights& spans);
  static TFoundLine excerptLine(const StreetRecord& record, const FindHighlights& spans);

  const StreetTable& table_;
  const StreetFinder& finder_;
  FindQuery query_;
  FindFields fields_ = kAllFindFields;
  std::vector<int> rows_;
};
