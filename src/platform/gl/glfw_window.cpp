// GLFW window, input and loop; the browser's touch events through Emscripten's HTML5
// callbacks.
#include "platform/gl/glfw_window.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/application.h"
#include "platform/gl/render_scale.h"
#include "platform/input.h"
#include "platform/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#endif

namespace engine::gl {

namespace {

GlfwWindow* Owner(GLFWwindow* window) { return static_cast<GlfwWindow*>(glfwGetWindowUserPointer(window)); }

std::string& LastGlfwError() {
  static std::string error;
  return error;
}

#ifdef __EMSCRIPTEN__
// The page lays the canvas out (full screen); its drawing buffer follows that size in
// device pixels within the render-scale cap (at most `maxRatio` device pixels per CSS
// pixel and `budget` pixels in all; the browser upscales the rest), so a 3x phone draws
// what a 2x one does. Browser.setCanvasSize tells Emscripten's GLFW, which raises the
// framebuffer-size callback. False when unchanged.
EM_JS(int, unpark_fit_canvas, (float maxRatio, double budget), {
  var canvas = Module['canvas'];
  if (!canvas) return 0;
  var rect = canvas.getBoundingClientRect();
  var ratio = Math.min(window.devicePixelRatio || 1, maxRatio);
  var width = rect.width * ratio, height = rect.height * ratio;
  if (budget > 0 && width * height > budget) {
    var fit = Math.sqrt(budget / (width * height));
    width *= fit;
    height *= fit;
  }
  width = Math.max(1, Math.round(width));
  height = Math.max(1, Math.round(height));
  if (canvas.width === width && canvas.height === height) return 0;
  Browser.setCanvasSize(width, height);
  return 1;
});

int FitCanvas() {
  const RenderScaleOptions cap;
  return unpark_fit_canvas(cap.maxPixelRatio, static_cast<double>(cap.pixelBudget));
}

// The page's safe-area insets (notches, rounded corners, home bar) in CSS pixels: top,
// right, bottom, left, read from an invisible element padded by env(safe-area-inset-*).
EM_JS(void, unpark_safe_area_insets, (float* out), {
  var probe = document.getElementById('unpark-safe-area');
  if (!probe) {
    probe = document.createElement('div');
    probe.id = 'unpark-safe-area';
    probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
        'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
    document.body.appendChild(probe);
  }
  var style = getComputedStyle(probe);
  var sides = [style.paddingTop, style.paddingRight, style.paddingBottom, style.paddingLeft];
  for (var i = 0; i < 4; ++i) HEAPF32[(out >> 2) + i] = parseFloat(sides[i]) || 0;
});

// Emscripten's GLFW turns touches into presses of the left mouse button at the last
// mouse position; the window takes touches itself (OnTouch), so those listeners go.
EM_JS(void, unpark_take_touch_from_glfw, (), {
  var canvas = Module['canvas'];
  canvas.removeEventListener('touchstart', GLFW.onMouseButtonDown, true);
  canvas.removeEventListener('touchmove', GLFW.onMousemove, true);
  canvas.removeEventListener('touchend', GLFW.onMouseButtonUp, true);
  canvas.removeEventListener('touchcancel', GLFW.onMouseButtonUp, true);
});

// A CSS pixel is the browser's density-independent pixel (1/160 inch on phones); the
// canvas holds fewer pixels per CSS pixel than the device where the cap holds it back.
float CanvasDpi(int framebufferWidth) {
  double cssWidth = 0.0, cssHeight = 0.0;
  emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
  const double ratio = cssWidth > 0.0 ? framebufferWidth / cssWidth : emscripten_get_device_pixel_ratio();
  return 160.0f * static_cast<float>(ratio);
}

// Touches on the canvas: positions in CSS pixels from its top left, scaled to the
// framebuffer and flipped to the engine's bottom-left origin.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* user) {
  auto* window = static_cast<GlfwWindow*>(user);
  double cssWidth = 0.0, cssHeight = 0.0;
  emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
  const float sx = cssWidth > 0.0 ? static_cast<float>(window->framebufferWidth() / cssWidth) : 1.0f;
  const float sy = cssHeight > 0.0 ? static_cast<float>(window->framebufferHeight() / cssHeight) : 1.0f;
  PointerPhase phase = PointerPhase::Move;
  if (type == EMSCRIPTEN_EVENT_TOUCHSTART) phase = PointerPhase::Down;
  if (type == EMSCRIPTEN_EVENT_TOUCHEND) phase = PointerPhase::Up;
  if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) phase = PointerPhase::Cancel;
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& t = event->touches[i];
    if (!t.isChanged) continue;
    PointerEvent e;
    e.phase = phase;
    e.source = PointerSource::Touch;
    e.fingerId = static_cast<int>(t.identifier);
    e.position = {static_cast<float>(t.targetX) * sx,
                  static_cast<float>(window->framebufferHeight()) - static_cast<float>(t.targetY) * sy};
    Input::QueuePointerEvent(e);
  }
  return EM_TRUE;  // handled: no scrolling, zooming or emulated mouse events
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* user) {
  static_cast<GlfwWindow*>(user)->OnIconify(event->hidden != 0);
  return EM_FALSE;
}
#endif

}  // namespace

