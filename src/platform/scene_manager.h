// Scenes: named builder functions that fill an empty scene with objects.
//
// LoadScene takes effect at the end of the current frame (after deferred destroys):
// every root object of the active scene that was not marked DontDestroyOnLoad is
// destroyed, the builder runs inside a ConstructionScope, the new scene becomes active,
// and sceneLoaded, then activeSceneChanged, are raised.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/event.h"

namespace engine {

class GameObject;

struct Scene {
  int handle = 0;  // 0: no scene
  std::string name;
  bool IsValid() const { return handle != 0; }
  friend bool operator==(const Scene& a, const Scene& b) { return a.handle == b.handle; }
};

class SceneManager {
 public:
  using Builder = std::function<void()>;

  static void RegisterScene(std::string name, Builder builder);
  static bool HasScene(std::string_view name);
  // Unknown names are logged and ignored (returns false).
  static bool LoadScene(std::string_view name);
  // Loads at once; for start-up, before the first frame.
  static bool LoadSceneImmediate(std::string_view name);
  static Scene GetActiveScene();
  static bool IsLoadPending();
  // Moves a root object (and its children) out of the active scene so scene loads keep it.
  static void DontDestroyOnLoad(GameObject* object);

  static Event<Scene>& sceneLoaded();
  static Event<Scene, Scene>& activeSceneChanged();  // (previous, next)
};

}  // namespace engine
