// The tween runner's frame cost: 10 000 concurrent tweens, and a steady churn of tweens
// started and finished every frame, against an empty frame measured in the same run.
// Allocations per frame come from the global counter (0 is the goal for both).
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_counter.h"
#include "framework/tween/tween_extensions.h"
#include "platform/app.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace {

using Korvane::Tween;
namespace TE = Korvane::TweenExtensions;

constexpr int kConcurrent = 10000;

engine::AppConfig Config() {
  engine::AppConfig config;
  config.dataPath = "/tmp/unpark-bench";
  config.loadPrefs = false;
  return config;
}

void RunFrames(benchmark::State& state, engine::App& app) {
  for (int i = 0; i < 120; ++i) app.Frame(1.0f / 60.0f);  // warm-up: pools and lists settle
  bench::AllocationScope allocations;
  std::int64_t frames = 0;
  for (auto _ : state) {
    app.Frame(1.0f / 60.0f);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations.Count()) / static_cast<double>(frames));
}

void MakeRunner() { Tween::Create(engine::GameObject::Create("Bootstrap"), kConcurrent + 100); }

void BM_EmptyFrameWithRunner(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::App app(Config());
  MakeRunner();
  RunFrames(state, app);
}
BENCHMARK(BM_EmptyFrameWithRunner)->Unit(benchmark::kMicrosecond);

// Half move transforms, half hand eased floats to a callback; none ends during the run.
void BM_Frame10000Tweens(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::App app(Config());
  MakeRunner();
  static float sink = 0.0f;
  for (int i = 0; i < kConcurrent; ++i) {
    if (i % 2 == 0) {
      auto* object = engine::GameObject::Create("moving");
      TE::DOMove(object->transform(), {1.0f, 2.0f, 3.0f}, 1.0e6f)->SetEasing(Korvane::Ease::Type::SineInOut);
    } else {
      Tween::DoFloat(0.0f, 1.0f, 1.0e6f, [](float v) { sink += v; });
    }
  }
  RunFrames(state, app);
  state.counters["tweens"] = kConcurrent;
}
BENCHMARK(BM_Frame10000Tweens)->Unit(benchmark::kMicrosecond);

// 100 delayed calls of a few frames started every frame: cases are reused from the pools.
struct Spawner : engine::Behaviour {
  int fired = 0;
  void Update() override {
    for (int i = 0; i < 100; ++i) Tween::DelayedCall(0.05f, [this] { ++fired; });
  }
};

void BM_FrameChurn100TweensPerFrame(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::App app(Config());
  MakeRunner();
  engine::GameObject::Create("spawner")->AddComponent<Spawner>();
  RunFrames(state, app);
}
BENCHMARK(BM_FrameChurn100TweensPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
