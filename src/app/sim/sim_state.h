// SimState: the driver's snapshot of the running game as JSON (fields: docs/sim.md).
#pragma once

#include <nlohmann/json.hpp>

class SimState {
 public:
  static nlohmann::json Build();
  // Where car `index` is on screen (pixels, origin bottom left); false when there is
  // no such car or it is behind the camera.
  static bool CarScreenPoint(int index, float& x, float& y);
};
