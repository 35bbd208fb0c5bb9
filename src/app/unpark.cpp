// unpark: the game in a window; `unpark --script FILE` plays the driver's commands in it,
// `unpark --offscreen --script FILE` without any display.
#include <iostream>
#include <string>
#include <vector>

#include "app/window/unpark_program.h"

int main(int argc, char** argv) {
  UnparkOptions options;
  std::string error;
  if (!options.Parse(std::vector<std::string>(argv + 1, argv + argc), error)) {
    std::cerr << "error: " << error << "\n" << UnparkOptions::Usage() << "\n";
    return 2;
  }
  return RunUnpark(options);
}
