// FramePerf: the driver's record of how long its frames took to run (the App's work,
// and in the window build the drawing too), read and restarted by every `state`.
#pragma once

#include <nlohmann/json.hpp>

class FramePerf {
 public:
  // One frame's work, in seconds of the steady clock.
  void Add(double seconds);
  // {"frames", "lastMs", "maxMs", "meanMs"} since the previous call, then starts over;
  // `lastMs` is the latest frame ever run (0 before the first), max and mean are 0
  // when no frame ran since.
  nlohmann::json Take();

 private:
  double last_ = 0.0, max_ = 0.0, sum_ = 0.0;
  long long frames_ = 0;
};
