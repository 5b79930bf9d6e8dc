#include "app/Startup.h"

int main(int argc, char** argv) {
  TApplication application(argc, argv);
  setUpApplication();
  return runMainWindow(carriedBlock());
}
