// LevelObjectsSpawner: puts the cars, obstacles and key of the current level on the
// board from the pools, keeps the lists of what is on the board, plays the staggered
// pop-in and shrink-away routines, and saves and restores cars across a skin change.
// State and operations are static; the scene component only anchors it.
#pragma once

#include <utility>
#include <vector>

#include "board/movable_controller.h"
#include "level/movable_object_data.h"
#include "platform/game_object.h"

class ObstacleController;

class LevelObjectsSpawner final : public engine::Behaviour {
 public:
  // Interval between two objects of a bounce routine, by the number of objects.
  static float WaitDuration(int objects);

  static void SpawnObstacles(bool scaled);
  static void SpawnCars(bool scaled);
  static void SpawnKey();
  static void SpawnBounceKey();
  static engine::Routine SpawnBounceCars();
  static engine::Routine HideBounceCars();
  static engine::Routine SpawnBounceObstacles();
  static engine::Routine HideBounceObstacles();

  static void RemoveCar(MovableController* movable);
  static bool IsMovablesEmpty() { return movables_.empty(); }
  static int MovablesCount() { return static_cast<int>(movables_.size()); }
  static MovableController* GetCar(int index) { return movables_[static_cast<std::size_t>(index)]; }
  static const std::vector<MovableController*>& Movables() { return movables_; }
  static const std::vector<ObstacleController*>& Obstacles() { return obstacles_; }
  static void DisableMovables();
  static void SetInteractables(const MovableController* interactableCar);
  static void ResetInteractables();
  static void SaveCars();
  static void RestoreCarsFromSave();
  static const std::vector<std::pair<MovableObjectData, MovableController::State>>& SavedMovables() {
    return savedMovables_;
  }
  // Forgets what is on the board (everything has gone back to its pool).
  static void ClearLists();
  static void ClearObstacles() { obstacles_.clear(); }

  // The pop-in of one object (scale 0 to 0.5 to 1) and its shrink-away (to 0.5, to 0,
  // then deactivated, scale 1 again and `disable` called).
  static void PopIn(engine::Transform* target);
  template <class Controller>
  static void Hide(Controller* controller);

  void Awake() override;

 private:
  // Placement-record order, like the level's arrays.
  static std::vector<MovableController*> movables_;
  static std::vector<ObstacleController*> obstacles_;
  // Keyed by placement record (unique within a level), in insertion order.
  static std::vector<std::pair<MovableObjectData, MovableController::State>> savedMovables_;
  // Counts the spawns, so a shrink-away routine clears only what it hid.
  static int carsEpoch_;
  static int obstaclesEpoch_;
};
