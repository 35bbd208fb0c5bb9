// Cost of drawing the game: level 17 ("rush-hour", city skin, the docs' pictures) at
// rest after its start, drawn offscreen at 1080 x 1920 through EGL, against the same
// scene's headless frame in the same run. Reports draw calls by pass, triangles, the
// frame's CPU time (the GL driver's work finished within it: llvmpipe draws on the CPU)
// as a multiple of the headless frame, and heap allocations per frame. The frame's
// "Time" is wall time: llvmpipe's threads do most of the drawing, outside "CPU".
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "app/sim/sim_driver.h"
#include "app/window/game_view.h"
#include "frame_runner.h"
#include "platform/detail/render_world.h"
#include "platform/files.h"
#include "platform/gl/egl_offscreen_context.h"
#include "platform/gl/gl_api.h"
#include "platform/log.h"

namespace {

constexpr int kWidth = 1080, kHeight = 1920;

// One game for every benchmark of the run (the context and the renderer live as long).
struct Scene {
  std::unique_ptr<engine::gl::EglOffscreenContext> context;
  std::unique_ptr<GameView> view;
  std::unique_ptr<SimDriver> sim;
  std::string error;

  Scene() {
    engine::Log::SetEcho(false);
    context = engine::gl::EglOffscreenContext::Create(&error);
    if (context == nullptr) return;
    const std::string data = "/tmp/unpark-render-bench";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    // Saved at level 17 in the city, the privacy question answered, no banner.
    engine::Files::WriteAtomic(data + "/prefs.json", R"({"int": {"GDPR": 0}, "float": {}, "string": {
      "settings_no_ads": "True", "settings_actual_level_id": "16", "settings_current_level_id": "16",
      "settings_environment_skin_id": "9", "settings_car_skin_id": "0"}})");
    view = std::make_unique<GameView>(kWidth, kHeight, true);
    if (!view->ok()) {
      error = "the renderer did not start";
      return;
    }
    SimOptions options;
    options.dataDir = data;
    options.clock = 1.7e9;
    SimHost host;
    host.launched = [this] { view->Attach(); };
    sim = std::make_unique<SimDriver>(options, std::move(host));
    sim->Launch();
    Draw(false);  // to the level headless: drawn only where measured
    for (const char* line : {R"({"cmd":"wait","seconds":2.2})", R"({"cmd":"tap","x":540,"y":300})",
                             R"({"cmd":"wait","seconds":1.5})"})
      sim->Handle(line);
  }
  void Draw(bool drawn) { engine::RenderWorld::Current().SetBackend(drawn ? &view->renderer() : nullptr); }
  void Frame(bool drawn) {
    sim->Step(1);
    if (drawn) glFinish();  // the frame's GL work done within the frame
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

// Seconds per frame over `frames` frames.
double TimeFrames(Scene& scene, bool drawn, int frames) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) scene.Frame(drawn);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

void BM_HeadlessFrame(benchmark::State& state) {
  Scene& scene = TheScene();
  if (scene.sim == nullptr) return state.SkipWithError(scene.error.c_str());
  scene.Draw(false);
  bench::RunSteps(state, [&] { scene.Frame(false); });
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMillisecond);

void BM_RenderedFrame(benchmark::State& state) {
  Scene& scene = TheScene();
  if (scene.sim == nullptr) return state.SkipWithError(scene.error.c_str());
  scene.Draw(false);
  const double headless = TimeFrames(scene, false, 120);
  scene.Draw(true);
  TimeFrames(scene, true, 3);  // uploads and first-use compiles out of the way
  bench::AllocationScope allocations;
  double seconds = 0.0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    seconds += TimeFrames(scene, true, 1);
    ++frames;
  }
  const engine::gl::GlFrameStats& stats = scene.view->renderer().stats();
  state.counters["allocs_per_frame"] = static_cast<double>(allocations.Count()) / static_cast<double>(frames);
  state.counters["draws"] = stats.draws();
  state.counters["lit"] = stats.litDraws;
  state.counters["shadow"] = stats.shadowDraws;
  state.counters["ui"] = stats.uiDraws;
  state.counters["particles"] = stats.particleDraws;
  state.counters["ktriangles"] = static_cast<double>(stats.triangles) / 1000.0;
  state.counters["headless_ms"] = headless * 1000.0;
  state.counters["x_headless"] = seconds / static_cast<double>(frames) / headless;
  scene.Draw(false);
}
BENCHMARK(BM_RenderedFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
