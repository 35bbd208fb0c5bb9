// Shelf packing of glyph fields and their upload by dirty rows.
#include "platform/gl/glyph_atlas.h"

#include <algorithm>

#include "platform/font.h"
#include "platform/log.h"

namespace engine::gl {

GlyphAtlas::~GlyphAtlas() {
  if (texture_ != 0) glDeleteTextures(1, &texture_);
}

void GlyphAtlas::Reset() {
  glyphs_.clear();
  std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  dirtyMin_ = 0;
  dirtyMax_ = kSize;
  full_ = false;
}

void GlyphAtlas::BeginFrame() {
  if (full_) {
    Log::Warning("[Renderer]: the glyph atlas ran full; it starts over");
    Reset();
  }
}

const GlyphAtlas::Glyph& GlyphAtlas::Get(const Font& font, char32_t codepoint) {
  std::size_t fontIndex = std::find(fonts_.begin(), fonts_.end(), &font) - fonts_.begin();
  if (fontIndex == fonts_.size()) fonts_.push_back(&font);
  const std::uint64_t key = (static_cast<std::uint64_t>(fontIndex) << 32) | codepoint;
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  Glyph glyph;
  Font::Bitmap bitmap;
  font.RasterizeSdf(codepoint, kBaseSize, kPadding, bitmap);
  if (!bitmap.pixels.empty()) {
    if (shelfX_ + bitmap.width > kSize) {
      shelfX_ = 0;
      shelfY_ += shelfHeight_ + 1;
      shelfHeight_ = 0;
    }
    if (shelfY_ + bitmap.height > kSize || bitmap.width > kSize) {
      full_ = true;  // drawn empty this frame; the atlas starts over next frame
      static const Glyph none;
      return none;
    }
    // Rows from the bottom up in the texture; the bitmap's first row is its top.
    for (int row = 0; row < bitmap.height; ++row) {
      const int y = shelfY_ + bitmap.height - 1 - row;
      std::copy_n(&bitmap.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(bitmap.width)], bitmap.width,
                  &pixels_[static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(shelfX_)]);
    }
    const float inv = 1.0f / kBaseSize, texel = 1.0f / static_cast<float>(kSize);
    glyph.x0 = static_cast<float>(bitmap.xOffset) * inv;
    glyph.x1 = static_cast<float>(bitmap.xOffset + bitmap.width) * inv;
    glyph.y1 = static_cast<float>(-bitmap.yOffset) * inv;
    glyph.y0 = static_cast<float>(-bitmap.yOffset - bitmap.height) * inv;
    glyph.u0 = static_cast<float>(shelfX_) * texel;
    glyph.u1 = static_cast<float>(shelfX_ + bitmap.width) * texel;
    glyph.v0 = static_cast<float>(shelfY_) * texel;
    glyph.v1 = static_cast<float>(shelfY_ + bitmap.height) * texel;
    glyph.empty = false;
    dirtyMin_ = std::min(dirtyMin_, shelfY_);
    dirtyMax_ = std::max(dirtyMax_, shelfY_ + bitmap.height);
    shelfX_ += bitmap.width + 1;
    shelfHeight_ = std::max(shelfHeight_, bitmap.height);
  }
  return glyphs_.emplace(key, glyph).first->second;
}

GLuint GlyphAtlas::Texture() {
  if (texture_ == 0) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, pixels_.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    dirtyMin_ = kSize;
    dirtyMax_ = 0;
  } else if (dirtyMin_ < dirtyMax_) {
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyMin_, kSize, dirtyMax_ - dirtyMin_, GL_RED, GL_UNSIGNED_BYTE,
                    &pixels_[static_cast<std::size_t>(dirtyMin_) * kSize]);
    dirtyMin_ = kSize;
    dirtyMax_ = 0;
  }
  return texture_;
}

}  // namespace engine::gl
