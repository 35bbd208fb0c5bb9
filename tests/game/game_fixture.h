// The whole game in-process behind the headless driver: each test launches the game
// scene on a private data directory and talks to it with driver commands, or calls
// the game's static operations directly while the driver's App is live.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "app/sim/sim_driver.h"
#include "board/level_objects_spawner.h"
#include "board/movable_controller.h"
#include "game/game_controller.h"
#include "game/level_controller.h"
#include "level/board_grid.h"
#include "level/level_solver.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/engine_fixture.h"
#include "platform/files.h"
#include "platform/log.h"
#include "screens/ui_touch_handler.h"
#include "sdk/ad_sdk.h"
#include "sdk/purchase_service.h"
#include "sdk/social_sdk.h"

namespace game_testing {

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Take();
    // The simulated services' settings outlast an App, as a platform's do: each case
    // starts from their defaults whatever a case before it in this program set (a store
    // that fails its restores, say).
    engine::mobile_ads::SimulatedAdNetwork::Reset();
    engine::purchasing::SimulatedStore::Reset();
    engine::social::SocialSdk::Configure({});
    // The driver's clock is fixed, the local time zone with it (UTC): the daily reward's
    // days do not move with the machine's zone or a zone a case before this one set.
    engine::Clock::SetUtcOffset(0.0);
    options.dataDir = engine::testing::FreshDirectory("game");
    options.clock = 1.7e9;
    AnswerConsent(options.dataDir);
  }

 public:
  // The player has answered the consent question before (personalised ads), so the
  // consent panel does not cover the board at launch.
  static void AnswerConsent(const std::string& dataDir) {
    engine::Files::WriteAtomic(dataDir + "/prefs.json", R"({"int":{"GDPR":0},"float":{},"string":{}})");
  }

 protected:
  void TearDown() override {
    sim.reset();
    engine::Clock::UseSystemUtcOffset();
    engine::Log::SetEcho(true);
  }
  // Starts the game; `screen` as "WxH".
  void Launch() {
    sim = std::make_unique<SimDriver>(options);
    sim->Launch();
    sim->Step(1);
  }
  nlohmann::json Cmd(const nlohmann::json& command) {
    const nlohmann::json reply = nlohmann::json::parse(sim->Handle(command.dump()));
    EXPECT_TRUE(reply.value("ok", false)) << command.dump() << " -> " << reply.dump();
    return reply;
  }
  nlohmann::json State() { return Cmd({{"cmd", "state"}}); }
  void Wait(float seconds) { Cmd({{"cmd", "wait"}, {"seconds", seconds}}); }
  // From launch to play: the opening zoom and the start panel, a tap (low in the middle,
  // clear of the HUD on every screen), the pop-in.
  void StartPlaying() {
    Wait(2.2f);
    Cmd({{"cmd", "tap"}, {"x", engine::Screen::width() / 2}, {"y", engine::Screen::height() / 3}});
    Wait(1.2f);
  }
  // Launches the game at the level with this name (its counter the same), then plays.
  void PlayLevel(const std::string& name) {
    Launch();
    const int index = GameController::LevelDatabase().IndexOfLevel(name);
    ASSERT_GE(index, 0) << name;
    GameController::SetActualLevelId(index);
    GameController::SetCurrentLevelId(index);
    sim->Step(1);  // the prefs reach the disk at the end of the frame
    Cmd({{"cmd", "relaunch"}});
    StartPlaying();
  }
  void Swipe(int car, const char* dir) { Cmd({{"cmd", "swipe"}, {"car", car}, {"dir", dir}}); }
  // Runs until `done` or `seconds` have passed; false on time out.
  template <class Done>
  bool WaitUntil(Done done, float seconds) {
    // `[] { return GameController::WinStage; }` would return the reader's address, which
    // is always true, and no warning says so: only a condition that is a bool compiles.
    static_assert(std::is_same_v<decltype(done()), bool>, "WaitUntil's condition must return bool");
    for (int frames = static_cast<int>(seconds * 60.0f); frames > 0; --frames) {
      if (done()) return true;
      sim->Step(1);
    }
    return done();
  }


 public:
  // The list index of the car placed by record `record` of the level, or -1 once gone.
  static int ListIndexOf(int record) {
    const Level* level = LevelController::CurrentLevel();
    const auto& cars = LevelObjectsSpawner::Movables();
    for (std::size_t i = 0; i < cars.size(); ++i)
      if (cars[i]->Data() == level->movableObjects[static_cast<std::size_t>(record)]) return static_cast<int>(i);
    return -1;
  }

 protected:
  // Plays an optimal solution of the current level, one swipe after the other: the next
  // swipe once the car has stopped or is on the road beyond the board. False if a car
  // does not do what the solution says within a few seconds.
  bool PlaySolution() {
    BoardGrid grid;
    std::string error;
    if (!BoardGrid::FromLevel(*LevelController::CurrentLevel(), grid, &error)) {
      ADD_FAILURE() << error;
      return false;
    }
    const SolverResult solution = SolveBoard(grid);
    if (!solution.Solved()) {
      ADD_FAILURE() << "the solver finds no solution";
      return false;
    }
    for (const BoardGrid::Move& move : solution.moves) {
      const int index = ListIndexOf(move.car);
      if (index < 0) {
        ADD_FAILURE() << "car " << move.car << " is not on the board";
        return false;
      }
      MovableController* car = LevelObjectsSpawner::GetCar(index);
      // A tutorial lights the next step's car once the pointer has faded.
      WaitUntil([car] { return car->IsInteractable(); }, 2.0f);
      Swipe(index, ToString(move.direction));
      const bool settled = WaitUntil(
          [car] {
            if (!car->gameObject()->activeInHierarchy()) return true;
            if (car->IsFinishing()) return car->finishSnap.stage >= MovableController::FinishSnap::FinishStage::ROTATING;
            return !car->isMoving && !car->isCollisionMovement;
          },
          5.0f);
      if (!settled) {
        ADD_FAILURE() << "car " << move.car << " " << ToString(move.direction) << " did not settle: "
                      << State()["level"]["cars"].dump();
        return false;
      }
    }
    return true;
  }
  // From the end of a level to the next: all coins counted, then a tap on the board.
  bool ContinueFromWinStage() {
    if (!WaitUntil([] { return UITouchHandler::Enabled() && GameController::WinStage(); }, 15.0f)) {
      const nlohmann::json s = State();
      ADD_FAILURE() << "no win panel to continue from: winStage " << s["winStage"] << ", cars "
                    << s["level"]["cars"].dump() << ", environment " << s["environment"].dump();
      return false;
    }
    Cmd({{"cmd", "tap"}, {"x", 540}, {"y", 300}});
    return true;
  }
  // Plays on a copy of the shipped data assets without the tutorial database, for tests
  // of the board and the flow on the first levels (which carry tutorials).
  void WithoutTutorials() {
    const std::string dir = engine::testing::FreshDirectory("assets");
    for (const auto& entry : std::filesystem::directory_iterator(UNPARK_DATA_ASSETS_DIR)) {
      if (entry.path().filename() == "tutorials.json") continue;
      std::string text;
      engine::Files::Read(entry.path().string(), text);
      engine::Files::WriteAtomic(dir + "/" + entry.path().filename().string(), text);
    }
    options.assetsDir = dir;
  }
  // A data-asset folder of its own: the shipped game configuration and `levels`.
  static std::string Assets(const std::string& levels) {
    const std::string dir = engine::testing::FreshDirectory("assets");
    std::string config;
    engine::Files::Read(std::string(UNPARK_DATA_ASSETS_DIR) + "/game_configurations.json", config);
    engine::Files::WriteAtomic(dir + "/game_configurations.json", config);
    engine::Files::WriteAtomic(dir + "/levels.json", levels);
    return dir;
  }

  // Launches the game on the levels of `levels` (JSON) with the level counter at 1, where
  // the key rule first offers a level's key (never at counter 0); the start stage shows.
  void LaunchWithKeyOffered(const std::string& levels) {
    options.assetsDir = Assets(levels);
    Launch();
    GameController::SetCurrentLevelId(1);
    sim->Step(1);  // the prefs reach the disk at the end of the frame
    Cmd({{"cmd", "relaunch"}});
  }

  SimOptions options;
  std::unique_ptr<SimDriver> sim;
};


}  // namespace game_testing
