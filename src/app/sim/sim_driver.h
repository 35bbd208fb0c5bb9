// SimDriver: the headless game behind unpark-sim. It runs the whole game without a
// window at a fixed frame time and answers one JSON command line with one JSON reply
// line (protocol: docs/sim.md). Bad commands get {"ok":false,"error":...}; nothing a
// command says ends the driver except "quit".
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/sim/frame_perf.h"
#include "app/sim/sim_options.h"
#include "platform/math.h"
#include "scene/game_scene.h"

namespace engine {
class App;
}
struct SimCommand;

// What a program around the driver adds to it: the window build (unpark --script) draws
// and shows every frame and answers "screenshot"; unpark-sim leaves all of it empty.
struct SimHost {
  std::function<void()> launched;   // after every launch and relaunch: a new App is live
  std::function<void()> frameDone;  // after every frame the driver runs
  // Writes the current frame as a PNG at `path`; returns the error, or empty when done.
  std::function<std::string(const std::string& path)> screenshot;
};

class SimDriver {
 public:
  explicit SimDriver(SimOptions options, SimHost host = {});
  ~SimDriver();
  SimDriver(const SimDriver&) = delete;
  SimDriver& operator=(const SimDriver&) = delete;

  // Starts the game (a fresh App on the data directory): every launch step at once.
  void Launch();
  // The launch in its steps, for a caller that gives each a task of its own (the browser
  // page): the App with the data assets read, their templates and the scene registered,
  // the scene built, then the launched hook and the first frame. Steps run in order, each
  // once per launch.
  static constexpr int kLaunchSteps = 4;
  void LaunchStep(int step);
  // Ends the run as a killed app would and starts again on the same data.
  void Relaunch();
  // Ends the run and starts a new game on an empty data directory of its own, with the
  // random generator seeded `seed` and the wall clock at `clock`: a replay's fixed start,
  // whatever ran before, on the options' screen size even in a window. False (with
  // `error`) when no directory can be made.
  bool Restart(unsigned long long seed, double clock, std::string& error);
  // One command line in, one reply line out (no newline).
  std::string Handle(const std::string& line);
  bool QuitRequested() const { return quit_; }

  // Runs `frames` frames (none while the application is paused).
  int Step(int frames);
  // One frame of `dt` seconds measured on the wall clock (the window's loop of play),
  // timed for state.perf.
  void Frame(float dt) { RunFrame(dt, true); }
  engine::App& App() { return *app_; }

 private:
  // One frame, timed for state.perf; `wallClock` as in engine::App::Frame.
  void RunFrame(float dt, bool wallClock);
  nlohmann::json Run(const SimCommand& command);
  nlohmann::json Swipe(const SimCommand& command);
  // A rotation or window resize: the new size and safe area, then one frame.
  nlohmann::json ChangeScreen(const SimCommand& command);
  // The hint and undo buttons' actions, once the board is at rest.
  nlohmann::json Help(bool hint);
  // `open`: a screen by the name it registered with the hub (screens/ui_controller.h).
  nlohmann::json OpenScreen(const SimCommand& c);
  // Steps until the input queue is empty, then one frame more.
  void DrainInput();
  // The screen size of the options and the safe area last set (the whole screen when none is).
  void ApplyScreen();

  SimOptions options_;
  SimHost host_;
  std::unique_ptr<engine::App> app_;
  engine::Rect safeArea_;  // empty: the whole screen
  FramePerf perf_;  // frames since the last `state`
  int launches_ = 0;
  bool paused_ = false;
  bool quit_ = false;
  bool drawFrames_ = true;     // false after a Restart that asked for a fast replay
  bool fixedScreen_ = false;  // since a Restart: the options' screen, not the window's
  std::string restartDir_;  // the data directory Restart made (removed with the driver)
  GameScene::Content loaded_;  // between the launch's first two steps
};
