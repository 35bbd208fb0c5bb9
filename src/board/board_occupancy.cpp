// BoardOccupancy: cells held by cars and obstacles; the board's invariants.
#include "board/board_occupancy.h"

#include "board/board_context.h"
#include "board/level_objects_spawner.h"
#include "board/movable_controller.h"
#include "board/obstacle_controller.h"
#include "level/placement.h"
#include "platform/physics.h"

using engine::Mathf;

// Where the piece drives along x, width and length trade places: a 2 by 4 footprint gives (1, 2),
// or (2, 1) when turned.
engine::Vector2 BoardOccupancy::HalfExtents(engine::Vector2Int footprint, int angle) {
  const engine::Vector2 half(static_cast<float>(footprint.x) / 2.0f, static_cast<float>(footprint.y) / 2.0f);
  return DrivesAlongX(angle) ? engine::Vector2(half.y, half.x) : half;
}

engine::Vector3 BoardOccupancy::Place(engine::Transform* object, engine::Vector2Int footprint, engine::Vector2Int anchor,
                                      int angle) {
  const Level* level = BoardContext::Current().level;
  object->SetEulerAngles(engine::Vector3(0.0f, static_cast<float>(angle), 0.0f));
  // The level's row count feeds the position, so the level must be set on the context before
  // objects are placed; without one it counts as 0.
  object->SetPosition(PlacementPosition(level != nullptr ? level->size.y : 0, anchor, footprint, angle));
  return PlacementOffset(footprint, angle);
}

BoardOccupancy::CellBox BoardOccupancy::Covered(const engine::Vector3& centre, const engine::Vector2& half,
                                                float slack) {
  CellBox box;
  // The slack shrinks the box on both sides, so float noise at a cell border claims no extra cell.
  // With half 0.5 and slack 0.05, centre 2.54 gives floor(2.09) = 2 and ceil(2.99) = 3, cell 2
  // alone; centre 2.6 gives ceil(3.05) = 4, so cell 3 is held too.
  box.x0 = Mathf::FloorToInt(centre.x - half.x + slack);
  box.x1 = Mathf::CeilToInt(centre.x + half.x - slack);
  box.z0 = Mathf::FloorToInt(centre.z - half.y + slack);
  box.z1 = Mathf::CeilToInt(centre.z + half.y - slack);
  return box;
}

BoardOccupancy::CellBox BoardOccupancy::Held(const MovableController& car) {
  return Covered(car.RestingPosition(), car.HalfExtents(), 0.05f);
}

bool BoardOccupancy::Blocks(const ObstacleController& obstacle) {
  if (!obstacle.gameObject()->activeInHierarchy()) return false;
  // An obstacle without a blocking collider holds its cells for as long as it is active.
  return obstacle.blockingCollider == nullptr || obstacle.blockingCollider->enabled();
}

BoardOccupancy::CellBox BoardOccupancy::Held(const ObstacleController& obstacle) {
  return Covered(obstacle.Position(), obstacle.HalfExtents(), 0.05f);
}

// Tests the edge, then the other cars, then the obstacles. The upper ends are exclusive, so a box
// ending exactly at the level's size is still on the board. With no level set, the edge test is
// skipped.
bool BoardOccupancy::IsFree(const MovableController* car, const engine::Vector3& centre) {
  const CellBox wanted = Covered(centre, car->HalfExtents(), 0.05f);
  // Never beyond the edge: a car resting there would stand inside a road's trigger and
  // never enter it again.
  if (const Level* level = BoardContext::Current().level)
    if (wanted.x0 < 0 || wanted.z0 < 0 || wanted.x1 > level->size.x || wanted.z1 > level->size.y) return false;
  for (const MovableController* other : LevelObjectsSpawner::Movables()) {
    // The car's own cells must not count against it, or it could never stay where it is.
    if (other == car || !other->gameObject()->activeInHierarchy()) continue;
    if (Held(*other).Overlaps(wanted)) return false;
  }
  return !ObstacleHolds(centre, car->HalfExtents());
}

// Takes extents rather than a car, so a spot can be tested without one; other cars are not
// considered.
bool BoardOccupancy::ObstacleHolds(const engine::Vector3& centre, const engine::Vector2& halfExtents) {
  const CellBox wanted = Covered(centre, halfExtents, 0.05f);
  for (const ObstacleController* obstacle : LevelObjectsSpawner::Obstacles())
    if (Blocks(*obstacle) && Held(*obstacle).Overlaps(wanted)) return true;
  return false;
}

std::string BoardOccupancy::CheckInvariants() {
  const auto& cars = LevelObjectsSpawner::Movables();
  const auto atRest = [](const MovableController* car) {
    return car->gameObject()->activeInHierarchy() && !car->isMoving && !car->isCollisionMovement && !car->IsFinishing();
  };
  for (std::size_t i = 0; i < cars.size(); ++i) {
    const MovableController* car = cars[i];
    if (!atRest(car)) continue;
    // Taking the offset off the pivot leads back to the anchor cell, whose coordinates must be
    // whole numbers; the pivot itself may lie at a half cell. The 1e-3 tolerance absorbs float
    // error.
    const engine::Vector3 anchor = car->Position() - car->offset;
    if (Mathf::Abs(anchor.x - Mathf::Round(anchor.x)) > 1e-3f || Mathf::Abs(anchor.z - Mathf::Round(anchor.z)) > 1e-3f)
      return "car " + std::to_string(i) + " stands between cells";
    const CellBox box = Held(*car);
    const Level* level = BoardContext::Current().level;
    if (level != nullptr && (box.x0 < 0 || box.z0 < 0 || box.x1 > level->size.x || box.z1 > level->size.y))
      return "car " + std::to_string(i) + " stands beyond the edge of the board";
    // Starting at i + 1 compares each pair once. Cars in motion are skipped on both sides, and the
    // first broken rule found ends the check.
    for (std::size_t j = i + 1; j < cars.size(); ++j)
      if (atRest(cars[j]) && Held(*cars[j]).Overlaps(box))
        return "cars " + std::to_string(i) + " and " + std::to_string(j) + " overlap";
  }
  return {};
}
