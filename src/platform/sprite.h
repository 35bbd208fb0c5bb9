// Named images in atlases. Game code refers to sprites by name; the window backend
// supplies each atlas's pixels, the headless backend keeps only the sizes.
#pragma once

#include <string>
#include <string_view>

#include "platform/math.h"

namespace engine {

struct Sprite {
  std::string name;
  std::string atlas;  // the atlas (texture) holding the pixels
  Rect rect;          // pixel rectangle inside the atlas, origin bottom left
  // Nine-slice borders in pixels: left, bottom, right, top.
  Vector4 border{0.0f, 0.0f, 0.0f, 0.0f};
  Vector2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100.0f;
};

class Sprites {
 public:
  // Registers `sprite` under its name, replacing an earlier one of that name in place
  // (images showing it see the new values). The pointer lives as long as the App.
  static const Sprite* Add(const Sprite& sprite);
  // The sprite of that name; null, with one warning per name, when there is none.
  static const Sprite* Find(std::string_view name);
  // Whether a sprite of that name exists (no warning).
  static bool Contains(std::string_view name);
  static int count();
};

}  // namespace engine
