// CharacterSkinProduct: a car skin of the store. Its id is the car skin id, the index
// into every car kind's template list; unlocking it applies it to the cars at once.
#pragma once

#include "meta/store_product.h"

namespace Korvane::UI {

class CharacterSkinProduct final : public StoreProduct {
 public:
  CharacterSkinProduct() {
    type = StoreProductType::CharacterSkin;
    behaviourType = UI::BehaviourType::Default;
  }
  const char* ClassName() const override { return "CharacterSkinProduct"; }
  bool IsUnlocked() const override;
  bool CanBeUnlocked() const override { return true; }
  // GameController::SetCarSkin(this): stores the skin id and rebuilds the car pools.
  void Unlock() override;
};

}  // namespace Korvane::UI
