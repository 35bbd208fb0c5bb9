// Cost of drawing the game: levels at rest after their start, drawn offscreen at
// 1080 x 1920 through EGL, against the same scene's headless frame in the same run. The
// cases: the smallest board, level 17 ("rush-hour", the docs' pictures) in every place,
// and the two densest shipped boards (the most objects, the most kinds). Reports draw
// calls by pass, triangles, the frame's time (the GL work finished within it: llvmpipe
// draws on the CPU, mostly on threads of its own, so the frame is wall time) and heap
// allocations per frame; and a level transition's frames (the win panel's "continue"
// into the next level) as their median and slowest.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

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

// The context and the renderer live as long as the run; each case launches its game.
struct Gl {
  std::unique_ptr<engine::gl::EglOffscreenContext> context;
  std::unique_ptr<GameView> view;
  std::string error;
  Gl() {
    engine::Log::SetEcho(false);
    context = engine::gl::EglOffscreenContext::Create(&error);
    if (context == nullptr) return;
    view = std::make_unique<GameView>(kWidth, kHeight, true);
    if (!view->ok()) error = "the renderer did not start";
  }
};

Gl& TheGl() {
  static Gl gl;
  return gl;
}

// A game saved at `level` (0-based) in place `skin`, started and at rest.
struct Scene {
  std::unique_ptr<SimDriver> sim;
  std::string data;

  Scene(int level, int skin) {
    // Of this run alone: other checkouts' benchmarks may run at the same time.
    data = "/tmp/unpark-render-bench-" + std::to_string(getpid());
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    const std::string id = std::to_string(level);
    // The privacy question answered, no banner.
    engine::Files::WriteAtomic(data + "/prefs.json", R"({"int": {"GDPR": 0}, "float": {}, "string": {
      "settings_no_ads": "True", "settings_actual_level_id": ")" + id + R"(", "settings_current_level_id": ")" + id +
                                                         R"(", "settings_environment_skin_id": ")" + std::to_string(skin) +
                                                         R"(", "settings_car_skin_id": "0"}})");
    SimOptions options;
    options.dataDir = data;
    options.clock = 1.7e9;
    SimHost host;
    host.launched = [] { TheGl().view->Attach(); };
    sim = std::make_unique<SimDriver>(options, std::move(host));
    sim->Launch();
    Draw(false);  // to the level headless: drawn only where measured
    Run({R"({"cmd":"wait","seconds":2.2})", R"({"cmd":"tap","x":540,"y":300})", R"({"cmd":"wait","seconds":1.5})"});
  }
  ~Scene() {
    Draw(false);
    sim.reset();
    std::filesystem::remove_all(data);
  }
  void Run(std::initializer_list<const char*> lines) {
    for (const char* line : lines) sim->Handle(line);
  }
  static void Draw(bool drawn) {
    engine::RenderWorld::Current().SetBackend(drawn ? &TheGl().view->renderer() : nullptr);
  }
  void Frame(bool drawn) {
    sim->Step(1);
    if (drawn) glFinish();  // the frame's GL work done within the frame
  }
  // Seconds per frame over `frames` frames.
  double TimeFrames(bool drawn, int frames) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) Frame(drawn);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
  }
};

void Report(benchmark::State& state, double headless, double drawnSeconds, std::int64_t frames) {
  const engine::gl::GlFrameStats& stats = TheGl().view->renderer().stats();
  state.counters["draws"] = stats.draws();
  state.counters["lit"] = stats.litDraws;
  state.counters["shadow"] = stats.shadowDraws;
  state.counters["ui"] = stats.uiDraws;
  state.counters["particles"] = stats.particleDraws;
  state.counters["ktriangles"] = static_cast<double>(stats.triangles) / 1000.0;
  state.counters["headless_ms"] = headless * 1000.0;
  state.counters["x_headless"] = drawnSeconds / static_cast<double>(frames) / headless;
}

// A level at rest: draws, triangles and the frame against the headless one.
void BM_Level(benchmark::State& state) {
  Gl& gl = TheGl();
  if (gl.view == nullptr || !gl.view->ok()) return state.SkipWithError(gl.error.c_str());
  Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const double headless = scene.TimeFrames(false, 120);
  Scene::Draw(true);
  scene.TimeFrames(true, 3);  // uploads and first-use compiles out of the way
  bench::AllocationScope allocations;
  double seconds = 0.0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    seconds += scene.TimeFrames(true, 1);
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations.Count()) / static_cast<double>(frames);
  Report(state, headless, seconds, frames);
}
// Level 17 in the city, seaside, snow, desert and park; the first level; the densest boards.
BENCHMARK(BM_Level)
    ->ArgNames({"level", "place"})
    ->Args({16, 9})
    ->Args({16, 10})
    ->Args({16, 11})
    ->Args({16, 12})
    ->Args({16, 13})
    ->Args({0, 9})
    ->Args({942, 9})
    ->Args({996, 9})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Level 17's win panel, "continue", then the first 30 frames of the way into level 18
