// Hint and undo through the driver: hints followed from the start win in exactly par and
// take the key on the way; a hint asked for while cars move waits for the rest; a board
// without a solution gets none; undo takes back the last swipe (two quick swipes as one),
// never brings back a car that left or a taken key, and waits while a barrier is closed
// where a car stood; both buttons are only on screen in play.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "board/level_objects_spawner.h"
#include "board/level_pool_handler.h"
#include "board/live_board.h"
#include "board/obstacle_controller.h"
#include "framework/pool/pool_manager.h"
#include "game/game_controller.h"
#include "game/game_fixture.h"
#include "game/hint_controller.h"
#include "game/level_controller.h"
#include "level/level_solver.h"
#include "platform/button.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/scene_manager.h"
#include "platform/ui.h"
#include "screens/game_ui_controller.h"
#include "screens/help_buttons.h"
#include "screens/settings_ui_controller.h"
#include "screens/ui_controller.h"

namespace {

using game_testing::GameTest;
using nlohmann::json;

class HelpTest : public GameTest {
 protected:
  json Help() { return State()["hud"]["help"]; }
  json Cars() { return State()["level"]["cars"]; }
  json Fails(const json& command) {
    const json reply = json::parse(sim->Handle(command.dump()));
    EXPECT_FALSE(reply["ok"]) << command.dump() << " -> " << reply.dump();
    return reply;
  }
};

TEST_F(HelpTest, HintsFollowedFromTheStartWinInExactlyParAndTakeTheKey) {
  // The solver's first choice leaves keyhole's key behind; the hint takes the optimal
  // way that drives over it.
  PlayLevel("keyhole");
  const int par = LevelController::CurrentLevel()->par;
  ASSERT_TRUE(Help()["hint"]["shown"]);
  // Through the HUD button itself: the car flashes and the arrow runs.
  Cmd({{"cmd", "press"}, {"name", "HudCanvas/Panel/Hint"}});
  ASSERT_TRUE(Help()["hintArrow"]);
  int flashing = 0;
  for (const json& car : Cars()) flashing += car["flashing"].get<bool>();
  EXPECT_EQ(flashing, 1);
  const auto onBoard = [] {
    int cars = 0;
    for (const MovableController* car : LevelObjectsSpawner::Movables()) cars += !LiveBoard::HasLeft(*car);
    return cars;
  };
  int swipes = 0;
  while (onBoard() > 0 && swipes <= par) {
    const json hint = Cmd({{"cmd", "hint"}});
    ASSERT_TRUE(Cars()[hint["car"].get<std::size_t>()]["flashing"]) << hint.dump();
    Swipe(hint["car"], hint["dir"].get<std::string>().c_str());
    ++swipes;
    ASSERT_TRUE(WaitUntil([] { return LiveBoard::AtRest(); }, 3.0f));
  }
  ASSERT_TRUE(WaitUntil([] { return GameController::WinStage(); }, 8.0f));
  EXPECT_EQ(swipes, par);
  EXPECT_EQ(State()["keys"], 1);
  // The win stage takes both buttons away.
  Wait(0.6f);
  EXPECT_FALSE(Help()["hint"]["shown"]);
  EXPECT_FALSE(Help()["undo"]["shown"]);
  Fails({{"cmd", "hint"}});
  Fails({{"cmd", "undo"}});
}

TEST_F(HelpTest, AHintAskedForWhileACarDrivesIsShownOnceTheBoardIsAtRest) {
  PlayLevel("step-aside");
  Swipe(3, "up");  // slides two cells
  HelpButtons::instance->HintButton();
  EXPECT_TRUE(Help()["hintPending"]);
  EXPECT_FALSE(Help()["hintArrow"]);
  ASSERT_TRUE(WaitUntil([] { return HelpButtons::instance->ArrowRunning(); }, 3.0f));
  EXPECT_FALSE(Help()["hintPending"]);
  // From where the cars stand now: the car lying in row 5 leaves to the left.
  EXPECT_EQ(HelpButtons::instance->LastHint().record, 2);
  EXPECT_EQ(HelpButtons::instance->LastHint().direction, Direction::Left);
}

// Column 0: a car boxed in by two cones, which no swipe frees; column 2: a car free to
// leave.
const char* kBoxedYard = R"({
  "movableObjects": [{"name": "car_1x2", "size": [1, 2], "movablePrefab": ["Car_1x2_skin0"]}],
  "obstacles": [{"name": "cone", "size": [1, 1], "obstaclePrefab": ["Cone_env9"]}],
  "levels": [{"name": "boxed", "size": [3, 4], "par": 1,
              "movableObjects": [{"movableObject": "car_1x2", "position": [0, 1], "angle": 0},
                                 {"movableObject": "car_1x2", "position": [2, 1], "angle": 0}],
              "obstacles": [{"obstacle": "cone", "position": [0, 0], "angle": 0},
                            {"obstacle": "cone", "position": [0, 3], "angle": 0}]}]})";

