#pragma once

#include <QObject>

class QWidget;

// Asks the window manager to frame a fixed-size top-level window with a
// title bar and a close box only: moving and closing, no resizing, no
// minimise or maximise box, no window menu. Qt asks for that through the
// window flags (CustomizeWindowHint | WindowTitleHint | WindowCloseButtonHint)
// but tells an X11 window manager, in the Motif hints (_MOTIF_WM_HINTS), that
// the window may be resized, and some window managers then offer maximise;
// this object writes the hints anew each time the window is shown, before
// the window manager takes it. Elsewhere than on X11 it does nothing.
//
// A window manager may go its own way: Openbox, for one, keeps a minimise
// box whatever the hints say.
//
// Owned by the window it watches. Main thread only.
class TFixedFrame final : public QObject {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(TFixedFrame)

 public:
  explicit TFixedFrame(QWidget* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void writeHints();

  QWidget* window_;
};
