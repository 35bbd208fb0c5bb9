// InitModuleRegistry: the module types and the initialisable data assets that
// ProjectInitSettings can name. The framework's own modules (TweenInitModule,
// SceneLoaderInitModule, PrefabInitModule, ScriptableObjectInitModule) are always
// known; services that come with later pieces register theirs before the bootstrap,
// each with the field table of its entry (init_module_entry.h):
//   const DataField<AdsManagerInitModule> kFields[] = {{"settings", AssetNamed<&AdsManagerInitModule::settings>}};
//   InitModuleRegistry::Register("AdsManagerInitModule", [](const InitModuleEntry& e) {
//     return e.Make<AdsManagerInitModule>(kFields);
//   });
// A listed module or asset that nobody registered is reported in one log line and
// skipped; nothing stands in for it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/bootstrap/init_module.h"

namespace Korvane {

struct InitModuleEntry;

class InitModuleRegistry {
 public:
  // Builds a module from its entry of the asset, reporting bad fields through the entry.
  using Factory = std::function<std::unique_ptr<InitModule>(const InitModuleEntry& entry)>;
  // The loaded data asset of that name, or null when it cannot be had.
  using AssetProvider = std::function<DataAsset*()>;

  static void Register(std::string moduleType, Factory factory);
  static bool Has(std::string_view moduleType);
  // Null when the type is unknown.
  static std::unique_ptr<InitModule> Create(std::string_view moduleType, const InitModuleEntry& entry);

  static void RegisterAsset(std::string assetName, AssetProvider provider);
  static bool HasAsset(std::string_view assetName);
  // Null when the name is unknown or its provider has nothing.
  static DataAsset* FindAsset(std::string_view assetName);
};

}  // namespace Korvane
