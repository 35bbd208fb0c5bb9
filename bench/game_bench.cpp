// Cost of the game per frame: a 15 x 15 board of 40 cars in lanes walled by cones, every
// car driving (each one that stops is swiped back the other way, so all keep driving,
// hitting cones, bouncing and tilting them), against the same scene with the cars parked
// and an App with nothing in it, all in the same run; heap allocations per frame beside.
#include <benchmark/benchmark.h>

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
    GameController::StartStage = false;
    LevelController::InitLevel(level);
    if (!driving) return;
    for (MovableController* car : LevelObjectsSpawner::Movables()) car->TryMove({0.0f, -100.0f});
  }
  // Swipes every car that has come to rest back the way it came.
  static void KeepDriving() {
    for (MovableController* car : LevelObjectsSpawner::Movables())
      if (!car->isMoving && !car->isCollisionMovement)
        car->TryMove({0.0f, car->movementDirection.z > 0.0f ? 100.0f : -100.0f});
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
  bench::RunFrames(state, *game.app, Game::KeepDriving);
  int driving = 0;
  for (MovableController* car : LevelObjectsSpawner::Movables()) driving += car->isMoving || car->isCollisionMovement;
  state.counters["cars_driving"] = driving;
}
BENCHMARK(BM_GameFrame40CarsDriving);

}  // namespace

BENCHMARK_MAIN();
