// The tween runner's frame cost: 10 000 concurrent tweens, and a steady churn of tweens
// started and finished every frame, against an empty frame measured in the same run.
// Allocations per frame come from the global counter (0 is the goal for both).
#include <benchmark/benchmark.h>

#include "frame_runner.h"
#include "framework/tween/tween_extensions.h"
#include "platform/app.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace {

using Korvane::Tween;
namespace TE = Korvane::TweenExtensions;

constexpr int kConcurrent = 10000;

void MakeRunner() { Tween::Create(engine::GameObject::Create("Bootstrap"), kConcurrent + 100); }

void BM_EmptyFrameWithRunner(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::App app(bench::BenchAppConfig());
  MakeRunner();
  bench::RunFrames(state, app);
}
BENCHMARK(BM_EmptyFrameWithRunner)->Unit(benchmark::kMicrosecond);

// Half move transforms, half hand eased floats to a callback; none ends during the run.
void BM_Frame10000Tweens(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::App app(bench::BenchAppConfig());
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
  bench::RunFrames(state, app);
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
  engine::App app(bench::BenchAppConfig());
  MakeRunner();
  engine::GameObject::Create("spawner")->AddComponent<Spawner>();
  bench::RunFrames(state, app);
}
BENCHMARK(BM_FrameChurn100TweensPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
