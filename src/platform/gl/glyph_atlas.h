// The glyph sheet (platform/glyph_sheet.h) as one texture: started from the sheet the
// build baked (streaming assets, atlases/glyphs.*), so a start rasterises no glyph of
// plain text; new glyphs are packed on first use and sent by dirty rows.
#pragma once

#include "platform/gl/gl_api.h"
#include "platform/glyph_sheet.h"

namespace engine {
class Font;
}

namespace engine::gl {

class GlyphAtlas {
 public:
  using Glyph = GlyphSheet::Glyph;

  GlyphAtlas() = default;
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // Starts a frame: the baked sheet is read on the first; an atlas that ran full in the
  // last frame starts over from it.
  void BeginFrame();
  const Glyph& Get(const Font& font, char32_t codepoint) { return sheet_.Get(font, codepoint); }
  // Sends newly packed glyphs to the texture (made on first use) and returns it.
  GLuint Texture();

 private:
  void StartFromBaked();
  GlyphSheet sheet_;
  bool started_ = false;
  GLuint texture_ = 0;
};

}  // namespace engine::gl
