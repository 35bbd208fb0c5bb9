// Multisampled drawing buffers, their resolve and upscale, and PNG files of the result.
#include "platform/gl/gl_frame_target.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/gl/gl_shaders.h"
#include "platform/log.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine::gl {

// Holds the GL buffers of one frame and moves the picture through them: drawn multisampled,
// resolved, upscaled if it was drawn smaller than shown, then blitted to a framebuffer or read
// back for a PNG. Resize has to succeed first; SetDrawSize then only changes how much of the
// buffers a frame uses. A scaled frame needs Upscale before ResolveTo or ReadPixels, as both take
// it from the upscaled buffer. A non-zero multisampled_ marks that the buffers exist, and
// releasing them needs the GL context current.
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

// The same as a filtered texture (the upscale samples it).
bool ColorTexture(int width, int height, GLuint& framebuffer, GLuint& texture) {
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Clamping keeps the linear filter from mixing in texels of the opposite edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace

// GL ignores the name 0 in these deletes, so this also works on a half-made set or when called
// twice. The upscale program is kept, as it does not depend on the sizes.
void GlFrameTarget::Release() {
  const GLuint framebuffers[3] = {multisampled_, resolved_, shown_};
  const GLuint renderbuffers[3] = {colorSamples_, depthSamples_, shownColor_};
  glDeleteFramebuffers(3, framebuffers);
  glDeleteRenderbuffers(3, renderbuffers);
  glDeleteTextures(1, &resolvedColor_);
  multisampled_ = colorSamples_ = depthSamples_ = resolved_ = resolvedColor_ = shown_ = shownColor_ = 0;
  width_ = height_ = drawWidth_ = drawHeight_ = bufferWidth_ = bufferHeight_ = 0;
  askedSamples_ = -1;
  prepared_ = false;
}

bool GlFrameTarget::Resize(int width, int height, int maxDrawWidth, int maxDrawHeight, int samples) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  // Shown at 1920x1080 with a largest drawn size of 2560x720, the buffers become 1920x720.
  maxDrawWidth = std::clamp(maxDrawWidth, 1, width);
  maxDrawHeight = std::clamp(maxDrawHeight, 1, height);
  // Compares the samples asked for, not the clamped ones: asking for 8 where the driver offers 4
  // leaves samples_ at 4, and comparing that would make the buffers again on each call.
  if (width == width_ && height == height_ && maxDrawWidth == bufferWidth_ && maxDrawHeight == bufferHeight_ &&
      samples == askedSamples_ && multisampled_ != 0) {
    SetDrawSize(bufferWidth_, bufferHeight_);
    return true;
  }
  Release();
  // Set after Release, which resets it to -1.
  askedSamples_ = samples;
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  samples_ = std::clamp(samples, 0, std::max(maxSamples, 0));

  glGenRenderbuffers(1, &colorSamples_);
  glBindRenderbuffer(GL_RENDERBUFFER, colorSamples_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, maxDrawWidth, maxDrawHeight);
  glGenRenderbuffers(1, &depthSamples_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthSamples_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, maxDrawWidth, maxDrawHeight);
  glGenFramebuffers(1, &multisampled_);
  glBindFramebuffer(GL_FRAMEBUFFER, multisampled_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorSamples_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthSamples_);
  const bool drawOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

  bool readOk = ColorTexture(maxDrawWidth, maxDrawHeight, resolved_, resolvedColor_);
  // Other targets draw at the shown size and need no second step, so shown_ stays 0 for them.
  if (scalable_ || maxDrawWidth != width || maxDrawHeight != height) {
    readOk = ColorBuffer(width, height, shown_, shownColor_) && readOk;
    // Built once and kept through later resizes, together with its uniform locations.
    if (!upscale_.valid() && upscale_.Build("upscale", kUpscaleVertex, kUpscaleFragment)) {
      partLocation_ = upscale_.Location("uPart");
      texelLocation_ = upscale_.Location("uTexel");
    }
    readOk = upscale_.valid() && readOk;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!drawOk || !readOk) {
    Log::Error("[Renderer]: the driver refused a " + std::to_string(maxDrawWidth) + "x" + std::to_string(maxDrawHeight) +
               " frame buffer");
    Release();
    return false;
  }
  // Sizes are stored only after success. SetDrawSize comes after them because it clamps to the
  // buffer size.
  width_ = width;
  height_ = height;
  bufferWidth_ = maxDrawWidth;
  bufferHeight_ = maxDrawHeight;
  SetDrawSize(bufferWidth_, bufferHeight_);
  Log::Info("[Renderer]: frame buffers made for " + std::to_string(width) + "x" + std::to_string(height) +
            ", drawn at most at " + std::to_string(maxDrawWidth) + "x" + std::to_string(maxDrawHeight) + ", " +
            std::to_string(samples_) + " samples");
  return true;
}

