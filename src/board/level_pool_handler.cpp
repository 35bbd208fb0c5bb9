// LevelPoolHandler: the pools of car and obstacle kinds and the key pool.
#include "board/level_pool_handler.h"

#include <string>

#include "board/board_context.h"
#include "board/level_objects_spawner.h"
#include "framework/pool/pool_manager.h"
#include "platform/app.h"
#include "platform/log.h"

using Korvane::Core::Pool;
using Korvane::Core::PoolManager;
using Korvane::Core::PoolSettings;

LevelPoolHandler* LevelPoolHandler::instance = nullptr;

namespace {

const LevelPoolHandler::MovablePoolList kNoMovablePools;
const LevelPoolHandler::ObstaclePoolList kNoObstaclePools;

// The skin last warned about, car and environment, in the running App: the warning is
// not repeated on every rebuild of the pools (a scene reload included).
struct SkinWarnings final : engine::AppModule {
  int loggedFor[2] = {-1000, -1000};
};

SkinWarnings& Warned() { return *engine::App::current()->GetOrAddModule<SkinWarnings>(); }

// The skin when every kind has it, else `fallback`; one line the first time.
int ResolveSkin(int requested, int available, int first, int fallback, const char* what) {
  if (available == 0) return fallback;  // no kinds, nothing to build
  if (requested >= first && requested < first + available) return requested;
  int& logged = Warned().loggedFor[first == 0 ? 0 : 1];
  if (logged != requested) {
    engine::Log::Warning(std::string("[LevelPoolHandler]: ") + what + " skin " + std::to_string(requested) +
                         " has no templates; skin " + std::to_string(fallback) + " is used");
    logged = requested;
  }
  return fallback;
}

}  // namespace

void LevelPoolHandler::Awake() { instance = this; }

void LevelPoolHandler::OnDestroy() {
  // The pools went with the scene's pool manager.
  if (instance == this) instance = nullptr;
}

const LevelPoolHandler::MovablePoolList& LevelPoolHandler::MovablePools() {
  return instance != nullptr ? instance->movablePools_ : kNoMovablePools;
}

const LevelPoolHandler::ObstaclePoolList& LevelPoolHandler::ObstaclePools() {
  return instance != nullptr ? instance->obstaclePools_ : kNoObstaclePools;
}

int LevelPoolHandler::CarSkinIndex() {
  return ResolveSkin(BoardContext::Current().CarSkinId(), BoardContext::Current().Database().CarSkinsCount(), 0, 0, "car");
}

int LevelPoolHandler::ObstacleSkinIndex() {
  return ResolveSkin(BoardContext::Current().EnvironmentSkinId(), BoardContext::Current().Database().EnvironmentSkinsCount(),
                     Obstacle::FirstEnvironmentSkinId, Obstacle::FirstEnvironmentSkinId, "environment") -
         Obstacle::FirstEnvironmentSkinId;
}

void LevelPoolHandler::InitPools() {
  if (instance == nullptr) return;
  instance->obstaclePools_.clear();
  instance->movablePools_.clear();
  InitObstaclePools();
  InitMovablePools();
  instance->keysPool_ = PoolManager::GetPoolByName(KEYS_POOL_NAME);
}

void LevelPoolHandler::InitObstaclePools() {
  if (instance == nullptr) return;
  const LevelDatabase& db = BoardContext::Current().Database();
  const int skin = ObstacleSkinIndex();
  for (int i = 0; i < db.ObstaclesCount(); ++i) {
    const Obstacle* kind = db.GetObstacle(i);
    const std::string* prefab = kind->GetObstaclePrefab(skin);
    if (prefab == nullptr) continue;
    Pool* pool = PoolManager::AddPool(PoolSettings("Obstacle_" + std::to_string(i), *prefab, POOL_SIZE, true));
    if (pool != nullptr) instance->obstaclePools_.emplace_back(kind, pool);
  }
}

void LevelPoolHandler::InitMovablePools() {
  if (instance == nullptr) return;
  const LevelDatabase& db = BoardContext::Current().Database();
  const int skin = CarSkinIndex();
  for (int i = 0; i < db.MovableObjectsCount(); ++i) {
    const MovableObject* kind = db.GetMovableObject(i);
    const std::string* prefab = kind->GetMovablePrefab(skin);
    if (prefab == nullptr) continue;
    Pool* pool = PoolManager::AddPool(PoolSettings("Movable_" + std::to_string(i), *prefab, POOL_SIZE, true));
    if (pool != nullptr) instance->movablePools_.emplace_back(kind, pool);
  }
}

Pool* LevelPoolHandler::GetObstaclePool(const Obstacle* key) {
  for (const auto& [kind, pool] : ObstaclePools())
    if (kind == key) return pool;
  engine::Log::Error("[LevelPoolHandler]: no pool for obstacle kind " + (key != nullptr ? key->name : "(none)"));
  return nullptr;
}

Pool* LevelPoolHandler::GetMovablePool(const MovableObject* key) {
  for (const auto& [kind, pool] : MovablePools())
    if (kind == key) return pool;
  engine::Log::Error("[LevelPoolHandler]: no pool for car kind " + (key != nullptr ? key->name : "(none)"));
  return nullptr;
}

void LevelPoolHandler::ReturnObstaclesToPool() {
  for (const auto& entry : ObstaclePools()) entry.second->ReturnToPoolEverything(false);
}

void LevelPoolHandler::ReturnMovablesToPool() {
  for (const auto& entry : MovablePools()) entry.second->ReturnToPoolEverything(false);
}

void LevelPoolHandler::ReturnKeysToPool() {
  if (Pool* keys = KeysPool()) keys->ReturnToPoolEverything(false);
}

void LevelPoolHandler::ReturnEverythingToPool() {
  ReturnObstaclesToPool();
  ReturnMovablesToPool();
  ReturnKeysToPool();
}

void LevelPoolHandler::DeleteMovablePools() {
  if (instance == nullptr) return;
  for (const auto& entry : instance->movablePools_) PoolManager::DestroyPool(entry.second);
  instance->movablePools_.clear();
}

void LevelPoolHandler::DeleteObstaclePools() {
  if (instance == nullptr) return;
  for (const auto& entry : instance->obstaclePools_) PoolManager::DestroyPool(entry.second);
  instance->obstaclePools_.clear();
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
