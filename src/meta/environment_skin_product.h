// EnvironmentSkinProduct: an environment skin of the store (the scenery around the
// board). Its id, from 9 up, picks the obstacle templates at id - 9; unlocking it swaps
// the environment one frame later.
#pragma once

#include <string>

#include "meta/store_product.h"

namespace Korvane::UI {

class EnvironmentSkinProduct final : public StoreProduct {
 public:
  // Carried for the scene content; the store reads neither.
  std::string blockTexture;
  bool rotateOnCreate = false;

  EnvironmentSkinProduct() {
    type = StoreProductType::EnvironmentSkin;
    behaviourType = UI::BehaviourType::Default;
  }
  const char* ClassName() const override { return "EnvironmentSkinProduct"; }
  bool IsUnlocked() const override;
  bool CanBeUnlocked() const override { return true; }
  // On the next frame: GameController::SetEnvironmentSkin(this).
  void Unlock() override;
};

}  // namespace Korvane::UI
