// UnparkOptions: the window's own flags, then the driver's.
#include "app/window/unpark_options.h"

// Splits the command line in one pass: the window's flags are kept here, and everything else goes
// on in its original order to the driver's parser, which has the last word on it.
bool UnparkOptions::Parse(const std::vector<std::string>& args, std::string& error) {
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (flag == "--offscreen") {
      offscreen = true;
    } else if (flag == "--script") {
      if (i + 1 >= args.size()) return error = "missing value after --script", false;
      script = args[++i];
    } else {
      // These flags are only noted; flag and value are still passed on, so "--screen 800x600" adds
      // two entries to rest.
      screenGiven = screenGiven || flag == "--screen";
      clockGiven = clockGiven || flag == "--clock";
      rest.push_back(flag);
    }
  }
  // Checked after the loop, so the two flags may come in either order.
  if (offscreen && script.empty()) return error = "--offscreen needs --script FILE (what to play and when to take pictures)", false;
  return sim.Parse(rest, error);
}

const char* UnparkOptions::Usage() {
  return "usage: unpark [--data DIR] [--assets DIR] [--script FILE [--offscreen]] [--screen WxH] [--seed N] [--dt S] "
         "[--clock T] [--release on|off]";
}
