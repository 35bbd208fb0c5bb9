// Par in play through the driver: the HUD counts swipes against par, an undo takes one
// back, a win earns stars (three and "PERFECT!" at par, two within par + 2, one beyond)
// and keeps the best result, which a replay shows; a skip earns none.
#include <gtest/gtest.h>

#include "board/live_board.h"
#include "game/game_controller.h"
#include "game/game_fixture.h"
#include "game/swipe_counter.h"
#include "platform/prefs.h"

namespace {

using game_testing::GameTest;
using nlohmann::json;

// Column 0: a car that slides down against a cone or leaves upwards; column 2: one that
// leaves downwards (a cone above it); column 4: one that leaves upwards. Par 3.
const char* kYard = R"({
  "movableObjects": [{"name": "car_1x2", "size": [1, 2], "movablePrefab": ["Car_1x2_skin0"]}],
  "obstacles": [{"name": "cone", "size": [1, 1], "obstaclePrefab": ["Cone_env9"]}],
  "levels": [{"name": "par-yard", "size": [5, 6], "par": 3,
              "movableObjects": [{"movableObject": "car_1x2", "position": [0, 2], "angle": 0},
                                 {"movableObject": "car_1x2", "position": [2, 2], "angle": 0},
                                 {"movableObject": "car_1x2", "position": [4, 2], "angle": 0}],
              "obstacles": [{"obstacle": "cone", "position": [0, 5], "angle": 0},
                            {"obstacle": "cone", "position": [2, 0], "angle": 0}]}]})";

class ParTest : public GameTest {
 protected:
  json Level() { return State()["level"]; }
  json WinPanel() { return State()["environment"]["winPanel"]; }
  // Swipes the car of placement record `record` and waits for the board to rest.
  void SwipeRecord(int record, const char* dir) {
    Swipe(ListIndexOf(record), dir);
    ASSERT_TRUE(WaitUntil([] { return LiveBoard::AtRest(); }, 3.0f));
  }
  void WaitForWin() {
    ASSERT_TRUE(WaitUntil([] { return GameController::WinStage(); }, 5.0f));
    Wait(1.5f);  // the panel and its stars pop in
  }
};

TEST(SwipeCounter, StarsByTheSwipesBeyondPar) {
  struct Case {
    int swipes, par, stars;
  };
  for (const Case& c : {Case{12, 12, 3}, Case{11, 12, 3}, Case{13, 12, 2}, Case{14, 12, 2}, Case{15, 12, 1}, Case{40, 12, 1}}) {
    EXPECT_EQ(SwipeCounter::Stars(c.swipes, c.par), c.stars) << c.swipes << " of par " << c.par;
  }
}

TEST_F(ParTest, SwipesCountAgainstParEarnStarsAndKeepTheBest) {
  options.assetsDir = Assets(kYard);
  Launch();
  StartPlaying();
  EXPECT_EQ(Level()["swipes"], 0);
  EXPECT_EQ(Level()["par"], 3);
  EXPECT_TRUE(Level()["best"].is_null());
  EXPECT_EQ(State()["hud"]["swipesText"], "SWIPES 0 / PAR 3");

  // A slide aside counts, and an undo takes it back.
  SwipeRecord(0, "down");
  EXPECT_EQ(Level()["swipes"], 1);
  EXPECT_EQ(State()["hud"]["swipesText"], "SWIPES 1 / PAR 3");
  ASSERT_TRUE(WaitUntil([this] { return State()["hud"]["help"]["undoEnabled"].get<bool>(); }, 1.0f));
  Cmd({{"cmd", "undo"}});
  EXPECT_EQ(Level()["swipes"], 0);

  // Won in par + 1: two stars, no "PERFECT!", and the best kept.
  SwipeRecord(0, "down");
  SwipeRecord(0, "up");
  SwipeRecord(1, "down");
  SwipeRecord(2, "up");
  WaitForWin();
  EXPECT_EQ(Level()["stars"], 2);
  EXPECT_EQ(WinPanel()["stars"], 2);
  EXPECT_EQ(WinPanel()["headline"], "COMPLETE!");
  EXPECT_EQ(Level()["best"], 4);
  EXPECT_EQ(engine::Prefs::GetInt(SwipeCounter::BestKey("par-yard")), 4);

  // The one level again: the best shows, the count starts afresh; won at par: three stars.
  ASSERT_TRUE(ContinueFromWinStage());
  ASSERT_TRUE(WaitUntil([this] { return !GameController::WinStage() && Level()["swipes"] == 0; }, 10.0f));
  Wait(2.0f);
  EXPECT_EQ(State()["hud"]["swipesText"], "SWIPES 0 / PAR 3   BEST 4");
  SwipeRecord(0, "up");
  SwipeRecord(1, "down");
  SwipeRecord(2, "up");
  WaitForWin();
  EXPECT_EQ(Level()["stars"], 3);
  EXPECT_EQ(WinPanel()["stars"], 3);
  EXPECT_EQ(WinPanel()["headline"], "PERFECT!");
  EXPECT_EQ(Level()["best"], 3);

  // Kept across a relaunch: the new run reads it from the prefs once the level's cars
  // are placed (nothing of the run before is left over).
  Cmd({{"cmd", "relaunch"}});
  Wait(0.5f);
  EXPECT_EQ(Level()["swipes"], 0);
  StartPlaying();
  EXPECT_EQ(Level()["best"], 3);
}

TEST_F(ParTest, ASkippedLevelEarnsNoStarsAndKeepsNoBest) {
  options.assetsDir = Assets(kYard);
  Launch();
  StartPlaying();
  SwipeRecord(0, "down");
  GameController::SkipLevel();
  Wait(1.5f);
  EXPECT_EQ(Level()["stars"], 0);
  EXPECT_EQ(WinPanel()["stars"], 0);
  EXPECT_EQ(WinPanel()["headline"], "COMPLETE!");
  EXPECT_TRUE(Level()["best"].is_null());
}

}  // namespace
