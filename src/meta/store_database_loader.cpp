// JSON to the store catalogue.
#include "meta/store_database_loader.h"

#include <set>

#include "level/json_reader.h"
#include "meta/character_skin_product.h"
#include "meta/comming_soon_product.h"
#include "meta/environment_skin_product.h"

using nlohmann::json;

namespace Korvane::UI {

namespace {

std::unique_ptr<StoreProduct> MakeProduct(std::string_view className) {
  if (className == "CharacterSkinProduct") return std::make_unique<CharacterSkinProduct>();
  if (className == "EnvironmentSkinProduct") return std::make_unique<EnvironmentSkinProduct>();
  if (className == "CommingSoonProduct") return std::make_unique<CommingSoonProduct>();
  return nullptr;
}

// An enumeration field given by its value's name.
template <class E>
void ReadEnum(JsonReader& r, const json& v, const JsonPath& at, const char* key, E& out,
              std::optional<E> (*fromName)(std::string_view), const char* expected) {
  std::string name;
  if (!r.String(v, at, key, name, false)) return;
  if (std::optional<E> value = fromName(name)) {
    out = *value;
  } else {
    std::string message = "expected ";
    message += expected;
    message += ", found \"" + name + "\"";
    r.Error(JsonReader::Child(at, key), message);
  }
}

std::unique_ptr<StoreProduct> ReadProduct(JsonReader& r, const json& v, const JsonPath& at, std::set<int>& ids) {
  if (!r.IsObject(v, at)) return nullptr;
  r.WarnUnknownKeys(v, at,
                    {"class", "id", "productName", "unlockedIcon", "lockedIcon", "previewSprite", "skinPrefab",
                     "storeBackgroundColor", "page", "type", "isDefault", "specialFields", "blockTexture",
                     "rotateOnCreate"});
  std::string className;
  if (!r.String(v, at, "class", className, true)) return nullptr;
  std::unique_ptr<StoreProduct> product = MakeProduct(className);
  if (!product) {
    r.Error(JsonReader::Child(at, "class"),
            "expected CharacterSkinProduct, EnvironmentSkinProduct or CommingSoonProduct, found \"" + className +
                "\"; product left out");
    return nullptr;
  }
  if (!r.Int(v, at, "id", product->id, true)) return nullptr;
  if (!ids.insert(product->id).second) {
    r.Error(JsonReader::Child(at, "id"), "id " + std::to_string(product->id) + " is used by an earlier product; product left out");
    return nullptr;
  }
  r.String(v, at, "productName", product->productName, false);
  r.String(v, at, "unlockedIcon", product->unlockedIcon, false);
  r.String(v, at, "lockedIcon", product->lockedIcon, false);
  r.String(v, at, "previewSprite", product->previewSprite, false);
  r.String(v, at, "skinPrefab", product->skinPrefab, false);
  r.Color(v, at, "storeBackgroundColor", product->storeBackgroundColor, false);
  ReadEnum(r, v, at, "page", product->page, &StorePageNameFromName, "Page1 or Page2");
  r.Bool(v, at, "isDefault", product->isDefault, false);

  // Real skins have their type by class; a placeholder may sit on either tab.
  if (auto* placeholder = dynamic_cast<CommingSoonProduct*>(product.get())) {
    ReadEnum(r, v, at, "type", placeholder->type, &StoreProductTypeFromName, "CharacterSkin or EnvironmentSkin");
  } else if (v.contains("type")) {
    r.Warning(JsonReader::Child(at, "type"), "the type of a skin comes with its class; ignored");
  }
  if (auto* environment = dynamic_cast<EnvironmentSkinProduct*>(product.get())) {
    r.String(v, at, "blockTexture", environment->blockTexture, false);
    r.Bool(v, at, "rotateOnCreate", environment->rotateOnCreate, false);
  }

  if (const json* fields = v.contains("specialFields") ? r.Array(v, at, "specialFields", false) : nullptr) {
    for (int i = 0; i < static_cast<int>(fields->size()); ++i) {
      const JsonPath fieldAt = JsonReader::Child(JsonReader::Child(at, "specialFields"), i);
      const json& f = (*fields)[static_cast<std::size_t>(i)];
      if (!r.IsObject(f, fieldAt)) continue;
      StoreProduct::SpecialField field;
      if (r.String(f, fieldAt, "name", field.name, true)) {
        r.String(f, fieldAt, "value", field.value, false);
        product->specialFields.push_back(std::move(field));
      }
    }
  }

  const bool real = product->BehaviourType() != BehaviourType::Dummy;
  if (real && product->Type() == StoreProductType::CharacterSkin && product->id < 0) {
    r.Error(JsonReader::Child(at, "id"), "a car skin id indexes the car templates and cannot be negative; product left out");
    return nullptr;
  }
  if (real && product->Type() == StoreProductType::EnvironmentSkin && product->id < kFirstEnvironmentSkinId) {
    r.Error(JsonReader::Child(at, "id"), "environment skin ids start at " + std::to_string(kFirstEnvironmentSkinId) +
                                             "; product left out");
    return nullptr;
  }
  return product;
}

}  // namespace

StoreDatabaseLoad ParseStoreDatabase(std::string_view text, const std::string& fileName) {
  StoreDatabaseLoad load;
  load.database->name = StoreDatabase::kAssetName;
  JsonReader r(text, fileName);
  json root;
  load.parsed = r.Parse(root);
  if (load.parsed && r.IsObject(root, {})) {
    StoreDatabase& db = *load.database;
    r.WarnUnknownKeys(root, {}, {"products", "characterSkinPrice", "environmentSkinPrice", "coinsForAdsAmount"});
    r.Int(root, {}, "characterSkinPrice", db.characterSkinPrice, true, 0);
    r.Int(root, {}, "environmentSkinPrice", db.environmentSkinPrice, true, 0);
    r.Int(root, {}, "coinsForAdsAmount", db.coinsForAdsAmount, true, 0);
    if (const json* products = r.Array(root, {}, "products", true)) {
      std::set<int> ids;
      for (int i = 0; i < static_cast<int>(products->size()); ++i) {
        const JsonPath at = JsonReader::Child({{"products"}}, i);
        if (auto product = ReadProduct(r, (*products)[static_cast<std::size_t>(i)], at, ids))
          db.products.push_back(std::move(product));
      }
    }
  }
  load.issues = r.TakeIssues();
  return load;
}

std::unique_ptr<StoreDatabase> LoadStoreDatabase(const std::string& path) {
  return std::move(LoadAssetFile<StoreDatabaseLoad>("Store Database", path, ParseStoreDatabase).database);
}

}  // namespace Korvane::UI
