/*
 * Settles which street, if any, a line edit's text names, and lists the streets it may mean.
 * Typing refills the completion rows from the search's answer, while every change of the text,
 * typed or set by code, goes through reread(), which derives the naming state and emits changed().
 * A choice has to be stored before its text is put into the edit, because reread() drops a choice
 * whose text differs from the edit's. The rows and reread() share one cached answer, so both judge
 * a text by the same hits.
 */
#include "app/PlaceField.h"

#include "table/Cp1251.h"
#include "table/LocationText.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <cassert>

namespace {

QString nameOf(const StreetTable& table, int row) {
  return QString::fromStdString(
      StreetTable::fieldText(table.recordInNameOrder(row), StreetField::Descript));
}

}  // namespace

TPlaceCompletions::TPlaceCompletions(const StreetTable& table, QObject* parent)
    : QAbstractListModel(parent), table_(table) {}

void TPlaceCompletions::show(const SearchAnswer& answer) {
  beginResetModel();
  rows_.clear();
  for (const SearchHit& hit : answer.hits) {
    // Hits come best first, so the cap drops the weakest: of 45 hits the first 30 are listed.
    if (rows_.size() == kMostRows)
      break;
    rows_.push_back({hit.row, hit.house.has_value()});
  }
  // One house serves all rows. data() dereferences it for a row with withHouse set, so a hit may
  // carry a house only in an answer that has one.
  house_ = answer.house;
  endResetModel();
}

int TPlaceCompletions::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

Qt::ItemFlags TPlaceCompletions::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QVariant TPlaceCompletions::data(const QModelIndex& index, int role) const {
  // Rejects an index of another model or past the last row, which keeps the subscript below in
  // range.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid))
    return {};
  const Row& row = rows_[static_cast<std::size_t>(index.row())];
  const QString house =
      row.withHouse ? QString::fromStdString(house_->text) : QString();  // as typed
  switch (role) {
    case Qt::DisplayRole: {
      QString shown = nameOf(table_, row.street);
      if (!house.isEmpty())
        shown += QStringLiteral(", дом ") + house;
      const std::string places =
          locationPlaces(streetText(table_.recordInNameOrder(row.street), StreetField::Geocont));
      if (!places.empty())
        shown += QStringLiteral(" — ") + QString::fromStdString(cp1251::toUtf8(places));
      return shown;
    }
    // The completer writes this text into the edit and choose() stores it with the choice. The two
    // must be equal, or reread() would discard the choice.
    case Qt::EditRole:
      return house.isEmpty() ? nameOf(table_, row.street)
                             : nameOf(table_, row.street) + u' ' + house;
    case StreetRowRole:
      return row.street;
    case HouseRole:
      // An invalid value, not 0, stands for "no house"; choose() tells them apart with isValid().
      return row.withHouse ? QVariant(house_->number) : QVariant();
    default:
      return {};
  }
}

TPlaceField::TPlaceField(QLineEdit* edit, const StreetSearch& search, QObject* parent)
    : QObject(parent),
      edit_(edit),
      search_(search),
      completions_(new TPlaceCompletions(search.table(), this)),
      completer_(new QCompleter(completions_, this)) {
  // The engine has chosen and ordered the rows: the completer shows them as they are.
  completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
  completer_->setMaxVisibleItems(10);
  edit_->setCompleter(completer_);
  // What the user types asks anew; a text the completer puts in while the
  // user goes through its rows leaves the rows as they are.
  connect(edit_, &QLineEdit::textEdited, this, [this](const QString& text) {
    completions_->show(answerFor(text));
    fitList();
  });
  // Unlike textEdited, this signal also follows setText(), so texts set by code or by the
  // completer are read too.
  connect(edit_, &QLineEdit::textChanged, this, &TPlaceField::reread);
  // The overload with the index is needed: namesakes may have equal texts, and only the index
  // leads to the street's row.
  connect(completer_, qOverload<const QModelIndex&>(&QCompleter::activated), this,
          &TPlaceField::choose);
  edit_->installEventFilter(this);
  completer_->popup()->installEventFilter(this);
}

// The reference is to the cached answer, which the next call with a different text overwrites.
// `answered_` starts empty, so even an empty text is searched the first time.
const SearchAnswer& TPlaceField::answerFor(const QString& text) {
  if (answered_ != text) {
    answer_ = search_.searchNames(text.toStdString());
    answered_ = text;
  }
  return answer_;
}

JourneyPlace TPlaceField::place() const {
  assert(naming_ == Naming::Street && named_);
  return *named_;
}

TPlaceField::Content TPlaceField::content() const {
  return {edit_->text(), chosen_};
}

