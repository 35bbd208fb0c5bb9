// Glyph metrics (and glyph bitmaps for the renderer) of the game's typefaces, read from
// the TrueType files, so that every backend measures and lays out text the same way.
//
// A font is looked for as STREAMING_ASSETS/fonts/NAME.ttf (the build copies the game's
// fonts there), then in the system folders /usr/share/fonts/truetype/comfortaa/ and
// .../fork-awesome/ (Debian's fonts-comfortaa, fonts-fork-awesome). When none exists
// the metrics are a fixed estimate, logged once: every character 0.55 em wide (a space
// 0.3 em), ascent 0.9 em, descent 0.25 em, no line gap and no kerning.
// Sizes are em sizes in canvas units (a font size of 40 maps the em square to 40 units).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Font {
 public:
  // The two faces the UI uses; loaded on first use and kept for the process.
  static const Font& Regular();  // "Comfortaa-Regular"
  static const Font& Bold();     // "Comfortaa-Bold"
  static const Font& Icons();    // "forkawesome-webfont" (Fork Awesome)
  // A face by file name without extension; always returns a font (estimated metrics
  // when the file is missing).
  static const Font& Get(std::string_view name);

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& name() const { return name_; }
  // The file it was read from; empty when the metrics are estimated.
  const std::string& path() const { return path_; }
  bool hasGlyphs() const { return impl_ != nullptr; }

  float Advance(char32_t codepoint, float size) const;
  // Extra advance between two neighbours (negative pulls them together).
  float Kerning(char32_t left, char32_t right, float size) const;
  float Ascent(float size) const;   // above the baseline, positive
  float Descent(float size) const;  // below the baseline, positive
  float LineHeight(float size) const;

  // A glyph rasterised at `size` pixels per em: 8-bit coverage rows, top row first;
  // (xOffset, yOffset) is the top-left corner relative to the pen on the baseline
  // (y growing downwards). Empty for the estimate or glyphs without outline.
  struct Bitmap {
    int width = 0;
    int height = 0;
    int xOffset = 0;
    int yOffset = 0;
    std::vector<unsigned char> pixels;
  };
  void Rasterize(char32_t codepoint, float size, Bitmap& out) const;
  // The glyph as a distance field at `size` pixels per em with `padding` pixels of field
  // around the outline: 128 on the outline, 128 / padding more per pixel inside (less
  // outside). Same layout as Rasterize (the offsets include the padding).
  void RasterizeSdf(char32_t codepoint, float size, int padding, Bitmap& out) const;

 private:
  struct Impl;
  explicit Font(std::string name);
  std::string name_;
  std::string path_;
  std::unique_ptr<Impl> impl_;
};

// Decodes one UTF-8 character at text[i] and moves i past it; malformed bytes give
// U+FFFD and move one byte.
char32_t DecodeUtf8(std::string_view text, std::size_t& i);

}  // namespace engine
