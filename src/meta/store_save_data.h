// StoreSaveData: the store's whole persisted state, saved as "StoreData.dat" (a .NET
// binary object graph of Korvane.UI.StoreSaveData, see serializer.h).
#pragma once

#include <cstdint>
#include <tuple>
#include <vector>

#include "framework/save/save_record.h"

namespace Korvane::UI {

struct StoreSaveData {
  // Ids of the unlocked products in the order they were unlocked, no duplicates.
  std::vector<std::int32_t> unlockedProductsIds;
  std::int32_t selectedCharacterSkinId = 0;
  std::int32_t selectedEnvironmentSkinId = 0;

  bool IsProductUnlocked(int id) const;
  // Appends `id` unless it is already there.
  void UnlockProduct(int id);

  bool operator==(const StoreSaveData&) const = default;

  static constexpr const char* kSaveTypeName = "Korvane.UI.StoreSaveData";
  static constexpr auto SaveFields() {
    return std::make_tuple(SaveField("unlockedProductsIds", &StoreSaveData::unlockedProductsIds),
                           SaveField("selectedCharacterSkinId", &StoreSaveData::selectedCharacterSkinId),
                           SaveField("selectedEnvironmentSkinId", &StoreSaveData::selectedEnvironmentSkinId));
  }
};

}  // namespace Korvane::UI
