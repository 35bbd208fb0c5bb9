// Game flow through the whole scene: launch and relaunch, the start stage and the
// first tap, the next-level rule and its counters, and the faults of saved data.
#include <gtest/gtest.h>

#include <set>

#include "board/level_objects_spawner.h"
#include "framework/settings/game_settings_prefs.h"
#include "game/game_controller.h"
#include "game/level_controller.h"
#include "game_fixture.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace {

using game_testing::GameTest;
using Korvane::GameSettingsPrefs;
using nlohmann::json;

// Follows the start stage before any tap. Level 0 is already loaded and named, but its car list
// stays empty, because the cars are spawned by the tap that starts play.
TEST_F(GameTest, FirstLaunchShowsLevelZeroWithItsStartPanelAndNoCars) {
  Launch();
  EXPECT_NE(State()["screens"].dump().find("BlackFade"), std::string::npos) << "the game fades in from black";
  // Two things have to be over before the state is read: the fade from black, or `screens` would
  // still list BlackFade beside GameUI, and the fade-in of the panel's title, which gives touch.
  Wait(2.2f);
  const json s = State();
  EXPECT_EQ(s["screens"], json::array({"GameUI"}));
  EXPECT_TRUE(s["startStage"]);
  EXPECT_FALSE(s["winStage"]);
  EXPECT_EQ(s["actualLevelId"], 0);
  EXPECT_EQ(s["currentLevelId"], 0);
  EXPECT_EQ(s["environmentSkinId"], 9);
  // A first launch begins at 5, the lowest count at which the interstitial rule lets an ad
  // through, so a new player is not held back as if a reward video had just been watched.
  EXPECT_EQ(s["turnsAfterRewardVideo"], 5);
  EXPECT_EQ(s["level"]["name"], "first-drive");
  EXPECT_TRUE(s["level"]["cars"].empty());
  EXPECT_TRUE(s["environment"]["startPanel"]["active"]);
  // The HUD shows the counter plus one: counter 0 reads LEVEL 1.
  EXPECT_EQ(s["hud"]["levelText"], "LEVEL 1");
  EXPECT_TRUE(s["touchEnabled"]) << "the start panel gives touch once its title has faded in";
  EXPECT_FLOAT_EQ(s["camera"]["fieldOfView"].get<float>(), 50.0f);
}

// The counterpart of the start stage: one tap ends it, spawns the single car of level 0, slides in
// the skip button and turns the camera.
TEST_F(GameTest, TheFirstTapStartsPlayWithTheCarsTheSkipButtonAndThePlayAngle) {
  WithoutTutorials();  // the tutorial of level 1 hides the skip button
  Launch();
  StartPlaying();
  const json s = State();
  EXPECT_FALSE(s["startStage"]);
  ASSERT_EQ(s["level"]["cars"].size(), 1u);
  EXPECT_FLOAT_EQ(s["level"]["cars"][0]["scale"].get<float>(), 1.0f);
  EXPECT_TRUE(s["hud"]["skip"]["shown"]);
  EXPECT_FALSE(s["hud"]["replay"]["shown"]) << "the replay button waits for the first swipe";
  // The angle is reported as a positive turn, so 345 degrees is the same as 15 degrees the other
  // way.
  EXPECT_NEAR(s["camera"]["euler"][1].get<float>(), 345.0f, 1e-3f);
}

// Each state report closes a measuring window and opens the next. Frame count, maximum and mean
// belong to the window, while `lastMs` outlives it.
TEST_F(GameTest, StatePerfCoversTheFramesSinceThePreviousState) {
  Launch();
  // Called only for its side effect: it closes the window that holds the launch frames, so the 30
  // steps below are counted alone.
  State();
  Cmd({{"cmd", "step"}, {"frames", 30}});
  const json perf = State()["perf"];
  EXPECT_EQ(perf["frames"], 30);
  // These are real timings that differ from run to run, so only their order is checked: a mean
  // above zero, and neither the mean nor the latest frame above the maximum.
  const double last = perf["lastMs"], max = perf["maxMs"], mean = perf["meanMs"];
  EXPECT_GT(mean, 0.0);
  EXPECT_LE(mean, max);
  EXPECT_LE(last, max);
  const json again = State()["perf"];  // no frame ran since
  EXPECT_EQ(again["frames"], 0);
  EXPECT_EQ(again["maxMs"], 0.0);
  EXPECT_EQ(again["meanMs"], 0.0);
  EXPECT_EQ(again["lastMs"], last) << "the latest frame stays what it was";
}

