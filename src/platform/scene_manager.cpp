// Scene registry and loading.
#include "platform/scene_manager.h"

#include "platform/app.h"
#include "platform/detail/registries.h"
#include "platform/detail/world.h"
#include "platform/log.h"

namespace engine {

namespace {
SceneRegistry& Registry() { return App::current()->scenes(); }
}  // namespace

// An unknown name leaves the current scene untouched. Otherwise the old scene is destroyed before
// the builder runs, and the new one is already active while it builds.
void SceneRegistry::Load(const std::string& name) {
  const auto it = builders.find(name);
  if (it == builders.end()) return;
  World& world = CurrentWorld();
  // Copied before the active scene is overwritten, as the change event reports both.
  const Scene previous = active;
  world.DestroyScene(previous.handle, true);
  active = Scene{nextHandle++, name};
  world.activeScene = active.handle;
  {
    // The scope closes before the events fire, so listeners run outside it.
    ConstructionScope scope;
    it->second();
  }
  sceneLoaded.Invoke(active);
  activeSceneChanged.Invoke(previous, active);
}

// Registering a name again replaces its builder.
void SceneManager::RegisterScene(std::string name, Builder builder) {
  Registry().builders.insert_or_assign(std::move(name), std::move(builder));
}

bool SceneManager::HasScene(std::string_view name) { return Registry().builders.find(name) != Registry().builders.end(); }

// Only records the request; a second call before the load happens replaces the first name. The
// name is checked now so the caller learns of a failure.
bool SceneManager::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    Log::Error("[SceneManager]: no scene named \"" + std::string(name) + "\"");
    return false;
  }
  Registry().pendingLoad = std::string(name);
  Registry().loadPending = true;
  return true;
}

// Builds the scene before returning and leaves a pending request as it is.
bool SceneManager::LoadSceneImmediate(std::string_view name) {
  if (!HasScene(name)) {
    Log::Error("[SceneManager]: no scene named \"" + std::string(name) + "\"");
    return false;
  }
  Registry().Load(std::string(name));
  return true;
}

Scene SceneManager::GetActiveScene() { return Registry().active; }
bool SceneManager::IsLoadPending() { return Registry().loadPending; }

void SceneManager::DontDestroyOnLoad(GameObject* object) {
  if (object == nullptr) return;
  Transform* root = object->transform()->root();
  if (root != object->transform())
    Log::Warning("[SceneManager]: DontDestroyOnLoad applies to root objects; keeping the root of \"" +
                 object->name() + "\"");
  // The root is marked, so a call on a child keeps its whole tree.
  CurrentWorld().MarkDontDestroyOnLoad(*root->gameObject());
}

Event<Scene>& SceneManager::sceneLoaded() { return Registry().sceneLoaded; }
Event<Scene, Scene>& SceneManager::activeSceneChanged() { return Registry().activeSceneChanged; }

}  // namespace engine
