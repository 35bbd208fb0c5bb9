// Environment skin products.
#include "meta/environment_skin_product.h"

#include "framework/tween/tween.h"
#include "meta/store_controller.h"

namespace Korvane::UI {

// Answers from the store's unlock record and applies the skin on the next frame.
bool EnvironmentSkinProduct::IsUnlocked() const { return StoreController::IsProductUnlocked(id); }

void EnvironmentSkinProduct::Unlock() {
  // The id is copied and the product looked up again, so the delayed call does not depend on this
  // object still existing.
  const int skinId = id;
  Tween::NextFrame([skinId] {
    if (const StoreProduct* product = StoreController::GetProduct(skinId)) ApplySkin(*product);
  });
}

}  // namespace Korvane::UI
