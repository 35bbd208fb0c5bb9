// Cost of the game per frame: a 15 x 15 board of 40 cars in lanes walled by cones, every
// car driving (each one that stops is swiped back the other way, so all keep driving,
// hitting cones, bouncing and tilting them), against the same scene with the cars parked
// and an App with nothing in it, all in the same run; heap allocations per frame beside.
// "fewest_in_play" says whether all 40 stayed on the board for the whole run;
// "cars_driving" is the mean number driving per frame (the lanes bounce in step, so a
// count at one frame can catch a whole row of cars in the frame between a stop and their
// next swipe).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "board/level_objects_spawner.h"
#include "board/movable_controller.h"
#include "frame_runner.h"
#include "game/game_controller.h"
#include "game/level_controller.h"
#include "platform/application.h"
#include "platform/log.h"
#include "scene/game_scene.h"

namespace {

// Columns 0..13 hold three lanes each (rows 1-4, 6-9, 11-13, cones between and around),
// with a 1x2 car in every lane but two: 40 cars.
Level LanesLevel(const LevelDatabase& db) {
  Level level;
  level.name = "bench-lanes";
  level.size = {15, 15};
  const MovableObject* car = db.FindMovableObject("car_1x2");
  const Obstacle* cone = db.FindObstacle("cone");
  for (int x = 0; x < 14; ++x) {
    for (int row : {0, 5, 10, 14}) level.obstacles.push_back(ObstacleData{{cone, {x, row}, 0}});
    for (int row : {1, 6, 11})
      if (level.movableObjects.size() < 40) level.movableObjects.push_back(MovableObjectData{{car, {x, row}, 0}});
  }
  return level;
}

struct Game {
  std::unique_ptr<engine::App> app;
  Level level;

  explicit Game(bool driving) {
    engine::Log::SetEcho(false);
    app = std::make_unique<engine::App>(bench::BenchAppConfig());
    engine::Screen::SetSize(1080, 1920);
    GameScene::Launch();
    app->Frame(1.0f / 60.0f);
    level = LanesLevel(GameController::LevelDatabase());
    GameController::SetStartStage(false);
    LevelController::InitLevel(level);
    if (!driving) return;
    for (MovableController* car : LevelObjectsSpawner::Movables()) car->TryMove({0.0f, -100.0f});
  }
  struct Lanes {
    int inPlay = 0;   // active, not on their way off the board
    int driving = 0;  // of them, driving or bouncing when the frame began
  };
  // Swipes every car that has come to rest back the way it came.
  static Lanes KeepDriving() {
    Lanes lanes;
    for (MovableController* car : LevelObjectsSpawner::Movables()) {
      if (!car->gameObject()->activeInHierarchy() || car->IsFinishing()) continue;
      ++lanes.inPlay;
      if (car->isMoving || car->isCollisionMovement) ++lanes.driving;
      else car->TryMove({0.0f, car->movementDirection.z > 0.0f ? 100.0f : -100.0f});
    }
    return lanes;
  }
};

void BM_EmptyEngineFrame(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::App app(bench::BenchAppConfig());
  bench::RunFrames(state, app);
}
BENCHMARK(BM_EmptyEngineFrame);

void BM_GameFrame40CarsParked(benchmark::State& state) {
  Game game(false);
  bench::RunFrames(state, *game.app);
}
BENCHMARK(BM_GameFrame40CarsParked);

void BM_GameFrame40CarsDriving(benchmark::State& state) {
  Game game(true);
  int fewest = 40;               // cars in play at the emptiest frame of the run
  long long driving = 0, frames = 0;
  bench::RunFrames(state, *game.app, [&] {
    const Game::Lanes lanes = Game::KeepDriving();
    fewest = std::min(fewest, lanes.inPlay);
    driving += lanes.driving;
    ++frames;
  });
  state.counters["fewest_in_play"] = fewest;
  state.counters["cars_driving"] = static_cast<double>(driving) / static_cast<double>(frames);
}
BENCHMARK(BM_GameFrame40CarsDriving);

}  // namespace

BENCHMARK_MAIN();
