#pragma once

#include "table/FindQuery.h"
#include "table/StreetFinder.h"
#include "table/StreetTable.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include <vector>

struct FoundLine;

// A line of a found street as the list paints it (FoundLines): plain text
// and the runs of it to set in bold. Intentionally copyable.
struct TFoundLine {
  struct Run {
    int at;
    int length;
    friend bool operator==(const Run&, const Run&) = default;
  };
  QString text;
  QList<Run> bold;

  static TFoundLine from(const FoundLine& line);
};

// Both lines of a found street: its name and where it lies, then the excerpt.
// Intentionally copyable.
struct TFoundLines {
  TFoundLine name;
  TFoundLine excerpt;
};
Q_DECLARE_METATYPE(TFoundLines)

// The streets a query finds, as a read-only list: row r is the r-th street
// found, in the table's name order. Each row offers
//  - LinesRole: its two lines with their bold runs (TFoundLines);
//  - Qt::DisplayRole and Qt::AccessibleTextRole: both lines as plain text;
//  - StreetRowRole: the street's row in the table's name order.
// Lines are made when asked for, so a new query costs the finder's answer only.
class TFoundStreetsModel final : public QAbstractListModel {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(TFoundStreetsModel)

 public:
  enum Role { LinesRole = Qt::UserRole + 1, StreetRowRole };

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

 private:
  TFoundLines linesOf(int street) const;

  const StreetTable& table_;
  const StreetFinder& finder_;
  FindQuery query_;
  FindFields fields_ = kAllFindFields;
  std::vector<int> rows_;
};
