// Camera framing: the formula, both framings fitting every cell of the largest boards on
// portrait and landscape screens, a new framing after a screen change, and the turn.
#include <gtest/gtest.h>

#include "framework/tween/ease.h"
#include "game/game_controller.h"
#include "game_fixture.h"
#include "platform/application.h"
#include "platform/camera.h"
#include "presentation/camera_controller.h"

namespace {

using game_testing::GameTest;

// Every corner of every cell of a W x H board inside the free rectangle of the view.
::testing::AssertionResult AllCellsOnScreen(const Level& level) {
  const engine::Camera* camera = CameraController::MainCamera();
  const engine::Rect free = CameraController::FreeRect();
  // In viewport units, where the full width is 1: about one pixel on a screen 1080 wide, enough to
  // absorb float rounding at the edges.
  constexpr float kSlack = 1e-3f;
  // Up to and including the size, since W cells have W + 1 corners: a 6 x 6 board is checked at 49
  // points.
  for (int x = 0; x <= level.size.x; ++x)
    for (int z = 0; z <= level.size.y; ++z) {
      const engine::Vector3 v = camera->WorldToViewportPoint(
          {static_cast<float>(x), 0.0f, static_cast<float>(z)});
      // A depth of 0 or less lies behind the camera, where x and y alone could still look in
      // range.
      if (v.z <= 0.0f || v.x < free.xMin() - kSlack || v.x > free.xMax() + kSlack || v.y < free.yMin() - kSlack ||
          v.y > free.yMax() + kSlack)
        return ::testing::AssertionFailure() << "corner (" << x << ", " << z << ") at viewport (" << v.x << ", " << v.y
                                             << ") on a " << level.size.x << "x" << level.size.y << " board";
    }
  return ::testing::AssertionSuccess();
}

Level Board(int w, int h) {
  Level level;
  level.size = {w, h};
  return level;
}

class CameraTest : public GameTest {
 protected:
  // Needs a launched game whose opening zoom is over, as a zoom still running would move the
  // camera between the checks.
  void CheckBoards() {
    Level largest = Board(1, 1);
    // The largest by area; of equal boards the first one stays.
    for (const Level& level : GameController::LevelDatabase().levels)
      if (level.size.x * level.size.y > largest.size.x * largest.size.y) largest = level;
    for (const Level& level : {largest, Board(15, 15), Board(3, 3)}) {
      CameraController::Init(level);
      EXPECT_TRUE(AllCellsOnScreen(level)) << "overview";
      CameraController::ChangeAngleToGamePosition(level);
      // The angle changes over several frames, and only the finished framing is required to fit.
      Wait(0.6f);
      EXPECT_TRUE(AllCellsOnScreen(level)) << "play";
      CameraController::ChangeAngleToMenuPosition(level);
      Wait(0.6f);
      EXPECT_TRUE(AllCellsOnScreen(level)) << "overview again";
    }
  }
};

TEST_F(CameraTest, EveryCellOfTheLargestBoardsIsOnScreenInPortraitAndLandscape) {
  Launch();
  Wait(1.6f);  // the opening zoom ends at 50 degrees
  CheckBoards();
  // The driver takes its options when Launch builds it, so the landscape size is set before the
  // second launch.
  options.screenWidth = 2048;
  options.screenHeight = 1536;
  Launch();
  Wait(1.6f);
  CheckBoards();
}

TEST_F(CameraTest, ATurnedScreenIsFramedAgain) {
  Launch();
  Wait(1.6f);
  const engine::Vector3 portrait = CameraController::Position();
  engine::Screen::SetSize(2048, 1536);
  // The size was changed behind the driver's back; the camera has one frame to notice it and move.
  sim->Step(1);
  EXPECT_NE(CameraController::Position(), portrait);
  EXPECT_TRUE(AllCellsOnScreen(Board(3, 3)));
}

// Where the board fits between the HUD's rows, the framing is the plain width formula.
TEST_F(CameraTest, PortraitFramingIsTheWidthFormula) {
  Launch();
  Wait(1.6f);
  const Level level = Board(6, 6);
  const engine::Vector3 forward = engine::Rotate(engine::Euler(58.0f, 0.0f, 0.0f), engine::vec3::forward);
  const engine::Vector3 centre(3.0f, 0.0f, 3.0f);
  const engine::Vector3 p = CameraController::GetCameraPosition(centre, 11.0f, forward);
  EXPECT_EQ(CameraController::FitPosition(level, 11.0f, forward), p) << "the width formula fits first in portrait";
  // Half the width, 5.5, seen under half the horizontal angle gives the distance 5.5 / tan(Hfov /
  // 2).
  const float d = 11.0f / (2.0f * engine::Mathf::Tan(CameraController::Hfov() / 2.0f));
  EXPECT_NEAR(engine::Distance(p, centre), d, 1e-3f);
  // The distance alone would accept any point on a sphere around the centre; a dot product of 1
  // also fixes the direction.
  EXPECT_NEAR(engine::Dot(engine::Normalized(centre - p), forward), 1.0f, 1e-5f) << "on the line of sight";
  CameraController::Init(level);
  EXPECT_NEAR(engine::Distance(CameraController::Position(), centre), d, 1e-3f) << "overview width 6 + 5 = 11";
}

TEST_F(CameraTest, AYawOf345TurnsToZeroTheShortWay) {
  Launch();
  Wait(1.6f);
  CameraController::SetEuler({58.0f, 345.0f, 0.0f});
  CameraController::instance->StartRoutine(
      CameraController::instance->DoRotate({58.0f, 0.0f, 0.0f}, 0.5f, Korvane::Ease::Type::Linear));
  // 40 frames are about 0.67 seconds, so the turn of 0.5 seconds ends inside the loop.
  for (int i = 0; i < 40; ++i) {
    sim->Step(1);
    const float yaw = CameraController::Euler().y;
    // The short way is 15 degrees, from 345 up through 360, which reads as 0. The long way down
    // would pass through values such as 180 and fail here.
    EXPECT_TRUE(yaw >= 344.9f || yaw <= 1e-3f) << "yaw " << yaw;
  }
  EXPECT_NEAR(CameraController::Euler().y, 0.0f, 1e-3f);
}

}  // namespace
