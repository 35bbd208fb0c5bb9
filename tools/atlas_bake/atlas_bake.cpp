// atlas_bake DIR: paints the renderer's atlases that never change between runs into DIR
// (the streaming assets' atlases/ folder), so a start reads them instead of painting:
// the built-in sprites' icons (ui.png; the renderer paints the shapes itself) and the
// glyph sheet of the UI fonts' printable ASCII characters (glyphs.png, glyphs.txt).
#include <iostream>
#include <string>

#include "platform/files.h"
#include "platform/font.h"
#include "platform/glyph_sheet.h"
#include "platform/ui_atlas_painter.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: atlas_bake DIR\n";
    return 2;
  }
  const std::string directory = argv[1];
  if (!engine::Files::CreateDirectories(directory)) {
    std::cerr << "error: " << directory << ": cannot be created\n";
    return 1;
  }
  for (const engine::Font* font : {&engine::Font::Regular(), &engine::Font::Bold(), &engine::Font::Icons()})
    if (!font->hasGlyphs())
      std::cerr << "warning: the font " << font->name() << " is missing (run scripts/setup): its glyphs are baked empty\n";

  std::string error;
  if (!engine::SaveBuiltinIcons(engine::PaintBuiltinIcons(), directory, &error)) {
    std::cerr << "error: " << error << "\n";
    return 1;
  }
  engine::GlyphSheet sheet;
  for (const engine::Font* font : {&engine::Font::Regular(), &engine::Font::Bold()})
    for (char32_t c = U' '; c <= U'~'; ++c) sheet.Get(*font, c);
  if (sheet.full() || !sheet.Save(engine::Files::Join(directory, "glyphs"), &error)) {
    std::cerr << "error: " << (sheet.full() ? "the glyphs do not fit the sheet" : error) << "\n";
    return 1;
  }
  return 0;
}
