// The module and asset registries (per process: they map names to code, not state).
#include "framework/bootstrap/init_module_registry.h"

#include <map>

#include "framework/bootstrap/framework_init_modules.h"

namespace Korvane {

namespace {

// Keeps two name tables for the whole process, module factories and data asset providers, in one
// object built on first access. The framework's modules are entered then, so a later registration
// under the same name replaces theirs. Lookups of unknown names answer null without logging, which
// leaves the report to the caller.
struct Registry {
  std::map<std::string, InitModuleRegistry::Factory, std::less<>> factories;
  std::map<std::string, InitModuleRegistry::AssetProvider, std::less<>> assets;
  // The map is passed in because the registry is still being built: calling Register() from here
  // would re-enter Get() before its static is ready.
  Registry() { RegisterFrameworkInitModules(factories); }
};

Registry& Get() {
  static Registry registry;
  return registry;
}

}  // namespace

void InitModuleRegistry::Register(std::string moduleType, Factory factory) {
  Get().factories.insert_or_assign(std::move(moduleType), std::move(factory));
}

bool InitModuleRegistry::Has(std::string_view moduleType) { return Get().factories.count(moduleType) > 0; }

std::unique_ptr<InitModule> InitModuleRegistry::Create(std::string_view moduleType, const InitModuleEntry& entry) {
  const auto it = Get().factories.find(moduleType);
  return it != Get().factories.end() ? it->second(entry) : nullptr;
}

void InitModuleRegistry::RegisterAsset(std::string assetName, AssetProvider provider) {
  Get().assets.insert_or_assign(std::move(assetName), std::move(provider));
}

bool InitModuleRegistry::HasAsset(std::string_view assetName) { return Get().assets.count(assetName) > 0; }

DataAsset* InitModuleRegistry::FindAsset(std::string_view assetName) {
  const auto it = Get().assets.find(assetName);
  // The provider is asked on each lookup, as nothing is cached here; an empty provider counts as
  // null.
  return it != Get().assets.end() && it->second ? it->second() : nullptr;
}

}  // namespace Korvane
