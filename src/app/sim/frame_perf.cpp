// FramePerf: last, max and mean frame time between two snapshots.
#include "app/sim/frame_perf.h"

#include <algorithm>

void FramePerf::Add(double seconds) {
  last_ = seconds;
  max_ = std::max(max_, seconds);
  sum_ += seconds;
  ++frames_;
}

nlohmann::json FramePerf::Take() {
  const double mean = frames_ > 0 ? sum_ / static_cast<double>(frames_) : 0.0;
  nlohmann::json perf = {{"frames", frames_}, {"lastMs", last_ * 1e3}, {"maxMs", max_ * 1e3}, {"meanMs", mean * 1e3}};
  max_ = sum_ = 0.0;
  frames_ = 0;
  return perf;
}
