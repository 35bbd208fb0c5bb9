// LevelPoolHandler: one object pool per car kind and per obstacle kind of the level
// database (templates of the current car skin and environment skin), plus the scene's
// key pool; rebuilt when a skin changes. Pools are keyed by the kind objects. The pools
// belong to the scene's pool manager, so the lists of them are fields of a scene
// component too; the static calls forward to the live instance (without one there are
// no pools).
#pragma once

#include <utility>
#include <vector>

#include "framework/pool/pool.h"
#include "level/movable_object.h"
#include "level/obstacle.h"
#include "platform/game_object.h"

class LevelPoolHandler final : public engine::Behaviour {
 public:
  static constexpr const char* KEYS_POOL_NAME = "Key";
  static constexpr int POOL_SIZE = 5;

  static LevelPoolHandler* instance;

  static Korvane::Core::Pool* KeysPool() { return instance != nullptr ? instance->keysPool_ : nullptr; }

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
  using MovablePoolList = std::vector<std::pair<const MovableObject*, Korvane::Core::Pool*>>;
  using ObstaclePoolList = std::vector<std::pair<const Obstacle*, Korvane::Core::Pool*>>;
  static const MovablePoolList& MovablePools();
  static const ObstaclePoolList& ObstaclePools();

  void Awake() override;
  void OnDestroy() override;

 private:
  // Insertion-ordered: the pools are returned and destroyed in kind order.
  ObstaclePoolList obstaclePools_;
  MovablePoolList movablePools_;
  Korvane::Core::Pool* keysPool_ = nullptr;
};
