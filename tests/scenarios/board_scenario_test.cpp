// Headless scenarios through the driver's protocol: levels solved move by move with
// their coins, a key picked up and kept across a relaunch, two cars queuing on one
// road, and a pause in the middle of a drive.
#include <gtest/gtest.h>

#include "board/level_objects_spawner.h"
#include "board/movable_controller.h"
#include "game/game_controller.h"
#include "game/game_fixture.h"

namespace {

using game_testing::GameTest;
using nlohmann::json;

TEST_F(GameTest, TheFirstLevelsSolvedMoveByMoveEachPayTheirCoinsAndLeadToTheNext) {
  Launch();
  StartPlaying();
  int coins = 0;
  for (int level = 0; level < 7; ++level) {
    const json s = State();
    ASSERT_EQ(s["currentLevelId"], level);
    ASSERT_EQ(s["actualLevelId"], level);
    const int cars = s["level"]["carsCount"];
    ASSERT_TRUE(PlaySolution()) << "level " << level;
    ASSERT_TRUE(ContinueFromWinStage()) << "level " << level;
    const int reward = 2 * cars <= 14 ? 14 + level % 2 : 2 * cars;
    coins += reward;
    EXPECT_EQ(State()["coins"], coins) << "level " << level;
    Wait(1.2f);  // the next level pops in and gives touch back
  }
  EXPECT_EQ(State()["hud"]["levelText"], "LEVEL 8");
}

TEST_F(GameTest, AKeyTakenByADrivingCarIsCountedAndKeptAcrossARelaunch) {
  PlayLevel("step-aside");
  const int index = GameController::ActualLevelId();
  json s = State();
  ASSERT_TRUE(s["level"]["key"]["offered"]);
  ASSERT_TRUE(s["level"]["key"]["active"]);
  ASSERT_TRUE(PlaySolution());
  ASSERT_TRUE(WaitUntil([] { return GameController::WinStage(); }, 5.0f));
  s = State();
  EXPECT_EQ(s["keys"], 1);
  EXPECT_EQ(s["lastKeyPickupLevelId"], index);
  EXPECT_EQ(s["hud"]["keysLit"], 1);
  EXPECT_FALSE(s["level"]["key"]["active"]);
  Cmd({{"cmd", "relaunch"}});
  s = State();
  EXPECT_EQ(s["keys"], 1);
  EXPECT_EQ(s["actualLevelId"], index) << "the level was not continued before the relaunch";
  StartPlaying();
  EXPECT_FALSE(State()["level"]["key"]["active"]) << "this counter's key is taken";
}

// Two cars side by side in columns 0 and 1 and the key on cell (1, 1): only the car
// driving over that cell takes it, not the one in the next lane.
const char* kKeyLanes = R"({
  "movableObjects": [{"name": "car_1x2", "size": [1, 2], "movablePrefab": ["Car_1x2_skin0"]}],
  "obstacles": [{"name": "cone", "size": [1, 1], "obstaclePrefab": ["Cone_env9"]}],
  "levels": [{"name": "key-lanes", "size": [4, 4], "par": 2, "containsKey": true, "keyPosition": [1, 1],
              "movableObjects": [{"movableObject": "car_1x2", "position": [0, 2], "angle": 0},
                                 {"movableObject": "car_1x2", "position": [1, 2], "angle": 0}]}]})";

TEST_F(GameTest, OnlyACarDrivingOverTheKeysCellTakesIt) {
  LaunchWithKeyOffered(kKeyLanes);
  StartPlaying();
  ASSERT_TRUE(State()["level"]["key"]["active"]);
  MovableController* beside = LevelObjectsSpawner::GetCar(0);
  Swipe(0, "up");
  ASSERT_TRUE(WaitUntil([beside] { return !beside->gameObject()->activeInHierarchy(); }, 5.0f));
  EXPECT_EQ(State()["keys"], 0) << "the car in the next lane drove past the key";
  EXPECT_TRUE(State()["level"]["key"]["active"]);
  Swipe(0, "up");
  ASSERT_TRUE(WaitUntil([] { return GameController::WinStage(); }, 5.0f));
  EXPECT_EQ(State()["keys"], 1);
}

