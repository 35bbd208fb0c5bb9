// Where the renderer draws: a multisampled colour and depth buffer (the anti-aliasing of
// every target), resolved into the window's framebuffer or into a buffer of its own
// that can be read back as an image. The frame may be drawn smaller than it is shown
// (the render scale): it is then drawn into the lower-left part of the buffers, resolved
// from that part and upscaled, filtered, into a buffer of the shown size, where the
// screen's UI is drawn on top.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gl/gl_api.h"
#include "platform/gl/gl_program.h"

namespace engine::gl {

class GlFrameTarget {
 public:
  // `scalable`: frames may be drawn smaller than their buffers allow (SetDrawSize). The
  // upscale's program and buffers are then made with the first buffers, so that no step
  // of the dynamic resolution makes any.
  explicit GlFrameTarget(bool scalable = false) : scalable_(scalable) {}
  ~GlFrameTarget();
  GlFrameTarget(const GlFrameTarget&) = delete;
  GlFrameTarget& operator=(const GlFrameTarget&) = delete;

  // Makes the buffers for frames shown at `width` x `height` and drawn at most at
  // `maxDrawWidth` x `maxDrawHeight` (within the shown size); samples are clamped to what
  // the driver offers (4 is asked for). Frames are then drawn at that largest size until
  // SetDrawSize. The buffers are made again only when one of these changes: making them
  // waits for the driver (in the browser the framebuffer check waits until the GPU side
  // has caught up with every frame sent, up to a second on software GL). False when the
  // driver refuses the buffers.
  bool Resize(int width, int height, int maxDrawWidth, int maxDrawHeight, int samples = 4);
  bool Resize(int width, int height, int samples = 4) { return Resize(width, height, width, height, samples); }
  // The following frames are drawn at `drawWidth` x `drawHeight` (clamped to 1 and the
  // buffers' size), in the lower-left part of the buffers. Makes no buffer.
  void SetDrawSize(int drawWidth, int drawHeight);
  int width() const { return width_; }
  int height() const { return height_; }
  int drawWidth() const { return drawWidth_; }
  int drawHeight() const { return drawHeight_; }
  int samples() const { return samples_; }
  // Draw the scene into this with the viewport within (0, 0, drawWidth, drawHeight).
  GLuint framebuffer() const { return multisampled_; }

  // Drawn smaller than shown.
  bool scaled() const { return drawWidth_ != width_ || drawHeight_ != height_; }
  // A scaled frame: resolves the drawn part, upscales it into the buffer of the shown
  // size (sampling only inside the part: no bleed at its edge) and binds that to draw on
  // at full resolution (the screen's UI, so its text stays as sharp as the screen,
  // whatever the 3D scene is drawn at).
  void Upscale();

  // Software GL builds the program of a resolve (and of an upscale) the first time one
  // runs, after the frame it resolves has been rasterised: tens of milliseconds on the
  // first frame. Called once the frame's scene is drawn (before Upscale), this runs the
  // same resolve (and upscale, for a scalable target) on a few pixels, so the programs are
  // built while the scene is still being rasterised. Once per set of buffers.
  void PrepareResolve();

  // Puts the frame into `framebuffer` (0: the window's default one) at the shown size:
  // resolved, or the upscaled frame of a scaled one.
  void ResolveTo(GLuint framebuffer) const;
  // The frame at the shown size: RGBA rows, top row first, alpha forced opaque.
  bool ReadPixels(std::vector<std::uint8_t>& rgba);

 private:
  void Release();
  // The resolved part drawn, filtered, over the bound framebuffer's viewport.
  void DrawUpscale() const;
  const bool scalable_;
  int width_ = 0, height_ = 0, drawWidth_ = 0, drawHeight_ = 0, samples_ = 0;
  int bufferWidth_ = 0, bufferHeight_ = 0;  // the largest drawn size
  int askedSamples_ = -1;                   // before the driver's clamp
  bool prepared_ = false;                   // PrepareResolve ran on these buffers
  GLuint multisampled_ = 0, colorSamples_ = 0, depthSamples_ = 0;
  GLuint resolved_ = 0, resolvedColor_ = 0;  // a texture of the buffers' size
  GLuint shown_ = 0, shownColor_ = 0;        // the shown size, when the frame may be scaled
  GlProgram upscale_;
  GLint partLocation_ = -1, texelLocation_ = -1;
};

// Writes RGBA rows (top first) as a PNG, atomically (temporary file and rename).
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error = nullptr);

}  // namespace engine::gl
