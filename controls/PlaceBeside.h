#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

// Where a window of its own goes when it opens beside the window it belongs
// to (its owner), so that it covers neither the owner nor anything off the
// screen. Pure geometry, in screen coordinates.

// What the placement knows of the window. Intentionally copyable.
struct TWindowSizes {
  QSize preferred;  // the client size it opens at when there is room
  QSize least;      // the least client size it works at
  QMargins frame;   // the window system's frame round its client area
};

// The client geometry for the window, `gap` pixels from `owner` (the owner's
// frame) inside `screen` (the screen's available geometry), the first of:
//  1. beside the owner at its preferred width: to the right, else to the left;
//  2. beside it on the roomier side, narrowed to the room, when that is at
//     least its least width;
//  3. the same below the owner, else above it, with heights;
//  4. with no room anywhere: at its least height at the screen's bottom or
//     top edge, whichever side of the owner is roomier, covering as little of
//     the owner as it can.
// Beside, its top is the owner's top; below or above, its left is the
// owner's left; then it is moved, and made smaller down to its least size,
// so that its frame lies on the screen. A window whose least size does not
// fit the screen keeps its top left corner on it.
QRect placeBeside(const QRect& owner, const TWindowSizes& window, const QRect& screen, int gap);

// Places `window`, a window of its own whose parent widget is its owner,
// with placeBeside() on the owner's screen: at `preferred` client size where
// there is room, down to what its layout needs at least. Its frame is taken
// to be the one the window system gave it; before it has had one (before it
// was first shown), the owner's.
// REQUIRES: window->isWindow() and window->parentWidget() != nullptr.
void placeWindowBeside(QWidget* window, QSize preferred, int gap);

// Opens a window of its own beside its owner, placed anew (placeWindowBeside)
// each time it opens from closed, at the size it had when this was made (its
// layout's) or at the one the user last gave it. A child of the window,
// which it watches for being closed.
// REQUIRES: window->isWindow() and window->parentWidget() != nullptr.
class TOpenBeside final : public QObject {
  Q_OBJECT

 public:
  TOpenBeside(QWidget* window, int gap);

  // Places the window if it is closed, then shows, raises and activates it.
  void open();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  int gap_;
  QSize preferred_;  // the size it opens at where there is room
  QSize placed_;     // the size it opened at, to tell whether the user resized it
};