const char* kSameRoad = R"({
  "movableObjects": [{"name": "car_1x2", "size": [1, 2], "movablePrefab": ["Car_1x2_skin0"]}],
  "obstacles": [{"name": "cone", "size": [1, 1], "obstaclePrefab": ["Cone_env9"]}],
  "levels": [{"name": "same-road", "size": [5, 3], "par": 2,
              "movableObjects": [{"movableObject": "car_1x2", "position": [0, 1], "angle": 0},
                                 {"movableObject": "car_1x2", "position": [3, 1], "angle": 0}]}]})";

TEST_F(GameTest, TwoCarsLeavingOntoTheSameRoadQueueAndBothLeave) {
  options.assetsDir = Assets(kSameRoad);
  Launch();
  StartPlaying();
  MovableController* behind = LevelObjectsSpawner::GetCar(0);
  MovableController* ahead = LevelObjectsSpawner::GetCar(1);
  Swipe(0, "up");
  ASSERT_TRUE(WaitUntil([behind] { return behind->finishSnap.stage >= MovableController::FinishSnap::FinishStage::ROTATING; }, 2.0f));
  Swipe(1, "up");
  // The car at column 3 reaches the road while the other comes up behind it: it waits.
  bool waited = false;
  const bool done = WaitUntil(
      [&] {
        waited |= ahead->IsWaitingForOtherCarToPass();
        EXPECT_FALSE(behind->IsWaitingForOtherCarToPass());
        return GameController::WinStage();
      },
      10.0f);
  EXPECT_TRUE(waited);
  EXPECT_TRUE(done) << "both cars leave and the level ends";
  EXPECT_EQ(State()["environment"]["winAmountOfCoins"], 14);
}

TEST_F(GameTest, APauseInTheMiddleOfADriveHoldsTheCarAndAResumeDrivesOn) {
  Launch();
  StartPlaying();
  Swipe(0, "up");
  Cmd({{"cmd", "step"}, {"frames", 1}});
  const json before = State()["level"]["cars"][0];
  Cmd({{"cmd", "pause"}, {"paused", true}});
  EXPECT_EQ(Cmd({{"cmd", "wait"}, {"seconds", 3}})["frames"], 0);
  const json refused = json::parse(sim->Handle(R"({"cmd":"swipe","car":0,"dir":"down"})"));
  EXPECT_FALSE(refused["ok"]) << "no input while paused";
  EXPECT_EQ(State()["level"]["cars"][0]["position"], before["position"]);
  Cmd({{"cmd", "pause"}, {"paused", false}});
  ASSERT_TRUE(WaitUntil([] { return GameController::WinStage(); }, 5.0f));
  EXPECT_EQ(State()["invariants"], "");
}

}  // namespace

namespace {

// The same commands on the same seed and clock play the same game: a session recorded
// through the driver replays to the same state, bit for bit.
TEST(Replay, TheSameCommandsGiveTheSameGame) {
  const std::vector<std::string> commands = {
      R"({"cmd":"wait","seconds":2.2})", R"({"cmd":"tap","x":540,"y":300})", R"({"cmd":"wait","seconds":1.2})",
      R"({"cmd":"swipe","car":0,"dir":"up"})", R"({"cmd":"wait","seconds":9})", R"({"cmd":"tap","x":540,"y":300})",
      R"({"cmd":"wait","seconds":1.2})", R"({"cmd":"swipe","car":0,"dir":"left"})", R"({"cmd":"step","frames":7})"};
  std::vector<nlohmann::json> finals;
  for (int run = 0; run < 2; ++run) {
    SimOptions options;
    options.dataDir = engine::testing::FreshDirectory("replay" + std::to_string(run));
    game_testing::GameTest::AnswerConsent(options.dataDir);
    options.clock = 1.7e9;
    options.seed = 77;
    SimDriver sim(options);
    sim.Launch();
    for (const std::string& c : commands) sim.Handle(c);
    nlohmann::json state = nlohmann::json::parse(sim.Handle(R"({"cmd":"state"})"));
    // The stand-ins of the outside services belong to the process (their request count
    // goes on from the first run) and the purchases to the data directory.
    state.erase("ads");
    state.erase("purchases");
    state.erase("perf");  // wall-clock times of the frames
    finals.push_back(state);
  }
  EXPECT_EQ(finals[0]["coins"], 14);
  EXPECT_EQ(finals[0].dump(), finals[1].dump());
}

}  // namespace
