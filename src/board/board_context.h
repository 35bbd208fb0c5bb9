// BoardContext: what the board's objects read of the running game and what they report
// up to it, one per App (a relaunch starts empty). The game sets the level on the board,
// the camera sets its transform, the touch surface's switches live here; the scene
// connects the rest (scene/game_wiring.cpp): the data assets and skins through the
// game's facades, the environment's roads and coin target, and the events to the game.
// Without that wiring the readers give what an empty board has: no level, an empty
// database, the default configuration and skins, no road, no target.
#pragma once

#include <functional>
#include <optional>

#include "level/game_configurations.h"
#include "level/level.h"
#include "level/level_database.h"
#include "level/obstacle.h"
#include "platform/app.h"
#include "platform/event.h"
#include "platform/math.h"
#include "platform/transform.h"

class MovableController;

class BoardContext final : public engine::AppModule {
 public:
  // The running App's context, made on first use.
  static BoardContext& Current() { return *engine::App::current()->GetOrAddModule<BoardContext>(); }

  // Down: the level on the board (set by the level controller).
  const Level* level = nullptr;
  // The main camera's transform (set by the camera controller), for heights above it.
  const engine::Transform* camera = nullptr;
  // The touch surface's switches: whether it takes touches, and whether a replay may start.
  bool touchEnabled = false;
  bool canReplay = false;

  // Down, wired by the scene.
  std::function<const LevelDatabase&()> database;
  std::function<const GameConfigurations&()> configurations;
  std::function<int()> carSkinId;
  std::function<int()> environmentSkinId;
  // The exit road a position beyond the edge of a board of `size` cells is on (null on
  // the board), and the point where a road ends.
  std::function<const engine::Transform*(const engine::Vector3& position, engine::Vector2Int size)> roadBeyond;
  std::function<engine::Vector3(const engine::Transform* road)> finishPosition;
  // Where the reward coins fly to (the win panel's coin), when a win panel is up.
  std::function<std::optional<engine::Vector3>()> coinTarget;

  // Up.
  engine::Event<MovableController*> CarFinished;  // a car reached the end of its road
  engine::Event<> KeyPicked;                      // a car drove over the level's key
  engine::Event<> CoinArrived;                    // a reward coin reached its target
  engine::Event<> CarsPlaced;                     // the cars on the board were replaced

  const LevelDatabase& Database() const;
  const GameConfigurations& Configurations() const;
  int CarSkinId() const { return carSkinId ? carSkinId() : 0; }
  int EnvironmentSkinId() const { return environmentSkinId ? environmentSkinId() : Obstacle::FirstEnvironmentSkinId; }
  const engine::Transform* RoadBeyond(const engine::Vector3& position, engine::Vector2Int size) const {
    return roadBeyond ? roadBeyond(position, size) : nullptr;
  }
  engine::Vector3 FinishPosition(const engine::Transform* road) const {
    return finishPosition ? finishPosition(road) : engine::Vector3(0.0f);
  }
  std::optional<engine::Vector3> CoinTarget() const { return coinTarget ? coinTarget() : std::nullopt; }
  engine::Vector3 CameraPosition() const { return camera != nullptr ? camera->position() : engine::Vector3(0.0f); }
};