TEST_F(HelpTest, WithoutASolutionTheHintSaysSoAndTheButtonShrinksBack) {
  options.assetsDir = Assets(kBoxedYard);
  Launch();
  StartPlaying();
  EXPECT_EQ(Fails({{"cmd", "hint"}})["error"], "no hint: no solution from here");
  EXPECT_FALSE(Help()["hintArrow"]);
  for (const json& car : Cars()) EXPECT_FALSE(car["flashing"]);
  const engine::Transform* button = HelpButtons::instance->hintButton->transform();
  Wait(0.1f);
  EXPECT_LT(button->localScale().x, 0.9f);
  Wait(0.3f);
  EXPECT_FLOAT_EQ(button->localScale().x, 1.0f);
  // The free car leaving changes nothing: the boxed one still has no way out.
  Swipe(1, "up");
  ASSERT_TRUE(WaitUntil([] { return LevelObjectsSpawner::MovablesCount() == 1; }, 5.0f));
  EXPECT_EQ(Fails({{"cmd", "hint"}})["error"], "no hint: no solution from here");
}

// An 8x8 board of 13 cars and 21 cones that needs 4 swipes aside: its search takes a few
// thousand states, more than one frame's slice.
const char* kDeepYard = R"({
  "movableObjects": [{"name": "car_1x2", "size": [1, 2], "movablePrefab": ["Car_1x2_skin0"]},
                     {"name": "car_1x3", "size": [1, 3], "movablePrefab": ["Car_1x3_skin0"]}],
  "obstacles": [{"name": "cone", "size": [1, 1], "obstaclePrefab": ["Cone_env9"]}],
  "levels": [{"name": "deep-yard", "size": [8, 8], "par": 17, "movableObjects": [{"movableObject": "car_1x2", "position": [5, 4], "angle": 180}, {"movableObject": "car_1x2", "position": [5, 2], "angle": -90}, {"movableObject": "car_1x2", "position": [2, 2], "angle": 180}, {"movableObject": "car_1x2", "position": [1, 3], "angle": -90}, {"movableObject": "car_1x2", "position": [4, 1], "angle": 270}, {"movableObject": "car_1x3", "position": [0, 2], "angle": -180}, {"movableObject": "car_1x2", "position": [2, 4], "angle": -90}, {"movableObject": "car_1x3", "position": [5, 0], "angle": 270}, {"movableObject": "car_1x3", "position": [1, 0], "angle": 0}, {"movableObject": "car_1x2", "position": [1, 5], "angle": -180}, {"movableObject": "car_1x2", "position": [3, 5], "angle": 90}, {"movableObject": "car_1x2", "position": [6, 4], "angle": 270}, {"movableObject": "car_1x2", "position": [4, 4], "angle": 0}], "obstacles": [{"obstacle": "cone", "position": [5, 5], "angle": 0}, {"obstacle": "cone", "position": [7, 2], "angle": 0}, {"obstacle": "cone", "position": [2, 0], "angle": 0}, {"obstacle": "cone", "position": [0, 3], "angle": 0}, {"obstacle": "cone", "position": [0, 4], "angle": 0}, {"obstacle": "cone", "position": [4, 6], "angle": 0}, {"obstacle": "cone", "position": [6, 5], "angle": 90}, {"obstacle": "cone", "position": [1, 7], "angle": 90}, {"obstacle": "cone", "position": [0, 6], "angle": 0}, {"obstacle": "cone", "position": [6, 7], "angle": 0}, {"obstacle": "cone", "position": [3, 7], "angle": 90}, {"obstacle": "cone", "position": [3, 0], "angle": 0}, {"obstacle": "cone", "position": [4, 7], "angle": 90}, {"obstacle": "cone", "position": [5, 7], "angle": 0}, {"obstacle": "cone", "position": [7, 6], "angle": 90}, {"obstacle": "cone", "position": [6, 1], "angle": 0}, {"obstacle": "cone", "position": [0, 7], "angle": 90}, {"obstacle": "cone", "position": [7, 7], "angle": 90}, {"obstacle": "cone", "position": [6, 6], "angle": 90}, {"obstacle": "cone", "position": [3, 6], "angle": 90}, {"obstacle": "cone", "position": [7, 5], "angle": 90}]}]})";

