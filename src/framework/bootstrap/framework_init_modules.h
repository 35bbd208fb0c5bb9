// The framework's own bootstrap modules: the tween runner, the scene loader, extra
// templates, and the Init() of listed data assets.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/bootstrap/init_module_registry.h"
#include "framework/tween/tween.h"

namespace Korvane {

class TweenInitModule final : public InitModule {
 public:
  int tweensUpdateCount = Tween::kDefaultUpdateCount;
  int tweensFixedUpdateCount = Tween::kDefaultFixedUpdateCount;
  int tweensLateUpdateCount = Tween::kDefaultLateUpdateCount;
  bool enableSystemLogs = false;

  TweenInitModule() { moduleName = "Tween"; }
  // Adds the tween runner to the bootstrap object with these list capacities.
  void CreateComponent(Initialiser* initialiser) override;
};

class SceneLoaderInitModule final : public InitModule {
 public:
  SceneLoaderInitModule() { moduleName = "Scene Loader"; }
  // Adds the SceneLoader to the bootstrap object and runs its InitModule.
  void CreateComponent(Initialiser* initialiser) override;
};

class PrefabInitModule final : public InitModule {
 public:
  // Template names; an empty entry is "[Initialiser]: Custom prefab can't be null!".
  std::vector<std::optional<std::string>> prefabs;

  PrefabInitModule() { moduleName = "Custom Prefab Initialization"; }
  // Builds each template as a child of the bootstrap object, in order.
  void CreateComponent(Initialiser* initialiser) override;
};

class ScriptableObjectInitModule final : public InitModule {
 public:
  // Registered data assets by name; an empty entry is "[Initialiser]: Scriptable object
  // can't be null!".
  std::vector<std::optional<std::string>> initObjects;

  ScriptableObjectInitModule() { moduleName = "Scriptable Object Initialization"; }
  // Init() on each asset that implements IInitialized, in order.
  void CreateComponent(Initialiser* initialiser) override;
};

// Adds the factories of the modules above to a registry's table.
void RegisterFrameworkInitModules(std::map<std::string, InitModuleRegistry::Factory, std::less<>>& factories);

}  // namespace Korvane
