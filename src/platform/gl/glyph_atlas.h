// Distance-field glyphs of the UI fonts in one texture, rasterised the first time a
// character is drawn (Font::RasterizeSdf, from the same files the layout measures) and
// packed in shelves. One size serves every font size: the field stays sharp.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/gl/gl_api.h"

namespace engine {
class Font;
}

namespace engine::gl {

class GlyphAtlas {
 public:
  static constexpr float kBaseSize = 48.0f;  // pixels per em of the stored fields
  static constexpr int kPadding = 6;         // field pixels around each outline
  static constexpr int kSize = 1024;

  // A glyph's quad relative to the pen on the baseline, in ems (y up), and its
  // texture rectangle. Empty glyphs (spaces) have no quad.
  struct Glyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    bool empty = true;
  };

  GlyphAtlas() = default;
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // Starts a frame: an atlas that ran full in the last frame starts over.
  void BeginFrame();
  const Glyph& Get(const Font& font, char32_t codepoint);
  // Sends newly packed glyphs to the texture (made on first use) and returns it.
  GLuint Texture();

 private:
  void Reset();
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  std::vector<const Font*> fonts_;  // index in the key
  std::vector<std::uint8_t> pixels_ = std::vector<std::uint8_t>(static_cast<std::size_t>(kSize) * kSize, 0);
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  int dirtyMin_ = kSize, dirtyMax_ = 0;  // rows to upload
  bool full_ = false;
  GLuint texture_ = 0;
};

}  // namespace engine::gl
