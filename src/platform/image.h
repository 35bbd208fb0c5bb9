// A UI image: a sprite from an atlas (or a flat colour when it has none), tinted by its
// colour, optionally nine-sliced or partly filled.
#pragma once

#include <string_view>

#include "platform/graphic.h"

namespace engine {

struct Sprite;

class Image final : public Graphic {
 public:
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

  // Null: a flat rectangle of the colour.
  const Sprite* sprite() const { return sprite_; }
  void SetSprite(const Sprite* sprite) { sprite_ = sprite; }
  // The sprite registered under `name` (Sprites::Find); an unknown name leaves none.
  void SetSprite(std::string_view name);
  // Filled images: the part shown, 0..1 (clamped when set).
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  // Where the fill starts: for Horizontal 0 = left, 1 = right; Vertical 0 = bottom,
  // 1 = top; radial fills 0..3 = bottom, left, top, right.
  int fillOrigin = 0;
  bool fillClockwise = true;
  // Draw the sprite at its own aspect ratio, centred in the rectangle.
  bool preserveAspect = false;

  // Sizes the rectangle to the sprite's pixel size (one canvas unit per pixel).
  void SetNativeSize();
  Vector2 preferredSize() const override;

 private:
  const Sprite* sprite_ = nullptr;
  float fillAmount_ = 1.0f;
};

}  // namespace engine
