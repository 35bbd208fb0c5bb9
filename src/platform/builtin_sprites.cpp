// The built-in sprite table and its fixed placement in the two atlases.
#include "platform/builtin_sprites.h"

#include <array>
#include <string>

#include "platform/sprite.h"

namespace engine {

namespace {

using K = BuiltinSpriteKind;

constexpr float kIcon = 96.0f;  // icon squares, atlas pixels

// Fork Awesome code points of the icons the game's screens use.
constexpr BuiltinSprite kTable[] = {
    {"ui/rounded", K::RoundedRect, 96, 96, 28},
    {"ui/rounded_large", K::RoundedRect, 128, 128, 56},
    {"ui/circle", K::RoundedRect, 96, 96, 48},
    {"ui/rounded_shadow", K::Shadow, 96, 96, 28, 24},
    {"ui/circle_shadow", K::Shadow, 96, 96, 48, 24},
    {"ui/ring", K::Ring, 96, 96, 0, 0, 10},
    {"ui/button", K::RoundedRect, 128, 128, 40, 0, 0, 0, true},
    {"ui/button_shadow", K::Shadow, 128, 128, 40, 20},
    {"ui/button_circle", K::RoundedRect, 128, 128, 64, 0, 0, 0, true},
    {"ui/button_circle_shadow", K::Shadow, 128, 128, 64, 20},
    {"ui/coin", K::Coin, 112, 112},
    {"icon/cog", K::Icon, kIcon, kIcon, 0, 0, 0, 0xf013},
    {"icon/cart", K::Icon, kIcon, kIcon, 0, 0, 0, 0xf07a},
    {"icon/key", K::Icon, kIcon, kIcon, 0, 0, 0, 0xf084},
    {"icon/play", K::Icon, kIcon, kIcon, 0, 0, 0, 0xf04b},
    {"icon/undo", K::Icon, kIcon, kIcon, 0, 0, 0, 0xf0e2},
    {"icon/lightbulb", K::Icon, kIcon, kIcon, 0, 0, 0, 0xf0eb},
    {"icon/volume", K::Icon, kIcon, kIcon, 0, 0, 0, 0xf028},
    {"icon/volume_off", K::Icon, kIcon, kIcon, 0, 0, 0, 0xf026},
    {"icon/vibration", K::Icon, kIcon, kIcon, 0, 0, 0, 0xf10b},
    {"icon/vibration_off", K::Icon, kIcon, kIcon, 0, 0, 10, 0xf10b},
    {"icon/pause", K::Icon, kIcon, kIcon, 0, 0, 0, 0xf04c},
    {"icon/star", K::Icon, kIcon, kIcon, 0, 0, 0, 0xf005},
    {"icon/trophy", K::Icon, kIcon, kIcon, 0, 0, 0, 0xf091},
    {"icon/refresh", K::Icon, kIcon, kIcon, 0, 0, 0, 0xf021},
    {"icon/close", K::Icon, kIcon, kIcon, 0, 0, 0, 0xf00d},
    {"icon/forward", K::Icon, kIcon, kIcon, 0, 0, 0, 0xf04e},
    {"icon/video", K::Icon, kIcon, kIcon, 0, 0, 0, 0xf03d},
    {"icon/hand", K::Icon, kIcon, kIcon, 0, 0, 0, 0xf25a},
    {"icon/no_ads", K::Icon, kIcon, kIcon, 0, 0, 0, 0xf05e},
    {"icon/chevron_right", K::Icon, kIcon, kIcon, 0, 0, 0, 0xf054},
    {"icon/chevron_left", K::Icon, kIcon, kIcon, 0, 0, 0, 0xf053},
    {"icon/shield", K::Icon, kIcon, kIcon, 0, 0, 0, 0xf132},
};
constexpr std::size_t kCount = sizeof kTable / sizeof kTable[0];

// Outer size of an entry's cell (shape, blur, and the field's spread on every side).
Vector2 CellSize(const BuiltinSprite& s) {
  // "ui/rounded" takes 96 + 2 * 12 = 120 pixels a side; "ui/rounded_shadow", with its blur of 24,
  // takes 168.
  const float margin = s.blur + static_cast<float>(BuiltinSprites::kSpread);
  return {s.width + 2.0f * margin, s.height + 2.0f * margin};
}

bool InColorAtlas(const BuiltinSprite& s) { return s.kind == K::Coin; }

// Rows of cells filled left to right, from the top of each atlas down, in table order:
// the same rectangles in every backend and every run.
const std::array<Rect, kCount>& Cells() {
  // Built once, on the first call, and indexed like kTable. Adding, resizing or reordering entries
  // can move the rectangles of those after them, so anything painted into the atlases must follow
  // the same table.
  static const std::array<Rect, kCount> cells = [] {
    std::array<Rect, kCount> out{};
    const float size = static_cast<float>(BuiltinSprites::kAtlasSize);
    // Pass 0 places the distance-field sprites and pass 1 the coloured ones. Each starts at its
    // own top left corner, while `i` stays the table index in both.
    for (int atlas = 0; atlas < 2; ++atlas) {
      float x = 0.0f, top = size, rowHeight = 0.0f;
      for (std::size_t i = 0; i < kCount; ++i) {
        if (InColorAtlas(kTable[i]) != (atlas == 1)) continue;
        const Vector2 cell = CellSize(kTable[i]);
        // The first seven cells fill 1000 pixels. The next one, 192 wide, would pass 1024, so it
        // starts a new row 168 pixels lower, the height of the tallest cell in the first.
        if (x + cell.x > size) {
          x = 0.0f;
          top -= rowHeight;
          rowHeight = 0.0f;
        }
        // Rectangles have their origin at the bottom left, so the cell hangs down from `top`.
        out[i] = Rect{x, top - cell.y, cell.x, cell.y};
        x += cell.x;
        rowHeight = rowHeight > cell.y ? rowHeight : cell.y;
      }
    }
    return out;
  }();
  return cells;
}

// Works by address, so the argument must be an element of kTable itself, as All and Find hand out.
// A copy, even with equal fields, has no valid index; RectOf inherits this rule.
std::size_t IndexOf(const BuiltinSprite& sprite) { return static_cast<std::size_t>(&sprite - kTable); }

}  // namespace

std::span<const BuiltinSprite> BuiltinSprites::All() { return {kTable, kCount}; }

const BuiltinSprite* BuiltinSprites::Find(std::string_view name) {
  // Exact, case-sensitive match by linear search; an unknown name gives null. The pointer refers
  // to the static table and stays valid.
  for (const BuiltinSprite& s : kTable)
    if (name == s.name) return &s;
  return nullptr;
}

Rect BuiltinSprites::RectOf(const BuiltinSprite& sprite) {
  const Rect cell = Cells()[IndexOf(sprite)];
  // Shadows show their blur; everything else is the shape alone.
  const float inset = static_cast<float>(kSpread) + (sprite.kind == K::Shadow ? 0.0f : sprite.blur);
  // The 168-pixel cell of "ui/rounded_shadow" shrinks by 12 on every side to 144, which is the
  // 96-pixel shape plus 24 of blur on both sides.
  return {cell.x + inset, cell.y + inset, cell.width - 2.0f * inset, cell.height - 2.0f * inset};
}

Vector4 BuiltinSprites::BorderOf(const BuiltinSprite& sprite) {
  // The border has to hold the whole curved corner, plus two pixels, so that only straight parts
  // stretch: 30 for "ui/rounded", and 28 + 24 + 2 = 54 for its shadow. Rings, icons and the coin
  // keep 0 and have no slices.
  float b = 0.0f;
  if (sprite.kind == K::RoundedRect) b = sprite.radius + 2.0f;
  if (sprite.kind == K::Shadow) b = sprite.radius + sprite.blur + 2.0f;
  return {b, b, b, b};
}

// Uses the same test as the placement in Cells, so the atlas name and the rectangle agree.
const char* BuiltinSprites::AtlasOf(const BuiltinSprite& sprite) { return InColorAtlas(sprite) ? kColorAtlas : kAtlas; }

void BuiltinSprites::Register() {
  // The entries go in with the rectangles computed here, so no atlas image is needed to register
  // them.
  for (const BuiltinSprite& s : kTable) {
    Sprite sprite;
    sprite.name = s.name;
    sprite.atlas = AtlasOf(s);
    sprite.rect = RectOf(s);
    sprite.border = BorderOf(s);
    Sprites::Add(sprite);
  }
}

}  // namespace engine
