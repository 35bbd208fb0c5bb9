// Reading the purchase settings asset.
#include "services/iap_settings.h"

#include <algorithm>

#include "framework/bootstrap/asset_fields.h"
#include "services/asset_enum.h"
#include "services/loaded_asset.h"

const char* ToString(ProductKeyType key) {
  switch (key) {
    case ProductKeyType::NoAds: return "NoAds";
  }
  return "NoAds";
}

IAPSettings IAPSettings::FromFields(const Korvane::AssetFields& fields) {
  IAPSettings settings;
  settings.name = "IAPSettings";
  for (const Korvane::AssetFields& item : fields.ObjectList("storeItems")) {
    const std::string id = item.String("id", "");
    const ProductKeyType key = ReadEnumField(item, "productKeyType", ProductKeyType::NoAds, {{"NoAds", ProductKeyType::NoAds}});
    const ProductType type = ReadEnumField(item, "productType", ProductType::Consumable,
                                           {{"Consumable", ProductType::Consumable},
                                            {"NonConsumable", ProductType::NonConsumable},
                                            {"Subscription", ProductType::Subscription}});
    if (id.empty()) {
      item.Report("id", "missing or empty; the item is skipped");
      continue;
    }
    const bool duplicate = std::any_of(settings.storeItems.begin(), settings.storeItems.end(), [&](const IAPItem& i) {
      return i.ID() == id || i.ProductKeyType() == key;
    });
    if (duplicate) {
      item.Report("id", "\"" + id + "\" (" + ToString(key) + ") repeats an earlier item's id or key; skipped");
      continue;
    }
    settings.storeItems.emplace_back(id, key, type);
    settings.storeItems.back().SetTitle(item.String("title", ""));
  }
  const std::string link = fields.String("storePageLink", "");
  if (link.empty() || link.rfind("https://", 0) == 0)
    settings.storePageLink = link;
  else
    fields.Report("storePageLink", "\"" + link + "\" is no https address; there is no \"Rate us\"");
  return settings;
}

std::unique_ptr<IAPSettings> IAPSettings::ReadFile(const std::string& path) {
  const auto fields = Korvane::AssetFields::ReadFile(path, "[IAPManager]");
  auto settings = std::make_unique<IAPSettings>(fields ? FromFields(*fields) : IAPSettings{});
  settings->name = "IAPSettings";
  return settings;
}

IAPSettings& IAPSettings::Loaded() { return LoadedAsset<IAPSettings>(); }
