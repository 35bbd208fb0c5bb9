// The environment skins' scenery: props tapped through the touch handler, and the houses'
// colour group recoloured when an environment is set up from another.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/timber_axe.h"
#include "game/game_controller.h"
#include "game/level_controller.h"
#include "game_fixture.h"
#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/material.h"
#include "platform/mesh_renderer.h"
#include "presentation/camera_controller.h"
#include "presentation/color_controller.h"
#include "presentation/color_entity.h"
#include "presentation/environment_controller.h"

namespace {

using game_testing::GameTest;

// Checks the scenery of an environment in the running game, by looking up components under the
// current environment object and reading what they show. The tap test projects each prop to the
// screen and taps there through the driver, so the touch handling is covered too. The recolouring
// test changes the skin, lets a frame pass and compares the houses with the palette of their
// group.
TEST_F(GameTest, ASceneryPropInViewReactsToATap) {
  Launch();
  StartPlaying();
  std::vector<TimberAxe*> props;
  LevelController::Environment()->gameObject()->GetComponentsInChildren(props);
  ASSERT_FALSE(props.empty());
  int tapped = 0;
  for (TimberAxe* prop : props) {
    const engine::Vector3 p =
        CameraController::MainCamera()->WorldToScreenPoint(prop->transform()->position() + engine::Vector3(0.0f, 0.5f, 0.0f));
    // Props behind the camera or off the 1080 x 1920 screen cannot be tapped and are passed over;
    // the count at the end keeps the test from passing with none tapped.
    if (p.z <= 0.0f || p.x < 0.0f || p.y < 0.0f || p.x > 1080.0f || p.y > 1920.0f) continue;
    const int before = prop->animator->TriggerCount(TimberAxe::tapTriggerId);
    Cmd({{"cmd", "tap"}, {"x", p.x}, {"y", p.y}});
    EXPECT_EQ(prop->animator->TriggerCount(TimberAxe::tapTriggerId), before + 1) << prop->gameObject()->name();
    ++tapped;
  }
  EXPECT_GT(tapped, 0) << "some prop stands in view";
}

TEST_F(GameTest, ANewEnvironmentSetUpFromTheOldOneRecoloursItsHouses) {
  Launch();
  GameController::SetEnvironmentSkin(11);
  // The houses are looked up after this frame, so that they are those of the new environment.
  sim->Step(1);
  std::vector<ColorEntity*> houses;
  LevelController::Environment()->gameObject()->GetComponentsInChildren(houses);
  ASSERT_FALSE(houses.empty());
  ASSERT_NE(ColorController::instance, nullptr);
  const ColorController::ColorGroup* group = ColorController::instance->FindGroupByTag(EnvironmentController::BUILDINGS_GROUP);
  ASSERT_NE(group, nullptr);
  // Houses are built with colours of their own; the group's palette replaces them.
  int coloured = 0;
  for (const ColorEntity* house : houses) {
    const engine::Color colour = house->Renderer()->propertyBlock().properties().GetColor(
        engine::Shader::PropertyToID(house->shaderVariable));
    // Adds 1 for a house whose colour is exactly one of the palette's and 0 otherwise, so the sum
    // equals the number of houses only if all match.
    coloured += std::find(group->colors.begin(), group->colors.end(), colour) != group->colors.end();
  }
  EXPECT_EQ(coloured, static_cast<int>(houses.size()));
}

}  // namespace