TEST_F(HelpTest, ALongSearchRunsOverFramesWhileTheBulbBreathes) {
  options.assetsDir = Assets(kDeepYard);
  Launch();
  StartPlaying();
  HelpButtons* help = HelpButtons::instance;
  ASSERT_TRUE(WaitUntil([help] { return help->Shown() && LiveBoard::AtRest(); }, 3.0f));
  HintController::Hint hint;
  std::string why;
  EXPECT_FALSE(help->HintButton(&hint, &why));
  EXPECT_EQ(why, HintController::kThinking);
  EXPECT_TRUE(Help()["hintPending"]);
  const engine::Transform* button = help->hintButton->transform();
  int frames = 0;
  float smallest = 1.0f, largest = 1.0f;
  while (help->HintPending() && frames < 120) {
    sim->Step(1);
    ++frames;
    smallest = std::min(smallest, button->localScale().x);
    largest = std::max(largest, button->localScale().x);
  }
  EXPECT_GT(frames, 1);
  EXPECT_LT(frames, 120);
  EXPECT_GT(largest - smallest, 0.005f);  // the bulb breathed
  sim->Step(1);  // the arrow starts running
  EXPECT_FALSE(Help()["hintThinking"]);
  EXPECT_FLOAT_EQ(button->localScale().x, 1.0f);
  EXPECT_TRUE(Help()["hintArrow"]);
  // Asked again from the same position: the solution found, at once.
  const json again = Cmd({{"cmd", "hint"}});
  EXPECT_EQ(again["record"], help->LastHint().record);
}

// A clock for the hint's slices that moves `tick` seconds at every reading, put in for
// the scope's length.
struct HelpSliceClock {
  static inline double now = 0.0, tick = 0.0;
  static double Read() { return now += tick; }
  const HintController::Clock saved = HintController::clock;
  explicit HelpSliceClock(double seconds) {
    tick = seconds;
    HintController::clock = &Read;
  }
  ~HelpSliceClock() { HintController::clock = saved; }
};

// A player's slice runs chunks until the budget has passed on the clock, a driver's is
// the same number of states whatever the clock says: each takes as many slices to the
// end as a run of Step over the states it covers.
TEST_F(HelpTest, APlayersSliceIsBoundedByTheClockADriversByStates) {
  options.assetsDir = Assets(kDeepYard);
  Launch();
  BoardGrid grid;
  ASSERT_TRUE(BoardGrid::FromLevel(GameController::LevelDatabase().levels.at(0), grid));
  const auto slices = [&grid](const std::function<bool(KeyPreferringSearch&)>& slice) {
    KeyPreferringSearch search(grid, grid.Initial(), false);
    int count = 1;
    while (!slice(search)) ++count;
    EXPECT_TRUE(search.Result().Solved());
    return count;
  };
  const auto steps = [&slices](std::size_t states) {
    return slices([states](KeyPreferringSearch& s) { return s.Step(states); });
  };
  constexpr std::size_t kChunk = HintController::kChunkStates;
  const struct {
    bool wallClock;
    double tick;  // seconds a reading of the clock moves it
    std::size_t states;
  } cases[] = {
      {false, 1.0, HintController::kSliceStates},
      {false, 0.0, HintController::kSliceStates},
      {true, 1.0, kChunk},                                     // every chunk past the budget
      {true, 0.4 * HintController::kSliceSeconds, 3 * kChunk}, // the third chunk passes it
      {true, 0.0, SIZE_MAX},                                   // a clock that stands still
  };
  EXPECT_GT(steps(HintController::kSliceStates), 2) << "deep-yard takes a driver several slices";
  for (const auto& c : cases) {
    const HelpSliceClock clock(c.tick);
    EXPECT_EQ(slices([&c](KeyPreferringSearch& s) { return HintController::SearchSlice(s, c.wallClock); }), steps(c.states))
        << "wall clock " << c.wallClock << ", tick " << c.tick;
  }
}

