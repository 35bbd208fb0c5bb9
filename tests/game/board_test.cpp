// Board mechanics: the swipe rule, the snap rounding, the motion law, contacts with cars
// and obstacles (snap, bounce, tilt, triggers), barriers that never close onto a car,
// and the finish route.
#include <gtest/gtest.h>

#include "board/board_occupancy.h"
#include "board/level_objects_spawner.h"
#include "board/level_pool_handler.h"
#include "board/movable_controller.h"
#include "board/obstacle_collision_animation.h"
#include "board/obstacle_controller.h"
#include "framework/pool/pool.h"
#include "game/game_controller.h"
#include "game/level_controller.h"
#include "game_fixture.h"
#include "platform/animator.h"
#include "platform/physics.h"
#include "presentation/environment_controller.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using game_testing::GameTest;
using nlohmann::json;

// Plays named levels in the in-process game and checks how their cars, obstacles and barriers move
// and where they end. PlayLevel relaunches the game, so a test takes its pointers from
// LevelObjectsSpawner only after that call. From there it either swipes through the driver and
// steps frames, or calls Init, TryMove or Collide on the object itself and reads the result at
// once. The snap rule is a static function and is tested without a game.
class BoardTest : public GameTest {
 protected:
  // Sends a new state command on each call, so the JSON is a snapshot of that moment and has to be
  // fetched again after a step.
  json Car(int index) { return State()["level"]["cars"][static_cast<std::size_t>(index)]; }
};

TEST_F(BoardTest, ASwipeDrivesAlongTheCarsAxisByTheSignOfOneComponent) {
  PlayLevel("two-cars");
  MovableController* car = LevelObjectsSpawner::GetCar(0);
  // A copy, because each Init below gives the car other data and the last part puts it back as the
  // level placed it.
  const MovableObjectData placed = car->Data();
  // Worked example: a finger that moves 100 up gives a delta y of -100, which sends a car at 0 or
  // at 180 along +z. Only the flag differs: at 0 the car faces that way, at 180 it backs up. At
  // 90, -90 and 270 the x component decides in the same manner.
  struct Case {
    int angle;
    Vector2 delta;  // press minus finger now
    Vector3 direction;
    bool backwards;
  } cases[] = {
      {0, {0.0f, -100.0f}, {0, 0, 1}, false},   {0, {0.0f, 100.0f}, {0, 0, -1}, true},
      {0, {300.0f, -60.0f}, {0, 0, 1}, false},  // diagonal: the vertical sign alone
      {0, {80.0f, 0.0f}, {0, 0, 1}, false},     // exactly 0: +axis
      {180, {0.0f, -100.0f}, {0, 0, 1}, true},  {180, {0.0f, 100.0f}, {0, 0, -1}, false},
      {90, {-100.0f, 0.0f}, {1, 0, 0}, false},  {90, {100.0f, 0.0f}, {-1, 0, 0}, true},
      {-90, {-100.0f, 0.0f}, {1, 0, 0}, true},  {270, {100.0f, 0.0f}, {-1, 0, 0}, false},
  };
  for (const Case& c : cases) {
    MovableObjectData data = placed;
    data.angle = c.angle;
    car->Init(data);
    car->TryMove(c.delta);
    EXPECT_TRUE(engine::DirectionsEqual(car->movementDirection, c.direction)) << "angle " << c.angle;
    EXPECT_EQ(car->isMovingBackwards, c.backwards) << "angle " << c.angle;
    EXPECT_TRUE(car->isMoving);
    // No frame has run since the swipe: TryMove sets the direction and the flags, and the speed
    // grows only in later steps.
    EXPECT_EQ(car->speed, 0.0f);
    // Cleared by hand because no frame runs between the cases; a true left over from this one
    // could otherwise satisfy the check of the next.
    car->isMoving = false;
  }
  car->Init(placed);
  car->SetIsFinishing(true);
  // The same delta as the first case, which did start the car, so only the finishing flag can be
  // what refuses it.
  car->TryMove({0.0f, -100.0f});
  EXPECT_FALSE(car->isMoving) << "a car on its finish route takes no swipe";
  car->SetIsFinishing(false);
}

