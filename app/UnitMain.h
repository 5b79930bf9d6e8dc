#pragma once

// The street directory's only window.
//
// Components and data flow:
//   carried block (Qt resource) → packet reader → street table cdsStreets
//   (order, filter, cursor) → data link dsStreets → bound controls (the name
//   list DBGrid1, the navigator DBNavigator1, the panes DBMemo1, DBMemo2, s)
//   → dsStreetsDataChange, which refreshes the header (lab, lCount).
//   Typing in Edit → EditChange → the table's filter → the same path.
//   The find window (Ctrl+Shift+F) answers queries over all four texts with
//   its own finder; a street chosen there → FindWindowStreetChosen → the
//   table's cursor → the same path.
//
// The layout (UnitMain.ui) holds every control with its geometry and
// settings; this class holds only behaviour. Children of Panel1 lie inside
// its 2-pixel sunken border, so their Qt coordinates are their client
// coordinates + 2.

#include "app/StreetsDataLink.h"
#include "controls/Accessible.h"
#include "table/StreetTable.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <span>

class QKeyEvent;
class TFindWindow;

namespace Ui {
class FormMain;  // the generated layout, known only to the window's own source
}

class TFormMain final : public QWidget {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(TFormMain)

 public:
  // Builds the window and opens the table from `block` (a u32 byte count and
  // the packet), which must outlive the window. Throws PacketError when the
  // block cannot be read.
  explicit TFormMain(std::span<const std::uint8_t> block, QWidget* parent = nullptr);
  ~TFormMain() override;

  // Handlers.
  void dsStreetsDataChange();
  void EditChange(const QString& text);
  void SpeedButton1Click();
  void RxGIFAnimator1Click();
  void actFindExecute();
  void actFindAllExecute();     // opens the find window, or raises it
  void actCopyRecordExecute();  // copies the current street
  // The find window chose the street at `row` of the name order: the search
  // box is emptied, which shows the whole list, and the street made current.
  void FindWindowStreetChosen(int row);
  // Keys the search box passes on: true when the key was used.
  bool EditKeyDown(const QKeyEvent& key);
  void FormCreate();  // the window's creation handler: runs once the table is open, does nothing

  // For tests: the table the window shows.
  const StreetTable& streets() const { return cdsStreets; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void applyLayoutScale();
  // After each search, screen readers hear how many streets match and which
  // is first ("Найдено 24, первая — Лебедева"). (A label's name or text
  // change, an alert, a status bar, and with Qt 6.4 a name or description
  // change of the focused box too, reach Orca unsaid.)
  void describeMatches(const QString& text);

  std::unique_ptr<Ui::FormMain> ui;  // pointers to the layout's controls, which the window owns
  StreetTable cdsStreets;
  TStreetsDataLink dsStreets{cdsStreets, this};  // a child, so findChild() knows it by name
  TAnnouncer matches_{this};                     // says the result of each search to screen readers
  QPointer<QMessageBox> notice_;                 // the authorship notice while it is open
  TFindWindow* findWindow_ = nullptr;            // a child, made when first opened
};
