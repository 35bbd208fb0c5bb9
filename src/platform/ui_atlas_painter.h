// The pixels of the built-in sprite atlases (platform/builtin_sprites.h): the
// distance-field atlas "ui" (one byte per pixel) and the colour atlas "ui_color" (RGBA).
// Rows run from the bottom up, as GL textures and sprite rectangles have them. The build
// paints them (tools/atlas_bake) into the streaming assets' atlases/ folder; a renderer
// reads them from there at start.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct PaintedAtlases {
  std::vector<std::uint8_t> field;  // kAtlasSize² bytes
  std::vector<std::uint8_t> color;  // kAtlasSize² × 4 bytes, straight alpha
};

// Icons come from the icon font (Font::Icons()); without it they stay empty and one
// line is logged.
PaintedAtlases PaintBuiltinAtlases();

// The baked form in `directory`: ui.png and ui_color.png, the rows up to the last one
// painted (bottom row first). Writing: false with `error` set.
bool SaveBuiltinAtlases(const PaintedAtlases& atlases, const std::string& directory, std::string* error);
// False with `error` set when a file is missing or not an atlas of this size.
bool LoadBuiltinAtlases(const std::string& directory, PaintedAtlases& out, std::string* error);
// What a renderer starts with: the baked atlases from the streaming assets, or, when they
// are missing (logged once), painted now.
PaintedAtlases BuiltinAtlases();

}  // namespace engine
