// The UI sprites every backend knows by name: rounded panels and buttons, circles and
// pills, soft drop shadows, rings, the gold coin, and the icons of the Fork Awesome font
// ("icon/cog", "icon/cart", ...). Register them once per App with
// BuiltinSprites::Register(); images then use them by name (Image::SetSprite).
//
// Shapes and icons are distance fields in the atlas "ui" (one channel): they stay sharp
// at any size and take their colour from the image. The coin is painted in colour in
// the atlas "ui_color". The window backend makes both atlases from this table (the
// icons baked by the build, the rest painted at start: ui_atlas_painter.h); the headless
// backend keeps only the rectangles, which are the same in both.
//
// Sliced sprites ("ui/rounded", "ui/circle", "ui/button", the shadows) have borders, so a
// Sliced image keeps round corners at any size; "ui/circle" sliced is a pill. Images of
// "ui/button" and "ui/button_circle" get a soft drop shadow under them from the window
// backend (their "..._shadow" sprite), which moves, scales and fades with them.
#pragma once

#include <span>
#include <string_view>

#include "platform/math.h"

namespace engine {

enum class BuiltinSpriteKind {
  RoundedRect,  // a filled rounded rectangle
  Shadow,       // a rounded rectangle blurred by `blur` pixels (drawn soft)
  Ring,         // a circle outline `thickness` pixels wide
  Icon,         // a glyph of the icon font, centred in a square; struck through by a
                // diagonal bar `thickness` pixels wide when that is above 0
  Coin,         // the gold coin, in colour
};

struct BuiltinSprite {
  const char* name;
  BuiltinSpriteKind kind;
  float width = 0.0f;    // shape size in atlas pixels (icons: the square)
  float height = 0.0f;
  float radius = 0.0f;   // corner radius (rounded rectangles, shadows)
  float blur = 0.0f;     // shadows: the soft edge outside the shape
  float thickness = 0.0f;
  char32_t codepoint = 0;  // icons
  bool dropShadow = false;  // drawn over its "<name>_shadow" sprite
};

class BuiltinSprites {
 public:
  static constexpr const char* kAtlas = "ui";             // distance fields, one channel
  static constexpr const char* kColorAtlas = "ui_color";  // colour
  static constexpr int kAtlasSize = 1024;                 // both atlases are square
  // Pixels of distance field around every shape and icon (beyond its sprite rectangle,
  // so neighbours never bleed in).
  static constexpr int kSpread = 12;

  // Adds every sprite of the table to the live App's sprites (replacing same names).
  static void Register();
  static std::span<const BuiltinSprite> All();
  static const BuiltinSprite* Find(std::string_view name);
  // The sprite rectangle of an entry in its atlas (pixels, origin bottom left).
  static Rect RectOf(const BuiltinSprite& sprite);
  // The nine-slice border of an entry (left, bottom, right, top).
  static Vector4 BorderOf(const BuiltinSprite& sprite);
  static const char* AtlasOf(const BuiltinSprite& sprite);
};

}  // namespace engine
