// The pixels of the built-in sprite atlases (platform/builtin_sprites.h): the
// distance-field atlas "ui" (one byte per pixel) and the colour atlas "ui_color" (RGBA).
// Rows run from the bottom up, as GL textures and sprite rectangles have them. The icons
// (the icon font's distance fields: slow to make, and the font is not on every target)
// are painted by the build (tools/atlas_bake) into the streaming assets' atlases/ui.png;
// the shapes and the coin are exact distances and a few discs, painted by every renderer
// at start in a few milliseconds (shipping them cost the web page 30 KB of its download).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct PaintedAtlases {
  std::vector<std::uint8_t> field;  // kAtlasSize² bytes
  std::vector<std::uint8_t> color;  // kAtlasSize² × 4 bytes, straight alpha
};

// Both atlases with the icons painted and nothing else. Icons come from the icon font
// (Font::Icons()); without it they stay empty and one line is logged.
PaintedAtlases PaintBuiltinIcons();
// Paints the shapes into the field atlas and the coin into the colour atlas, over their
// own cells (the icons' cells are left as they are).
void PaintBuiltinShapes(PaintedAtlases& atlases);

// The baked icons in `directory`: ui.png, the field atlas's rows up to the last one
// painted (bottom row first). Writing: false with `error` set.
bool SaveBuiltinIcons(const PaintedAtlases& atlases, const std::string& directory, std::string* error);
// Both atlases with the baked icons (the colour atlas empty); false with `error` set when
// the file is missing or not an atlas of this size.
bool LoadBuiltinIcons(const std::string& directory, PaintedAtlases& out, std::string* error);
// What a renderer starts with: the baked icons from the streaming assets, or, when they
// are missing (logged once), painted now; and the shapes painted now.
PaintedAtlases BuiltinAtlases();

}  // namespace engine
