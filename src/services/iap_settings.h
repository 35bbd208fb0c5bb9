// IAPSettings: the purchase settings asset (assets/iap_settings.json), the products the
// game sells, and the product records they hold.
//
//   { "storeItems": [ { "id": "com.unpark.noads", "title": "Remove ads", "productKeyType": "NoAds",
//                       "productType": "NonConsumable" } ],
//     "storePageLink": "https://unpark.example/store" }
//
// Enum fields take the value's name or its number; an item without an id or with a bad
// field is reported and skipped, as is a second item with the same key or id (the first
// one counts). Problems are logged as "[IAPManager]: FILE:LINE: field: what".
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/bootstrap/init_module.h"
#include "framework/data/data_issue.h"
#include "sdk/purchase_service.h"

// The game refers to products only by key.
enum class ProductKeyType { NoAds = 0 };
const char* ToString(ProductKeyType key);

// The service's own product types and failure reasons, same names and numbers.
using ProductType = engine::purchasing::ProductType;
using PurchaseFailureReason = engine::purchasing::PurchaseFailureReason;

class IAPItem {
 public:
  IAPItem() = default;
  IAPItem(std::string id, ProductKeyType productKeyType, ProductType productType)
      : id(std::move(id)), productKeyType(productKeyType), productType(productType) {}

  const std::string& ID() const { return id; }
  void SetID(std::string value) { id = std::move(value); }
  // The name the purchase dialog shows ("Remove ads"); empty: the id.
  const std::string& Title() const { return title; }
  void SetTitle(std::string value) { title = std::move(value); }
  ::ProductType ProductType() const { return productType; }
  void SetProductType(::ProductType value) { productType = value; }
  ::ProductKeyType ProductKeyType() const { return productKeyType; }
  void SetProductKeyType(::ProductKeyType value) { productKeyType = value; }
  // The service's product, once the service has initialised and offers it; else null.
  const engine::purchasing::Product* Product() const { return product; }
  void SetProduct(const engine::purchasing::Product* value) { product = value; }

 private:
  std::string id;
  ::ProductKeyType productKeyType = ::ProductKeyType::NoAds;
  ::ProductType productType = ::ProductType::Consumable;
  const engine::purchasing::Product* product = nullptr;  // owned by the service
  std::string title;
};

class IAPSettings : public Korvane::DataAsset {
 public:
  static constexpr const char* kFileName = "iap_settings.json";

  std::vector<IAPItem> storeItems;
  // The game's page in the app store, which "Rate us" opens: an https address, or empty
  // where the game has no store page (the settings then show no "Rate us").
  std::string storePageLink;

  IAPSettings() { name = "IAPSettings"; }

  using LoadResult = Korvane::AssetLoad<IAPSettings>;
  static LoadResult Parse(std::string_view text, const std::string& fileName);
  // A missing or malformed file is reported and gives no items.
  static std::unique_ptr<IAPSettings> ReadFile(const std::string& path);
  // This App's asset, read on first use from the data-asset directory.
  static IAPSettings& Loaded();
};
