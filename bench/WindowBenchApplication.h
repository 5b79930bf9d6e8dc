#pragma once

#include "app/Startup.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>
#include <QtGlobal>

// The application object of a benchmark of the real window, set up as the
// program sets itself up, on the offscreen platform unless QT_QPA_PLATFORM
// names another. Takes Google Benchmark's flags from the command line; the
// benchmarks run while it lives. Not copyable.
class WindowBenchApplication {
 public:
  WindowBenchApplication(int& argc, char** argv) : application_(argc, argv) {
    setUpApplication();
    benchmark::Initialize(&argc, argv);
  }
  WindowBenchApplication(const WindowBenchApplication&) = delete;
  WindowBenchApplication& operator=(const WindowBenchApplication&) = delete;

 private:
  // Runs before the application object is made, as the platform and the
  // screen scaling must.
  struct BeforeApplication {
    BeforeApplication() {
      if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
      setUpScreenScaling();
    }
  };

  BeforeApplication before_;
  TApplication application_;
};

// Returns once the window system has exposed `window`, which has been shown:
// it paints from then on.
inline void waitUntilExposed(const QWidget& window) {
  while (!window.windowHandle() || !window.windowHandle()->isExposed())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}
