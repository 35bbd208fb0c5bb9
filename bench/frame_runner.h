// Shared by the frame benchmarks: an App without saved data, and the timed loop that
// reports heap allocations per frame after a warm-up.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>

#include "alloc_counter.h"
#include "platform/app.h"

namespace bench {

inline engine::AppConfig BenchAppConfig() {
  engine::AppConfig config;
  config.dataPath = "/tmp/unpark-bench";
  config.loadPrefs = false;
  return config;
}

// `step` (one frame and whatever goes with it): 120 times to warm up (pools and lists
// settle), then once per iteration.
template <class Step>
void RunSteps(benchmark::State& state, Step&& step) {
  for (int i = 0; i < 120; ++i) step();
  AllocationScope allocations;
  std::int64_t frames = 0;
  for (auto _ : state) {
    step();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations.Count()) / static_cast<double>(frames));
}

// Frames of 1/60 s; `beforeFrame`, when given, runs before each of them (the game's work
// of that frame).
inline void RunFrames(benchmark::State& state, engine::App& app, const std::function<void()>& beforeFrame = {}) {
  RunSteps(state, [&] {
    if (beforeFrame) beforeFrame();
    app.Frame(1.0f / 60.0f);
  });
}

}  // namespace bench