// The hint button tapped in a player's frame slices its search by the clock: on a machine
// too fast to measure (a clock that stands still) the whole deep search ends in the tap's
// frame, where a driver's frames take several (above).
TEST_F(HelpTest, ATapInAPlayersFrameSlicesTheSearchByTheClock) {
  options.assetsDir = Assets(kDeepYard);
  Launch();
  StartPlaying();
  HelpButtons* help = HelpButtons::instance;
  ASSERT_TRUE(WaitUntil([help] { return help->Shown() && LiveBoard::AtRest(); }, 3.0f));
  const HelpSliceClock clock(0.0);
  ASSERT_TRUE(engine::UI::PressButton("HudCanvas/Panel/Hint"));
  for (int i = 0; i < 10 && engine::Input::queuedCount() > 0; ++i) sim->Frame(1.0f / 60.0f);
  sim->Frame(1.0f / 60.0f);
  EXPECT_FALSE(help->HintPending());
  EXPECT_FALSE(HintController::Thinking());
  ASSERT_NE(help->LastHint().car.get(), nullptr);
  EXPECT_TRUE(help->LastHint().car->IsFlashing());
}

TEST_F(HelpTest, AVisitToTheConsentSceneLeavesNoSearchListOrPoolOfTheGameSceneBefore) {
  options.assetsDir = Assets(kDeepYard);
  Launch();
  StartPlaying();
  ASSERT_TRUE(WaitUntil([] { return LiveBoard::AtRest(); }, 3.0f));
  HintController::Hint hint;
  std::string why;
  ASSERT_FALSE(HintController::Find(hint, why));
  ASSERT_TRUE(HintController::Thinking()) << why;
  // The settings' privacy button: the consent scene, an answer, the Game scene again,
  // while the search is under way and a replay shrinks the cars away.
  GameController::ReplayLevel();
  sim->Step(20);
  UIController::SettingsUI()->PrivacyButton();
  ASSERT_TRUE(WaitUntil([] { return engine::SceneManager::GetActiveScene().name == "GDPR"; }, 2.0f));
  sim->Step(30);  // the fade out
  Cmd({{"cmd", "press"}, {"name", "GDPRCanvas/Panel/Window/PersonalisedButton"}});
  ASSERT_TRUE(WaitUntil([] { return engine::SceneManager::GetActiveScene().name == "Game"; }, 2.0f));
  StartPlaying();  // the relaunched game opens at its start panel
  ASSERT_TRUE(LevelController::IsPlaying());
  EXPECT_FALSE(HintController::Thinking()) << "the search left with its scene";
  ASSERT_EQ(LevelObjectsSpawner::MovablesCount(), 13);
  for (const MovableController* car : LevelObjectsSpawner::Movables()) EXPECT_TRUE(car->gameObject()->activeInHierarchy());
  EXPECT_EQ(LevelObjectsSpawner::Obstacles().size(), 21u);
  for (const auto& [kind, pool] : LevelPoolHandler::MovablePools()) EXPECT_EQ(Korvane::Core::PoolManager::GetPoolByName(pool->Name()), pool);
  // The new scene's hint searches afresh and answers.
  ASSERT_TRUE(WaitUntil([] { return LiveBoard::AtRest(); }, 3.0f));
  EXPECT_FALSE(HintController::Find(hint, why));
  EXPECT_EQ(why, HintController::kThinking);
  ASSERT_TRUE(WaitUntil([] { return !HintController::Thinking(); }, 2.0f));
  EXPECT_TRUE(HintController::Find(hint, why)) << why;
  EXPECT_NE(hint.car.get(), nullptr);
}

