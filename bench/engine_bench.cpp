// The engine's own frame cost: components with Update and waiting routines, against an
// empty frame measured in the same run.
#include <benchmark/benchmark.h>

#include "frame_runner.h"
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

void BM_EmptyFrame(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::App app(bench::BenchAppConfig());
  bench::RunFrames(state, app);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_Frame1000ComponentsAnd200Routines(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::App app(bench::BenchAppConfig());
  for (int i = 0; i < 1000; ++i) {
    auto* go = engine::GameObject::Create("spinner");
    auto* spinner = go->AddComponent<Spinner>();
    if (i < 200) spinner->StartRoutine(Waiter(i % 17));
  }
  bench::RunFrames(state, app);
}
BENCHMARK(BM_Frame1000ComponentsAnd200Routines)->Unit(benchmark::kMicrosecond);

// Pools switch objects on and off; a frame that toggles 100 small hierarchies must not
// touch the heap.
struct Toggler : engine::Behaviour {
  std::vector<engine::GameObject*> targets;
  void Update() override {
    for (engine::GameObject* target : targets) target->SetActive(!target->activeSelf());
  }
};

void BM_FrameToggling100Objects(benchmark::State& state) {
  engine::App app(bench::BenchAppConfig());
  auto* toggler = engine::GameObject::Create("toggler")->AddComponent<Toggler>();
  for (int i = 0; i < 100; ++i) {
    auto* root = engine::GameObject::Create("pooled");
    root->AddComponent<Spinner>();
    engine::GameObject::Create("child", root->transform())->AddComponent<Spinner>();
    toggler->targets.push_back(root);
  }
  bench::RunFrames(state, app);
}
BENCHMARK(BM_FrameToggling100Objects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
