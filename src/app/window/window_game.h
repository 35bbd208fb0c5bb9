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
#include "platform/ui_atlas_painter.h"

class WindowGame {
 public:
  // Opens the window, plays through OpenAL and launches the game on `options` (its
  // screen becomes the window's framebuffer). Null with `error` set when there is no
  // window or the renderer does not start.
  static std::unique_ptr<WindowGame> Create(SimOptions options, const engine::gl::WindowOptions& window,
                                            std::string* error);
  // The browser page's start, in steps it runs in tasks of their own (no single task
  // holds its main thread for the whole start), the game launched before the window so
  // that its launch runs while the browser still makes its first WebGL context: Prepare
  // (the sound and the driver, on the canvas's size), LaunchStep until it is false (one
  // step of the driver's launch a call, then the renderer's atlases read ahead), Open
  // (the window; false with `error` set when there is none),
  // StartRenderer (false with `error` set when it does not start; the view is attached to
  // the game launched by then), then Run.
  static std::unique_ptr<WindowGame> Prepare(SimOptions options);
  bool LaunchStep();
  bool Open(const engine::gl::WindowOptions& window, std::string* error);
  bool StartRenderer(std::string* error);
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
  // What the driver calls back: the view attached at every launch, each frame shown.
  SimHost Host();
  // The live App gets the view (when there is one yet) and the window's screen (the
  // canvas's before the window opened).
  void Attach();

  std::unique_ptr<engine::gl::GlfwWindow> window_;
  std::unique_ptr<GameView> view_;
  std::unique_ptr<SimDriver> driver_;
  std::function<void()> afterFrame_;
  engine::PaintedAtlases atlases_;  // read ahead by the last launch step, until uploaded
  int launchStep_ = 0;
  bool closed_ = false;
};
