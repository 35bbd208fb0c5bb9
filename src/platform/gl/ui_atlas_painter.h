// Paints the pixels of the built-in sprite atlases (platform/builtin_sprites.h): the
// distance-field atlas "ui" (one byte per pixel) and the colour atlas "ui_color" (RGBA).
// Rows run from the bottom up, as GL textures and sprite rectangles have them.
#pragma once

#include <cstdint>
#include <vector>

namespace engine::gl {

struct PaintedAtlases {
  std::vector<std::uint8_t> field;  // kAtlasSize² bytes
  std::vector<std::uint8_t> color;  // kAtlasSize² × 4 bytes, straight alpha
};

// Icons come from the icon font (Font::Icons()); without it they stay empty and one
// line is logged.
PaintedAtlases PaintBuiltinAtlases();

}  // namespace engine::gl