// drawn (the half second of the camera and the board's layout sliding): their
// median and slowest against level 17's frame at rest before.
void BM_Transition(benchmark::State& state) {
  Gl& gl = TheGl();
  if (gl.view == nullptr || !gl.view->ok()) return state.SkipWithError(gl.error.c_str());
  for (auto _ : state) {
    state.PauseTiming();
    Scene scene(16, 9);
    // Its shortest solution (docs/screenshots.jsonl), then the coin rain.
    scene.Run({R"({"cmd":"swipe","car":0,"dir":"up"})", R"({"cmd":"wait","seconds":1.0})",
               R"({"cmd":"swipe","car":6,"dir":"up"})", R"({"cmd":"wait","seconds":1.0})",
               R"({"cmd":"swipe","car":5,"dir":"left"})", R"({"cmd":"wait","seconds":1.0})",
               R"({"cmd":"swipe","car":8,"dir":"right"})", R"({"cmd":"wait","seconds":1.0})",
               R"({"cmd":"swipe","car":6,"dir":"left"})", R"({"cmd":"wait","seconds":1.0})",
               R"({"cmd":"swipe","car":4,"dir":"down"})", R"({"cmd":"wait","seconds":1.0})",
               R"({"cmd":"swipe","car":2,"dir":"down"})", R"({"cmd":"wait","seconds":1.0})",
               R"({"cmd":"swipe","car":1,"dir":"up"})", R"({"cmd":"wait","seconds":1.0})",
               R"({"cmd":"swipe","car":0,"dir":"up"})", R"({"cmd":"wait","seconds":1.0})",
               R"({"cmd":"swipe","car":0,"dir":"right"})", R"({"cmd":"wait","seconds":1.0})",
               R"({"cmd":"swipe","car":1,"dir":"up"})", R"({"cmd":"wait","seconds":7.0})"});
    Scene::Draw(true);
    scene.TimeFrames(true, 3);
    const double rest = scene.TimeFrames(true, 5);
    state.ResumeTiming();
    scene.sim->Handle(R"({"cmd":"tap","x":540,"y":300})");  // collect and go on
    std::vector<double> frames;
    frames.reserve(30);
    bench::AllocationScope allocations;
    int merges = 0;
    for (int i = 0; i < 30; ++i) {
      frames.push_back(scene.TimeFrames(true, 1));
      merges += TheGl().view->renderer().stats().merges;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.Count()) / 30.0;
    state.counters["merges"] = merges;
    std::sort(frames.begin(), frames.end());
    state.counters["rest_ms"] = rest * 1000.0;
    state.counters["median_ms"] = frames[frames.size() / 2] * 1000.0;
    state.counters["slowest_ms"] = frames.back() * 1000.0;
  }
}
BENCHMARK(BM_Transition)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Level 17 at rest drawn with 4, 2 or no samples per pixel, at 1080 x 1920 and at half
// that per side (a frame the dynamic resolution stepped down to its floor).
void BM_Samples(benchmark::State& state) {
  Gl& gl = TheGl();
  if (gl.view == nullptr || !gl.view->ok()) return state.SkipWithError(gl.error.c_str());
  engine::gl::GlRendererOptions options;
  options.samples = static_cast<int>(state.range(0));
  engine::gl::GlRenderer renderer(options);
  const int divisor = static_cast<int>(state.range(1));
  renderer.Resize(kWidth / divisor, kHeight / divisor);
  Scene scene(16, 9);
  engine::RenderWorld::Current().SetBackend(&renderer);
  scene.TimeFrames(true, 3);
  double seconds = 0.0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    seconds += scene.TimeFrames(true, 1);
    ++frames;
  }
  state.counters["samples"] = renderer.samples();
  state.counters["frame_ms"] = seconds / static_cast<double>(frames) * 1000.0;
}
BENCHMARK(BM_Samples)
    ->ArgNames({"samples", "divisor"})
    ->Args({4, 1})
    ->Args({2, 1})
    ->Args({0, 1})
    ->Args({4, 2})
    ->Args({2, 2})
    ->Args({0, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
