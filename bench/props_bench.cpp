// The scenery props in a frame: an environment's worth of every prop template, idle
// (windmills turning, lamps flickering, arrows and lights making their checks) and with a
// tap every frame, against a frame with only the tween runner, with heap allocations per
// frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "board/environment_prop.h"
#include "frame_runner.h"
#include "framework/tween/tween.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/templates.h"
#include "scene/props/prop_templates.h"

namespace {

struct Scenery {
  std::unique_ptr<engine::App> app;
  std::vector<EnvironmentProp*> props;

  explicit Scenery(int copies) {
    engine::Log::SetEcho(false);
    app = std::make_unique<engine::App>(bench::BenchAppConfig());
    Korvane::Tween::Create(engine::GameObject::Create("Bootstrap"));
    PropTemplates::Register();
    for (int i = 0; i < copies; ++i)
      for (const char* name : PropTemplates::kAll)
        props.push_back(EnvironmentProp::On(engine::Instantiate(name, {2.0f * i, 0.0f, 0.0f}, engine::kQuaternionIdentity)));
  }
};

void Run(benchmark::State& state, int copies, bool taps) {
  Scenery scenery(copies);
  std::size_t next = 0;
  bench::RunSteps(state, [&] {
    if (taps && !scenery.props.empty()) scenery.props[next++ % scenery.props.size()]->Tap();
    scenery.app->Frame(1.0f / 60.0f);
  });
  state.counters["props"] = static_cast<double>(scenery.props.size());
}

void BM_FrameWithoutProps(benchmark::State& state) { Run(state, 0, false); }
BENCHMARK(BM_FrameWithoutProps)->Unit(benchmark::kMicrosecond);

// Four of each of the 13 templates: more than any environment places.
void BM_FrameWithIdleProps(benchmark::State& state) { Run(state, 4, false); }
BENCHMARK(BM_FrameWithIdleProps)->Unit(benchmark::kMicrosecond);

void BM_FrameWithATapEveryFrame(benchmark::State& state) { Run(state, 4, true); }
BENCHMARK(BM_FrameWithATapEveryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