TEST_F(BoardTest, CarsStandOnTheirCellsForEveryAuthoredAngle) {
  PlayLevel("two-rings");  // a board 10 rows deep
  MovableController* car = LevelObjectsSpawner::GetCar(0);
  MovableObjectData data = car->Data();
  // A fixed 1 x 2 kind, so the expected positions do not depend on which car the level places
  // first.
  data.kind = GameController::LevelDatabase().FindMovableObject("car_1x2");
  data.position = {3, 4};
  data.angle = 0;
  car->Init(data);
  // The position is the middle of the rear edge of the anchor cell. Column 3 spans x 3 to 4, and
  // row 4 of 10 spans z 5 to 6 (10 - 4 - 1 = 5). Facing +z the rear edge has its middle at (3.5,
  // 5); facing +x, below, it is at (3, 5.5).
  EXPECT_EQ(car->Position(), Vector3(3.5f, 0.0f, 5.0f));
  data.angle = 90;
  car->Init(data);
  EXPECT_NEAR(engine::Distance(car->Position(), Vector3(3.0f, 0.0f, 5.5f)), 0.0f, 1e-5f);
  for (int angle : {0, 90, 180, 270, -90, -180, -270}) {
    data.angle = angle;
    car->Init(data);
    EXPECT_EQ(Car(0)["cell"], json::array({3, 4})) << "angle " << angle << " reads back its anchor";
    // Negative angles read back as their positive equals: -90 gives (-90 + 360) % 360 = 270, the
    // same as 270 itself.
    EXPECT_NEAR(car->Euler().y, static_cast<float>((angle + 360) % 360), 1e-3f);
  }
}

// Five sixths is about 0.833, measured along the direction of travel. Going up from 3, 3.8 falls
// back to 3 and 3.9 goes on to 4; going down, 2.2 returns to 3 and 2.1 goes on to 2.
TEST(SnapRule, TheNextCellCountsOnlyAfterFiveSixthsOfIt) {
  struct Case {
    float travelled;
    Vector3 direction;
    float cell;
  } cases[] = {{0.8f, {0, 0, 1}, 3.0f}, {0.9f, {0, 0, 1}, 4.0f}, {-0.8f, {0, 0, -1}, 3.0f},
               {-0.9f, {0, 0, -1}, 2.0f}, {0.3f, {0, 0, 1}, 3.0f}, {1.7f, {0, 0, 1}, 4.0f}};
  for (const Case& c : cases) {
    const Vector3 snapped = MovableController::SnapToGrid({5.0f, 0.0f, 3.0f + c.travelled}, c.direction);
    // Exact comparison is right here, as a snapped coordinate is a whole number.
    EXPECT_EQ(snapped.z, c.cell) << "after " << c.travelled;
    EXPECT_EQ(snapped.x, 5.0f);
  }
  // The same threshold along x: 4.9 is past 4.833 and goes on to 5, 4.8 is not and stays at 4.
  EXPECT_EQ(MovableController::SnapToGrid({4.9f, 0.0f, 1.0f}, {1, 0, 0}).x, 5.0f);
  EXPECT_EQ(MovableController::SnapToGrid({4.8f, 0.0f, 1.0f}, {1, 0, 0}).x, 4.0f);
}

TEST_F(BoardTest, SpeedGrowsToTheTopSpeedExactlyAndNoFurther) {
  PlayLevel("first-drive");
  MovableController* car = LevelObjectsSpawner::GetCar(0);
  Swipe(0, "up");
  float top = 0.0f;
  for (int i = 0; i < 30; ++i) {
    sim->Step(1);
    // The maximum over the run is kept, since the car need not still be at its top speed in the
    // last frame.
    top = std::max(top, car->speed);
    EXPECT_LE(car->speed, car->maxSpeed);
  }
  // Exact equality, so a speed that only comes near the limit without being set to it fails.
  EXPECT_EQ(top, car->maxSpeed);
}

