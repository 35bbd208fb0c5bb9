// The engine's own frame cost: components with Update and waiting routines, against an
// empty frame measured in the same run.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/app.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace {

struct Spinner : engine::Behaviour {
  float angle = 0.0f;
  void Update() override { angle += 0.5f; }
};

engine::Routine Waiter(int period) {
  for (;;) {
    co_await engine::Seconds(0.001f * static_cast<float>(period));
    co_await engine::NextFrame();
  }
}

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

void BM_EmptyFrame(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::App app(Config());
  RunFrames(state, app);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_Frame1000ComponentsAnd200Routines(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::App app(Config());
  for (int i = 0; i < 1000; ++i) {
    auto* go = engine::GameObject::Create("spinner");
    auto* spinner = go->AddComponent<Spinner>();
    if (i < 200) spinner->StartRoutine(Waiter(i % 17));
  }
  RunFrames(state, app);
}
BENCHMARK(BM_Frame1000ComponentsAnd200Routines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
