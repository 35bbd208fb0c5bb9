// The game's window: a GLFW window with a GLES 3 context (a WebGL 2 canvas in the
// browser), its input turned into the engine's pointer events, its size, focus and
// minimised state told to the engine, and the frame loop with vertical sync.
//
// - Mouse: the left button and the cursor while it is held (source Mouse). Touch: the
//   browser's touch events on the canvas (source Touch, touch id as finger), marked
//   handled so the page neither scrolls nor zooms during a swipe. Desktop GLFW has no
//   touch events; touch screens there arrive as the mouse.
// - Size: Screen::SetSize follows the framebuffer (pixels), so a resize or a turned
//   phone re-frames the camera and the UI; the safe area is the whole window. In the
//   browser the page lays the canvas out and its drawing buffer follows that size times
//   the device pixel ratio within the render-scale cap (render_scale.h; checked every
//   frame); the safe area leaves out the page's safe-area insets (notches, the home bar),
//   and Screen::dpi is 160 per CSS pixel.
// - Focus and minimise (a hidden page counts as minimised): Application::SetFocused /
//   SetPaused, which the game answers by holding its time and sound. A minimised window
//   waits for events without running frames; a window without focus runs at most 10
//   frames per second. Neither spins the CPU.
#pragma once

#include <functional>
#include <memory>
#include <string>

struct GLFWwindow;

namespace engine::gl {

struct WindowOptions {
  std::string title = "Unpark";
  // Window units (logical pixels); 0 x 0 opens a 9:16 window about 90 % of the primary
  // monitor's work-area height, never larger than the work area, centred in it.
  int width = 0;
  int height = 0;
  bool resizable = true;
  // The least size a player can drag the window to (window units).
  int minWidth = 360;
  int minHeight = 360;
};

class GlfwWindow {
 public:
  // Opens the window and makes its context current; null with `error` set when there
  // is no display or no GLES 3 driver.
  static std::unique_ptr<GlfwWindow> Create(const WindowOptions& options, std::string* error = nullptr);
  ~GlfwWindow();
  GlfwWindow(const GlfwWindow&) = delete;
  GlfwWindow& operator=(const GlfwWindow&) = delete;

  int framebufferWidth() const { return framebufferWidth_; }
  int framebufferHeight() const { return framebufferHeight_; }
  // Framebuffer pixels per window unit (a HiDPI screen: 2); in the browser 1, as the page
  // already sizes the canvas within the render-scale cap.
  float pixelRatio() const;
  bool minimized() const { return minimized_; }
  bool focused() const { return focused_; }

  // Calls `frame(dt)` once per displayed frame (dt: real seconds since the last one)
  // until it returns false, the window is closed or the game quits; `frame` draws, and
  // the loop swaps with the vertical sync of QualitySettings::vSyncCount. Where the swap
  // does not wait (a count of 0, a display without vertical sync) the loop sleeps to
  // Application::targetFrameRate, else 60 frames per second. In the browser the page's
  // frame callback calls it and Run returns at once.
  void Run(std::function<bool(float dt)> frame);
  // For frames driven from outside the loop (a script): shows the drawn frame and takes
  // the window's events; false once the window was asked to close.
  bool Present();
  // Tells Screen the framebuffer's size and safe area again (an App launched after the
  // window opened starts from other values).
  void UpdateScreen();
#ifdef __EMSCRIPTEN__
  // Before there is a window: sizes the page's canvas as the window will and tells Screen
  // its size, safe area and density, so the game can launch while the browser still makes
  // its first WebGL context. `width` x `height`: the canvas's pixels.
  static void FitCanvasScreen(int& width, int& height);
#endif

  // Engine-internal (GLFW callbacks).
  void OnFramebufferSize(int width, int height);
  void OnCursor(double x, double y);
  void OnMouseButton(int button, int action);
  void OnFocus(bool focused);
  void OnIconify(bool minimized);

 private:
  GlfwWindow() = default;
  bool Step();  // one turn of the loop; false when it ends

  GLFWwindow* window_ = nullptr;
  std::function<bool(float)> frame_;
  int framebufferWidth_ = 0, framebufferHeight_ = 0;
  double cursorX_ = 0.0, cursorY_ = 0.0;
  bool mouseDown_ = false;
  bool minimized_ = false;
  bool focused_ = true;
  [[maybe_unused]] int swapInterval_ = -1;  // native: the swap interval in force
  double lastTime_ = 0.0;
};

}  // namespace engine::gl
