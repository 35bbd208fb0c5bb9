// SimOptions: the command line of unpark-sim.
#pragma once

#include <string>
#include <vector>

struct SimOptions {
  std::string dataDir;    // --data DIR (default: the engine's default data directory)
  std::string assetsDir;  // --assets DIR (default: the game's data assets)
  unsigned long long seed = 1;
  int screenWidth = 1080, screenHeight = 1920;
  float dt = 1.0f / 60.0f;
  double clock = -1.0;  // --clock T (seconds since 1970); negative: the real time
  // --release on|off: the game's release switch (analytics events sent). On in every
  // program we ship; off only where a test wants the other branch.
  bool release = true;

  // Parses argv[1..]; false with `error` set on a bad argument.
  bool Parse(const std::vector<std::string>& args, std::string& error);
};
