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
  // Faults for the save tests (engine::Files::Faults): --kill-at-file-step N kills the
  // program at the Nth step that changes the disk, --hard-links off makes links fail.
  long long killAtFileStep = 0;
  bool hardLinks = true;

  // Parses argv[1..]; false with `error` set on a bad argument.
  bool Parse(const std::vector<std::string>& args, std::string& error);
  // The data directory these options name (the engine's default when none is given).
  std::string DataDirectory() const;
};

// The latest wall-clock time the driver takes, seconds since 1970 (about the year 5100).
constexpr double kMaxClockSeconds = 1e11;

// The exit status of a program whose data directory another copy of the game holds.
constexpr int kDataInUseStatus = 3;
