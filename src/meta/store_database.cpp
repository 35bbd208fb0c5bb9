// Catalogue queries and random draws.
#include "meta/store_database.h"

#include "framework/bootstrap/init_module_registry.h"
#include "meta/store_database_loader.h"
#include "platform/log.h"
#include "platform/random.h"
#include "services/loaded_asset.h"

namespace Korvane::UI {

StoreDatabase& StoreDatabase::Loaded() { return LoadedAsset<StoreDatabase>(); }

std::unique_ptr<StoreDatabase> StoreDatabase::ReadFile(const std::string& path) { return LoadStoreDatabase(path); }

void StoreDatabase::RegisterAsset() {
  // The lambda calls Loaded() when the registry asks for the asset, so registering alone does not
  // read the catalogue. The return type is written out because &Loaded() is a StoreDatabase
  // pointer and would otherwise be deduced as such.
  InitModuleRegistry::RegisterAsset(kAssetName, []() -> DataAsset* { return &Loaded(); });
}

int StoreDatabase::GetProductPrice(StoreProductType type) const {
  return type == StoreProductType::CharacterSkin ? characterSkinPrice : environmentSkinPrice;
}

void StoreDatabase::Init() {
  for (const auto& product : products) product->Init();
  engine::Log::Info("[Store Database]: Initialized!");
}

std::vector<int> StoreDatabase::GetDefaultSkinsIDs() const {
  // StoreController::LoadSave unlocks and selects in this order, so of two default car skins 0 and
  // 3, listed that way, 3 ends up selected.
  std::vector<int> ids;
  for (const auto& product : products)
    if (product->IsDefault()) ids.push_back(product->ID());
  if (ids.empty()) {
    engine::Log::Error(
        "[Store Module]: No default skins was found. You probably need to add at least one. Default skins will be "
        "unlocked and selected on the first launch.");
  }
  return ids;
}

// The pointers are borrowed: the database keeps ownership, and they hold only as long as its
// products do.
StoreDatabase::ProductList StoreDatabase::GetProductsByPage(StorePageName page, StoreProductType productType) const {
  ProductList list;
  for (const auto& product : products)
    if (product->Page() == page && product->Type() == productType) list.push_back(product.get());
  return list;
}

StoreDatabase::ProductList StoreDatabase::GetAllProductsByPage(StorePageName page) const {
  ProductList list;
  for (const auto& product : products)
    if (product->Page() == page) list.push_back(product.get());
  return list;
}

StoreDatabase::ProductsByPage StoreDatabase::GetProductsByPageDictionary(StoreProductType productType) const {
  ProductsByPage pages;
  // Both the cast and the array index rely on the page values running from 0 without gaps.
  for (int p = 0; p < kStorePageCount; ++p) pages[p] = GetProductsByPage(static_cast<StorePageName>(p), productType);
  return pages;
}

std::vector<int> StoreDatabase::GetPagesAmountPerProducts() const {
  std::vector<int> counts(kStoreProductTypeCount, 0);
  for (int t = 0; t < kStoreProductTypeCount; ++t) {
    // Counts pages, not products: five car skins on one page add 1, and one on each of two pages
    // adds 2.
    for (int p = 0; p < kStorePageCount; ++p)
      if (!GetProductsByPage(static_cast<StorePageName>(p), static_cast<StoreProductType>(t)).empty()) ++counts[t];
  }
  return counts;
}

StoreProduct* StoreDatabase::GetRandomLockedProduct() const { return RandomLocked(nullptr, nullptr); }

StoreProduct* StoreDatabase::GetRandomLockedProduct(StoreProductType type) const { return RandomLocked(&type, nullptr); }

StoreProduct* StoreDatabase::GetRandomLockedProduct(engine::Pcg32& random) const { return RandomLocked(nullptr, &random); }

// Shared by the public draws: a null type accepts both kinds, and a null random uses the engine's
// global generator. Each call builds the list anew, so a product unlocked since the last draw is
// no longer in it.
StoreProduct* StoreDatabase::RandomLocked(const StoreProductType* type, engine::Pcg32* random) const {
  ProductList kept;
  for (const auto& product : products) {
    if (product->BehaviourType() == BehaviourType::Dummy || product->IsUnlocked()) continue;
    if (type != nullptr && product->Type() != *type) continue;
    kept.push_back(product.get());
  }
  // Must come before the draw, since an empty list has no valid index; no random number is used up
  // in this case.
  if (kept.empty()) return nullptr;
  const int count = static_cast<int>(kept.size());
  // With three products kept the index must be 0, 1 or 2, so this relies on Range leaving out its
  // upper bound.
  return kept[static_cast<std::size_t>(random != nullptr ? random->Range(0, count) : engine::Random::Range(0, count))];
}

// A linear search in catalogue order. The loader refuses repeated ids, so in a loaded catalogue
// the first match is the only one.
StoreProduct* StoreDatabase::FindProduct(int id) const {
  for (const auto& product : products)
    if (product->ID() == id) return product.get();
  return nullptr;
}

}  // namespace Korvane::UI
