// The framework's own bootstrap modules.
#include "framework/bootstrap/framework_init_modules.h"

#include "framework/bootstrap/initialiser.h"
#include "framework/bootstrap/scene_loader.h"
#include "platform/log.h"
#include "platform/templates.h"

namespace Korvane {

void TweenInitModule::CreateComponent(Initialiser* initialiser) {
  Tween::Create(initialiser->gameObject(), tweensUpdateCount, tweensFixedUpdateCount, tweensLateUpdateCount,
                enableSystemLogs);
}

void SceneLoaderInitModule::CreateComponent(Initialiser* initialiser) {
  initialiser->gameObject()->AddComponent<SceneLoader>()->InitModule(initialiser);
}

void PrefabInitModule::CreateComponent(Initialiser* initialiser) {
  for (const auto& prefab : prefabs) {
    if (!prefab || prefab->empty()) {
      engine::Log::Error("[Initialiser]: Custom prefab can't be null!");
      continue;
    }
    engine::Instantiate(*prefab, initialiser->transform());
  }
}

void ScriptableObjectInitModule::CreateComponent(Initialiser* /*initialiser*/) {
  for (const auto& entry : initObjects) {
    if (!entry || entry->empty()) {
      engine::Log::Error("[Initialiser]: Scriptable object can't be null!");
      continue;
    }
    DataAsset* asset = InitModuleRegistry::FindAsset(*entry);
    if (asset == nullptr) {
      engine::Log::Error("[Initialiser]: Data asset \"" + *entry + "\" is not available in this build; skipped");
      continue;
    }
    if (auto* initialized = dynamic_cast<IInitialized*>(asset)) initialized->Init();
    else engine::Log::Error("[Initialiser]: Object " + asset->name + " should implement IInitialized interface!");
  }
}

void RegisterFrameworkInitModules(std::map<std::string, InitModuleRegistry::Factory, std::less<>>& factories) {
  factories["TweenInitModule"] = [](const AssetFields& f) {
    auto module = std::make_unique<TweenInitModule>();
    module->tweensUpdateCount = f.Int("tweensUpdateCount", module->tweensUpdateCount);
    module->tweensFixedUpdateCount = f.Int("tweensFixedUpdateCount", module->tweensFixedUpdateCount);
    module->tweensLateUpdateCount = f.Int("tweensLateUpdateCount", module->tweensLateUpdateCount);
    module->enableSystemLogs = f.Bool("enableSystemLogs", module->enableSystemLogs);
    return module;
  };
  factories["SceneLoaderInitModule"] = [](const AssetFields&) { return std::make_unique<SceneLoaderInitModule>(); };
  factories["PrefabInitModule"] = [](const AssetFields& f) {
    auto module = std::make_unique<PrefabInitModule>();
    module->prefabs = f.StringList("prefabs");
    return module;
  };
  factories["ScriptableObjectInitModule"] = [](const AssetFields& f) {
    auto module = std::make_unique<ScriptableObjectInitModule>();
    module->initObjects = f.StringList("initObjects");
    return module;
  };
}

}  // namespace Korvane
