// LevelObjectsSpawner: puts the cars, obstacles and key of the current level on the
// board from the pools, keeps the lists of what is on the board, plays the staggered
// pop-in and shrink-away routines, and saves and restores cars across a skin change.
// The lists are fields of the scene component, which the scene recreates on a reload;
// the static calls forward to the live instance (without one the lists read empty).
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

  static LevelObjectsSpawner* instance;

  static void RemoveCar(MovableController* movable);
  static bool IsMovablesEmpty() { return Movables().empty(); }
  static int MovablesCount() { return static_cast<int>(Movables().size()); }
  static MovableController* GetCar(int index) { return Movables()[static_cast<std::size_t>(index)]; }
  static const std::vector<MovableController*>& Movables();
  static const std::vector<ObstacleController*>& Obstacles();
  static void DisableMovables();
  static void SetInteractables(const MovableController* interactableCar);
  static void ResetInteractables();
  static void SaveCars();
  static void RestoreCarsFromSave();
  // Forgets what is on the board (everything has gone back to its pool).
  static void ClearLists();
  static void ClearObstacles();

  // The pop-in of one object (scale 0 to 0.5 to 1) and its shrink-away (to 0.5, to 0,
  // then deactivated, scale 1 again and `disable` called).
  static void PopIn(engine::Transform* target);
  template <class Controller>
  static void Hide(Controller* controller);

  void Awake() override;
  void OnDestroy() override;

 private:
  // Placement-record order, like the level's arrays.
  std::vector<MovableController*> movables_;
  std::vector<ObstacleController*> obstacles_;
  // Keyed by placement record (unique within a level), in insertion order.
  std::vector<std::pair<MovableObjectData, MovableController::State>> savedMovables_;
  // Counts the spawns, so a shrink-away routine clears only what it hid.
  int carsEpoch_ = 0;
  int obstaclesEpoch_ = 0;
};
