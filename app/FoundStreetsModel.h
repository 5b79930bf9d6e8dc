#pragma once

#include "table/StreetFinder.h"
#include "table/StreetSearch.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include <optional>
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
  friend bool operator==(const TFoundLine&, const TFoundLine&) = default;
};

// Both lines of a found street: its name and where it lies, then where it
// matched (an excerpt, a former name, the directions for a house).
// Intentionally copyable.
struct TFoundLines {
  TFoundLine name;
  TFoundLine excerpt;
  friend bool operator==(const TFoundLines&, const TFoundLines&) = default;
};
Q_DECLARE_METATYPE(TFoundLines)

// The streets a query finds (StreetSearch), as a read-only list, best
// first: the streets found by name and in the other texts, then, when there
// are near matches, a heading row "Возможно, вы искали:" and the near
// matches. The heading is neither enabled nor selectable, so the keyboard
// passes it by; the first near match's text for screen readers begins with
// it. Each street's row offers
//  - LinesRole: its two lines with their bold runs (TFoundLines);
//  - Qt::DisplayRole and Qt::AccessibleTextRole: both lines as plain text;
//  - StreetRowRole: the street's row in the table's name order;
//  - DirectionsPartRole: for a street whose house the query asks for, the
//    part of its directions for that house as QPoint(at, length) in
//    characters, when the directions have house ranges.
// The heading's row offers its text in LinesRole (the name line), the
// display roles, and true in HeadingRole.
// A row's lines are made when first asked for and kept until the next
// query: a new query costs the engine's answer only, a repaint nothing.
// Type-ahead (match() on Qt::DisplayRole) compares each row's name once.
class TFoundStreetsModel final : public QAbstractListModel {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(TFoundStreetsModel)

 public:
  enum Role { LinesRole = Qt::UserRole + 1, StreetRowRole, HeadingRole, DirectionsPartRole };

  // REQUIRES: the engine outlives the model.
  explicit TFoundStreetsModel(const StreetSearch& search, QObject* parent = nullptr);

  // Answers a query typed by the user over the texts `fields` chooses.
  void find(const QString& query, FindFields fields);
  // The streets found by name or in the other texts, and the near matches.
  int found() const { return static_cast<int>(answer_.hits.size()) - nearFound(); }
  int nearFound() const { return near_; }
  // True iff the last query asked for something (it may still find nothing).
  bool asked() const { return asked_; }
  // What the near matches were found for when the query was read through
  // the other layout or a transliteration ("ленина"); empty otherwise.
  QString readAs() const { return QString::fromStdString(answer_.readAs); }
  // The words past the engine's bound, not looked for.
  int wordsIgnored() const { return static_cast<int>(answer_.wordsIgnored); }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Type-ahead: for Qt::DisplayRole and a text that rows should begin with,
  // the streets whose names begin with it (letter case aside), from `start`
  // on; otherwise as any model matches.
  QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits,
                        Qt::MatchFlags flags) const override;

  static QString headingText() { return QStringLiteral("Возможно, вы искали:"); }

 private:
  // The hit a row shows, or nullptr for the heading.
  const SearchHit* hitOf(int row) const;
  const TFoundLines& linesOf(int row) const;

  const StreetSearch& search_;
  SearchAnswer answer_;
  bool asked_ = false;
  int near_ = 0;
  int heading_ = -1;  // the heading's row; -1 without near matches
  mutable std::vector<std::optional<TFoundLines>> lines_;  // per row, made when first asked for
};
