// Where the renderer draws: a multisampled colour and depth buffer (the anti-aliasing of
// every target), resolved into the window's framebuffer or into a buffer of its own
// that can be read back as an image. The frame may be drawn smaller than it is shown
// (the render scale): it is then resolved at its own size and upscaled, filtered, into a
// buffer of the shown size, where the screen's UI is drawn on top.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gl/gl_api.h"

namespace engine::gl {

class GlFrameTarget {
 public:
  GlFrameTarget() = default;
  ~GlFrameTarget();
  GlFrameTarget(const GlFrameTarget&) = delete;
  GlFrameTarget& operator=(const GlFrameTarget&) = delete;

  // (Re)creates the buffers when a size changes: the frame is drawn at `drawWidth` x
  // `drawHeight` and shown at `width` x `height`; samples are clamped to what the
  // driver offers (4 is asked for). False when the driver refuses the buffers.
  bool Resize(int width, int height, int drawWidth, int drawHeight, int samples = 4);
  bool Resize(int width, int height, int samples = 4) { return Resize(width, height, width, height, samples); }
  int width() const { return width_; }
  int height() const { return height_; }
  int drawWidth() const { return drawWidth_; }
  int drawHeight() const { return drawHeight_; }
  int samples() const { return samples_; }
  GLuint framebuffer() const { return multisampled_; }

  // Drawn smaller than shown.
  bool scaled() const { return drawWidth_ != width_ || drawHeight_ != height_; }
  // A scaled frame: resolves what was drawn, upscales it into a buffer of the shown size
  // and binds that to draw on at full resolution (the screen's UI, so its text stays as
  // sharp as the screen, whatever the 3D scene is drawn at).
  void Upscale();

  // Software GL builds the program of a resolve (and of an upscale) the first time one
  // runs, after the frame it resolves has been rasterised: tens of milliseconds on the
  // first frame. Called once the frame's scene is drawn, this runs the same resolves on
  // a few pixels of buffers of their own, so the program is built while the scene is
  // still being rasterised. Once per sample count.
  void PrepareResolve();

  // Puts the frame into `framebuffer` (0: the window's default one) at the shown size:
  // resolved, or the upscaled frame of a scaled one.
  void ResolveTo(GLuint framebuffer) const;
  // The frame at the shown size: RGBA rows, top row first, alpha forced opaque.
  bool ReadPixels(std::vector<std::uint8_t>& rgba);

 private:
  void Release();
  int width_ = 0, height_ = 0, drawWidth_ = 0, drawHeight_ = 0, samples_ = 0;
  int askedSamples_ = -1;  // before the driver's clamp
  unsigned preparedResolves_ = 0;  // bit n: the resolve of n samples ran (bit 0: the upscale)
  GLuint multisampled_ = 0, colorSamples_ = 0, depthSamples_ = 0;
  GLuint resolved_ = 0, resolvedColor_ = 0;  // the drawn size
  GLuint shown_ = 0, shownColor_ = 0;        // the shown size, when scaled (read back)
};

// Writes RGBA rows (top first) as a PNG, atomically (temporary file and rename).
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error = nullptr);

}  // namespace engine::gl
