// Distance-field glyphs of the UI fonts packed in shelves into one square sheet of
// field bytes, with where each glyph lies: the CPU half of the renderer's glyph atlas.
// The build bakes the glyphs of plain text ahead (tools/atlas_bake writes the sheet as
// files, Load reads them back), so a start rasterises none; others are rasterised the
// first time they are asked for (Font::RasterizeSdf, from the same files the layout
// measures). One size serves every font size: the field stays sharp.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Font;

class GlyphSheet {
 public:
  static constexpr float kBaseSize = 48.0f;  // pixels per em of the stored fields
  static constexpr int kPadding = 6;         // field pixels around each outline
  static constexpr int kSize = 1024;

  // A glyph's quad relative to the pen on the baseline, in ems (y up), and its
  // rectangle in the sheet (0..1, rows from the bottom). Empty glyphs (spaces) have no quad.
  struct Glyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    bool empty = true;
  };

  GlyphSheet() = default;

  // The glyph, packed when new; an empty one when the sheet ran full (full() is then true).
  const Glyph& Get(const Font& font, char32_t codepoint);
  bool full() const { return full_; }
  // Forgets every glyph.
  void Clear();

  // One byte per texel, kSize × kSize, rows from the bottom up.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // Rows written since the last call, [first, end); false when none.
  bool TakeDirtyRows(int& first, int& end);

  // The baked form: `stem`.png (the used rows, bottom row first, one channel) and
  // `stem`.txt (the glyph table). Writing: false with `error` set.
  bool Save(const std::string& stem, std::string* error) const;
  // Replaces the sheet by the baked one; false with `error` set (the sheet is then
  // empty) when the files are missing or do not fit this sheet's sizes.
  bool Load(const std::string& stem, std::string* error);

 private:
  // Where a glyph's field lies in the sheet, in texels (what the table stores).
  struct Placement {
    std::string font;
    char32_t codepoint = 0;
    int x = 0, y = 0, width = 0, height = 0, xOffset = 0, yOffset = 0;
  };
  static Glyph GlyphOf(const Placement& p);
  std::uint64_t KeyOf(const std::string& font, char32_t codepoint);

  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  std::vector<std::string> fonts_;          // by name: the index in a key
  std::vector<Placement> placements_;       // every glyph, in packing order
  std::vector<std::uint8_t> pixels_ = std::vector<std::uint8_t>(static_cast<std::size_t>(kSize) * kSize, 0);
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  int dirtyFirst_ = kSize, dirtyEnd_ = 0;
  bool full_ = false;
};

}  // namespace engine
