// An obstacle kind: footprint and one template per environment skin. Environment skin ids
// start at 9, so skin id s uses the template at index s - 9 (FirstEnvironmentSkinId).
#pragma once

#include "level/kind_model.h"
#include "level/level_object_kind.h"

struct Obstacle : LevelObjectKind {
  static constexpr int FirstEnvironmentSkinId = 9;

  // True for kinds whose template runs a movement program (a barrier arm that opens and
  // closes). The grid model never lets a car rely on such an obstacle's phase.
  bool moving = false;
  // Its look: "block" (the default), "cone" or "barrier" (a moving kind's default, the
  // one look that moves).
  ObstacleModel model = ObstacleModel::Block;

  // `obstaclePrefab` of the level records, by index (EnvironmentSkinId - 9).
  const std::string* GetObstaclePrefab(int index) const { return GetPrefab(index); }
  const std::string* GetPrefabForEnvironmentSkin(int skinId) const {
    return GetPrefab(skinId - FirstEnvironmentSkinId);
  }
};
