#include "controls/FixedFrame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The Motif window manager hints: flags, functions, decorations, input mode
// and status, as the window manager reads them.
constexpr std::uint32_t kHintsFunctions = 1U << 0;
constexpr std::uint32_t kHintsDecorations = 1U << 1;
constexpr std::uint32_t kFunctionMove = 1U << 2;
constexpr std::uint32_t kFunctionClose = 1U << 5;
constexpr std::uint32_t kDecorBorder = 1U << 1;
constexpr std::uint32_t kDecorTitle = 1U << 3;

constexpr std::array<std::uint32_t, 5> kTitleAndClose = {kHintsFunctions | kHintsDecorations,
                                                         kFunctionMove | kFunctionClose,
                                                         kDecorBorder | kDecorTitle, 0, 0};

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  const xcb_atom_t found = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return found;
}

}  // namespace

TFixedFrame::TFixedFrame(QWidget* window) : QObject(window), window_(window) {
  window->installEventFilter(this);
}

bool TFixedFrame::eventFilter(QObject* watched, QEvent* event) {
  // The window is made before it is shown and mapped after its show event.
  if (watched == window_ && event->type() == QEvent::Show)
    writeHints();
  return QObject::eventFilter(watched, event);
}

void TFixedFrame::writeHints() {
  // Other platforms may answer as X11 too (offscreen, with no connection).
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !x11->connection() ||
      !window_->isWindow())
    return;
  xcb_connection_t* connection = x11->connection();
  const xcb_atom_t hints = atom(connection, "_MOTIF_WM_HINTS");
  if (hints == XCB_ATOM_NONE)
    return;
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                      static_cast<xcb_window_t>(window_->winId()), hints, hints, 32,
                      static_cast<std::uint32_t>(kTitleAndClose.size()), kTitleAndClose.data());
  xcb_flush(connection);
}
