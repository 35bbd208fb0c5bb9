// Environment skin products.
#include "meta/environment_skin_product.h"

#include "meta/store_controller.h"

namespace Korvane::UI {

bool EnvironmentSkinProduct::IsUnlocked() const { return StoreController::IsProductUnlocked(id); }

void EnvironmentSkinProduct::Unlock() {}

}  // namespace Korvane::UI