// Column 0: a car that slides down against a cone or leaves upwards; column 2: one that
// slides up against a cone; column 4: one that slides down over the key.
const char* kUndoYard = R"({
  "movableObjects": [{"name": "car_1x2", "size": [1, 2], "movablePrefab": ["Car_1x2_skin0"]}],
  "obstacles": [{"name": "cone", "size": [1, 1], "obstaclePrefab": ["Cone_env9"]}],
  "levels": [{"name": "undo-yard", "size": [5, 6], "par": 3, "containsKey": true, "keyPosition": [4, 4],
              "movableObjects": [{"movableObject": "car_1x2", "position": [0, 2], "angle": 0},
                                 {"movableObject": "car_1x2", "position": [2, 2], "angle": 0},
                                 {"movableObject": "car_1x2", "position": [4, 2], "angle": 0}],
              "obstacles": [{"obstacle": "cone", "position": [0, 5], "angle": 0},
                            {"obstacle": "cone", "position": [2, 0], "angle": 0},
                            {"obstacle": "cone", "position": [4, 5], "angle": 0}]}]})";

TEST_F(HelpTest, UndoTakesBackTheLastSwipeButNeverACarThatLeftOrATakenKey) {
  LaunchWithKeyOffered(kUndoYard);
  Wait(2.2f);
  EXPECT_FALSE(Help()["hint"]["shown"]) << "not in the start stage";
  Fails({{"cmd", "undo"}});
  Cmd({{"cmd", "tap"}, {"x", 540}, {"y", 300}});
  Wait(1.2f);
  const auto cell = [this](int car) { return Cars()[static_cast<std::size_t>(car)]["cell"]; };
  const json start = Cars();
  EXPECT_EQ(Fails({{"cmd", "undo"}})["error"], "nothing to undo");
  EXPECT_FALSE(Help()["undoEnabled"]);

  // One slide, taken back; the button takes no press while the car drives.
  Swipe(0, "down");
  EXPECT_FALSE(Help()["undoEnabled"]);
  ASSERT_TRUE(WaitUntil([this] { return Help()["undoEnabled"].get<bool>(); }, 2.0f));
  EXPECT_EQ(cell(0), json::array({0, 3}));
  // Bumps against the cone move nothing: they leave one spent snapshot, not one each.
  for (int bump = 0; bump < 3; ++bump) {
    Swipe(0, "down");
    ASSERT_TRUE(WaitUntil([] { return LiveBoard::AtRest(); }, 2.0f));
  }
  EXPECT_EQ(cell(0), json::array({0, 3}));
  EXPECT_EQ(Help()["undoSnapshots"], 2);
  ASSERT_TRUE(WaitUntil([this] { return Help()["undoEnabled"].get<bool>(); }, 0.1f));  // from the next frame
  // A hint shown before the undo is over with it: it told a move from this position.
  const json hint = Cmd({{"cmd", "hint"}});
  ASSERT_TRUE(Cars()[hint["car"].get<std::size_t>()]["flashing"]);
  Cmd({{"cmd", "press"}, {"name", "HudCanvas/Panel/Undo"}});
  EXPECT_EQ(cell(0), start[0]["cell"]);
  EXPECT_EQ(Help()["undoSnapshots"], 0);
  for (const json& car : Cars()) EXPECT_FALSE(car["flashing"]);

  // A swipe made while another car still drives belongs to it: one undo, both back.
  Swipe(0, "down");
  Swipe(1, "up");
  EXPECT_EQ(Help()["undoSnapshots"], 1);
  Cmd({{"cmd", "undo"}});
  EXPECT_EQ(cell(0), start[0]["cell"]);
  EXPECT_EQ(cell(1), start[1]["cell"]);
  EXPECT_EQ(Fails({{"cmd", "undo"}})["error"], "nothing to undo");

  // The key taken on a slide stays taken when the slide is taken back.
  Swipe(2, "down");
  ASSERT_TRUE(WaitUntil([] { return GameController::KeysCount() == 1; }, 2.0f));
  Cmd({{"cmd", "undo"}});
  Wait(1.1f);  // the key's pickup ends
  json s = State();
  EXPECT_EQ(s["level"]["cars"][2]["cell"], start[2]["cell"]);
  EXPECT_EQ(s["keys"], 1);
  EXPECT_EQ(s["lastKeyPickupLevelId"], 1);
  EXPECT_FALSE(s["level"]["key"]["active"]) << "the key is not placed again";

  // A car that left stays gone: the undo takes back the slide before it.
  Swipe(1, "up");
  ASSERT_TRUE(WaitUntil([this] { return Help()["undoEnabled"].get<bool>(); }, 2.0f));
  Swipe(0, "up");
  ASSERT_TRUE(WaitUntil([] { return LevelObjectsSpawner::MovablesCount() == 2; }, 5.0f));
  Cmd({{"cmd", "undo"}});
  s = State();
  ASSERT_EQ(s["level"]["cars"].size(), 2u);
  EXPECT_EQ(s["level"]["cars"][0]["cell"], start[1]["cell"]);
  EXPECT_EQ(s["coins"], 0);
  EXPECT_FALSE(s["winStage"]);
  EXPECT_EQ(s["invariants"], "");

  // A replay places the cars afresh: nothing of before it can be undone.
  Swipe(0, "up");
  ASSERT_TRUE(WaitUntil([this] { return Help()["undoEnabled"].get<bool>(); }, 2.0f));
  UIController::GameUI()->ReplayButton();
  ASSERT_TRUE(WaitUntil([] { return LevelController::IsReplaying(); }, 0.5f));  // starts next frame
  ASSERT_TRUE(WaitUntil([] { return !LevelController::IsReplaying(); }, 5.0f));
  EXPECT_EQ(Help()["undoSnapshots"], 0);
  EXPECT_EQ(Fails({{"cmd", "undo"}})["error"], "nothing to undo");
}

