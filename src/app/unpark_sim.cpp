// unpark-sim: the whole game headless, driven by JSON commands on standard input.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/sim/sim_driver.h"
#include "platform/data_lock.h"
#include "platform/files.h"
#include "platform/log.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  SimOptions options;
  std::string error;
  if (!options.Parse(args, error)) {
    std::cerr << "error: " << error << "\n"
              << "usage: unpark-sim [--data DIR] [--assets DIR] [--seed N] [--screen WxH] [--dt S] [--clock T] [--release on|off]\n"
              << "       [--kill-at-file-step N] [--hard-links on|off]   (faults for the save tests)\n";
    return 2;
  }
  // One copy of the game per data directory: a second one would overwrite the first's saves.
  const std::unique_ptr<engine::DataLock> lock = engine::DataLock::Acquire(options.DataDirectory(), error);
  if (lock == nullptr) {
    std::cerr << "error: " << error << "\n";
    return kDataInUseStatus;
  }
  engine::Files::SetFaults({options.killAtFileStep, options.hardLinks});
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
