// LevelPoolHandler: the pools of car and obstacle kinds and the key pool.
#include "board/level_pool_handler.h"

#include <memory>
#include <string>

#include "board/board_context.h"
#include "board/level_objects_spawner.h"
#include "framework/pool/pool_manager.h"
#include "platform/app.h"
#include "platform/log.h"

using Korvane::Core::Pool;
using Korvane::Core::PoolManager;
using Korvane::Core::PoolSettings;

// Builds a pool for each car and obstacle kind that has a template in the resolved skin, then
// finds, returns and destroys those pools through the scene's instance. Awake must have set the
// instance before InitPools, which otherwise does nothing. The lists hold plain pointers to pools
// that PoolManager creates and destroys, so both must change together. On a skin change
// LevelObjectsSpawner lets go of its objects before their pools are destroyed.
LevelPoolHandler* LevelPoolHandler::instance = nullptr;

namespace {

// The accessors return references, so the empty case needs lists that outlive the call; loops over
// them simply do nothing.
const LevelPoolHandler::MovablePoolList kNoMovablePools;
const LevelPoolHandler::ObstaclePoolList kNoObstaclePools;

// The skin last warned about, car and environment, in the running App: the warning is
// not repeated on every rebuild of the pools (a scene reload included).
struct SkinWarnings final : engine::AppModule {
  // Slot 0 is for cars and slot 1 for the environment. The start value lies far from ordinary ids,
  // so that a first bad id such as -1 is still logged.
  int loggedFor[2] = {-1000, -1000};
};

SkinWarnings& Warned() { return *engine::App::current()->GetOrAddModule<SkinWarnings>(); }

// The skin when every kind has it, else `fallback`; one line the first time.
int ResolveSkin(int requested, int available, int first, int fallback, const char* what) {
  if (available == 0) return fallback;  // no kinds, nothing to build
  // The upper bound is exclusive: with first 0 and 3 available, ids 0 to 2 pass and 3 gets the
  // fallback.
  if (requested >= first && requested < first + available) return requested;
  int& logged = Warned().loggedFor[first == 0 ? 0 : 1];
  // Only the latest id is remembered, so unavailable skins 5, 6 and 5 again give three warnings,
  // but 5 twice in a row gives one.
  if (logged != requested) {
    engine::Log::Warning(std::string("[LevelPoolHandler]: ") + what + " skin " + std::to_string(requested) +
                         " has no templates; skin " + std::to_string(fallback) + " is used");
    logged = requested;
  }
  return fallback;
}

// Cars and obstacles keep their pools alike: one per kind of the database that has a
// template for the skin, named "<prefix>_<kind index>".
template <class Kind>
using PoolList = std::vector<std::pair<const Kind*, Pool*>>;

template <class Kind>
void AddPools(const std::vector<std::unique_ptr<Kind>>& kinds, int skin, const char* prefix, PoolList<Kind>& out) {
  // The name uses the index in the database, not the place in the list: if kind 1 has no template,
  // the pools are "Obstacle_0" and "Obstacle_2".
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const Kind* kind = kinds[i].get();
    const std::string* prefab = kind->GetPrefab(skin);
    if (prefab == nullptr) continue;
    Pool* pool = PoolManager::AddPool(
        PoolSettings(std::string(prefix) + "_" + std::to_string(i), *prefab, LevelPoolHandler::POOL_SIZE, true));
    if (pool != nullptr) out.emplace_back(kind, pool);
  }
}

// Kinds are matched by address, so the key must be the database's own object; an equal copy would
// find nothing. A null key is reported as "(none)".
template <class Kind>
Pool* PoolOf(const PoolList<Kind>& pools, const Kind* key, const char* noun) {
  for (const auto& [kind, pool] : pools)
    if (kind == key) return pool;
  std::string message = "[LevelPoolHandler]: no pool for ";
  message.append(noun).append(" kind ").append(key != nullptr ? key->name : "(none)");
  engine::Log::Error(message);
  return nullptr;
}

