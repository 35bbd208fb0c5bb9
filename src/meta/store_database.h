// StoreDatabase: the store catalogue data asset (assets/store_database.json): every
// product in catalogue order, which is the order of every listing and of every random
// draw, and the prices. Read-only at run time; the saved state is StoreController's.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "framework/bootstrap/init_module.h"
#include "meta/store_product.h"
#include "platform/random.h"

namespace Korvane::UI {

class StoreDatabase final : public DataAsset, public IInitialized {
 public:
  static constexpr const char* kFileName = "store_database.json";
  // Name under which the bootstrap finds it (ScriptableObjectInitModule).
  static constexpr const char* kAssetName = "StoreDatabase";

  using ProductList = std::vector<StoreProduct*>;
  // One list per StorePageName value, indexed by the value.
  using ProductsByPage = std::array<ProductList, kStorePageCount>;

  std::vector<std::unique_ptr<StoreProduct>> products;
  int characterSkinPrice = 0;    // coins for one random car skin
  int environmentSkinPrice = 0;  // coins for one random environment skin
  int coinsForAdsAmount = 0;     // coins for the store's rewarded video

  // This run's catalogue, read on first use from the App's data-asset directory (see
  // store_database_loader.h); an unreadable file gives an empty catalogue.
  static StoreDatabase& Loaded();
  // Reads an asset file (store_database_loader.h); never fails.
  static std::unique_ptr<StoreDatabase> ReadFile(const std::string& path);
  // Makes Loaded() known to the bootstrap under kAssetName.
  static void RegisterAsset();

  const std::vector<std::unique_ptr<StoreProduct>>& Products() const { return products; }
  int CharacterSkinPrice() const { return characterSkinPrice; }
  int EnvironmentSkinPrice() const { return environmentSkinPrice; }
  int CoinsForAdsAmount() const { return coinsForAdsAmount; }

  // characterSkinPrice for CharacterSkin, environmentSkinPrice for anything else.
  int GetProductPrice(StoreProductType type) const;
  // Init() of every product in order, then "[Store Database]: Initialized!".
  void Init() override;
  // Ids of the default products in order; empty (with the error line) when none is.
  std::vector<int> GetDefaultSkinsIDs() const;
  ProductList GetProductsByPage(StorePageName page, StoreProductType productType) const;
  ProductList GetAllProductsByPage(StorePageName page) const;
  ProductsByPage GetProductsByPageDictionary(StoreProductType productType) const;
  // Per StoreProductType value: the number of pages holding a product of that type
  // (placeholders included).
  std::vector<int> GetPagesAmountPerProducts() const;
  // A product drawn uniformly (engine Random, or `random`) among those neither unlocked
  // nor placeholders, of the type when given; null when there is none.
  StoreProduct* GetRandomLockedProduct() const;
  StoreProduct* GetRandomLockedProduct(StoreProductType type) const;
  StoreProduct* GetRandomLockedProduct(engine::Pcg32& random) const;

  // The first product with that id, or null (no log: StoreController::GetProduct logs).
  StoreProduct* FindProduct(int id) const;

 private:
  StoreProduct* RandomLocked(const StoreProductType* type, engine::Pcg32* random) const;
};

}  // namespace Korvane::UI
