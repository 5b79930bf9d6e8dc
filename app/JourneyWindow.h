#pragma once

#include "controls/Accessible.h"
#include "table/JourneyPlanner.h"
#include "table/RouteNetwork.h"
#include "table/StreetSearch.h"
#include "table/StreetTable.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QPrinter;
class QStringListModel;
class TOpenBeside;
class TPlaceField;

namespace Ui {
class JourneyWindow;  // the generated layout, known only to the window's own source
}

// The window "Как доехать": a journey by the city's routes from one street
// (or a house of it) to another, planned by JourneyPlanner as soon as both
// ends name a street, and said in the directory's words (journey_text).
//
// Controls, in Tab order: the fields "Откуда" and "Куда" (TPlaceField: a
// street's name, forgiving as the find window is, a house number after it or
// not, a completer that tells namesakes apart), each with a line below it
// that says what it names; the button "Поменять местами"; the list of
// options, best first, each one paragraph that a screen reader reads whole;
// "Копировать" (the option current in the list, or all when none is),
// "Печать…" (Qt's print dialog, to a printer or a PDF file) and "Показать на
// схеме" (the option current in the list: journeyChosen(), while one is).
// Above the list a line says how many options there are; screen readers
// hear it with the best option each time the options change.
//
// The list's context menu shows either end in the main window ("Показать
// «…» в справочнике": streetChosen()), copies one option or all, prints,
// shows the option on the schematic, and offers what addOptionsAction()
// adds. Escape closes the window.
//
// The layout (JourneyWindow.ui) holds the controls; this class holds only
// behaviour. A window of its own, owned by the main window and kept above
// it; not modal. It builds its own search engine and planner over the table
// and the network, which must outlive it.
class TJourneyWindow final : public QWidget {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(TJourneyWindow)

 public:
  // REQUIRES: the table and the network are open.
  TJourneyWindow(const StreetTable& table, const RouteNetwork& network, QWidget* mainWindow);
  ~TJourneyWindow() override;

  // Shows the window in free room beside the main window, wherever that now
  // stands (as the find window opens), with "Куда" naming `street` (a row of
  // the table's name order) when one is given. Raises and activates it, its
  // fields as they are, when it is open already.
  void open(std::optional<int> street);

  // Prints the journey: a title, both ends as the window names them, the
  // options (or what stands for them).
  void print(QPrinter* printer) const;

  // Adds an entry, which the caller owns, to the end of the options' context menu.
  void addOptionsAction(QAction* action);

 signals:
  // The user asked for the street at `row` of the name order in the main window.
  void streetChosen(int row);
  // The user asked to see the journey of these legs on the route schematic.
  void journeyChosen(const std::vector<JourneyLeg>& legs);

 private:
  void connectControls();
  void planAnew();
  void swapEnds();
  // What a field names, as the line below it says it.
  QString describe(const TPlaceField& field) const;
  void showDescription(const TPlaceField& field, QLabel* said);
  void showEnd(const TPlaceField& field);
  // The journey as plain text: both ends, then option `option` alone, or
  // every option when none is given.
  QString journeyText(std::optional<int> option) const;
  void copyChosen();
  void printWithDialog();
  // The option current in the list, as a row of plan_->options; nullopt for none.
  std::optional<int> chosenOption() const;
  void offerChosenOption();

  std::unique_ptr<Ui::JourneyWindow>
      ui;  // pointers to the layout's controls, which the window owns
  const StreetTable& table_;
  StreetSearch search_;
  JourneyPlanner planner_;
  TPlaceField* from_;          // a child
  TPlaceField* to_;            // a child
  QStringListModel* options_;  // a child: planParagraphs() of plan_
  // The plan both ends ask for; nullopt while either names no street.
  std::optional<JourneyPlan> plan_;
  TAnnouncer said_{this};              // says each new answer to screen readers
  TOpenBeside* opener_;                // a child
  std::unique_ptr<QPrinter> printer_;  // made on the first print; keeps the user's choices
};
