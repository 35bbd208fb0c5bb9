// Shared by the frame benchmarks: an App without saved data, and the timed loop that
// reports heap allocations per frame after a warm-up.
#pragma once

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "alloc_counter.h"
#include "platform/app.h"

namespace bench {

// An empty data directory of the process's own, removed at its end: the benchmark
// programs run side by side under `ctest -j`, and a game saves as it plays (a directory
// they shared let one program load, or race on, another's saves).
inline std::string BenchDataDir() {
  struct Directory {
    std::string path = "/tmp/unpark-bench-" + std::to_string(::getpid());
    ~Directory() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static const Directory directory;
  std::error_code ignored;
  std::filesystem::remove_all(directory.path, ignored);
  return directory.path;
}

inline engine::AppConfig BenchAppConfig() {
  engine::AppConfig config;
  config.dataPath = BenchDataDir();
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
