// LevelPoolHandler: the pools of car and obstacle kinds and the key pool.
#include "board/level_pool_handler.h"

#include <string>

#include "board/board_context.h"
#include "board/level_objects_spawner.h"
#include "framework/pool/pool_manager.h"
#include "platform/log.h"

using Korvane::Core::Pool;
using Korvane::Core::PoolManager;
using Korvane::Core::PoolSettings;

std::vector<std::pair<const Obstacle*, Pool*>> LevelPoolHandler::obstaclePools_;
std::vector<std::pair<const MovableObject*, Pool*>> LevelPoolHandler::movablePools_;
Pool* LevelPoolHandler::keysPool_ = nullptr;

namespace {

// The skin when every kind has it, else `fallback`; one line the first time.
int ResolveSkin(int requested, int available, int first, int fallback, const char* what) {
  if (available == 0) return fallback;  // no kinds, nothing to build
  if (requested >= first && requested < first + available) return requested;
  static int loggedFor[2] = {-1000, -1000};
  int& logged = loggedFor[first == 0 ? 0 : 1];
  if (logged != requested) {
    engine::Log::Warning(std::string("[LevelPoolHandler]: ") + what + " skin " + std::to_string(requested) +
                         " has no templates; skin " + std::to_string(fallback) + " is used");
    logged = requested;
  }
  return fallback;
}

}  // namespace

int LevelPoolHandler::CarSkinIndex() {
  return ResolveSkin(BoardContext::Current().CarSkinId(), BoardContext::Current().Database().CarSkinsCount(), 0, 0, "car");
}

int LevelPoolHandler::ObstacleSkinIndex() {
  return ResolveSkin(BoardContext::Current().EnvironmentSkinId(), BoardContext::Current().Database().EnvironmentSkinsCount(),
                     Obstacle::FirstEnvironmentSkinId, Obstacle::FirstEnvironmentSkinId, "environment") -
         Obstacle::FirstEnvironmentSkinId;
}

void LevelPoolHandler::InitPools() {
  obstaclePools_.clear();
  movablePools_.clear();
  InitObstaclePools();
  InitMovablePools();
  keysPool_ = PoolManager::GetPoolByName(KEYS_POOL_NAME);
}

void LevelPoolHandler::InitObstaclePools() {
  const LevelDatabase& db = BoardContext::Current().Database();
  const int skin = ObstacleSkinIndex();
  for (int i = 0; i < db.ObstaclesCount(); ++i) {
    const Obstacle* kind = db.GetObstacle(i);
    const std::string* prefab = kind->GetObstaclePrefab(skin);
    if (prefab == nullptr) continue;
    Pool* pool = PoolManager::AddPool(PoolSettings("Obstacle_" + std::to_string(i), *prefab, POOL_SIZE, true));
    if (pool != nullptr) obstaclePools_.emplace_back(kind, pool);
  }
}

void LevelPoolHandler::InitMovablePools() {
  const LevelDatabase& db = BoardContext::Current().Database();
  const int skin = CarSkinIndex();
  for (int i = 0; i < db.MovableObjectsCount(); ++i) {
    const MovableObject* kind = db.GetMovableObject(i);
    const std::string* prefab = kind->GetMovablePrefab(skin);
    if (prefab == nullptr) continue;
    Pool* pool = PoolManager::AddPool(PoolSettings("Movable_" + std::to_string(i), *prefab, POOL_SIZE, true));
    if (pool != nullptr) movablePools_.emplace_back(kind, pool);
  }
}

Pool* LevelPoolHandler::GetObstaclePool(const Obstacle* key) {
  for (auto& [kind, pool] : obstaclePools_)
    if (kind == key) return pool;
  engine::Log::Error("[LevelPoolHandler]: no pool for obstacle kind " + (key != nullptr ? key->name : "(none)"));
  return nullptr;
}

Pool* LevelPoolHandler::GetMovablePool(const MovableObject* key) {
  for (auto& [kind, pool] : movablePools_)
    if (kind == key) return pool;
  engine::Log::Error("[LevelPoolHandler]: no pool for car kind " + (key != nullptr ? key->name : "(none)"));
  return nullptr;
}

void LevelPoolHandler::ReturnObstaclesToPool() {
  for (auto& entry : obstaclePools_) entry.second->ReturnToPoolEverything(false);
}

void LevelPoolHandler::ReturnMovablesToPool() {
  for (auto& entry : movablePools_) entry.second->ReturnToPoolEverything(false);
}

void LevelPoolHandler::ReturnKeysToPool() {
  if (keysPool_ != nullptr) keysPool_->ReturnToPoolEverything(false);
}

void LevelPoolHandler::ReturnEverythingToPool() {
  ReturnObstaclesToPool();
  ReturnMovablesToPool();
  ReturnKeysToPool();
}

void LevelPoolHandler::DeleteMovablePools() {
  for (auto& entry : movablePools_) PoolManager::DestroyPool(entry.second);
  movablePools_.clear();
}

void LevelPoolHandler::DeleteObstaclePools() {
  for (auto& entry : obstaclePools_) PoolManager::DestroyPool(entry.second);
  obstaclePools_.clear();
}

void LevelPoolHandler::ResetMovableSkinPools() {
  LevelObjectsSpawner::SaveCars();
  DeleteMovablePools();
  InitMovablePools();
  LevelObjectsSpawner::RestoreCarsFromSave();
}

void LevelPoolHandler::ResetObstaclesSkinPools(bool withSpawn) {
  ReturnObstaclesToPool();
  LevelObjectsSpawner::ClearObstacles();
  DeleteObstaclePools();
  InitObstaclePools();
  if (withSpawn) LevelObjectsSpawner::SpawnObstacles(true);
}
