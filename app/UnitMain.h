#pragma once

// The street directory's main window.
//
// Components and data flow:
//   carried block (Qt resource) → packet reader → street table cdsStreets
//   (order, filter, cursor) → data link dsStreets → bound controls (the name
//   list DBGrid1 with its record bar, the navigator DBNavigator1, the panes
//   s, DBMemo1, DBMemo2) → dsStreetsDataChange, which refreshes the header
//   (lab, lCount) after every change of the table.
//   The user's moves in the list and the navigator → the data link → the
//   table's cursor → the same path.
//   Typing in Edit → EditChange → the table's filter (two steps under one
//   DeferControls, so the list and the panes follow once) → the same path;
//   then describeMatches → the announcer matches_ → screen readers.
//   The find window TFindWindow (Ctrl+Shift+F, the list's menu, or Enter or
//   Down in the box while its list is empty), made on first use, answers
//   queries over the four texts with its own search engine over the same
//   table; a street chosen there → FindWindowStreetChosen (the box emptied
//   unless its list holds the street, the cursor moved, again under one
//   DeferControls) → the same path; the part of its directions for a house
//   asked for → FindWindowDirectionsPartChosen → selected in DBMemo2.
//   The route network, read at start from its own carried block, serves the
//   journey window TJourneyWindow (Ctrl+Shift+D, or "Как доехать…" in the
//   list's and the find window's menus), made on first use with its own
//   search and planner; a street chosen there takes the find window's path.
//   It serves the route schematic TSchematicWindow too (Ctrl+Shift+M, or
//   "Схема маршрутов" in the list's, the find window's and the journey
//   window's menus), made on first use with the carried schematic, which
//   marks the current street's stops after every change of the table and
//   draws the journey the journey window's "Показать на схеме" chooses; a
//   street chosen there takes the same path.
//
// The layout (UnitMain.ui) holds every control with its geometry and
// settings; this class holds only behaviour. Children of Panel1 lie inside
// its 2-pixel sunken border, so their Qt coordinates are their client
// coordinates + 2.

#include "app/RecordText.h"
#include "app/StreetsDataLink.h"
#include "controls/Accessible.h"
#include "table/RouteNetwork.h"
#include "table/StreetTable.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

class QKeyEvent;
class QMessageBox;
class TFindWindow;
class TJourneyWindow;
class TSchematicWindow;

namespace Ui {
class FormMain;  // the generated layout, known only to the window's own source
}

class TFormMain final : public QWidget {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(TFormMain)

 public:
  // Builds the window, opens the table from `block` (a u32 byte count and
  // the packet) and the route network from `routes` (the same form); both
  // must outlive the window. Throws PacketError when a block cannot be read.
  TFormMain(std::span<const std::uint8_t> block, std::span<const std::uint8_t> routes,
            QWidget* parent = nullptr);
  ~TFormMain() override;

  // Handlers.
  void dsStreetsDataChange();
  void EditChange(const QString& text);
  void SpeedButton1Click();
  void RxGIFAnimator1Click();
  void actFindExecute();        // Ctrl+F: the focus to the search box, its text selected
  void actFindAllExecute();     // opens the find window, or raises it
  void actCopyRecordExecute();  // copies the current street
  // Opens the journey window, or raises it; opening it anew sets its "Куда"
  // to the current street.
  void actJourneyExecute();
  void actSchematicExecute();  // opens the route schematic, or raises it
  // Opens the route schematic, or raises it, and returns it: what a window
  // that draws on it (a journey: TSchematicWindow::showJourney) calls. The
  // main window owns it. Throws as TSchematicWindow's constructor does.
  TSchematicWindow* showSchematic();
  // The find window chose the street at `row` of the name order: the street
  // is made current, in the list as the search box narrows it when that
  // holds the street, else in the whole list (the box emptied).
  void FindWindowStreetChosen(int row);
  // The find window chose a part of the current street's directions (the
  // house range of a house asked for): it is selected in their pane.
  void FindWindowDirectionsPartChosen(int at, int length);
  // A key pressed in the search box, before the box sees it: Escape empties a
  // non-empty box; Down and Enter move the focus to the list, or, when the
  // box's text leaves the list empty, open the find window with that text.
  // True when the key was used here.
  bool EditKeyDown(const QKeyEvent& key);
  void FormCreate();  // the window's creation handler: runs once the table is open, does nothing

  // For tests: the table the window shows.
  const StreetTable& streets() const { return cdsStreets; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void applyLayoutScale();
  // The current street's row in the table's name order; nullopt for an empty view.
  std::optional<int> currentStreetRow() const;
  // The captions of the location, directions and note panes, for a street copied.
  TRecordCaptions recordCaptions() const;
  // Centres the window on its screen's free area, keeping the title bar on it.
  void placeOnScreen();
  // After each search in this window, screen readers hear how many streets
  // match and which is first ("Найдено 24, первая — Лебедева"). (A label's name or text
  // change, an alert, a status bar, and with Qt 6.4 a name or description
  // change of the focused box too, reach Orca unsaid.)
  void describeMatches(const QString& text);
  // While the box's text leaves the list empty, the list says so and what Enter does.
  void showEmptyListHint();
  TFindWindow* findWindow();  // made on first use

  std::unique_ptr<Ui::FormMain> ui;  // pointers to the layout's controls, which the window owns
  StreetTable cdsStreets;
  TStreetsDataLink dsStreets{cdsStreets, this};  // a child, so findChild() knows it by name
  TAnnouncer matches_{this};                     // says the result of each search to screen readers
  QPointer<QMessageBox> notice_;                 // the authorship notice while it is open
  TFindWindow* findWindow_ = nullptr;            // a child, made when first opened
  RouteNetwork routeNetwork_;
  TJourneyWindow* journeyWindow_ = nullptr;      // a child, made when first opened
  TSchematicWindow* schematicWindow_ = nullptr;  // a child, made when first opened
};