namespace {

struct StartPlace {
  int width = 540, height = 960;
  int x = -1, y = -1;  // -1: where the system puts it
};

// The opening size: the one asked for, else 9:16 at 90 % of the primary monitor's work
// area height (a tall window on a wide desktop, its bottom never under the task bar).
StartPlace StartPlaceFor(const WindowOptions& options) {
  StartPlace place;
  if (options.width > 0 && options.height > 0) {
    place.width = options.width;
    place.height = options.height;
    return place;
  }
#ifndef __EMSCRIPTEN__
  GLFWmonitor* monitor = glfwGetPrimaryMonitor();
  int x = 0, y = 0, w = 0, h = 0;
  if (monitor != nullptr) glfwGetMonitorWorkarea(monitor, &x, &y, &w, &h);
  if (w > 0 && h > 0) {
    place.height = static_cast<int>(static_cast<float>(h) * 0.9f);
    place.width = place.height * 9 / 16;
    if (place.width > w) {
      place.width = w;
      place.height = w * 16 / 9;
    }
    place.width = std::max(place.width, std::min(options.minWidth, w));
    place.height = std::max(place.height, std::min(options.minHeight, h));
    place.x = x + (w - place.width) / 2;
    place.y = y + (h - place.height) / 2;
  }
#endif
  return place;
}

// Screen's size, safe area and density for a framebuffer of `width` x `height` pixels.
void TellScreen(int width, int height) {
  Screen::SetSize(width, height);
  Rect safe{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
#ifdef __EMSCRIPTEN__
  // Insets in CSS pixels, scaled to the framebuffer; the engine's origin is bottom left.
  double cssWidth = 0.0, cssHeight = 0.0;
  emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
  if (cssWidth > 0.0 && cssHeight > 0.0) {
    float insets[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // top, right, bottom, left
    unpark_safe_area_insets(insets);
    const float sx = static_cast<float>(width / cssWidth), sy = static_cast<float>(height / cssHeight);
    safe = {insets[3] * sx, insets[2] * sy, std::max(1.0f, safe.width - (insets[1] + insets[3]) * sx),
            std::max(1.0f, safe.height - (insets[0] + insets[2]) * sy)};
  }
  Screen::SetDpi(CanvasDpi(width));
#endif
  Screen::SetSafeArea(safe);
}

}  // namespace

std::unique_ptr<GlfwWindow> GlfwWindow::Create(const WindowOptions& options, std::string* error) {
  glfwSetErrorCallback([](int, const char* description) { LastGlfwError() = description; });
  if (glfwInit() != GLFW_TRUE) {
    if (error != nullptr) *error = "GLFW does not start (" + LastGlfwError() + ")";
    return nullptr;
  }
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_RESIZABLE, options.resizable ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_SAMPLES, 0);  // the renderer multisamples on its own
  glfwWindowHint(GLFW_DEPTH_BITS, 0);
  const StartPlace place = StartPlaceFor(options);
  GLFWwindow* window = glfwCreateWindow(place.width, place.height, options.title.c_str(), nullptr, nullptr);
#ifndef __EMSCRIPTEN__
  if (window == nullptr) {  // some drivers make GLES contexts only through EGL
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    window = glfwCreateWindow(place.width, place.height, options.title.c_str(), nullptr, nullptr);
  }
  if (window != nullptr) {
    if (place.x >= 0 && place.y >= 0) glfwSetWindowPos(window, place.x, place.y);
    glfwSetWindowSizeLimits(window, options.minWidth, options.minHeight, GLFW_DONT_CARE, GLFW_DONT_CARE);
  }
#endif
  if (window == nullptr) {
    if (error != nullptr) *error = "no window with a GLES 3 context (" + LastGlfwError() + ")";
    glfwTerminate();
    return nullptr;
  }
  glfwMakeContextCurrent(window);

  std::unique_ptr<GlfwWindow> made(new GlfwWindow());
  made->window_ = window;
  glfwSetWindowUserPointer(window, made.get());
  glfwSetFramebufferSizeCallback(window, [](GLFWwindow* w, int width, int height) { Owner(w)->OnFramebufferSize(width, height); });
  glfwSetCursorPosCallback(window, [](GLFWwindow* w, double x, double y) { Owner(w)->OnCursor(x, y); });
  glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int button, int action, int) { Owner(w)->OnMouseButton(button, action); });
  glfwSetWindowFocusCallback(window, [](GLFWwindow* w, int focused) { Owner(w)->OnFocus(focused == GLFW_TRUE); });
  glfwSetWindowIconifyCallback(window, [](GLFWwindow* w, int iconified) { Owner(w)->OnIconify(iconified == GLFW_TRUE); });
