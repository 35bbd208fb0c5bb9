// The board's templates: each kind's look is the one its record's model names, whatever
// the kind's name or footprint.
#include <gtest/gtest.h>

#include <memory>

#include "board/layers.h"
#include "board/movable_controller.h"
#include "board/obstacle_controller.h"
#include "level/level_database_loader.h"
#include "platform/engine_fixture.h"
#include "platform/mesh_renderer.h"
#include "platform/templates.h"
#include "scene/board_templates.h"
#include "scene/low_poly_meshes.h"

namespace {

using BoardTemplatesTest = engine::testing::EngineTest;

// Names and footprints that would mislead a guess: a 2-wide car, a 1-wide lorry, a cone
// called "pylon", a block called "cone_wall".
const char* kKinds = R"({
  "movableObjects": [
    {"name": "wide_lorry_car", "size": [2, 3], "model": "car", "movablePrefab": ["WideCar"]},
    {"name": "truck", "size": [1, 3], "model": "lorry", "movablePrefab": ["Truck"]}
  ],
  "obstacles": [
    {"name": "pylon", "size": [1, 1], "model": "cone", "obstaclePrefab": ["Pylon_env9"]},
    {"name": "cone_wall", "size": [1, 2], "model": "block", "obstaclePrefab": ["Wall_env9"]},
    {"name": "gate", "size": [1, 2], "model": "barrier", "obstaclePrefab": ["Gate_env9"]}
  ],
  "levels": [{"name": "l", "size": [3, 3], "par": 1,
    "movableObjects": [{"movableObject": "truck", "position": [0, 0], "angle": 0}]}]
})";

// The records go through the same parse and registration as a database file, then each look is
// built by its prefab name and compared by mesh handle. That comparison relies on LowPolyMeshes
// giving the same handle again for the same arguments.
TEST_F(BoardTemplatesTest, EachModelBuildsItsLook) {
  LevelDatabaseLoad load = ParseLevelDatabase(kKinds, "kinds.json");
  ASSERT_FALSE(load.HasErrors());
  // The load result is checked for errors first, because the move empties load.database and
  // nothing below may read it again.
  BoardTemplates::Register(std::make_shared<const LevelDatabase>(std::move(load.database)));

  // The mesh kind must come from "model" and the numbers from "size": WideCar is 2 by 3 yet
  // expects Car(2, 3, 0), and Truck is 1 by 3 yet expects a Lorry.
  const struct {
    const char* name;
    engine::MeshHandle mesh;
  } cars[] = {{"WideCar", LowPolyMeshes::Car(2, 3, 0)}, {"Truck", LowPolyMeshes::Lorry(1, 3, 0)}};
  for (const auto& c : cars) {
    engine::GameObject* car = engine::Instantiate(c.name);
    ASSERT_NE(car, nullptr) << c.name;
    EXPECT_EQ(car->layer(), Layers::Cars);
    EXPECT_EQ(car->GetComponent<MovableController>()->movableRenderer->mesh(), c.mesh) << c.name;
  }

  // The 9 expected in each mesh matches the _env9 ending of the prefab names. The three flags are
  // exclusive: a cone has only the puff, a block only the squash, a barrier only the movement.
  const struct {
    const char* name;
    engine::MeshHandle body;
    bool puff, squash, moves;
  } obstacles[] = {{"Pylon_env9", LowPolyMeshes::Cone(9), true, false, false},
                   {"Wall_env9", LowPolyMeshes::Block(1, 2, 9), false, true, false},
                   {"Gate_env9", LowPolyMeshes::BarrierPost(2, 9), false, false, true}};
  for (const auto& o : obstacles) {
    SCOPED_TRACE(o.name);
    engine::GameObject* root = engine::Instantiate(o.name);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->layer(), Layers::Obstacles);
    const ObstacleController* obstacle = root->GetComponent<ObstacleController>();
    ASSERT_NE(obstacle, nullptr);
    ASSERT_NE(obstacle->collidablePart, nullptr);
    EXPECT_EQ(obstacle->collidablePart->gameObject()->GetComponent<engine::MeshRenderer>()->mesh(), o.body);
    // Comparing presence with the flag checks both directions, so a block that also gained a
    // particle would fail just like a cone without one.
    EXPECT_EQ(obstacle->collisionParticle != nullptr, o.puff);
    EXPECT_EQ(obstacle->collisionAnimation != nullptr, o.squash);
    EXPECT_EQ(obstacle->isMoving, o.moves);
    EXPECT_EQ(obstacle->movablePart != nullptr, o.moves);
  }
}

}  // namespace
