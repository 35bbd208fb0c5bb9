// An engine test whose "Game" scene is built as the game's scene builder builds it: the
// bootstrap object (initialiser and system canvas) first, then the board.
#pragma once

#include "framework/bootstrap/initialiser.h"
#include "platform/engine_fixture.h"
#include "platform/scene_manager.h"

namespace Korvane::testing {

class BootstrapTest : public engine::testing::EngineTest {
 protected:
  void RegisterGameScene(ProjectInitSettings* settings) {
    engine::SceneManager::RegisterScene("Game", [settings] {
      auto* bootstrap = engine::GameObject::Create("Bootstrap");
      auto* canvas = engine::GameObject::Create("SystemCanvas", bootstrap->transform());
      auto* init = bootstrap->AddComponent<Initialiser>();
      init->initSettings = settings;
      init->systemCanvas = canvas->transform();
      engine::GameObject::Create("Board");
    });
  }
};

}  // namespace Korvane::testing
