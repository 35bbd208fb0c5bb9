// Start-up cost: from nothing to the first frame of the offscreen game (an EGL context,
// the renderer, the driver's launch with the renderer attached, the first frame drawn
// and read back) against the headless driver's own start, alternately in the same run,
// with the time of each step beside, and the same frame drawn again (the draw alone).
// A first start's first frame lies under the loader's fade and the privacy question, so
// its scene is not drawn (docs/renderer.md): the frame after the fade, the first with its
// scene, and the one after it are timed too.
// Beside the wall times, the processor time of all the process's threads (the software
// rasteriser's too): on a shared machine under load it moves far less than the wall.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

#include "app/sim/sim_driver.h"
#include "app/window/game_view.h"
#include "frame_runner.h"
#include "platform/detail/render_world.h"
#include "platform/gl/egl_offscreen_context.h"
#include "platform/log.h"
#include "platform/ui_atlas_painter.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }
// Processor seconds of the whole process, every thread.
double Cpu() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

SimOptions FreshOptions(int width = 1080, int height = 1920) {
  SimOptions options;
  options.screenWidth = width;
  options.screenHeight = height;
  options.dataDir = bench::BenchDataDir();  // emptied: every start is a first start
  options.clock = 1.7e9;
  return options;
}

double DriverStart() {
  const Clock::time_point start = Clock::now();
  SimDriver driver(FreshOptions());
  driver.Launch();
  return Since(start);
}

// The program's order (unpark --offscreen): the context is made on a thread of its own
// while the driver launches; the renderer's atlases are read while it is still being
// made, and `context` is what the launch then still waits for it.
struct OffscreenSteps {
  double atlases = 0, context = 0, renderer = 0, launch = 0, attach = 0, firstFrame = 0;
  double nextFrame = 0;  // the same frame drawn again: what drawing costs without first-use work
  double sceneFrame = 0, sceneAgain = 0;  // after the fade: the first frame with its scene, the next
  double cpu = 0, frameCpu = 0, nextFrameCpu = 0, sceneFrameCpu = 0;  // processor time: the whole start, frames
  double Total() const { return atlases + context + renderer + launch + firstFrame; }
};

// False when this machine has no surfaceless EGL display.
bool OffscreenStart(int width, int height, OffscreenSteps& steps) {
  const double cpuStart = Cpu();
  Clock::time_point start = Clock::now();
  engine::gl::EglOffscreenContext::Pending pending = engine::gl::EglOffscreenContext::CreateAsync();
  std::unique_ptr<engine::gl::EglOffscreenContext> context;
  std::unique_ptr<GameView> view;
  SimHost host;
  host.launched = [&] {
    Clock::time_point step = Clock::now();
    const engine::PaintedAtlases atlases = engine::BuiltinAtlases();
    steps.atlases = Since(step);
    step = Clock::now();
    context = pending.Take();
    steps.context = Since(step);
    if (context == nullptr) return;
    step = Clock::now();
    view = std::make_unique<GameView>(width, height, false, &atlases);
    steps.renderer = Since(step);
    step = Clock::now();
    view->Attach();
    steps.attach = Since(step);
  };
  SimDriver driver(FreshOptions(width, height), std::move(host));
  driver.Launch();
  if (view == nullptr) return false;
  steps.launch = Since(start) - steps.atlases - steps.context - steps.renderer;

  start = Clock::now();
  double cpu = Cpu();
  std::vector<std::uint8_t> pixels;
  if (!view->ReadFrame(pixels)) return false;
  steps.firstFrame = Since(start);
  steps.frameCpu = Cpu() - cpu;
  steps.cpu = Cpu() - cpuStart;

  start = Clock::now();
  cpu = Cpu();
  if (!view->ReadFrame(pixels)) return false;
  steps.nextFrame = Since(start);
  steps.nextFrameCpu = Cpu() - cpu;

  driver.Step(60);  // a second: the fade has lifted
  start = Clock::now();
  cpu = Cpu();
  if (!view->ReadFrame(pixels)) return false;
  steps.sceneFrame = Since(start);
  steps.sceneFrameCpu = Cpu() - cpu;
  driver.Step(1);
  start = Clock::now();
  if (!view->ReadFrame(pixels)) return false;
  steps.sceneAgain = Since(start);
  return true;
}

// One iteration: an offscreen start (timed) and a driver start (the baseline), on a
// screen of range(0) x range(1) pixels (software GL draws the frame in time that grows
// with its pixels).
void BM_OffscreenStartVsDriver(benchmark::State& state) {
  engine::Log::SetEcho(false);
  OffscreenSteps sum;
  double driver = 0;
  int runs = 0;
  for (auto _ : state) {
    OffscreenSteps steps;
    if (!OffscreenStart(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), steps)) {
      state.SkipWithError("no surfaceless EGL display with GLES 3");
      return;
    }
    state.SetIterationTime(steps.Total());
    driver += DriverStart();
    sum.atlases += steps.atlases, sum.context += steps.context, sum.renderer += steps.renderer, sum.launch += steps.launch;
    sum.attach += steps.attach, sum.firstFrame += steps.firstFrame, sum.nextFrame += steps.nextFrame;
    sum.cpu += steps.cpu, sum.frameCpu += steps.frameCpu, sum.nextFrameCpu += steps.nextFrameCpu;
    sum.sceneFrame += steps.sceneFrame, sum.sceneAgain += steps.sceneAgain, sum.sceneFrameCpu += steps.sceneFrameCpu;
    ++runs;
  }
  const double n = runs;
  const auto ms = [&](double seconds) { return benchmark::Counter(seconds / n * 1000.0); };
  state.counters["driver_ms"] = ms(driver);
  state.counters["x_driver"] = benchmark::Counter(sum.Total() / driver);
  state.counters["atlases_ms"] = ms(sum.atlases);
  state.counters["context_ms"] = ms(sum.context);
  state.counters["renderer_ms"] = ms(sum.renderer);
  state.counters["launch_ms"] = ms(sum.launch);
  state.counters["attach_ms"] = ms(sum.attach);
  state.counters["frame_ms"] = ms(sum.firstFrame);
  state.counters["next_frame_ms"] = ms(sum.nextFrame);
  state.counters["cpu_ms"] = ms(sum.cpu);
  state.counters["frame_cpu_ms"] = ms(sum.frameCpu);
  state.counters["next_frame_cpu_ms"] = ms(sum.nextFrameCpu);
  state.counters["scene_frame_ms"] = ms(sum.sceneFrame);
  state.counters["scene_frame_cpu_ms"] = ms(sum.sceneFrameCpu);
  state.counters["scene_again_ms"] = ms(sum.sceneAgain);
}
BENCHMARK(BM_OffscreenStartVsDriver)
    ->Args({1080, 1920})
    ->Args({360, 640})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