// Column 1, top to bottom: a cone, a barrier over rows 1-2, a car on rows 3-4, a cone.
const char* kBarrierLane = R"({
  "movableObjects": [{"name": "car_1x2", "size": [1, 2], "movablePrefab": ["Car_1x2_skin0"]}],
  "obstacles": [{"name": "cone", "size": [1, 1], "obstaclePrefab": ["Cone_env9"]},
                {"name": "barrier_1x2", "size": [1, 2], "moving": true, "obstaclePrefab": ["Barrier_1x2_env9"]}],
  "levels": [{"name": "barrier-lane", "size": [3, 6], "par": 1,
              "movableObjects": [{"movableObject": "car_1x2", "position": [1, 3], "angle": 0}],
              "obstacles": [{"obstacle": "cone", "position": [1, 0], "angle": 0},
                            {"obstacle": "barrier_1x2", "position": [1, 1], "angle": 0},
                            {"obstacle": "cone", "position": [1, 5], "angle": 0}]}]})";

TEST_F(HelpTest, UndoWaitsWhileABarrierIsClosedWhereTheCarStood) {
  options.assetsDir = Assets(kBarrierLane);
  Launch();
  StartPlaying();
  const ObstacleController* barrier = LevelObjectsSpawner::Obstacles()[1];
  ASSERT_TRUE(barrier->isMoving);
  const auto open = [barrier] { return !barrier->blockingCollider->enabled(); };
  const auto cell = [this] { return Cars()[0]["cell"]; };
  // Up through the open barrier, where it cannot close; then down again, and it closes.
  ASSERT_TRUE(WaitUntil(open, 10.0f));
  Swipe(0, "up");
  ASSERT_TRUE(WaitUntil([] { return LiveBoard::AtRest(); }, 2.0f));
  ASSERT_EQ(cell(), json::array({1, 1}));
  Swipe(0, "down");
  ASSERT_TRUE(WaitUntil([&] { return !open(); }, 10.0f));
  ASSERT_EQ(cell(), json::array({1, 3}));
  EXPECT_EQ(Fails({{"cmd", "undo"}})["error"], "a closed barrier stands where a car stood");
  EXPECT_EQ(cell(), json::array({1, 3}));
  EXPECT_EQ(Help()["undoSnapshots"], 2);
  ASSERT_TRUE(WaitUntil(open, 10.0f));
  Cmd({{"cmd", "undo"}});
  EXPECT_EQ(cell(), json::array({1, 1}));
  EXPECT_EQ(State()["invariants"], "");
}

}  // namespace
