// GameView: renderer attachment, on-demand drawing and screenshots.
#include "app/window/game_view.h"

#include "platform/application.h"
#include "platform/detail/render_world.h"
#include "scene/store_picture_painter.h"
#include "scene/store_pictures.h"

namespace {

engine::gl::GlRendererOptions RendererOptions(bool drawEveryFrame, const engine::PaintedAtlases* atlases) {
  engine::gl::GlRendererOptions options;
  options.scaled = drawEveryFrame;
  options.atlases = atlases;
  return options;
}

}  // namespace

GameView::GameView(int width, int height, bool drawEveryFrame, const engine::PaintedAtlases* atlases)
    : renderer_(RendererOptions(drawEveryFrame, atlases)), drawEveryFrame_(drawEveryFrame) {
  renderer_.Resize(width, height);
}

void GameView::Attach() {
  framesSinceAttach_ = 0;
  if (drawEveryFrame_) engine::RenderWorld::Current().SetBackend(&renderer_);
  // The store's pictures, painted from this App's models ahead (FrameDone), and what is
  // left of them the first time one is drawn.
  renderer_.ui().SetAtlasSource(StorePictures::kAtlas, [] {
    const StorePicturePainter::Atlas* pictures = StorePictures::Painted();
    if (pictures == nullptr) return engine::gl::GlUiRenderer::AtlasPixels{};
    return engine::gl::GlUiRenderer::AtlasPixels{pictures->width, pictures->height, pictures->rgba.data()};
  });
}

void GameView::FrameDone() {
  // The first frames of a start are long already (shaders compiled, the level built);
  // after them a frame takes a band of a picture or a few, about 1-4 ms natively.
  constexpr int kQuietFrames = 30;
  constexpr double kBudgetSeconds = 0.002;
  if (framesSinceAttach_ < kQuietFrames) {
    ++framesSinceAttach_;
    return;
  }
  StorePictures::PaintAhead(kBudgetSeconds);
}

void GameView::Resize(int width, int height, float pixelRatio) { renderer_.Resize(width, height, pixelRatio); }

void GameView::FrameShown(float seconds) {
  // A window without focus or a paused game runs slowly on purpose.
  if (!engine::Application::isFocused() || engine::Application::isPaused()) return;
  const int fps = engine::Application::targetFrameRate() > 0 ? engine::Application::targetFrameRate() : 60;
  renderer_.FrameShown(seconds, 1.0f / static_cast<float>(fps));
}

void GameView::DrawIfOffscreen() {
  // Offscreen nothing was drawn yet: draw the world as the last frame left it, at the
  // screen's size of now (the driver's "screen" command may have changed it).
  if (drawEveryFrame_) return;
  Resize(engine::Screen::width(), engine::Screen::height());
  renderer_.DrawFrame(engine::RenderWorld::Current());
}

bool GameView::ReadFrame(std::vector<std::uint8_t>& rgba) {
  DrawIfOffscreen();
  return renderer_.ReadPixels(rgba);
}

std::string GameView::Screenshot(const std::string& path) {
  DrawIfOffscreen();
  std::string error;
  if (!renderer_.Screenshot(path, &error)) return path + ": " + error;
  return {};
}
