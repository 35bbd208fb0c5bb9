// GameView: the pictures of the game. The GL renderer attached to the live App (again
// after every relaunch), drawing into a frame the window shows, or offscreen where a
// frame is drawn only when a screenshot asks for it (software GL is slow, and a script
// steps thousands of frames between two pictures).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gl/gl_renderer.h"

class GameView {
 public:
  // Needs a current GLES 3 context (window or EGL) for its whole life. Drawing every
  // frame (the window) the render scale is on; offscreen every pixel is drawn. `atlases`:
  // the built-in UI atlases read ahead, or null (the renderer reads them).
  GameView(int width, int height, bool drawEveryFrame, const engine::PaintedAtlases* atlases = nullptr);
  bool ok() const { return renderer_.ok(); }
  // Attaches to the App now live: every frame of it is drawn when drawing every frame.
  void Attach();
  // The frame's size in pixels (the window's framebuffer, or the screen of --screen),
  // with `pixelRatio` of them per window pixel.
  void Resize(int width, int height, float pixelRatio = 1.0f);
  // A frame of play was shown `seconds` after the last one: in the window the render
  // scale follows (a frame drawn smaller while they take longer than the frame rate's).
  void FrameShown(float seconds);
  // Shows the last frame in the window's framebuffer.
  void Present() const { renderer_.Present(0); }
  // A frame of the driver ended: after the first frames of a start, a few milliseconds
  // of the store's pictures are painted ahead (docs/store.md, "Pictures"), so that they
  // are normally all painted before one is first drawn.
  void FrameDone();
  // Writes the current frame as a PNG; the error, or empty when written.
  std::string Screenshot(const std::string& path);
  // The current frame's pixels (RGBA rows, top first); false when they cannot be read.
  bool ReadFrame(std::vector<std::uint8_t>& rgba);
  engine::gl::GlRenderer& renderer() { return renderer_; }

 private:
  // Offscreen nothing was drawn yet: draws the world as the last frame left it.
  void DrawIfOffscreen();
  engine::gl::GlRenderer renderer_;
  bool drawEveryFrame_;
  int framesSinceAttach_ = 0;
};
