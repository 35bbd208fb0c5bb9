// LiveBoard: reading the cars on the board into grid-model states.
#include "board/live_board.h"

#include "board/level_objects_spawner.h"
#include "board/movable_controller.h"
#include "level/level.h"
#include "level/placement.h"

namespace LiveBoard {

// Converts the cars on the board into a grid-model state with one slot per placement record. Read
// requires AtRest, finds each car through CarOfRecord, passes over those that HasLeft reports and
// turns world positions into cells. The output is assigned only at the end, so a failed read
// leaves it unchanged.
bool HasLeft(const MovableController& car) { return car.IsFinishing() || !car.gameObject()->activeInHierarchy(); }

bool AtRest() {
  using Stage = MovableController::FinishSnap::FinishStage;
  for (const MovableController* car : LevelObjectsSpawner::Movables()) {
    if (!car->gameObject()->activeInHierarchy()) continue;
    // A finishing car blocks the read until its stage is FINISHING; from then on it counts as
    // gone.
    if (car->IsFinishing()) {
      if (car->finishSnap.stage != Stage::FINISHING) return false;
    } else if (car->isMoving || car->isCollisionMovement) {
      return false;
    }
  }
  return true;
}

// Matches by record data because list positions shift: once the car of record 0 is removed, record
// 1 stands at index 0.
MovableController* CarOfRecord(const Level& level, int record) {
  if (record < 0 || record >= level.MovableObjectsCount()) return nullptr;
  const MovableObjectData& data = level.movableObjects[static_cast<std::size_t>(record)];
  for (MovableController* car : LevelObjectsSpawner::Movables())
    if (car->Data() == data) return car;
  return nullptr;
}

bool Read(const Level& level, const BoardGrid& grid, BoardGrid::State& out) {
  if (!AtRest() || grid.CarCount() != level.MovableObjectsCount()) return false;
  BoardGrid::State state;
  // Slots start as gone, so a car that left or is not listed needs no further step.
  state.pos.fill(BoardGrid::kGone);
  for (int i = 0; i < grid.CarCount(); ++i) {
    const MovableController* car = CarOfRecord(level, i);
    if (car == nullptr || HasLeft(*car)) continue;
    // Undoes the placement: offset and correction come off first, then z is flipped, as rows count
    // the other way. With a board depth of 8, an anchor z of 2.9 gives 5.1, rounded to row 5.
    const engine::Vector3 anchor = car->Position() - car->offset - PlacementCorrection(car->Data().angle);
    const engine::Vector2Int cell(engine::Mathf::RoundToInt(anchor.x),
                                  engine::Mathf::RoundToInt(static_cast<float>(level.size.y) - anchor.z));
    const CellRect cells = FootprintCells(cell, car->Data().MovableObject()->size, car->Data().angle);
    const BoardGrid::Car& model = grid.GetCar(i);
    // A car stands in its own lane; anything else is not a state of the model.
    if (!cells.InsideBoard(level.size) || (model.alongX ? cells.y != model.start.y : cells.x != model.start.x)) return false;
    state.pos[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(model.alongX ? cells.x : cells.y);
  }
  out = state;
  return true;
}

}  // namespace LiveBoard
