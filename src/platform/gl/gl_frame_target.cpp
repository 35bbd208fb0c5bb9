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

void GlFrameTarget::Release() {
  const GLuint framebuffers[2] = {multisampled_, resolved_};
  const GLuint renderbuffers[3] = {colorSamples_, depthSamples_, resolvedColor_};
  glDeleteFramebuffers(2, framebuffers);
  glDeleteRenderbuffers(3, renderbuffers);
  multisampled_ = colorSamples_ = depthSamples_ = resolved_ = resolvedColor_ = 0;
  width_ = height_ = 0;
}

bool GlFrameTarget::Resize(int width, int height, int samples) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == width_ && height == height_ && multisampled_ != 0) return true;
  Release();
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  samples_ = std::clamp(samples, 0, std::max(maxSamples, 0));

  glGenRenderbuffers(1, &colorSamples_);
  glBindRenderbuffer(GL_RENDERBUFFER, colorSamples_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &depthSamples_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthSamples_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width, height);
  glGenFramebuffers(1, &multisampled_);
  glBindFramebuffer(GL_FRAMEBUFFER, multisampled_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorSamples_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthSamples_);
  const bool drawOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

  glGenRenderbuffers(1, &resolvedColor_);
  glBindRenderbuffer(GL_RENDERBUFFER, resolvedColor_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glGenFramebuffers(1, &resolved_);
  glBindFramebuffer(GL_FRAMEBUFFER, resolved_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolvedColor_);
  const bool readOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!drawOk || !readOk) {
    Log::Error("[Renderer]: the driver refused a " + std::to_string(width) + "x" + std::to_string(height) +
               " frame buffer");
    Release();
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

void GlFrameTarget::ResolveTo(GLuint framebuffer) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  glDisable(GL_SCISSOR_TEST);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlFrameTarget::ReadPixels(std::vector<std::uint8_t>& rgba) {
  if (multisampled_ == 0) return false;
  ResolveTo(resolved_);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_);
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
