// unpark-sim: the whole game headless, driven by JSON commands on standard input.
#include <iostream>
#include <string>
#include <vector>

#include "app/sim/sim_driver.h"
#include "platform/log.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  SimOptions options;
  std::string error;
  if (!options.Parse(args, error)) {
    std::cerr << "error: " << error << "\n"
              << "usage: unpark-sim [--data DIR] [--assets DIR] [--seed N] [--screen WxH] [--dt S] [--clock T] [--release on|off]\n";
    return 2;
  }
  engine::Log::SetEcho(false);
  SimDriver driver(options);
  driver.Launch();
  std::string line;
  while (!driver.QuitRequested() && std::getline(std::cin, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::cout << driver.Handle(line) << "\n" << std::flush;
  }
  return 0;
}
