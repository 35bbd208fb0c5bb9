// Where the renderer draws: a multisampled colour and depth buffer (the anti-aliasing of
// every target), resolved into the window's framebuffer or into a buffer of its own
// that can be read back as an image.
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

  // (Re)creates the buffers when the size changes; samples are clamped to what the
  // driver offers (4 is asked for). False when the driver refuses the buffers.
  bool Resize(int width, int height, int samples = 4);
  int width() const { return width_; }
  int height() const { return height_; }
  int samples() const { return samples_; }
  GLuint framebuffer() const { return multisampled_; }

  // Resolves the drawn frame into `framebuffer` (0: the window's default one).
  void ResolveTo(GLuint framebuffer) const;
  // Resolves into the target's own buffer and reads it: RGBA rows, top row first,
  // alpha forced opaque.
  bool ReadPixels(std::vector<std::uint8_t>& rgba);

 private:
  void Release();
  int width_ = 0, height_ = 0, samples_ = 0;
  GLuint multisampled_ = 0, colorSamples_ = 0, depthSamples_ = 0;
  GLuint resolved_ = 0, resolvedColor_ = 0;
};

// Writes RGBA rows (top first) as a PNG, atomically (temporary file and rename).
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error = nullptr);

}  // namespace engine::gl
