/*
 * Starts the program, setting up scaling before the application object exists, as Qt requires.
 */
#include "app/Startup.h"

int main(int argc, char** argv) {
  setUpScreenScaling();
  const std::unique_ptr<TApplication> application = makeApplication(argc, argv);
  setUpApplication();
  return runMainWindow(carriedBlock(), carriedRoutesBlock());
}
