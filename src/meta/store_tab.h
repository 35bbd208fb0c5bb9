// StoreTab: a tab button of the store screen (car skins or environment skins), drawn in
// its selected or neutral colours.
#pragma once

#include <string>

#include "meta/store_product_type.h"
#include "platform/game_object.h"
#include "platform/math.h"

namespace engine {
class Image;
class Text;
}

namespace Korvane::UI {

class StoreTab final : public engine::Behaviour {
 public:
  StoreProductType type = StoreProductType::CharacterSkin;
  engine::Color selectedTextColor = engine::Color::White();
  engine::Color neutralTextColor{0.8f, 0.8f, 0.85f, 1.0f};
  engine::Color frontSelectedColor = engine::Color::White();
  engine::Color frontNeutralColor{0.75f, 0.75f, 0.8f, 1.0f};
  engine::Color backSelectedColor{0.18f, 0.77f, 0.71f, 1.0f};
  engine::Color backNeutralColor{0.13f, 0.13f, 0.23f, 0.9f};
  std::string selectedPanelSprite;
  std::string neutralPanelSprite;
  engine::Image* backPanelImage = nullptr;
  engine::Image* frontPanelImage = nullptr;
  engine::Text* text = nullptr;

  StoreProductType Type() const { return type; }
  void SetActiveState(bool active);
  // The tab's button: switches the store to this tab while nothing animates.
  void OnClick();
};

}  // namespace Korvane::UI
