// The program's start-up up to the end of its window's first paint: main()
// as the program has it, with a quit right after that paint.

#include "app/Startup.h"
#include "bench/FirstPaint.h"

int main(int argc, char** argv) {
  TApplication application(argc, argv);
  const QuitAfterFirstPaint quit;
  setUpApplication();
  return runMainWindow(carriedBlock(), carriedRoutesBlock());
}
