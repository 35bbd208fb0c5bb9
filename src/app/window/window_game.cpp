// WindowGame: window, view and driver wired together; the loop of play.
#include "app/window/window_game.h"

#include "platform/gl/openal_audio_backend.h"

// Wires a window, its view and a SimDriver into one running game, with two start orders. Create
// opens the window and renderer first and then launches the driver in one call; Prepare builds the
// driver alone, LaunchStep advances its launch, and Open and StartRenderer follow. Either way
// launchStep_ tells StartRenderer whether a stepped launch has already finished. Frames reach the
// screen through the frameDone callback or through the loop in Run.
std::unique_ptr<WindowGame> WindowGame::Create(SimOptions options, const engine::gl::WindowOptions& window,
                                               std::string* error) {
  engine::UseOpenALAudio();
  std::unique_ptr<WindowGame> game(new WindowGame());
  if (!game->Open(window, error) || !game->StartRenderer(error)) return nullptr;
  // Needs the opened window, and must come before the options are moved into the driver: the real
  // framebuffer size replaces the screen the caller asked for.
  options.screenWidth = game->window_->framebufferWidth();
  options.screenHeight = game->window_->framebufferHeight();
  game->driver_ = std::make_unique<SimDriver>(std::move(options), game->Host());
  game->driver_->Launch();
  return game;
}

std::unique_ptr<WindowGame> WindowGame::Prepare(SimOptions options) {
  engine::UseOpenALAudio();
  std::unique_ptr<WindowGame> game(new WindowGame());
#ifdef __EMSCRIPTEN__
  engine::gl::GlfwWindow::FitCanvasScreen(options.screenWidth, options.screenHeight);
#endif
  game->driver_ = std::make_unique<SimDriver>(std::move(options), game->Host());
  return game;
}

bool WindowGame::LaunchStep() {
  if (launchStep_ < SimDriver::kLaunchSteps) {
    driver_->LaunchStep(launchStep_++);
    return true;
  }
  // Runs in the call after the last step and moves the counter one past kLaunchSteps, so the
  // atlases are read once and further calls just return false.
  if (launchStep_ == SimDriver::kLaunchSteps) {
    // The renderer's atlases, read (PNG) before there is a context to upload them to.
    atlases_ = engine::BuiltinAtlases();
    ++launchStep_;
  }
  return false;
}

bool WindowGame::Open(const engine::gl::WindowOptions& window, std::string* error) {
  std::string why;
  window_ = engine::gl::GlfwWindow::Create(window, &why);
  if (window_ != nullptr) return true;
  if (error != nullptr) *error = "no window: " + why;
  return false;
}

bool WindowGame::StartRenderer(std::string* error) {
  // Empty when LaunchStep did not read ahead, as under Create; the view then gets a null pointer
  // instead of atlases.
  const bool readAhead = !atlases_.field.empty();
  view_ = std::make_unique<GameView>(window_->framebufferWidth(), window_->framebufferHeight(), true,
                                     readAhead ? &atlases_ : nullptr);
  atlases_ = {};  // uploaded
  if (!view_->ok()) {
    if (error != nullptr) *error = "the renderer did not start (see the log above)";
    return false;
  }
  // Under Create the driver does not exist yet, so attaching is left to its launched callback.
  if (launchStep_ >= SimDriver::kLaunchSteps) Attach();  // launched before the window opened
  return true;
}

// The callbacks hold a raw `this`: the object is heap-allocated, not copyable, and owns the driver
// that receives them.
SimHost WindowGame::Host() {
  SimHost host;
  host.launched = [this] { Attach(); };
  host.frameDone = [this] {
    if (view_ == nullptr) return;  // launching before the window opened: nothing to show
    view_->Resize(window_->framebufferWidth(), window_->framebufferHeight(), window_->pixelRatio());
    view_->Present();
    view_->FrameDone();
    // Latches: once closed_ is true, the window is no longer presented.
    closed_ = closed_ || !window_->Present();
  };
  host.screenshot = [this](const std::string& path) {
    return view_ != nullptr ? view_->Screenshot(path) : std::string("no picture before the window opens");
  };
  return host;
}

void WindowGame::Attach() {
  if (view_ != nullptr) view_->Attach();
  // The window's size and safe area, not the driver's defaults.
  if (window_ != nullptr) {
    window_->UpdateScreen();
  } else {
#ifdef __EMSCRIPTEN__
    int width = 0, height = 0;
    engine::gl::GlfwWindow::FitCanvasScreen(width, height);
#endif
  }
}

WindowGame::~WindowGame() = default;

void WindowGame::Run(std::function<void()> afterFrame) {
  afterFrame_ = std::move(afterFrame);
  window_->Run([this](float dt) {
    view_->Resize(window_->framebufferWidth(), window_->framebufferHeight(), window_->pixelRatio());
    view_->FrameShown(dt);
    driver_->Frame(dt);
    view_->Present();
    view_->FrameDone();
    if (afterFrame_) afterFrame_();
    return !driver_->QuitRequested();
  });
}
