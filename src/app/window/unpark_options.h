// UnparkOptions: the command line of unpark, the game in a window (or offscreen).
#pragma once

#include <string>
#include <vector>

#include "app/sim/sim_options.h"

struct UnparkOptions {
  SimOptions sim;       // --data, --assets, --seed, --screen, --dt, --clock as unpark-sim takes them
  std::string script;   // --script FILE: the driver's commands, one JSON object per line
  bool offscreen = false;  // --offscreen: no window; frames through EGL (with --script)
  bool screenGiven = false;
  bool clockGiven = false;

  // Parses argv[1..]; false with `error` set on a bad argument.
  bool Parse(const std::vector<std::string>& args, std::string& error);
  static const char* Usage();
};
