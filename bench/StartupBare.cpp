// The floor for the program's start-up: a bare window of the main window's
// size and flags with one label, up to the end of its first paint.

#include "bench/FirstPaint.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const QuitAfterFirstPaint quit;
  QWidget window;
  // The main window's flags: a caption with only a close box.
  window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowCloseButtonHint);
  window.setFixedSize(635, 369);
  const QLabel label(QStringLiteral("Справочник улиц"), &window);
  window.show();
  return QApplication::exec();
}
