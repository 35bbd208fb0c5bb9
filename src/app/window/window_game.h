// WindowGame: the game in a GLFW window (a desktop window, or the canvas of the browser
// page): the window, the view attached to every launch, and the driver that runs the
// game and answers the driver's commands (a script's, or the browser test hook's).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/sim/sim_driver.h"
#include "app/window/game_view.h"
#include "platform/gl/glfw_window.h"

class WindowGame {
 public:
  // Opens the window, plays through OpenAL and launches the game on `options` (its
  // screen becomes the window's framebuffer). Null with `error` set when there is no
  // window or the renderer does not start.
  static std::unique_ptr<WindowGame> Create(SimOptions options, const engine::gl::WindowOptions& window,
                                            std::string* error);
  // Create in its three steps, for a caller that runs each in a task of its own (the
  // browser page: no single task holds its main thread for the whole start). Open makes
  // the window (null with `error` set when there is none), StartRenderer the renderer
  // (false with `error` set when it does not start), Launch the game.
  static std::unique_ptr<WindowGame> Open(const engine::gl::WindowOptions& window, std::string* error);
  bool StartRenderer(std::string* error);
  void Launch(SimOptions options);
  ~WindowGame();
  WindowGame(const WindowGame&) = delete;
  WindowGame& operator=(const WindowGame&) = delete;

  SimDriver& driver() { return *driver_; }
  // Set once the window was asked to close while the driver ran frames (a script).
  const bool& closed() const { return closed_; }

  // Frames of play at the display's pace with real frame times, each followed by
  // `afterFrame` (when given), until the window closes or the game quits. In the browser
  // the page's frame callback runs them and Run returns at once: the game must outlive it.
  void Run(std::function<void()> afterFrame = {});

 private:
  WindowGame() = default;

  std::unique_ptr<engine::gl::GlfwWindow> window_;
  std::unique_ptr<GameView> view_;
  std::unique_ptr<SimDriver> driver_;
  std::function<void()> afterFrame_;
  bool closed_ = false;
};
