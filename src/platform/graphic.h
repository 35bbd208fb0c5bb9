// Base of everything a canvas draws (images, texts): a colour, whether pointers hit
// it, and the size its content would like for layout.
#pragma once

#include "platform/game_object.h"
#include "platform/math.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
 public:
  const Color& color() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }
  // Whether pointer events can land on it (UI::Raycast).
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool target) { raycastTarget_ = target; }
  // Multiplied onto the colour when drawn: a control's state tint (pressed, disabled).
  const Color& tint() const { return tint_; }
  void SetTint(const Color& tint) { tint_ = tint; }

  RectTransform* rectTransform() const;
  // The nearest canvas on this object or above it, or null.
  Canvas* canvas() const;
  // The content's natural size in canvas units (sprite size, measured text); zero
  // when it has none. Layout groups that control child sizes read it.
  virtual Vector2 preferredSize() const { return {0.0f, 0.0f}; }

  // A graphic needs a rectangle: one is added when the object has none.
  void Awake() override;

 private:
  Color color_ = Color::White();
  Color tint_ = Color::White();
  bool raycastTarget_ = true;
};

}  // namespace engine
