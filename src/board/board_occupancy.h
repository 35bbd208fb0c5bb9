// BoardOccupancy: which grid cells of the board the cars and obstacles hold, for the
// snap of a car that stops (never onto a cell another car or a closed obstacle holds)
// and for the board's invariants (cars at rest stand on whole cells, never overlapping).
#pragma once

#include <string>

#include "platform/math.h"

namespace engine {
class Transform;
}

class MovableController;
class ObstacleController;

class BoardOccupancy {
 public:
  // World cells (i, j) span x in [i, i + 1] and z in [j, j + 1]; a box is x0..x1, z0..z1
  // exclusive of the upper ends.
  struct CellBox {
    int x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    bool Overlaps(const CellBox& o) const { return x0 < o.x1 && o.x0 < x1 && z0 < o.z1 && o.z0 < z1; }
  };
  // Ground half extents (x, z) of a footprint (width, length) at a placement angle.
  static engine::Vector2 HalfExtents(engine::Vector2Int footprint, int angle);
  // Puts `object` where a placement record stands on the current level's board (yaw =
  // angle, position from the anchor cell) and returns its offset (anchor to pivot).
  static engine::Vector3 Place(engine::Transform* object, engine::Vector2Int footprint, engine::Vector2Int anchor,
                               int angle);
  // The cells a footprint centred at `centre` with ground half extents (x, z) covers; a
  // cell counts when the footprint reaches more than `slack` into it.
  static CellBox Covered(const engine::Vector3& centre, const engine::Vector2& halfExtents, float slack);
  // The cells a car holds now: where it stands (its snapped cell while it bounces), or
  // what it covers while it drives.
  static CellBox Held(const MovableController& car);
  // Whether an obstacle blocks its cells now (a barrier only while its collider is on).
  static bool Blocks(const ObstacleController& obstacle);
  static CellBox Held(const ObstacleController& obstacle);
  // Whether `car` could stand centred at `centre`: on the board, sharing no cell with
  // another car or a blocking obstacle.
  static bool IsFree(const MovableController* car, const engine::Vector3& centre);
  // Whether a blocking obstacle holds a cell of a footprint centred at `centre`.
  static bool ObstacleHolds(const engine::Vector3& centre, const engine::Vector2& halfExtents);
  // The board's rules for cars at rest (not driving, not bouncing, not finishing): on
  // whole cells of the board, and no two sharing a cell. Empty when they hold, else
  // what is wrong.
  static std::string CheckInvariants();
};
