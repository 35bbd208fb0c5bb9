// RunUnpark: the context (window or EGL), the view, the driver, the script, the loop.
#include "app/window/unpark_program.h"

#include <fstream>
#include <iostream>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/sim/sim_driver.h"
#include "app/window/game_view.h"
#include "platform/clock.h"
#include "platform/data_lock.h"
#include "platform/prefs.h"
#include "platform/ui_atlas_painter.h"

#ifdef UNPARK_HAS_EGL
#include "platform/gl/egl_offscreen_context.h"
#endif
#ifdef UNPARK_HAS_WINDOW
#include "app/window/window_game.h"
#endif

namespace {

// Runs the script's commands; false when one of them failed (or the file is unreadable).
bool RunScript(SimDriver& driver, const std::string& path, const bool& windowClosed) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "error: " << path << ": cannot be read\n";
    return false;
  }
  bool allOk = true;
  std::string line;
  for (int number = 1; std::getline(in, line) && !driver.QuitRequested() && !windowClosed; ++number) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    const std::string reply = driver.Handle(line);
    std::cout << reply << "\n" << std::flush;
    const nlohmann::json parsed = nlohmann::json::parse(reply, nullptr, false);
    if (!parsed.is_object() || parsed.value("ok", false) != true) {
      allOk = false;
      const std::string message = parsed.is_object() ? parsed.value("error", std::string("failed")) : reply;
      std::cerr << "error: " << path << ":" << number << ": " << message << "\n";
    }
  }
  return allOk;
}

}  // namespace

int RunUnpark(const UnparkOptions& options) {
  SimOptions sim = options.sim;
  // One copy of the game per data directory: a second one would overwrite the first's saves.
  std::string lockError;
  const std::unique_ptr<engine::DataLock> lock = engine::DataLock::Acquire(sim.DataDirectory(), lockError);
  if (lock == nullptr) {
    std::cerr << "error: " << lockError << "\n";
    return kDataInUseStatus;
  }
  if (options.offscreen) {
#ifdef UNPARK_HAS_EGL
    // The context is made while the game launches; the renderer starts once the App is
    // live, before its first frame, its atlases read while the context is still being made.
    engine::gl::EglOffscreenContext::Pending pending = engine::gl::EglOffscreenContext::CreateAsync();
    std::unique_ptr<engine::gl::EglOffscreenContext> offscreen;
    std::unique_ptr<GameView> view;
    std::string error;
    SimHost host;
    host.launched = [&] {
      if (view == nullptr && error.empty()) {
        const engine::PaintedAtlases atlases = engine::BuiltinAtlases();
        offscreen = pending.Take(&error);
        if (offscreen == nullptr) error = "no offscreen rendering: " + error;
        else view = std::make_unique<GameView>(sim.screenWidth, sim.screenHeight, false, &atlases);
        if (view != nullptr && !view->ok()) error = "the renderer did not start (see the log above)";
      }
      if (error.empty()) view->Attach();
    };
    host.frameDone = [&] {
      if (view != nullptr) view->FrameDone();
    };
    host.screenshot = [&](const std::string& path) { return error.empty() ? view->Screenshot(path) : error; };
    SimDriver driver(sim, std::move(host));
    driver.Launch();
    if (!error.empty()) {
      std::cerr << "error: " << error << "\n";
      return 1;
    }
    const bool windowClosed = false;
    const bool ok = RunScript(driver, options.script, windowClosed);
    engine::Prefs::Save();
    return ok ? 0 : 2;
#else
    std::cerr << "error: this build has no offscreen rendering (EGL)\n";
    return 2;
#endif
  }
#ifdef UNPARK_HAS_WINDOW
  engine::gl::WindowOptions def;
  if (options.screenGiven) def.width = sim.screenWidth, def.height = sim.screenHeight;
  std::string error;
  const std::unique_ptr<WindowGame> game = WindowGame::Create(sim, def, &error);
  if (game == nullptr) {
    std::cerr << "error: " << error << " (unpark --offscreen --script FILE draws without a display)\n";
    return 1;
  }
  SimDriver& driver = game->driver();
  bool ok = true;
  if (!options.script.empty()) ok = RunScript(driver, options.script, game->closed());
  if (!driver.QuitRequested() && !game->closed()) {
    // Played by a person: the device's own clock (a script keeps its simulated one).
    if (options.script.empty() && !options.clockGiven) engine::Clock::UseSystemClock();
    game->Run();
  }
  engine::Prefs::Save();
  return ok ? 0 : 2;
#else
  std::cerr << "error: this build has no window (build the dev preset); unpark --offscreen --script FILE draws "
               "without one\n";
  return 2;
#endif
}
