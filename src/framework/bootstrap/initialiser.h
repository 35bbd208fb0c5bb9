// Initialiser: the bootstrap component of the first scene's bootstrap object. When it
// is created it keeps its object across scene loads and lets the modules of its
// ProjectInitSettings create their services on that object, in list order, then
// removes itself. A second initialiser (its scene loaded again) finds the settings
// already initialised, logs "[Initialiser]: Game is already initialized!" and destroys
// its whole object. The scene builder creates it before any other component.
#pragma once

#include "framework/bootstrap/project_init_settings.h"
#include "platform/game_object.h"

namespace Korvane {

class Initialiser final : public engine::Behaviour {
 public:
  // Set by the scene builder before Awake; must be set.
  ProjectInitSettings* initSettings = nullptr;
  // The UI canvas in the bootstrap object's hierarchy that hosts system panels (the
  // scene loader's fade panel goes under it).
  engine::Transform* systemCanvas = nullptr;

  // Published at bootstrap for the services; null once gone.
  static engine::Transform* SystemCanvas();
  static engine::GameObject* InitialiserGameObject();

  void Awake() override;
};

}  // namespace Korvane
