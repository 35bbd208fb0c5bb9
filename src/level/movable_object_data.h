// One car placed on a level: its kind, anchor cell and angle.
#pragma once

#include "level/movable_object.h"
#include "level/placed_object_data.h"

struct MovableObjectData : PlacedObjectData<::MovableObject> {
  const ::MovableObject* MovableObject() const { return kind; }
};
