// A car kind: footprint (x = width, y = length along the driving axis) and one template
// per car skin id (0, 1, 2, ...). Cars are pooled by kind, so kinds are compared by address.
#pragma once

#include "level/kind_model.h"
#include "level/level_object_kind.h"

struct MovableObject : LevelObjectKind {
  CarModel model = CarModel::Car;  // its look: "car" (the default) or "lorry"

  // `movablePrefab` of the level records: the template for car skin `index` (CarsSkinId).
  const std::string* GetMovablePrefab(int index) const { return GetPrefab(index); }
};
