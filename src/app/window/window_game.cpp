// WindowGame: window, view and driver wired together; the loop of play.
#include "app/window/window_game.h"

#include "platform/gl/openal_audio_backend.h"

std::unique_ptr<WindowGame> WindowGame::Create(SimOptions options, const engine::gl::WindowOptions& window,
                                               std::string* error) {
  std::unique_ptr<WindowGame> game = Open(window, error);
  if (game == nullptr || !game->StartRenderer(error)) return nullptr;
  game->Launch(std::move(options));
  return game;
}

std::unique_ptr<WindowGame> WindowGame::Open(const engine::gl::WindowOptions& window, std::string* error) {
  engine::UseOpenALAudio();
  std::unique_ptr<WindowGame> game(new WindowGame());
  std::string why;
  game->window_ = engine::gl::GlfwWindow::Create(window, &why);
  if (game->window_ == nullptr) {
    if (error != nullptr) *error = "no window: " + why;
    return nullptr;
  }
  return game;
}

bool WindowGame::StartRenderer(std::string* error) {
  view_ = std::make_unique<GameView>(window_->framebufferWidth(), window_->framebufferHeight(), true);
  if (view_->ok()) return true;
  if (error != nullptr) *error = "the renderer did not start (see the log above)";
  return false;
}

void WindowGame::Launch(SimOptions options) {
  engine::gl::GlfwWindow& shown = *window_;
  options.screenWidth = shown.framebufferWidth();
  options.screenHeight = shown.framebufferHeight();
  GameView& view = *view_;
  bool& closed = closed_;
  SimHost host;
  host.launched = [&view, &shown] {
    view.Attach();
    shown.UpdateScreen();  // the window's size and safe area, not the driver's defaults
  };
  host.frameDone = [&view, &shown, &closed] {
    view.Resize(shown.framebufferWidth(), shown.framebufferHeight(), shown.pixelRatio());
    view.Present();
    closed = closed || !shown.Present();
  };
  host.screenshot = [&view](const std::string& path) { return view.Screenshot(path); };
  driver_ = std::make_unique<SimDriver>(options, std::move(host));
  driver_->Launch();
}

WindowGame::~WindowGame() = default;

void WindowGame::Run(std::function<void()> afterFrame) {
  afterFrame_ = std::move(afterFrame);
  window_->Run([this](float dt) {
    view_->Resize(window_->framebufferWidth(), window_->framebufferHeight(), window_->pixelRatio());
    view_->FrameShown(dt);
    driver_->Frame(dt);
    view_->Present();
    if (afterFrame_) afterFrame_();
    return !driver_->QuitRequested();
  });
}