TEST_F(BoardTest, ABlockedCarSnapsBackOntoItsCellWithABounceAndTheCarItHitTilts) {
  WithoutTutorials();  // the tutorial would grey the blocked car
  PlayLevel("take-turns");
  MovableController* driver = LevelObjectsSpawner::GetCar(0);
  MovableController* hit = LevelObjectsSpawner::GetCar(1);
  const Vector3 home = driver->Position();
  Swipe(0, "up");
  // The bounce and the tilt last only some frames, so they are gathered on the way; after the loop
  // both must be over.
  bool bounced = false, tilted = false;
  float farthest = 0.0f;
  for (int i = 0; i < 60; ++i) {
    sim->Step(1);
    bounced |= driver->isCollisionMovement;
    tilted |= hit->IsTilting();
    farthest = std::max(farthest, driver->Position().z - home.z);
    // Checked after each frame, so a wrong occupancy in the middle of the bounce is caught even if
    // the end position is right. An empty string means no violation.
    EXPECT_EQ(BoardOccupancy::CheckInvariants(), "");
  }
  EXPECT_TRUE(bounced);
  EXPECT_TRUE(tilted);
  EXPECT_GT(farthest, 0.25f) << "the bounce moves 0.3 on";
  EXPECT_LT(farthest, 0.9f);
  EXPECT_EQ(driver->Position(), home);
  EXPECT_FALSE(driver->isMoving);
  EXPECT_FALSE(hit->IsTilting());
  EXPECT_EQ(hit->collidablePart->localEulerAngles(), Vector3(0.0f, 90.0f, 0.0f)) << "the body is back at rest";
  EXPECT_EQ(Car(0)["cell"], json::array({1, 2}));
  // Down it hits the cone: a bounce again, and the cone tilts.
  Swipe(0, "down");
  ObstacleController* cone = LevelObjectsSpawner::Obstacles()[0];
  // The tilt is awaited first, as proof that the car reached the cone; a car at rest alone would
  // also describe one that never moved.
  EXPECT_TRUE(WaitUntil([cone] { return cone->IsTilting(); }, 1.0f));
  EXPECT_TRUE(WaitUntil([driver] { return !driver->isMoving && !driver->isCollisionMovement; }, 1.0f));
  EXPECT_EQ(Car(0)["cell"], json::array({1, 2})) << "the cone stands right below it";
}

TEST_F(BoardTest, AnObstacleHitFiresTheTriggerOfTheSideHit) {
  PlayLevel("first-drive");
  const LevelDatabase& db = GameController::LevelDatabase();
  const Obstacle* block = db.FindObstacle("block_1x2");
  ASSERT_NE(block, nullptr);
  engine::GameObject* object = LevelPoolHandler::GetObstaclePool(block)->GetPooledObject(true);
  auto* obstacle = object->GetComponent<ObstacleController>();
  // Placed at angle 0, so the side that is hit follows from the direction of the blow alone. The
  // number in the trigger's name then counts quarter turns from -z by way of +x and +z to -x.
  obstacle->Init(ObstacleData{{block, {0, 0}, 0}});
  engine::Animator* animator = obstacle->collisionAnimation->animator;
  struct Case {
    Vector3 direction;
    const char* trigger;
  } cases[] = {{{0, 0, -1}, "Collided Trigger"}, {{1, 0, 0}, "Collided 90 Degrees Trigger"},
               {{0, 0, 1}, "Collided 180 Degrees Trigger"}, {{-1, 0, 0}, "Collided 270 Degrees Trigger"}};
  for (const Case& c : cases) {
    // Compared with the count before the blow, so triggers fired earlier on this animator do not
    // matter.
    const int before = animator->TriggerCount(c.trigger);
    obstacle->Collide(c.direction);
    EXPECT_TRUE(obstacle->IsTilting());
    EXPECT_EQ(animator->TriggerCount(c.trigger), before + 1) << c.trigger;
    // Half a second has to be enough for the tilt to end, and the next case starts from an
    // obstacle at rest.
    Wait(0.5f);
    EXPECT_FALSE(obstacle->IsTilting());
  }
}