#ifdef __EMSCRIPTEN__
  unpark_take_touch_from_glfw();
  FitCanvas();
  emscripten_set_touchstart_callback("#canvas", made.get(), EM_FALSE, OnTouch);
  emscripten_set_touchmove_callback("#canvas", made.get(), EM_FALSE, OnTouch);
  emscripten_set_touchend_callback("#canvas", made.get(), EM_FALSE, OnTouch);
  emscripten_set_touchcancel_callback("#canvas", made.get(), EM_FALSE, OnTouch);
  emscripten_set_visibilitychange_callback(made.get(), EM_FALSE, OnVisibility);
#else
  // Screen density from the primary monitor (used by the UI for touch thresholds).
  if (GLFWmonitor* monitor = glfwGetPrimaryMonitor()) {
    int mmWidth = 0, mmHeight = 0;
    glfwGetMonitorPhysicalSize(monitor, &mmWidth, &mmHeight);
    const GLFWvidmode* mode = glfwGetVideoMode(monitor);
    if (mode != nullptr && mmWidth > 0) Screen::SetDpi(static_cast<float>(mode->width) * 25.4f / static_cast<float>(mmWidth));
  }
#endif
  made->UpdateScreen();
  return made;
}

GlfwWindow::~GlfwWindow() {
  glfwDestroyWindow(window_);
  glfwTerminate();
}

void GlfwWindow::UpdateScreen() {
  int w = 0, h = 0;
  glfwGetFramebufferSize(window_, &w, &h);
  OnFramebufferSize(w, h);
}

#ifdef __EMSCRIPTEN__
void GlfwWindow::FitCanvasScreen(int& width, int& height) {
  FitCanvas();
  emscripten_get_canvas_element_size("#canvas", &width, &height);
  TellScreen(width, height);
}
#endif

void GlfwWindow::OnFramebufferSize(int width, int height) {
  if (width <= 0 || height <= 0) return;  // minimised: keep the last size
  framebufferWidth_ = width;
  framebufferHeight_ = height;
  TellScreen(width, height);
}

void GlfwWindow::OnCursor(double x, double y) {
  cursorX_ = x;
  cursorY_ = y;
  if (!mouseDown_) return;  // only a held button is followed
  int ww = 0, wh = 0;
  glfwGetWindowSize(window_, &ww, &wh);
  const float sx = ww > 0 ? static_cast<float>(framebufferWidth_) / static_cast<float>(ww) : 1.0f;
  const float sy = wh > 0 ? static_cast<float>(framebufferHeight_) / static_cast<float>(wh) : 1.0f;
  PointerEvent e;
  e.phase = PointerPhase::Move;
  e.source = PointerSource::Mouse;
  e.position = {static_cast<float>(x) * sx, static_cast<float>(framebufferHeight_) - static_cast<float>(y) * sy};
  Input::QueuePointerEvent(e);
}

