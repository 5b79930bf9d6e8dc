#pragma once

#include "controls/Accessible.h"
#include "table/JourneyPlanner.h"
#include "table/RouteNetwork.h"
#include "table/RouteSchematic.h"
#include "table/StreetTable.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class QPrinter;
class TOpenBeside;
class TSchematicListModel;
class TSchematicView;
struct StreetRecord;

namespace Ui {
class SchematicWindow;  // the generated layout, known only to the window's own source
}

// The window "Схема маршрутов": the city's tram, trolleybus, bus and
// suburban lines drawn as a schematic (TSchematicView over the plan that
// schematicPlanOf makes of the route network and the route schematic), with
// the main window's current street's stops marked.
//
// Controls: zoom in and out and "Вся схема" (as Ctrl+plus, Ctrl+minus and
// Ctrl+0 in the schematic), the choice of what "Печать…" and "Сохранить
// как…" take (the visible part or the whole schematic), the schematic, the
// streets served by the stop last clicked ("Улицы у остановки …"), the
// lines with their stops as a list (TSchematicListModel), and under them
// what is marked, in words, which screen readers also hear.
//
// A click on a stop (or choosing it in the list) lists the streets whose
// directions send people to it; choosing one raises streetChosen() with its
// row in the table's name order. Escape closes the window.
//
// It opens on most of the screen where there is room beside the main
// window, the schematic taking the larger share of the width; the user may
// move the divider between it and the lists. A list item cut short shows
// whole in its tooltip.
//
// The layout (SchematicWindow.ui) holds the controls; this class holds only
// behaviour. A window of its own, owned by the main window; not modal. The
// table, the network and the block must outlive it.
class TSchematicWindow final : public QWidget {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(TSchematicWindow)

 public:
  // Opens the schematic from its block and draws it over the network.
  // Throws PacketError when the block cannot be read and PlanError when the
  // two do not make a plan.
  // REQUIRES: the table and the network are open.
  TSchematicWindow(const StreetTable& table, const RouteNetwork& network,
                   std::span<const std::uint8_t> schematicBlock, QWidget* mainWindow);
  ~TSchematicWindow() override;

  // Shows the window in free room beside the main window (placeWindowBeside),
  // as the find window opens. Raises and activates it when it is open already.
  // The first time, the schematic shows the marked stops at a scale where
  // names can be read (Ctrl+0 shows it whole).
  void open();

  // Marks the stops the street's directions send people to; nullptr marks
  // none. Once the window has been shown, brings the first of them into
  // view when none of them is in view.
  void showStreet(const StreetRecord* street);
  // Draws a journey bold over the faded rest, its changes marked, and says
  // it in words under the schematic; no legs draw none. Once the window has
  // been shown, brings the whole journey into view (zoomed out as far as it
  // takes). The legs' routes and stops are the carried network's, as the
  // journey planner gives them.
  void showJourney(const std::vector<JourneyLeg>& legs);
  // Lists the streets the stop serves, as a click on it does.
  void showStop(StopIndex stop);

  // The streets whose directions name the stop, by their rows in the table's
  // name order, ascending.
  const std::vector<int>& streetsAt(StopIndex stop) const { return streetsAt_[stop]; }
  const RouteNetwork& network() const { return network_; }

  // Prints the chosen part of the schematic on `printer`, on one page.
  void printOn(QPrinter& printer) const;
  // Writes the chosen part of the schematic to `path`: an SVG drawing for a
  // name ending ".svg", else a PNG picture. Returns true iff it was written.
  bool saveTo(const QString& path) const;

 signals:
  void streetChosen(int row);

 private:
  void connectControls();
  void indexStreets();
  void chooseStreet(int item);
  void askToPrint();
  void askToSave();
  void describeHighlight();
  // Centres the first marked stop, when none is in view or `always`.
  void bringMarkedIntoView(bool always);
  // Brings the whole journey drawn into view, when part of it is out of view.
  void bringJourneyIntoView();
  // Gives the schematic the larger share of the width, the lists what their lines need.
  void shareTheWidth();

  std::unique_ptr<Ui::SchematicWindow>
      ui;  // pointers to the layout's controls, which the window owns
  const StreetTable& table_;
  const RouteNetwork& network_;
  RouteSchematic schematic_;
  std::vector<std::vector<int>> streetsAt_;  // per stop, the rows of the streets it serves
  StopIndex shownStop_ = 0;                  // whose streets are listed; stopCount() for none
  TSchematicListModel* stations_;            // a child
  TAnnouncer said_{this};                    // says what is marked to screen readers
  TOpenBeside* opener_;                      // a child
  bool shownBefore_ = false;
};
