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

// Frames of 1/60 s: 120 to warm up (pools and lists settle), then one per iteration;
// `beforeFrame`, when given, runs before each of them (the game's work of that frame).
inline void RunFrames(benchmark::State& state, engine::App& app, const std::function<void()>& beforeFrame = {}) {
  const auto frame = [&] {
    if (beforeFrame) beforeFrame();
    app.Frame(1.0f / 60.0f);
  };
  for (int i = 0; i < 120; ++i) frame();
  AllocationScope allocations;
  std::int64_t frames = 0;
  for (auto _ : state) {
    frame();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations.Count()) / static_cast<double>(frames));
}

}  // namespace bench
