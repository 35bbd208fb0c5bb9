// The spawner and its pools: pools per kind, pop-in and shrink-away timing, replays,
// saved car states across a car-skin change, and the exit queue.
#include <gtest/gtest.h>

#include "board/level_objects_spawner.h"
#include "board/level_pool_handler.h"
#include "board/movable_controller.h"
#include "board/obstacle_controller.h"
#include "framework/pool/pool.h"
#include "game/game_controller.h"
#include "game/level_controller.h"
#include "game_fixture.h"
#include "presentation/environment_controller.h"

namespace {

using game_testing::GameTest;
using nlohmann::json;

using LevelObjectsTest = GameTest;

// A kind's place in the database is also its place in the pool list and the number in its pool's
// name, so an index found in one can be used in the others.
TEST_F(LevelObjectsTest, EveryKindHasItsPoolNamedByItsIndexAndCopiesAreReused) {
  PlayLevel("corner-shop");
  const auto& pools = LevelPoolHandler::MovablePools();
  ASSERT_EQ(pools.size(), static_cast<std::size_t>(GameController::LevelDatabase().MovableObjectsCount()));
  for (std::size_t i = 0; i < pools.size(); ++i) {
    EXPECT_EQ(pools[i].second->Name(), "Movable_" + std::to_string(i));
    EXPECT_EQ(pools[i].first, GameController::LevelDatabase().GetMovableObject(static_cast<int>(i)));
  }
  EXPECT_EQ(LevelPoolHandler::ObstaclePools()[0].second->Name(), "Obstacle_0");
  EXPECT_EQ(LevelObjectsSpawner::MovablesCount(), 5);
  // Building the same level again takes the same copies: no pool grows.
  std::vector<std::size_t> sizes;
  for (const auto& entry : pools) sizes.push_back(entry.second->pooledObjects.size());
  // Each build has to hand the copies of the previous one back before taking new ones. If some
  // were kept, the pools would have to grow and the sizes noted above would no longer match.
  for (int i = 0; i < 3; ++i) LevelController::InitLevel(*LevelController::CurrentLevel());
  for (std::size_t i = 0; i < pools.size(); ++i) EXPECT_EQ(pools[i].second->pooledObjects.size(), sizes[i]);
  // A kind with no pool is logged by what it is and gets none.
  engine::Log::Take();
  EXPECT_EQ(LevelPoolHandler::GetMovablePool(nullptr), nullptr);
  EXPECT_EQ(LevelPoolHandler::GetObstaclePool(nullptr), nullptr);
  EXPECT_TRUE(engine::Log::Contains("[LevelPoolHandler]: no pool for car kind (none)"));
  EXPECT_TRUE(engine::Log::Contains("[LevelPoolHandler]: no pool for obstacle kind (none)"));
}

// Follows one car through pop-in, shrinking and return. The checks fall at moments when the scale
// is clearly on one side of a limit, not at exact frames.
TEST_F(LevelObjectsTest, CarsPopInOneAfterAnotherAndShrinkAwayOnAReplay) {
  Launch();
  Wait(2.2f);
  Cmd({{"cmd", "tap"}, {"x", 540}, {"y", 300}});
  // One car: the pop-in reaches 0.5 after 0.15 s and 1 after 0.5 s (BackOut overshoots).
  const MovableController* car = LevelObjectsSpawner::GetCar(0);
  // 0.1 s is before the 0.15 s at which the scale reaches 0.5, so it must lie between 0 and 0.5.
  Wait(0.1f);
  EXPECT_GT(car->transform()->localScale().x, 0.0f);
  EXPECT_LT(car->transform()->localScale().x, 0.5f);
  Wait(0.5f);
  EXPECT_FLOAT_EQ(car->transform()->localScale().x, 1.0f);
  Wait(0.6f);
  GameController::ReplayLevel();
  sim->Step(2);
  EXPECT_TRUE(LevelController::IsReplaying());
  GameController::ReplayLevel();  // a replay already running is not restarted
  Wait(0.4f);
  EXPECT_LT(car->transform()->localScale().x, 1.0f);
  // The replay has no fixed length here: the wait ends as soon as it is over, and fails after 3 s.
  EXPECT_TRUE(WaitUntil([] { return !LevelController::IsReplaying(); }, 3.0f));
  ASSERT_EQ(LevelObjectsSpawner::MovablesCount(), 1);
  EXPECT_FLOAT_EQ(LevelObjectsSpawner::GetCar(0)->transform()->localScale().x, 1.0f);
  EXPECT_EQ(State()["level"]["cars"][0]["cell"], json::array({1, 1}));
}

// A skin change swaps the car objects themselves, so position, colour and the state of driving out
// have to be carried over to the new ones. That is why each check fetches the car again by index
// instead of keeping a pointer.
TEST_F(LevelObjectsTest, ACarSkinChangeReplacesEveryCarInItsStateAndADrivingCarDrivesOn) {
  PlayLevel("two-cars");
  Swipe(0, "up");
  ASSERT_TRUE(WaitUntil([] { return LevelObjectsSpawner::GetCar(0)->IsFinishing(); }, 2.0f));
  // Position and colour are copied as values before the change, because the car they are read from
  // is replaced by it.
  const engine::Vector3 standing = LevelObjectsSpawner::GetCar(1)->Position();
  const engine::Color colour = LevelObjectsSpawner::GetCar(1)->BodyColor();
  GameController::SetCarSkin(1);
  ASSERT_EQ(LevelObjectsSpawner::MovablesCount(), 2);
  EXPECT_EQ(LevelObjectsSpawner::GetCar(1)->Position(), standing);
  EXPECT_EQ(LevelObjectsSpawner::GetCar(1)->BodyColor(), colour);
  // The object's name shows that the copy comes from the new skin's pool and is not the old car
  // kept in place.
  EXPECT_NE(LevelObjectsSpawner::GetCar(1)->gameObject()->name().find("skin1"), std::string::npos);
  EXPECT_TRUE(LevelObjectsSpawner::GetCar(0)->IsFinishing()) << "the driving car resumes its way out";
  EXPECT_TRUE(WaitUntil([] { return LevelObjectsSpawner::MovablesCount() == 1; }, 6.0f));
  // A second change after car 0 has left: the swap must go by the cars still on the board, not by
  // the level's authored list.
  GameController::SetCarSkin(2);
  EXPECT_EQ(LevelObjectsSpawner::MovablesCount(), 1) << "a car that left is not brought back";
}

// The exit queue is asked directly: road, finishing flag and position are set by hand and no frame
// runs in between, so the cars stay exactly where they are put. Distances are measured back from
// the road's finish, so a smaller offset is further ahead.
TEST_F(LevelObjectsTest, ACarEnteringARoadWaitsForACloseCarOnItUntilItHasPassed) {
  PlayLevel("two-cars");
  MovableController* a = LevelObjectsSpawner::GetCar(0);
  MovableController* b = LevelObjectsSpawner::GetCar(1);
  const engine::Transform* road = LevelController::Environment()->topRoad;
  a->SetIsFinishing(true);
  b->SetIsFinishing(true);
  a->SetRoad(road);
  b->SetRoad(road);
  const engine::Vector3 finish = LevelController::GetFinishPosition(road);
  // Both of length 2: they wait for each other within (2 + 2) / 2 + 10 = 12 units.
  a->SetPosition(finish - engine::Vector3(30.0f, 0.0f, 0.0f));
  // Offsets 30 and 19 leave 11 units between the cars, under the limit of 12. At 18 the gap is
  // exactly 12 and no longer counts as close.
  b->SetPosition(finish - engine::Vector3(19.0f, 0.0f, 0.0f));
  EXPECT_TRUE(LevelController::IsOtherFinishingMovableClose(b)) << "11 units apart, the other behind";
  b->SetPosition(finish - engine::Vector3(18.0f, 0.0f, 0.0f));
  EXPECT_FALSE(LevelController::IsOtherFinishingMovableClose(b)) << "12 units apart";
  // Now `a` leads by 3 units, more than its length of 2, and has passed. At offset 31 it leads by
  // only 1 and still blocks.
  b->SetPosition(finish - engine::Vector3(33.0f, 0.0f, 0.0f));
  EXPECT_FALSE(LevelController::IsOtherFinishingMovableClose(b)) << "the other is more than its length ahead";
  b->SetPosition(finish - engine::Vector3(31.0f, 0.0f, 0.0f));
  EXPECT_TRUE(LevelController::IsOtherFinishingMovableClose(b)) << "level with it";
  // The position is left as it was, level with `a`, so only the road can change the answer.
  b->SetRoad(LevelController::Environment()->rightRoad);
  EXPECT_FALSE(LevelController::IsOtherFinishingMovableClose(b)) << "another road";
  a->SetIsFinishing(false);
  b->SetIsFinishing(false);
}

// The scenery follows the skin at any stage, but obstacles exist only in play, so the change is
// tried once on the start stage and once after the first tap.
TEST_F(LevelObjectsTest, AnEnvironmentSkinChangeRebuildsTheSceneryAndTheObstaclesOnlyInPlay) {
  Launch();
  Wait(2.2f);
  GameController::SetEnvironmentSkin(10);
  sim->Step(1);
  nlohmann::json s = State();
  EXPECT_EQ(s["environment"]["name"], "Environment_10");
  EXPECT_EQ(s["environmentSkinId"], 10);
  EXPECT_TRUE(s["environment"]["startPanel"]["active"]) << "the start stage keeps its panel";
  EXPECT_TRUE(s["level"]["obstacles"].empty());
  Cmd({{"cmd", "relaunch"}});
  EXPECT_EQ(State()["environment"]["name"], "Environment_10") << "the skin is saved";
  // Moves to a level with one obstacle. Index and counter are saved first and take effect through
  // the relaunch.
  GameController::SetActualLevelId(3);
  GameController::SetCurrentLevelId(3);
  sim->Step(1);
  Cmd({{"cmd", "relaunch"}});
  StartPlaying();
  GameController::SetEnvironmentSkin(11);
  sim->Step(1);
  s = State();
  EXPECT_EQ(s["environment"]["name"], "Environment_11");
  ASSERT_EQ(s["level"]["obstacles"].size(), 1u);
  EXPECT_FLOAT_EQ(s["level"]["obstacles"][0]["scale"].get<float>(), 1.0f) << "placed again at full size";
  EXPECT_NE(LevelObjectsSpawner::Obstacles()[0]->gameObject()->name().find("env11"), std::string::npos);
  // 42 has no environment, so the scenery becomes that of skin 9, the same skin a first launch
  // begins with.
  GameController::SetEnvironmentSkin(42);
  sim->Step(1);
  EXPECT_EQ(State()["environment"]["name"], "Environment_9") << "an unknown skin falls back to the default";
}

}  // namespace
