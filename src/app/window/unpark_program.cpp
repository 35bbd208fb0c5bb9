// RunUnpark: the context (window or EGL), the view, the driver, the script, the loop.
#include "app/window/unpark_program.h"

#include <fstream>
#include <iostream>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/sim/sim_driver.h"
#include "app/window/game_view.h"
#include "platform/app.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/prefs.h"

#ifdef UNPARK_HAS_EGL
#include "platform/gl/egl_offscreen_context.h"
#endif
#ifdef UNPARK_HAS_WINDOW
#include "platform/gl/glfw_window.h"
#include "platform/gl/openal_audio_backend.h"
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
  bool windowClosed = false;
#ifdef UNPARK_HAS_EGL
  std::unique_ptr<engine::gl::EglOffscreenContext> offscreen;
#endif
#ifdef UNPARK_HAS_WINDOW
  std::unique_ptr<engine::gl::GlfwWindow> window;
#endif
  std::string error;
  if (options.offscreen) {
#ifdef UNPARK_HAS_EGL
    offscreen = engine::gl::EglOffscreenContext::Create(&error);
    if (offscreen == nullptr) {
      std::cerr << "error: no offscreen rendering: " << error << "\n";
      return 1;
    }
#else
    std::cerr << "error: this build has no offscreen rendering (EGL)\n";
    return 2;
#endif
  } else {
#ifdef UNPARK_HAS_WINDOW
    engine::UseOpenALAudio();
    engine::gl::WindowOptions def;
    if (options.screenGiven) def.width = sim.screenWidth, def.height = sim.screenHeight;
    window = engine::gl::GlfwWindow::Create(def, &error);
    if (window == nullptr) {
      std::cerr << "error: no window: " << error << " (unpark --offscreen --script FILE draws without a display)\n";
      return 1;
    }
    sim.screenWidth = window->framebufferWidth();
    sim.screenHeight = window->framebufferHeight();
#else
    std::cerr << "error: this build has no window (build the dev preset); unpark --offscreen --script FILE draws "
                 "without one\n";
    return 2;
#endif
  }

  const bool windowed = !options.offscreen;
  GameView view(sim.screenWidth, sim.screenHeight, windowed);
  if (!view.ok()) {
    std::cerr << "error: the renderer did not start (see the log above)\n";
    return 1;
  }
  SimHost host;
  host.launched = [&] {
    view.Attach();
#ifdef UNPARK_HAS_WINDOW
    if (window != nullptr) {  // the window's size, not the driver's default
      engine::Screen::SetSize(window->framebufferWidth(), window->framebufferHeight());
      engine::Screen::SetSafeArea({0.0f, 0.0f, static_cast<float>(window->framebufferWidth()),
                                   static_cast<float>(window->framebufferHeight())});
    }
#endif
  };
#ifdef UNPARK_HAS_WINDOW
  host.frameDone = [&] {
    if (window == nullptr) return;
    view.Resize(window->framebufferWidth(), window->framebufferHeight());
    view.Present();
    windowClosed = windowClosed || !window->Present();
  };
#endif
  host.screenshot = [&](const std::string& path) { return view.Screenshot(path); };

  SimDriver driver(sim, host);
  driver.Launch();
  bool ok = true;
  if (!options.script.empty()) ok = RunScript(driver, options.script, windowClosed);

#ifdef UNPARK_HAS_WINDOW
  if (window != nullptr && !driver.QuitRequested() && !windowClosed) {
    // Played by a person: the device's own clock (a script keeps its simulated one).
    if (options.script.empty() && !options.clockGiven) engine::Clock::UseSystemClock();
    window->Run([&](float dt) {
      view.Resize(window->framebufferWidth(), window->framebufferHeight());
      driver.App().Frame(dt);
      view.Present();
      return !driver.QuitRequested();
    });
  }
#endif
  engine::Prefs::Save();
  return ok ? 0 : 2;
}
