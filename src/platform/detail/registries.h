// Engine-internal: the scene and template registries of one App.
#pragma once

#include <map>
#include <string>

#include "platform/scene_manager.h"
#include "platform/templates.h"

namespace engine {

class SceneRegistry {
 public:
  std::map<std::string, SceneManager::Builder, std::less<>> builders;
  Scene active{1, ""};
  int nextHandle = 2;
  std::string pendingLoad;
  bool loadPending = false;
  Event<Scene> sceneLoaded;
  Event<Scene, Scene> activeSceneChanged;

  // Performs a load now: tear down the active scene, build the new one, raise events.
  void Load(const std::string& name);
};

class TemplateRegistry {
 public:
  std::map<std::string, Templates::Builder, std::less<>> builders;
};

}  // namespace engine
