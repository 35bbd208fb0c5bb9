// Multisampled drawing buffers, their resolve, and PNG files of the result.
#include "platform/gl/gl_frame_target.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/log.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine::gl {

GlFrameTarget::~GlFrameTarget() { Release(); }

namespace {

// A single-sampled colour buffer of its own framebuffer; false when incomplete.
bool ColorBuffer(int width, int height, GLuint& framebuffer, GLuint& color) {
  glGenRenderbuffers(1, &color);
  glBindRenderbuffer(GL_RENDERBUFFER, color);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace

void GlFrameTarget::Release() {
  const GLuint framebuffers[3] = {multisampled_, resolved_, shown_};
  const GLuint renderbuffers[4] = {colorSamples_, depthSamples_, resolvedColor_, shownColor_};
  glDeleteFramebuffers(3, framebuffers);
  glDeleteRenderbuffers(4, renderbuffers);
  multisampled_ = colorSamples_ = depthSamples_ = resolved_ = resolvedColor_ = shown_ = shownColor_ = 0;
  width_ = height_ = drawWidth_ = drawHeight_ = 0;
  askedSamples_ = -1;
}

bool GlFrameTarget::Resize(int width, int height, int drawWidth, int drawHeight, int samples) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  drawWidth = std::clamp(drawWidth, 1, width);
  drawHeight = std::clamp(drawHeight, 1, height);
  if (width == width_ && height == height_ && drawWidth == drawWidth_ && drawHeight == drawHeight_ &&
      samples == askedSamples_ && multisampled_ != 0)
    return true;
  Release();
  askedSamples_ = samples;
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  samples_ = std::clamp(samples, 0, std::max(maxSamples, 0));

  glGenRenderbuffers(1, &colorSamples_);
  glBindRenderbuffer(GL_RENDERBUFFER, colorSamples_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, drawWidth, drawHeight);
  glGenRenderbuffers(1, &depthSamples_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthSamples_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, drawWidth, drawHeight);
  glGenFramebuffers(1, &multisampled_);
  glBindFramebuffer(GL_FRAMEBUFFER, multisampled_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorSamples_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthSamples_);
  const bool drawOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

  bool readOk = ColorBuffer(drawWidth, drawHeight, resolved_, resolvedColor_);
  const bool scaledFrame = drawWidth != width || drawHeight != height;
  if (scaledFrame) readOk = ColorBuffer(width, height, shown_, shownColor_) && readOk;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!drawOk || !readOk) {
    Log::Error("[Renderer]: the driver refused a " + std::to_string(drawWidth) + "x" + std::to_string(drawHeight) +
               " frame buffer");
    Release();
    return false;
  }
  width_ = width;
  height_ = height;
  drawWidth_ = drawWidth;
  drawHeight_ = drawHeight;
  return true;
}

void GlFrameTarget::PrepareResolve() {
  const unsigned resolve = 1u << std::clamp(samples_, 0, 31), upscale = scaled() ? 1u : 0u;
  const unsigned wanted = (samples_ > 0 ? resolve : 0u) | upscale;
  if (multisampled_ == 0 || (preparedResolves_ & wanted) == wanted) return;
  preparedResolves_ |= wanted;
  // Of the frame's own formats, and sides of the same kind (a power of two or not), as
  // drivers build programs by such properties.
  const auto side = [](int n) { return (n & (n - 1)) == 0 ? 4 : 3; };
  const int w = side(drawWidth_), h = side(drawHeight_), shownW = side(width_) + 4, shownH = side(height_) + 4;
  GLuint framebuffers[3] = {}, colors[3] = {};
  glGenRenderbuffers(3, colors);
  glGenFramebuffers(3, framebuffers);
  const auto attach = [&](int i, int samples, int width, int height) {
    glBindRenderbuffer(GL_RENDERBUFFER, colors[i]);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffers[i]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colors[i]);
  };
  attach(0, samples_, w, h);
  attach(1, 0, w, h);
  attach(2, 0, shownW, shownH);
  glDisable(GL_SCISSOR_TEST);
  if (samples_ > 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffers[0]);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffers[1]);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  if (upscale != 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffers[1]);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffers[2]);
    glBlitFramebuffer(0, 0, w, h, 0, 0, shownW, shownH, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, multisampled_);
  glDeleteFramebuffers(3, framebuffers);
  glDeleteRenderbuffers(3, colors);
}

void GlFrameTarget::Upscale() {
  if (!scaled() || multisampled_ == 0) return;
  glDisable(GL_SCISSOR_TEST);
  // A multisampled buffer resolves only at its own size: resolve, then upscale.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_);
  glBlitFramebuffer(0, 0, drawWidth_, drawHeight_, 0, 0, drawWidth_, drawHeight_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shown_);
  glBlitFramebuffer(0, 0, drawWidth_, drawHeight_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, shown_);
}

void GlFrameTarget::ResolveTo(GLuint framebuffer) const {
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, scaled() ? shown_ : multisampled_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlFrameTarget::ReadPixels(std::vector<std::uint8_t>& rgba) {
  if (multisampled_ == 0) return false;
  const GLuint readBack = scaled() ? shown_ : resolved_;
  if (!scaled()) ResolveTo(resolved_);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, readBack);
  const std::size_t row = static_cast<std::size_t>(width_) * 4;
  std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height_));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  rgba.resize(bottomUp.size());
  for (int y = 0; y < height_; ++y)
    std::copy_n(&bottomUp[static_cast<std::size_t>(height_ - 1 - y) * row], row, &rgba[static_cast<std::size_t>(y) * row]);
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return glGetError() == GL_NO_ERROR;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba, std::string* error) {
  std::string png;
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
  };
  if (rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 ||
      stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4) == 0) {
    if (error != nullptr) *error = "could not encode the image";
    return false;
  }
  return Files::WriteAtomic(path, png, error);
}

}  // namespace engine::gl