template <class Kind>
void ReturnAll(const PoolList<Kind>& pools) {
  for (const auto& entry : pools) entry.second->ReturnToPoolEverything(false);
}

template <class Kind>
void DestroyAll(PoolList<Kind>& pools) {
  // The pools are destroyed while the list still names them; clearing it afterwards leaves no
  // pointers to destroyed pools.
  for (const auto& entry : pools) PoolManager::DestroyPool(entry.second);
  pools.clear();
}

}  // namespace

void LevelPoolHandler::Awake() { instance = this; }

// A newer component may already have taken over the instance in its Awake, and the check keeps
// this one from erasing it.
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

// Subtracting the first id turns the skin id into an index from 0: first id plus 2 gives 2, and
// the fallback gives 0.
int LevelPoolHandler::ObstacleSkinIndex() {
  return ResolveSkin(BoardContext::Current().EnvironmentSkinId(), BoardContext::Current().Database().EnvironmentSkinsCount(),
                     Obstacle::FirstEnvironmentSkinId, Obstacle::FirstEnvironmentSkinId, "environment") -
         Obstacle::FirstEnvironmentSkinId;
}

// Only empties the lists, without destroying pools. The key pool is looked up by name rather than
// built here, so it must be registered before this call.
void LevelPoolHandler::InitPools() {
  if (instance == nullptr) return;
  instance->obstaclePools_.clear();
  instance->movablePools_.clear();
  InitObstaclePools();
  InitMovablePools();
  instance->keysPool_ = PoolManager::GetPoolByName(KEYS_POOL_NAME);
}

// Appends to the list without clearing it, so callers empty it first, as InitPools and the skin
// reset do.
void LevelPoolHandler::InitObstaclePools() {
  if (instance == nullptr) return;
  AddPools(BoardContext::Current().Database().obstacles, ObstacleSkinIndex(), "Obstacle", instance->obstaclePools_);
}

void LevelPoolHandler::InitMovablePools() {
  if (instance == nullptr) return;
  AddPools(BoardContext::Current().Database().movableObjects, CarSkinIndex(), "Movable", instance->movablePools_);
}

Pool* LevelPoolHandler::GetObstaclePool(const Obstacle* key) { return PoolOf(ObstaclePools(), key, "obstacle"); }

Pool* LevelPoolHandler::GetMovablePool(const MovableObject* key) { return PoolOf(MovablePools(), key, "car"); }

void LevelPoolHandler::ReturnObstaclesToPool() { ReturnAll(ObstaclePools()); }

void LevelPoolHandler::ReturnMovablesToPool() { ReturnAll(MovablePools()); }

void LevelPoolHandler::ReturnKeysToPool() {
  if (Pool* keys = KeysPool()) keys->ReturnToPoolEverything(false);
}

void LevelPoolHandler::ReturnEverythingToPool() {
  ReturnObstaclesToPool();
  ReturnMovablesToPool();
  ReturnKeysToPool();
}

void LevelPoolHandler::DeleteMovablePools() {
  if (instance != nullptr) DestroyAll(instance->movablePools_);
}

void LevelPoolHandler::DeleteObstaclePools() {
  if (instance != nullptr) DestroyAll(instance->obstaclePools_);
}

// The order matters: cars are saved and disabled while their pools exist, and restored once the
// new ones do. The saved records refer to kinds, not pools, so the same lookup now leads to the
// new skin.
void LevelPoolHandler::ResetMovableSkinPools() {
  LevelObjectsSpawner::SaveCars();
  DeleteMovablePools();
  InitMovablePools();
  LevelObjectsSpawner::RestoreCarsFromSave();
}

// Obstacles are not saved but placed anew from the level's records. Their list is cleared before
// the pools go, so it never points at destroyed copies. Without withSpawn the board stays empty of
// obstacles until a later spawn.
void LevelPoolHandler::ResetObstaclesSkinPools(bool withSpawn) {
  ReturnObstaclesToPool();
  LevelObjectsSpawner::ClearObstacles();
  DeleteObstaclePools();
  InitObstaclePools();
  if (withSpawn) LevelObjectsSpawner::SpawnObstacles(true);
}
