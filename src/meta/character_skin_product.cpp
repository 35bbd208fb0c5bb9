// Car skin products.
#include "meta/character_skin_product.h"

#include "meta/store_controller.h"

namespace Korvane::UI {

// Nothing is cached here: the unlocked state is asked of StoreController by id each time.
bool CharacterSkinProduct::IsUnlocked() const { return StoreController::IsProductUnlocked(id); }

void CharacterSkinProduct::Unlock() { ApplySkin(*this); }

}  // namespace Korvane::UI
