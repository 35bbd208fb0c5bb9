// The shape shared by the placement records of a level (MovableObjectData, ObstacleData):
// a kind, an anchor cell and an authored angle, compared field by field. The spawner keys
// saved car states by these records, so they also hash.
#pragma once

#include <cstddef>
#include <functional>

#include "platform/math.h"

template <class Kind>
struct PlacedObjectData {
  const Kind* kind = nullptr;      // owned by the LevelDatabase; compared by identity
  engine::Vector2Int position{0};  // anchor cell (see level/placement.h)
  int angle = 0;                   // degrees: 0, 90, 180, 270 or their negatives

  engine::Vector2Int Position() const { return position; }
  int Angle() const { return angle; }
  friend bool operator==(const PlacedObjectData&, const PlacedObjectData&) = default;
};

struct PlacedObjectDataHash {
  template <class Kind>
  std::size_t operator()(const PlacedObjectData<Kind>& d) const {
    std::size_t h = std::hash<const void*>()(d.kind);
    for (int v : {d.position.x, d.position.y, d.angle}) h = h * 1000003u ^ std::hash<int>()(v);
    return h;
  }
};