// Without shown_ the request is ignored and the shown size used, so scaled() stays false. With it,
// and buffers of 1280x720, a request of 1600x0 becomes 1280x1.
void GlFrameTarget::SetDrawSize(int drawWidth, int drawHeight) {
  if (multisampled_ == 0) return;
  // Smaller than shown only where the upscale's buffer is there.
  drawWidth_ = shown_ != 0 ? std::clamp(drawWidth, 1, bufferWidth_) : width_;
  drawHeight_ = shown_ != 0 ? std::clamp(drawHeight, 1, bufferHeight_) : height_;
}

void GlFrameTarget::PrepareResolve() {
  // Release clears the flag, so new buffers are prepared again.
  if (prepared_ || multisampled_ == 0) return;
  prepared_ = true;
  // On the frame's own buffers: the few pixels written are resolved (or upscaled) again,
  // whole, before anything reads them.
  const int w = std::min(bufferWidth_, 4), h = std::min(bufferHeight_, 4);
  glDisable(GL_SCISSOR_TEST);
  // With 0 samples the buffer is single-sampled and there is no multisample resolve to warm up.
  if (samples_ > 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  if (shown_ != 0) {
    glBindFramebuffer(GL_FRAMEBUFFER, shown_);
    glViewport(0, 0, w, h);
    DrawUpscale();
  }
  // Only the scene's framebuffer is bound again. The small viewport and the scissor, depth, blend
  // and culling states stay as set above, so later drawing has to set its own.
  glBindFramebuffer(GL_FRAMEBUFFER, multisampled_);
}

void GlFrameTarget::DrawUpscale() const {
  // With these tests and blending off and all channels writable, the triangle replaces whatever
  // the viewport held, whatever state the scene left.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  upscale_.Use();
  // The ratios are against the shown size, but the texel step below is against the buffers' size.
  // Drawn at 960x540, shown at 1920x1080 with buffers of 1600x900, this gives (0.5, 0.5, 960, 540)
  // and then steps of 1/1600 and 1/900.
  glUniform4f(partLocation_, static_cast<float>(drawWidth_) / static_cast<float>(width_),
              static_cast<float>(drawHeight_) / static_cast<float>(height_), static_cast<float>(drawWidth_),
              static_cast<float>(drawHeight_));
  glUniform2f(texelLocation_, 1.0f / static_cast<float>(bufferWidth_), 1.0f / static_cast<float>(bufferHeight_));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, resolvedColor_);
  // Unbinds the last mesh's vertex array, so that the triangle does not read its attributes.
  glBindVertexArray(0);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GlFrameTarget::Upscale() {
  // An unscaled frame returns here with bindings and viewport untouched; a scaled one leaves
  // shown_ bound with the full viewport.
  if (!scaled() || multisampled_ == 0) return;
  glDisable(GL_SCISSOR_TEST);
  // A multisampled buffer resolves only into the same rectangle: resolve the drawn part,
  // then upscale it.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_);
  glBlitFramebuffer(0, 0, drawWidth_, drawHeight_, 0, 0, drawWidth_, drawHeight_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, shown_);
  glViewport(0, 0, width_, height_);
  DrawUpscale();
}

// Both rectangles are the same, so nothing is stretched: an unscaled frame has its samples
// resolved by this blit, an upscaled one is copied pixel for pixel. Framebuffer 0 is bound
// afterwards.
void GlFrameTarget::ResolveTo(GLuint framebuffer) const {
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, scaled() ? shown_ : multisampled_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlFrameTarget::ReadPixels(std::vector<std::uint8_t>& rgba) {
  if (multisampled_ == 0) return false;
  // glReadPixels cannot read a multisampled framebuffer, so an unscaled frame is resolved into
  // resolved_ first. It fits, since a frame drawn at the shown size means buffers of that size.
  const GLuint readBack = scaled() ? shown_ : resolved_;
  if (!scaled()) ResolveTo(resolved_);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, readBack);
  const std::size_t row = static_cast<std::size_t>(width_) * 4;
  std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height_));
  // Keeps the rows at exactly width * 4 bytes, whatever alignment was set before.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  rgba.resize(bottomUp.size());
  // GL returns the bottom row first: with a height of 3, output row 0 takes source row 2 and row 2
  // takes source row 0.
  for (int y = 0; y < height_; ++y)
    std::copy_n(&bottomUp[static_cast<std::size_t>(height_ - 1 - y) * row], row, &rgba[static_cast<std::size_t>(y) * row]);
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return glGetError() == GL_NO_ERROR;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba, std::string* error) {
  // The PNG is gathered in memory, the encoder handing its bytes to append with this string as
  // context. Nothing is written to the path unless the whole image was encoded.
  std::string png;
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
  };
  // The size is checked before the encoder reads: a 2x2 image needs at least 16 bytes.
  if (rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 ||
      stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4) == 0) {
    if (error != nullptr) *error = "could not encode the image";
    return false;
  }
  return Files::WriteAtomic(path, png, error);
}

}  // namespace engine::gl
