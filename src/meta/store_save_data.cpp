// StoreSaveData: the unlocked-products list operations.
#include "meta/store_save_data.h"

#include <algorithm>

namespace Korvane::UI {

bool StoreSaveData::IsProductUnlocked(int id) const {
  // A linear scan, because the list is kept in unlock order and is not sorted by id.
  return std::find(unlockedProductsIds.begin(), unlockedProductsIds.end(), id) != unlockedProductsIds.end();
}

void StoreSaveData::UnlockProduct(int id) {
  if (!IsProductUnlocked(id)) unlockedProductsIds.push_back(id);
}

}  // namespace Korvane::UI
