// StoreItemUI: one tile of a store page, showing a product's picture (unlocked or
// locked) in an outline that marks the selection and the roulette's highlight. A tap on
// an unlocked tile selects that skin and applies it to the game.
#pragma once

#include "platform/game_object.h"
#include "platform/math.h"

namespace engine {
class Image;
}

namespace Korvane::UI {

class StoreProduct;

class StoreItemUI final : public engine::Behaviour {
 public:
  engine::Color outlineColorNeutral = engine::Color::White();
  engine::Color outlineColorSelected{0.18f, 0.77f, 0.71f, 1.0f};
  engine::Color lockedImageColor{0.35f, 0.35f, 0.45f, 1.0f};
  engine::Image* productImage = nullptr;
  engine::Image* outlineImage = nullptr;
  engine::GameObject* questionMarkObject = nullptr;  // scene decoration, not driven here

  StoreProduct* ProductRef() const { return product; }
  void SetProductRef(StoreProduct* value) { product = value; }

  void Init(StoreProduct* productRef, bool isSelected);
  // Outline by the selection; the unlocked picture in white, or the locked picture tinted.
  void UpdateItem(bool isSelected);
  // The roulette's highlight: the selected outline colour, or the neutral one.
  void SetHighlightState(bool active);
  // The tile's button.
  void OnClick();

 private:
  StoreProduct* product = nullptr;
};

}  // namespace Korvane::UI