void GlfwWindow::OnMouseButton(int button, int action) {
  if (button != GLFW_MOUSE_BUTTON_LEFT) return;
  const bool down = action == GLFW_PRESS;
  if (down == mouseDown_) return;
  int ww = 0, wh = 0;
  glfwGetWindowSize(window_, &ww, &wh);
  const float sx = ww > 0 ? static_cast<float>(framebufferWidth_) / static_cast<float>(ww) : 1.0f;
  const float sy = wh > 0 ? static_cast<float>(framebufferHeight_) / static_cast<float>(wh) : 1.0f;
  PointerEvent e;
  e.phase = down ? PointerPhase::Down : PointerPhase::Up;
  e.source = PointerSource::Mouse;
  e.position = {static_cast<float>(cursorX_) * sx, static_cast<float>(framebufferHeight_) - static_cast<float>(cursorY_) * sy};
  Input::QueuePointerEvent(e);
  mouseDown_ = down;
}

void GlfwWindow::OnFocus(bool focused) {
  focused_ = focused;
  Application::SetFocused(focused);
}

void GlfwWindow::OnIconify(bool minimized) {
  minimized_ = minimized;
  // The game holds its time and sound on the pause it is told of (and keeps them held
  // while its own pause screen is open).
  Application::SetPaused(minimized);
  if (!minimized) UpdateScreen();
}

bool GlfwWindow::Step() {
#ifndef __EMSCRIPTEN__
  if (glfwWindowShouldClose(window_) == GLFW_TRUE || Application::quitRequested()) return false;
  if (minimized_) {
    glfwWaitEvents();  // nothing to show: sleep until the window comes back
    lastTime_ = glfwGetTime();
    return true;
  }
  if (!focused_) glfwWaitEventsTimeout(0.1);
  else glfwPollEvents();
  if (QualitySettings::vSyncCount() != swapInterval_) {
    swapInterval_ = QualitySettings::vSyncCount();
    glfwSwapInterval(swapInterval_);
  }
#else
  FitCanvas();  // a turned phone, a resized window, a changed zoom
#endif
  const double now = glfwGetTime();
  const float dt = static_cast<float>(std::clamp(now - lastTime_, 0.0, 1.0));
  lastTime_ = now;
  if (!frame_(dt)) return false;
  glfwSwapBuffers(window_);
#ifndef __EMSCRIPTEN__
  // Pace the loop where the swap does not wait (no vertical sync asked for, or a display
  // without it, such as a virtual one): never faster than the frame rate asked for, or
  // the vertical sync's 60 per second, so the CPU never spins.
  const int fps = Application::targetFrameRate() > 0 ? Application::targetFrameRate()
                                                      : 60 / std::max(swapInterval_, 1);
  const double left = now + 1.0 / fps - glfwGetTime();
  if (left > 0.001) std::this_thread::sleep_for(std::chrono::duration<double>(left - 0.0005));
#endif
  return true;
}

float GlfwWindow::pixelRatio() const {
#ifdef __EMSCRIPTEN__
  return 1.0f;
#else
  int width = 0, height = 0;
  glfwGetWindowSize(window_, &width, &height);
  return width > 0 ? static_cast<float>(framebufferWidth_) / static_cast<float>(width) : 1.0f;
#endif
}

bool GlfwWindow::Present() {
  glfwSwapBuffers(window_);
  glfwPollEvents();
  return glfwWindowShouldClose(window_) != GLFW_TRUE;
}

void GlfwWindow::Run(std::function<bool(float dt)> frame) {
  frame_ = std::move(frame);
  lastTime_ = glfwGetTime();
#ifdef __EMSCRIPTEN__
  // The browser owns the loop (requestAnimationFrame: its own vertical sync).
  emscripten_set_main_loop_arg(
      [](void* self) {
        if (!static_cast<GlfwWindow*>(self)->Step()) emscripten_cancel_main_loop();
      },
      this, 0, false);
#else
  while (Step()) {
  }
#endif
}

}  // namespace engine::gl