TEST_F(BoardTest, ABarrierClosesOnlyOnceNoCarStandsInItsBox) {
  PlayLevel("gatekeeper");
  ObstacleController* barrier = nullptr;
  for (ObstacleController* o : LevelObjectsSpawner::Obstacles())
    if (o->isMoving) barrier = o;
  ASSERT_NE(barrier, nullptr);
  // A disabled blocking collider is what open means here. The car can be put into the box only
  // from this moment on.
  ASSERT_TRUE(WaitUntil([barrier] { return !barrier->blockingCollider->enabled(); }, 8.0f)) << "it opens";
  MovableController* car = LevelObjectsSpawner::GetCar(0);
  const Vector3 home = car->Position();
  // Set directly instead of driven, so the car stays in the box for as long as the test needs it.
  car->SetPosition(barrier->Position());
  // Its program would close within a few seconds; with a car in the box it waits.
  for (int i = 0; i < 8 * 60; ++i) {
    sim->Step(1);
    ASSERT_FALSE(barrier->blockingCollider->enabled());
  }
  car->SetPosition(home);
  // Once the box is free the barrier has one second to close, far less than the eight it was held
  // open.
  EXPECT_TRUE(WaitUntil([barrier] { return barrier->blockingCollider->enabled(); }, 1.0f));
}

TEST_F(BoardTest, ACarLeavingForwardsEndsOnTheRoadHeadingClockwiseAndFinishesTheLevel) {
  PlayLevel("first-drive");
  MovableController* car = LevelObjectsSpawner::GetCar(0);
  Swipe(0, "up");
  ASSERT_TRUE(WaitUntil([car] { return car->IsFinishing(); }, 1.0f));
  EXPECT_EQ(car->Road(), LevelController::Environment()->topRoad);
  // The wait is for this very stage, so the snap is read where the turn has just ended.
  ASSERT_TRUE(WaitUntil([car] { return car->finishSnap.stage == MovableController::FinishSnap::FinishStage::FINISHING; }, 2.0f));
  // The quarter turn ends 2.5 further out and 2.5 to the right, heading +x.
  EXPECT_NEAR(car->finishSnap.position.z, 3.0f + 2.5f, 1e-3f);
  EXPECT_NEAR(car->finishSnap.position.x, 1.5f + 2.5f, 1e-3f);
  EXPECT_NEAR(car->finishSnap.euler.y, 90.0f, 1e-3f);
  EXPECT_TRUE(WaitUntil([] { return GameController::WinStage(); }, 5.0f));
  EXPECT_EQ(LevelObjectsSpawner::MovablesCount(), 0);
}

TEST_F(BoardTest, ACarLeavingBackwardsStopsFurtherOutAndEndsHeadingClockwiseToo) {
  // The car is turned away from its placement record, which the tutorial names it by.
  WithoutTutorials();
  PlayLevel("first-drive");
  MovableController* car = LevelObjectsSpawner::GetCar(0);
  MovableObjectData data = car->Data();
  data.angle = 180;  // facing the viewer: up the screen is backwards
  car->Init(data);
  Swipe(0, "up");
  ASSERT_TRUE(WaitUntil([car] { return car->IsFinishing() && car->isMovingBackwards; }, 1.0f));
  // The stages are awaited in order: the stopping point is read while the turn begins, the heading
  // only after it.
  ASSERT_TRUE(WaitUntil([car] { return car->finishSnap.stage == MovableController::FinishSnap::FinishStage::ROTATING; }, 2.0f));
  EXPECT_NEAR(car->finishSnap.position.z, 3.0f + 1.5f, 1e-3f);
  ASSERT_TRUE(WaitUntil([car] { return car->finishSnap.stage == MovableController::FinishSnap::FinishStage::FINISHING; }, 2.0f));
  // The car faced 180 and left in reverse, yet it ends with the same heading of 90 as one that
  // left forwards.
  EXPECT_NEAR(car->finishSnap.euler.y, 90.0f, 0.01f);
}

}  // namespace
