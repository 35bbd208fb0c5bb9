// One obstacle placed on a level: its kind, anchor cell and angle.
#pragma once

#include "level/obstacle.h"
#include "level/placed_object_data.h"

struct ObstacleData : PlacedObjectData<::Obstacle> {
  const ::Obstacle* Obstacle() const { return kind; }
};