void TPlaceField::setStreet(int row) {
  const QString name = nameOf(search_.table(), row);
  chosen_ = Choice{{row, std::nullopt}, name};
  // setText() with an equal text emits no textChanged, so reread() is called directly. Without it,
  // choosing one of several namesakes whose shared name is already in the field would go
  // unnoticed.
  if (edit_->text() == name)
    reread();
  else
    edit_->setText(name);
}

void TPlaceField::setContent(const Content& content, bool quiet) {
  // Blocks this field's own signals, not the edit's: reread() still runs and updates the state,
  // and only changed() is withheld. With a null pointer the blocker does nothing.
  const QSignalBlocker silence(quiet ? this : nullptr);
  chosen_ = content.chosen;
  if (edit_->text() == content.text)
    reread();
  else
    edit_->setText(content.text);
}

void TPlaceField::offerStreets() {
  // The rows may belong to an older text, since setText() does not refill them.
  completions_->show(answerFor(edit_->text()));
  fitList();
  completer_->complete();
}

void TPlaceField::fitList() {
  // As wide as its rows, so that the places that tell namesakes apart show
  // whole, from the field's left edge to the screen's right one at most.
  QAbstractItemView* list = completer_->popup();
  // right() is the last pixel inside the screen, hence the + 1. With a screen from 0 to 1919 and
  // the field at 1500, the room is 1920 - 1500 = 420.
  const int room =
      edit_->screen()->availableGeometry().right() + 1 - edit_->mapToGlobal(QPoint()).x();
  const int rows = list->sizeHintForColumn(0) + 2 * list->frameWidth() +
                   list->verticalScrollBar()->sizeHint().width();
  // The room has the last word: rows of 600 and a field of 300 give 600, cut to 420 when that is
  // the room.
  list->setMinimumWidth(std::min(std::max(rows, edit_->width()), room));
}

void TPlaceField::choose(const QModelIndex& completion) {
  const QVariant house = completion.data(TPlaceCompletions::HouseRole);
  chosen_ = Choice{{completion.data(TPlaceCompletions::StreetRowRole).toInt(),
                    house.isValid() ? std::optional(house.toInt()) : std::nullopt},
                   completion.data(Qt::EditRole).toString()};
  if (edit_->text() == chosen_->text)
    reread();
  else
    edit_->setText(chosen_->text);
}

void TPlaceField::reread() {
  const QString text = edit_->text();
  const SearchAnswer& answer = answerFor(text);
  house_ = answer.house;
  named_.reset();
  namesakes_ = 0;
  // Any edit ends the choice for good; typing the same text again does not bring it back, and a
  // shared name then reads as Several.
  if (chosen_ && chosen_->text != text)
    chosen_.reset();
  if (chosen_) {
    naming_ = Naming::Street;
    named_ = chosen_->place;
  } else if (text.trimmed().isEmpty()) {
    naming_ = Naming::Nothing;
  } else {
    const auto exact = std::count_if(answer.hits.begin(), answer.hits.end(), [](const auto& hit) {
      return hit.tier == SearchTier::ExactName;
    });
    if (exact == 1) {
      // The front hit is the exact one because exact names are ranked before all others. Its house
      // is left out when this hit does not take the number as a house.
      const SearchHit& hit = answer.hits.front();
      naming_ = Naming::Street;
      named_ = JourneyPlace{
          hit.row, hit.house && answer.house ? std::optional(answer.house->number) : std::nullopt};
    } else if (exact > 1) {
      naming_ = Naming::Several;
      namesakes_ = static_cast<int>(exact);
    } else {
      naming_ = answer.hits.empty() ? Naming::NoSuchStreet : Naming::Unsure;
    }
  }
  // Emitted on every reread, even when the outcome is the same, and only after all the state is
  // set, so a listener can query the field at once.
  emit changed();
}

bool TPlaceField::eventFilter(QObject* watched, QEvent* event) {
  // Escape in the open list closes the list (the completer does that), not
  // the window whose shortcut it also is.
  if (watched == completer_->popup() && event->type() == QEvent::ShortcutOverride &&
      static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    // Accepting the override makes Qt deliver Escape as an ordinary key press instead of
    // triggering the shortcut.
    event->accept();
    return true;
  }
  // With the list closed: Down opens it, and so does Enter while the text
  // names no one street.
  if (watched == edit_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<const QKeyEvent*>(event)->key();
    const bool ask =
        key == Qt::Key_Down || ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
                                (naming_ == Naming::Several || naming_ == Naming::Unsure));
    // While the list is open these keys are left to it, to move through the rows or choose one.
    if (ask && !completer_->popup()->isVisible()) {
      offerStreets();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}
