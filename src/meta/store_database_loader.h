// Reads the store catalogue from its JSON asset:
//
//   { "characterSkinPrice": 300, "environmentSkinPrice": 500, "coinsForAdsAmount": 100,
//     "products": [
//       { "class": "CharacterSkinProduct", "id": 0, "productName": "Classic",
//         "unlockedIcon": "...", "lockedIcon": "...", "previewSprite": "...",
//         "skinPrefab": "...", "storeBackgroundColor": "#7FC8F8", "page": "Page1",
//         "isDefault": true, "specialFields": [ {"name": "...", "value": "..."} ] },
//       { "class": "EnvironmentSkinProduct", "id": 9, ..., "blockTexture": "...", "rotateOnCreate": false },
//       { "class": "CommingSoonProduct", "id": 100, "type": "EnvironmentSkin", ... } ] }
//
// A bad field is reported with file, line and field and keeps its default. A product
// without a valid class or id, with an id used before, or whose id cannot name a skin
// (car skins from 0, environment skins from 9) is reported and left out; the rest loads.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/data/data_issue.h"
#include "meta/store_database.h"

namespace Korvane::UI {

// Environment skin ids start here (the obstacle templates are indexed at id - 9).
inline constexpr int kFirstEnvironmentSkinId = 9;

struct StoreDatabaseLoad {
  std::unique_ptr<StoreDatabase> database = std::make_unique<StoreDatabase>();
  std::vector<Korvane::DataIssue> issues;
  bool parsed = false;
};

StoreDatabaseLoad ParseStoreDatabase(std::string_view text, const std::string& fileName);

// The game's entry: reads the file, logs every issue as "[Store Database]: ...", leaves
// the file as it is, and returns what was valid (an empty catalogue at worst).
std::unique_ptr<StoreDatabase> LoadStoreDatabase(const std::string& path);

}  // namespace Korvane::UI
