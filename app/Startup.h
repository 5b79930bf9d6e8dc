#pragma once

#include <QApplication>

#include <cstdint>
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

// Sets the application's title ("Справочник улиц": the taskbar entry and the
// caption of the authorship notice), its icon and its launcher's name, and
// installs Qt's own Russian texts and the controls' faces for screen readers.
void setUpApplication();

// The street table block the program carries, read in place from its resources.
std::span<const std::uint8_t> carriedBlock();
// The route table block the program carries, the same way.
std::span<const std::uint8_t> carriedRoutesBlock();

// Creates the main window from the street table's `block` and the route
// table's `routes`, shows it and runs the message loop until it is closed;
// returns the loop's exit status. When the window cannot be created (a block
// cannot be read), shows the reason in an error box and returns 1 without
// showing a window.
int runMainWindow(std::span<const std::uint8_t> block, std::span<const std::uint8_t> routes);

// Shows `message` in the standard error box, captioned with the title.
void showError(const QString& message);
