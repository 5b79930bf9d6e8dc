#include "app/Startup.h"

int main(int argc, char** argv) {
  setUpScreenScaling();
  TApplication application(argc, argv);
  setUpApplication();
  return runMainWindow(carriedBlock(), carriedRoutesBlock());
}
