// LevelPoolHandler: one object pool per car kind and per obstacle kind of the level
// database (templates of the current car skin and environment skin), plus the scene's
// key pool; rebuilt when a skin changes. Pools are keyed by the kind objects.
#pragma once

#include <utility>
#include <vector>

#include "framework/pool/pool.h"
#include "level/movable_object.h"
#include "level/obstacle.h"

class LevelPoolHandler {
 public:
  static constexpr const char* KEYS_POOL_NAME = "Key";
  static constexpr int POOL_SIZE = 5;

  static Korvane::Core::Pool* KeysPool() { return keysPool_; }

  static void InitPools();
  static void InitObstaclePools();
  static void InitMovablePools();
  // Null (logged) for a kind without a pool.
  static Korvane::Core::Pool* GetObstaclePool(const Obstacle* key);
  static Korvane::Core::Pool* GetMovablePool(const MovableObject* key);
  static void ReturnObstaclesToPool();
  static void ReturnMovablesToPool();
  static void ReturnKeysToPool();
  static void ReturnEverythingToPool();
  static void DeleteMovablePools();
  static void DeleteObstaclePools();
  static void ResetMovableSkinPools();
  static void ResetObstaclesSkinPools(bool withSpawn);

  // The skin ids the pools are built with: the saved ones, or the default skin when the
  // kinds have no template for them (logged once).
  static int CarSkinIndex();
  static int ObstacleSkinIndex();

  // Pool names ("Movable_0", "Obstacle_2") in kind order, for the driver and tests.
  static const std::vector<std::pair<const MovableObject*, Korvane::Core::Pool*>>& MovablePools() {
    return movablePools_;
  }
  static const std::vector<std::pair<const Obstacle*, Korvane::Core::Pool*>>& ObstaclePools() {
    return obstaclePools_;
  }

 private:
  // Insertion-ordered: the pools are returned and destroyed in kind order.
  static std::vector<std::pair<const Obstacle*, Korvane::Core::Pool*>> obstaclePools_;
  static std::vector<std::pair<const MovableObject*, Korvane::Core::Pool*>> movablePools_;
  static Korvane::Core::Pool* keysPool_;
};
