#pragma once

#include "table/JourneyPlanner.h"
#include "table/StreetSearch.h"

#include <QAbstractListModel>
#include <QObject>
#include <QString>

#include <optional>
#include <vector>

class QCompleter;
class QLineEdit;

// The streets a field's text may mean, as its completer lists them, best
// first (StreetSearch::searchNames, at most kMostRows). Row r offers
//  - Qt::DisplayRole: the name, the house asked for, and where the street
//    lies ("Садовая, дом 1 — Октябрьский р-н, пос. Сосновка"), so that
//    namesakes are told apart;
//  - Qt::EditRole: the text the field takes when the row is chosen ("Садовая 1");
//  - StreetRowRole: the street's row in the table's name order;
//  - HouseRole: the house number asked for at that street, or no value (the
//    query asks for none, or reads its number as part of this name).
class TPlaceCompletions final : public QAbstractListModel {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(TPlaceCompletions)

 public:
  enum Role { StreetRowRole = Qt::UserRole + 1, HouseRole };
  static constexpr int kMostRows = 30;

  // The table must outlive the model.
  explicit TPlaceCompletions(const StreetTable& table, QObject* parent = nullptr);

  // The streets of `answer`, for the house it asks for.
  void show(const SearchAnswer& answer);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  struct Row {
    int street;
    bool withHouse;
  };
  const StreetTable& table_;
  std::vector<Row> rows_;
  std::optional<HouseNumber> house_;
};

// One end of a journey as the user names it in a line edit: a street's
// name, read as forgivingly as the find window reads one (typos, the other
// layout, Latin letters, street-type words), and a house number after it or
// not. A completer lists the streets the text may mean (TPlaceCompletions).
//
// The field names a street when its text is the name of exactly one street
// (after folding, type words and word order: SearchTier::ExactName), or when
// the user chose a row of the completer and the text is still what choosing
// it put there. A name that several streets share names none of them: the
// completer lists them first, to choose from.
//
// Owned by the window of the line edit, which must outlive it, as must the
// search engine. changed() follows every change of what the field names.
class TPlaceField final : public QObject {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(TPlaceField)

 public:
  // What the text names.
  enum class Naming {
    Nothing,       // the text is empty
    Street,        // one street: place()
    Several,       // namesakes(): streets that share the name
    Unsure,        // streets that the text may mean, none by its very name
    NoSuchStreet,  // not even a near match
  };
  // A street chosen, and the text it was chosen for. Intentionally copyable.
  struct Choice {
    JourneyPlace place;
    QString text;
  };
  // What the field holds, to move it to another field. Intentionally copyable.
  struct Content {
    QString text;
    std::optional<Choice> chosen;
  };

  TPlaceField(QLineEdit* edit, const StreetSearch& search, QObject* parent);

  Naming naming() const { return naming_; }
  // REQUIRES: naming() == Naming::Street.
  JourneyPlace place() const;
  // The house the text asks for, as typed ("15к2"), if any.
  const std::optional<HouseNumber>& house() const { return house_; }
  // For Naming::Several: how many streets share the name.
  int namesakes() const { return namesakes_; }

  // Makes the text the name of the street at `row` and names that street,
  // also when it has namesakes. REQUIRES: a row of the table.
  void setStreet(int row);

  Content content() const;
  // Takes another field's content; changed() follows unless `quiet`.
  void setContent(const Content& content, bool quiet = false);

  // Shows the completer's list of the streets the text may mean.
  void offerStreets();

 signals:
  void changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The search's answer for the names alone, kept for the text last asked.
  const SearchAnswer& answerFor(const QString& text);
  void reread();
  void choose(const QModelIndex& completion);
  void fitList();

  QLineEdit* edit_;
  const StreetSearch& search_;
  TPlaceCompletions* completions_;  // a child
  QCompleter* completer_;           // a child
  Naming naming_ = Naming::Nothing;
  std::optional<JourneyPlace> named_;
  std::optional<Choice> chosen_;
  std::optional<HouseNumber> house_;
  int namesakes_ = 0;
  std::optional<QString> answered_;  // the text `answer_` is for
  SearchAnswer answer_;
};