// The counter (17) and the level index (6) are saved under separate keys and given different
// values, so a mix-up of the two on loading would show in the level name or the HUD text.
TEST_F(GameTest, ARelaunchRestoresTheSavedLevelAndCounters) {
  Launch();
  GameSettingsPrefs::Set("current_level_id", 17);
  GameSettingsPrefs::Set("actual_level_id", 6);
  GameSettingsPrefs::Set("coins_count_id", 40);
  GameSettingsPrefs::Set("keys_count_id", 2);
  sim->Step(1);  // the prefs reach the disk at the end of the frame
  Cmd({{"cmd", "relaunch"}});
  Wait(0.5f);
  const json s = State();
  EXPECT_EQ(s["actualLevelId"], 6);
  EXPECT_EQ(s["currentLevelId"], 17);
  EXPECT_EQ(s["coins"], 40);
  EXPECT_EQ(s["keys"], 2);
  EXPECT_EQ(s["level"]["name"], "the-lorry");
  EXPECT_EQ(s["hud"]["levelText"], "LEVEL 18") << "the counter, not the index";
  EXPECT_TRUE(s["startStage"]);
}

// An index past the end loads the last level instead of leaving the game without one. 5000 becomes
// `levelsCount - 1`.
TEST_F(GameTest, ASavedLevelOutsideTheDatabaseIsClampedToAValidLevelAndLoggedOnce) {
  Launch();
  GameSettingsPrefs::Set("actual_level_id", 5000);
  // Without this frame the relaunch would read the old index, as the new one would not be on disk
  // yet.
  sim->Step(1);
  Cmd({{"cmd", "relaunch"}});
  const json s = State();
  const int last = s["levelsCount"].get<int>() - 1;
  EXPECT_EQ(s["actualLevelId"], last);
  EXPECT_FALSE(s["level"].is_null());
  int lines = 0;
  // Counts the matching lines instead of looking for one, so a clamp that logged again on a later
  // read of the index would fail.
  const json log = Cmd({{"cmd", "log"}});
  for (const auto& line : log["lines"])
    lines += line["text"].get<std::string>().find("is outside the level database") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

// Two numbers move here: the counter always goes up by one, while the index follows it only up to
// the last authored level and is drawn at random after that.
TEST_F(GameTest, LevelsFollowTheAuthoredOrderThenRandomLevelsThatNeverRepeatThePreviousOne) {
  Launch();
  const int count = GameController::LevelDatabase().LevelsCount();
  // Starting two from the end leaves exactly one authored step, `count - 2` to `count - 1`, before
  // the random phase begins.
  GameController::SetCurrentLevelId(count - 2);
  GameController::SetActualLevelId(count - 2);
  GameController::CalculateNextLevel(false);
  EXPECT_EQ(GameController::CurrentLevelId(), count - 1);
  EXPECT_EQ(GameController::ActualLevelId(), count - 1);
  std::set<int> seen;
  // The counter enters the loop at `count - 1`, so round `i` must leave it at `count + i`: the
  // first round gives `count`, the last `count + 59`.
  for (int i = 0; i < 60; ++i) {
    const int previous = GameController::ActualLevelId();
    GameController::CalculateNextLevel(false);
    EXPECT_EQ(GameController::CurrentLevelId(), count + i);
    EXPECT_NE(GameController::ActualLevelId(), previous);
    EXPECT_GE(GameController::ActualLevelId(), 0);
    EXPECT_LT(GameController::ActualLevelId(), count);
    seen.insert(GameController::ActualLevelId());
  }
  // A short cycle would avoid repeating the previous level too, so the number of different levels
  // is checked as well. The limit can only be met by a database of at least 21 levels.
  EXPECT_GT(seen.size(), 20u) << "drawn at random, not in a cycle";
  sim->Step(1);
  // After 60 rounds the counter is `count + 59`, and the HUD adds one.
  EXPECT_EQ(State()["hud"]["levelText"], "LEVEL " + std::to_string(count + 60));
}

// Going back lowers the index and then sets the counter to match it. From counter 300 at index 7
// both become 6, so a player deep in the random phase is back in the authored order.
TEST_F(GameTest, PreviousLevelStopsAtZeroAndRejoinsTheAuthoredSequence) {
  Launch();
  GameController::PreviousLevel();
  EXPECT_EQ(GameController::ActualLevelId(), 0);
  EXPECT_EQ(GameController::CurrentLevelId(), 0);
  GameController::SetCurrentLevelId(300);
  GameController::SetActualLevelId(7);
  GameController::PreviousLevel();
  EXPECT_EQ(GameController::ActualLevelId(), 6);
  EXPECT_EQ(GameController::CurrentLevelId(), 6);
}

// The smallest database that still loads: one car kind, one obstacle kind, and one level that
// refers to the car by its name. With one level there is no other index to draw.
const char* kOneLevel = R"({
  "movableObjects": [{"name": "car_1x2", "size": [1, 2], "movablePrefab": ["Car_1x2_skin0"]}],
  "obstacles": [{"name": "cone", "size": [1, 1], "obstaclePrefab": ["Cone_env9"]}],
  "levels": [{"name": "only", "size": [3, 3], "par": 1,
              "movableObjects": [{"movableObject": "car_1x2", "position": [1, 1], "angle": 0}]}]})";

