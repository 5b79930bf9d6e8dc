#pragma once

#include <QApplication>

#include <sysexits.h>

#include <cstdint>
#include <memory>
#include <span>

// Call before the application object exists. Qt scales the window only by a
// whole factor of the desktop's density (1 up to 168 pixels per inch, 2 at
// 192) and leaves the rest of the density to the layout's own rule, so every
// line stays a whole number of device pixels.
void setUpScreenScaling();

// The application object: reports an exception that escapes an event handler
// in an error box, and the program goes on with the window as it was.
class TApplication final : public QApplication {
 public:
  TApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// The status the program ends with when it finds no window system to show
// its window on.
inline constexpr int kNoWindowSystemStatus = EX_UNAVAILABLE;

// Makes the application object, which connects to the window system. Where
// Qt can reach none of the platforms it tries (no X display, no Wayland
// compositor) and would abort, prints one line on stderr, with the program's
// name, saying in Russian what is missing, and ends the program with
// kNoWindowSystemStatus. Qt's messages meanwhile are held back, and passed on
// once the object is made. `argc` must outlive the object.
std::unique_ptr<TApplication> makeApplication(int& argc, char** argv);

// Sets the application's title ("Справочник улиц": the taskbar entry and the
// caption of the authorship notice), its icon and its launcher's name, and
// installs Qt's own Russian texts and the controls' faces for screen readers.
void setUpApplication();

// The street table block the program carries, read in place from its resources.
std::span<const std::uint8_t> carriedBlock();
// The route table block the program carries, the same way.
std::span<const std::uint8_t> carriedRoutesBlock();
// The route schematic's block the program carries, the same way.
std::span<const std::uint8_t> carriedSchematicBlock();

// Creates the main window from the street table's `block` and the route
// table's `routes`, shows it and runs the message loop until it is closed;
// returns the loop's exit status. When the window cannot be created (a block
// cannot be read), shows the reason in an error box and returns 1 without
// showing a window.
int runMainWindow(std::span<const std::uint8_t> block, std::span<const std::uint8_t> routes);

// Shows `message` in the standard error box, captioned with the title.
void showError(const QString& message);
