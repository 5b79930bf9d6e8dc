#pragma once

#include "app/RecordText.h"
#include "controls/Accessible.h"
#include "table/StreetSearch.h"
#include "table/StreetTable.h"

#include <QWidget>

#include <array>
#include <memory>

class QAction;
class QCheckBox;
class QModelIndex;
class TFoundStreetsModel;
class TOpenBeside;

namespace Ui {
class FindWindow;  // the generated layout, known only to the window's own source
}

// The window "Поиск по справочнику": finds streets by their name, location,
// directions or note as the user types, best first, forgiving typos, the
// other keyboard layout and Latin letters, and reading a house number after
// a name (StreetSearch; TFoundStreetsModel shows the answer).
//
// Controls, in Tab order: the query field, four check boxes for where to
// look ("в названиях", "в местоположении", "в проезде", "в описаниях"; all
// on at first), the list of streets found (TFoundStreetsModel, painted by
// TFoundStreetDelegate). Between them the count: "Найдено: N", with
// "похожих: M" when near matches follow under "Возможно, вы искали:",
// "Ничего не найдено", or nothing while the query asks for nothing; then,
// when the near matches were found for the query read another way,
// "Показано для «ленина»", and when words past the engine's bound were not
// looked for, how many. Screen readers hear each new count, and the street
// current in the list when the list takes the focus.
//
// Every change of the query or of a check box finds anew, once per turn of
// the event loop and for the newest text: keys that arrive together never
// wait for the answers to the texts between them. Choosing a street (a
// click, Enter, or moving with Up and Down) raises streetChosen() with its
// row in the table's name order, and for a house the query asks for,
// directionsPartChosen() with the part of its directions for that house;
// the focus stays in this window. Down or Enter in the query field go to
// the results, as in the main window. Escape closes it. The list's context
// menu and Ctrl+C copy the current street ("Копировать запись").
//
// The layout (FindWindow.ui) holds the controls; this class holds only
// behaviour. A window of its own, owned by the main window and kept above
// it; not modal. The table must outlive it.
class TFindWindow final : public QWidget {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(TFindWindow)

 public:
  // `captions` head the texts of a street copied.
  // REQUIRES: the table is open.
  TFindWindow(const StreetTable& table, TRecordCaptions captions, QWidget* mainWindow);
  ~TFindWindow() override;

  // Shows the window in free room beside the main window (placeWindowBeside:
  // to its right or left, narrowed down to its least width rather than over
  // the main window, else below or above it), wherever the main window now
  // stands. Raises and activates it when it is open already.
  void open();
  // Opens it (open()) with `query` in the query field.
  void openFor(const QString& query);

  // Offers another window's `action` in the results' context menu too, after
  // this window's own entries (its shortcut then works here as well).
  void addResultsAction(QAction* action);

 signals:
  void streetChosen(int row);
  // After streetChosen(): the characters of the street's directions for the
  // house the query asks for.
  void directionsPartChosen(int at, int length);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void connectControls();
  // Asks for findAnew() once the event loop has handled the events waiting.
  void findSoon();
  void findAnew();
  void showCount();
  void currentChanged(const QModelIndex& current);
  void chooseRow(int row);
  void copyCurrent();
  FindFields chosenFields() const;

  std::unique_ptr<Ui::FindWindow> ui;  // pointers to the layout's controls, which the window owns
  const StreetTable& table_;
  const TRecordCaptions captions_;
  StreetSearch search_;
  std::array<QCheckBox*, kFindFieldCount> where_{};  // the check boxes, in FindField order
  TFoundStreetsModel* model_;                        // a child
  bool findPending_ = false;                         // findAnew() is asked for
  TAnnouncer found_{this};                           // says each count to screen readers
  TOpenBeside* opener_;                              // a child
};
