// The framework's own bootstrap modules.
#include "framework/bootstrap/framework_init_modules.h"

#include "framework/bootstrap/init_module_entry.h"
#include "framework/bootstrap/initialiser.h"
#include "framework/bootstrap/scene_loader.h"
#include "platform/log.h"
#include "platform/templates.h"

namespace Korvane {

// Carries out the bootstrap steps and sets out how their settings are read from data.
// RegisterFrameworkInitModules puts a factory for each module type in the registry's table; a
// factory calls Make on the entry, with a field table for the modules that have settings.
// CreateComponent later acts on those settings, working on the Initialiser's object or, for data
// assets, through the registry. Null or empty names in the template and asset lists are therefore
// reported when the module runs, not when its fields are read.
void TweenInitModule::CreateComponent(Initialiser* initialiser) {
  Tween::Create(initialiser->gameObject(), tweensUpdateCount, tweensFixedUpdateCount, tweensLateUpdateCount,
                enableSystemLogs);
}

void SceneLoaderInitModule::CreateComponent(Initialiser* initialiser) {
  initialiser->gameObject()->AddComponent<SceneLoader>()->InitModule(initialiser);
}

void PrefabInitModule::CreateComponent(Initialiser* initialiser) {
  for (const auto& prefab : prefabs) {
    // A null entry and an empty string are treated alike; either costs one log line and the loop
    // goes on to the remaining templates.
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
    // The asset's run-time type decides: it takes part by also deriving from IInitialized. One
    // that does not is logged, and the loop goes on.
    if (auto* initialized = dynamic_cast<IInitialized*>(asset)) initialized->Init();
    else engine::Log::Error("[Initialiser]: Object " + asset->name + " should implement IInitialized interface!");
  }
}

namespace {

// Names of templates or assets; a null entry stays as an empty one (reported when the
// module runs), an entry of another kind is reported and left out.
template <auto Member>
bool Names(DataReader& r, const Json& v, const JsonPath& at, ClassOf<Member>& out) {
  const Json* names = r.Array(v, at);
  if (names == nullptr) return false;
  auto& list = out.*Member;
  // An entry of the wrong kind does not fail the field: ["A", null, 7] leaves "A" and an empty
  // optional in the list, reports index 2 and still returns true.
  for (int i = 0; i < static_cast<int>(names->size()); ++i) {
    const Json& name = (*names)[static_cast<std::size_t>(i)];
    if (name.is_string()) list.emplace_back(name.get<std::string>());
    else if (name.is_null()) list.emplace_back(std::nullopt);
    else r.Error(DataReader::Child(at, i), "expected a name or null, found " + DataReader::Shown(name) + "; left out");
  }
  return true;
}

const DataField<TweenInitModule> kTweenFields[] = {
    {"tweensUpdateCount", IntIn<&TweenInitModule::tweensUpdateCount, 0>},
    {"tweensFixedUpdateCount", IntIn<&TweenInitModule::tweensFixedUpdateCount, 0>},
    {"tweensLateUpdateCount", IntIn<&TweenInitModule::tweensLateUpdateCount, 0>},
    {"enableSystemLogs", Into<&TweenInitModule::enableSystemLogs>},
};
const DataField<PrefabInitModule> kPrefabFields[] = {{"prefabs", Names<&PrefabInitModule::prefabs>}};
const DataField<ScriptableObjectInitModule> kObjectFields[] = {
    {"initObjects", Names<&ScriptableObjectInitModule::initObjects>}};

}  // namespace

void RegisterFrameworkInitModules(std::map<std::string, InitModuleRegistry::Factory, std::less<>>& factories) {
  // Assigning through operator[] replaces a factory already stored under the same name. The
  // lambdas capture nothing; the field tables they use have static storage, so they are still
  // there when a factory is called later.
  factories["TweenInitModule"] = [](const InitModuleEntry& e) { return e.Make<TweenInitModule>(kTweenFields); };
  factories["SceneLoaderInitModule"] = [](const InitModuleEntry& e) { return e.Make<SceneLoaderInitModule>(); };
  factories["PrefabInitModule"] = [](const InitModuleEntry& e) { return e.Make<PrefabInitModule>(kPrefabFields); };
  factories["ScriptableObjectInitModule"] = [](const InitModuleEntry& e) {
    return e.Make<ScriptableObjectInitModule>(kObjectFields);
  };
}

}  // namespace Korvane
