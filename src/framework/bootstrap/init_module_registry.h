// InitModuleRegistry: the module types and the initialisable data assets that
// ProjectInitSettings can name. The framework's own modules (TweenInitModule,
// SceneLoaderInitModule, PrefabInitModule, ScriptableObjectInitModule) are always
// known; services that come with later pieces register theirs before the bootstrap:
//   InitModuleRegistry::Register("AdsManagerInitModule", [](const AssetFields& f) {
//     auto module = std::make_unique<AdsManagerInitModule>();
//     module->settingsAsset = f.String("settings");
//     return module;
//   });
// A listed module or asset that nobody registered is reported in one log line and
// skipped; nothing stands in for it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/bootstrap/asset_fields.h"
#include "framework/bootstrap/init_module.h"

namespace Korvane {

class InitModuleRegistry {
 public:
  // Builds a module from its entry of the asset (fields already reported when bad).
  using Factory = std::function<std::unique_ptr<InitModule>(const AssetFields& fields)>;
  // The loaded data asset of that name, or null when it cannot be had.
  using AssetProvider = std::function<DataAsset*()>;

  static void Register(std::string moduleType, Factory factory);
  static bool Has(std::string_view moduleType);
  // Null when the type is unknown.
  static std::unique_ptr<InitModule> Create(std::string_view moduleType, const AssetFields& fields);

  static void RegisterAsset(std::string assetName, AssetProvider provider);
  static bool HasAsset(std::string_view assetName);
  // Null when the name is unknown or its provider has nothing.
  static DataAsset* FindAsset(std::string_view assetName);
  // The data asset that `field` of a module's entry names, as a T: null when the entry
  // has no such field, and null with a report when the name is not a registered asset
  // of that type.
  template <class T>
  static T* NamedAsset(const AssetFields& fields, const char* field) {
    if (!fields.Has(field)) return nullptr;
    const std::string name = fields.String(field, "");
    auto* asset = dynamic_cast<T*>(FindAsset(name));
    if (asset == nullptr) fields.Report(field, "no data asset named \"" + name + "\" of the right kind");
    return asset;
  }
};

}  // namespace Korvane
