// SimCommand: one command line of the driver, read and checked (protocol: docs/sim.md).
// Every number is checked against its range before it is converted, so what the driver
// acts on is in range by construction. It knows nothing of the game: the fuzz target of
// the JSON readers reads lines with it alone.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

struct SimCommand {
  enum class Phase { Down, Move, Up };

  std::string cmd;
  nlohmann::json settings;  // ads, store, social: the "set" object
  int frames = 0;           // step; wait: the frames its seconds take
  float x = 0.0f, y = 0.0f;  // touch, tap: screen pixels
  Phase phase = Phase::Down;                           // touch
  int car = 0;                                         // swipe: the car's list index
  double pixels = 200.0;                               // swipe: its length
  float stepX = 0.0f, stepY = 0.0f;                    // swipe: its unit direction
  std::string name;                                    // press: the button; open: the screen; screenshot: the path
  bool hasCoins = false;                               // open: the level-complete screen's reward
  int coins = 0;
  bool paused = false;                                 // pause
  // clock: each part optional
  bool hasSet = false, hasAdvance = false, hasUtcOffset = false;
  double set = 0.0, advance = 0.0, utcOffset = 0.0;
  // restart
  unsigned long long seed = 0;
  double clock = 0.0;
  bool sized = false, draw = true;
  int width = 0, height = 0;  // restart (when sized), screen
  // screen: the safe area when given (else the whole screen)
  bool safeAreaGiven = false;
  float safeArea[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// Reads one line; false with `error` (the reply's text) when it is not JSON, not an
// object, names no command, or has a missing, mistyped or out-of-range field. `dt` is
// the driver's frame time (a wait's seconds become frames).
bool ReadSimCommand(const std::string& line, float dt, SimCommand& out, std::string& error);

// A number for an error message: whole ones without decimals.
std::string NumberText(double v);