// Not repeating the previous level is impossible with one level, so the rule gives way: the index
// stays 0 and only the counter rises. The warning is limited to one per run, and a relaunch lifts
// that limit.
TEST_F(GameTest, WithASingleLevelTheRandomPhaseReplaysItAndSaysSoOnceARun) {
  const char* warning = "[GameController]: the level database holds a single level; it is played again";
  // The folder has to be set before the launch, which reads the level database from it.
  options.assetsDir = Assets(kOneLevel);
  Launch();
  // Empties the log, so that the count below covers only what the three rounds write.
  engine::Log::Take();
  for (int i = 0; i < 3; ++i) {
    GameController::CalculateNextLevel(false);
    EXPECT_EQ(GameController::ActualLevelId(), 0);
    EXPECT_EQ(GameController::CurrentLevelId(), i + 1);
  }
  EXPECT_EQ(engine::Log::CountOf(warning), 1u);
  sim->Step(1);
  Cmd({{"cmd", "relaunch"}});
  // Clears the first run's warning along with the relaunch messages. The single line counted next
  // must therefore come from the new run.
  engine::Log::Take();
  GameController::CalculateNextLevel(false);
  EXPECT_EQ(engine::Log::CountOf(warning), 1u) << "a relaunch is a new run";
}

// Broken level data must leave a running game with a message on screen: the state reports a null
// level and a count of 0 instead of failing.
TEST_F(GameTest, AGameWithoutAValidLevelSaysSoAndKeepsRunning) {
  options.assetsDir = Assets("{ this is not json");
  Launch();
  Wait(2.5f);
  // The tap that would normally start play is sent on purpose, to show that input without a level
  // does no harm.
  Cmd({{"cmd", "tap"}, {"x", 540}, {"y", 960}});
  const json s = State();
  EXPECT_TRUE(s["level"].is_null());
  EXPECT_EQ(s["levelsCount"], 0);
  EXPECT_TRUE(engine::Files::Exists(options.assetsDir + "/levels.json")) << "a shipped asset is never moved";
  bool logged = false;
  const json log = Cmd({{"cmd", "log"}});
  for (const auto& line : log["lines"])
    logged |= line["text"].get<std::string>().find("no valid level") != std::string::npos;
  EXPECT_TRUE(logged);
  EXPECT_NE(engine::GameObject::Find("NoLevelsCanvas/Message"), nullptr);
}

// Twice the cars is held to 14..24 at an even counter and 15..25 at an odd one. 7 cars give 14,
// raised to 15 when the counter is odd; 13 cars give 26, cut to 24 or 25. Between the limits
// parity does not matter: 8 cars pay 16 either way.
TEST(LevelRules, CoinRewardIsTwiceTheCarsHeldBetween14And25ByCounterParity) {
  struct Case {
    int cars, counter, coins;
  } cases[] = {{1, 0, 14}, {1, 1, 15}, {7, 2, 14}, {7, 3, 15}, {8, 0, 16}, {8, 1, 16},
               {12, 5, 24}, {13, 0, 24}, {13, 1, 25}, {20, 4, 24}, {20, 7, 25}};
  for (const Case& c : cases)
    EXPECT_EQ(LevelController::CoinReward(c.cars, c.counter), c.coins) << c.cars << " cars, counter " << c.counter;
}

// Checks both sides of each step: up to 4 objects wait 0.05 s, 5 to 9 wait 0.03 s, and from 10 the
// wait is 0.016 s, so that crowded levels do not take much longer to fill.
TEST(LevelRules, StaggerIntervalsShrinkWithTheNumberOfObjects) {
  EXPECT_FLOAT_EQ(LevelObjectsSpawner::WaitDuration(0), 0.05f);
  EXPECT_FLOAT_EQ(LevelObjectsSpawner::WaitDuration(4), 0.05f);
  EXPECT_FLOAT_EQ(LevelObjectsSpawner::WaitDuration(5), 0.03f);
  EXPECT_FLOAT_EQ(LevelObjectsSpawner::WaitDuration(9), 0.03f);
  EXPECT_FLOAT_EQ(LevelObjectsSpawner::WaitDuration(10), 0.016f);
}

// A key needs a level that holds one and a counter above that of the last pickup.
TEST_F(GameTest, TheKeyIsOfferedOnlyAfterTheCounterOfTheLastPickup) {
  Launch();
  // No board is needed: the rule is asked about a bare level with its key flag set, and the rest
  // comes from the counters.
  Level level;
  level.containsKey = true;
  GameController::SetCurrentLevelId(0);
  EXPECT_FALSE(LevelController::KeyOffered(level)) << "never at counter 0";
  GameController::SetCurrentLevelId(5);
  LevelController::SetLastKypPickupLevelId(3);
  EXPECT_TRUE(LevelController::KeyOffered(level));
  // Collecting stores the present counter, 5, as the last pickup, which closes the offer for this
  // level even if it is played again.
  GameController::CollectKey();
  EXPECT_EQ(LevelController::LastKypPickupLevelId(), 5);
  EXPECT_FALSE(LevelController::KeyOffered(level)) << "taken at this counter";
  // At counter 9 the pickup at 5 no longer stands in the way, so the refusal can only come from
  // the missing key.
  level.containsKey = false;
  GameController::SetCurrentLevelId(9);
  EXPECT_FALSE(LevelController::KeyOffered(level));
}

}  // namespace
