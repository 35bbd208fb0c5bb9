// An engine test whose "Game" scene is built as the game's scene builder builds it: the
// bootstrap object (initialiser and system canvas) first, then the board.
#pragma once

#include <functional>

#include "framework/bootstrap/initialiser.h"
#include "platform/engine_fixture.h"
#include "platform/scene_manager.h"

namespace Korvane::testing {

class BootstrapTest : public engine::testing::EngineTest {
 protected:
  // `more` adds to the scene after the board (services kept with the bootstrap object
  // go under it).
  void RegisterGameScene(ProjectInitSettings* settings,
                         std::function<void(engine::GameObject* bootstrap)> more = {}) {
    engine::SceneManager::RegisterScene("Game", [settings, more] {
      auto* bootstrap = engine::GameObject::Create("Bootstrap");
      auto* canvas = engine::GameObject::Create("SystemCanvas", bootstrap->transform());
      auto* init = bootstrap->AddComponent<Initialiser>();
      init->initSettings = settings;
      init->systemCanvas = canvas->transform();
      engine::GameObject::Create("Board");
      if (more) more(bootstrap);
    });
  }
};

}  // namespace Korvane::testing
