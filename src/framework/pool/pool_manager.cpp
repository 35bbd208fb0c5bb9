// The pool registry.
#include "framework/pool/pool_manager.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/templates.h"

namespace Korvane::Core {

PoolManager* PoolManager::instance = nullptr;

void PoolManager::Awake() {
  instance = this;
  Init();
}

void PoolManager::OnDestroy() {
  // Another manager may have become the instance since, so only the current one clears the
  // pointer.
  if (instance == this) instance = nullptr;
}

void PoolManager::Init() {
  // Once: a manager found early by InitSingletone is not built a second time at Awake.
  if (instance == nullptr || isInited) return;
  isInited = true;
  for (const auto& pool : poolsList) {
    // emplace keeps the first pool of a name. A duplicate stays in poolsList, where access by
    // index still reaches it, but it is not initialised here and cannot be found by name.
    if (!poolsDictionary.emplace(pool->name, pool.get()).second) {
      engine::Log::Error("[PoolManager] Pool name \"" + pool->name +
                         "\" is listed twice; only the first pool of that name is used");
      continue;
    }
    pool->Initialize();
  }
}

// Takes the first active object that has a PoolManager. instance must be set before Init, which
// returns at once while it is null. When no manager is found instance stays null, so callers test
// it again.
void PoolManager::InitSingletone() {
  // The scene's manager may not have woken yet (it is found on any active object).
  for (const auto& object : engine::detail::AllObjects()) {
    if (object->IsDestroyPending() || !object->activeInHierarchy()) continue;
    if (auto* manager = object->GetComponent<PoolManager>()) {
      instance = manager;
      manager->Init();
      return;
    }
  }
}

Pool* PoolManager::GetPoolByName(std::string_view poolName) {
  if (instance == nullptr) InitSingletone();
  if (instance == nullptr) return nullptr;
  const auto it = instance->poolsDictionary.find(std::string(poolName));
  return it != instance->poolsDictionary.end() ? it->second : nullptr;
}

// Unlike GetPoolByName this does not search for a manager: the answer is false while none is
// known.
bool PoolManager::PoolExists(std::string_view poolName) {
  return instance != nullptr && instance->poolsDictionary.count(std::string(poolName)) > 0;
}

Pool* PoolManager::AddPool(const PoolSettings& settings) { return Register(settings, std::make_unique<Pool>(settings)); }

Pool* PoolManager::Register(const PoolSettings& settings, std::unique_ptr<Pool> pool) {
  if (instance == nullptr) InitSingletone();
  if (instance == nullptr) {
    engine::Log::Error("[Pool manager] Adding a new pool failed. There is no PoolManager in the scene.");
    return nullptr;
  }
  if (PoolExists(settings.name)) {
    engine::Log::Error("[Pool manager] Adding a new pool failed. Name \"" + settings.name + "\" already exists.");
    return nullptr;
  }
  Pool* added = pool.get();
  instance->poolsDictionary.emplace(added->name, added);
  instance->poolsList.push_back(std::move(pool));
  // Runs once the pool is fully built and listed, so the virtual hooks reach a derived pool such
  // as PoolGeneric. A missing template is only logged there; the pool is returned all the same.
  added->Initialize();
  return added;
}

void PoolManager::DestroyPool(std::string_view poolName) { DestroyPool(GetPoolByName(poolName)); }

// Frees the pool, so `pool` and pointers kept from GetPoolByName or AddPool dangle afterwards. Its
// name must be read before the erase from poolsList. The it->second == pool test keeps a duplicate
// from removing the entry of the first pool with its name.
void PoolManager::DestroyPool(Pool* pool) {
  if (pool == nullptr || instance == nullptr) return;
  pool->Destroy();
  const auto it = instance->poolsDictionary.find(pool->name);
  if (it != instance->poolsDictionary.end() && it->second == pool) instance->poolsDictionary.erase(it);
  auto& list = instance->poolsList;
  list.erase(std::remove_if(list.begin(), list.end(), [pool](const auto& owned) { return owned.get() == pool; }),
             list.end());
}

engine::GameObject* PoolManager::SpawnObject(std::string_view templateName, engine::Transform* parent) {
  // Counted before instantiating, so names built afterwards start at 1 and a spawn that yields
  // null uses up a number too.
  if (instance != nullptr) ++instance->spawnedObjectAmount;
  return engine::Instantiate(templateName, parent);
}

int PoolManager::SpawnedObjectsAmount() { return instance != nullptr ? instance->spawnedObjectAmount : 0; }

bool PoolManager::IsAllPrefabsAssignedAtPool(int poolIndex) const {
  // An index outside the list reports true: there is no pool there with a template missing.
  if (poolIndex < 0 || poolIndex >= static_cast<int>(poolsList.size())) return true;
  return poolsList[static_cast<std::size_t>(poolIndex)]->IsAllPrefabsAssigned();
}

void PoolManager::RecalculateWeightsAtPool(int poolIndex) {
  if (poolIndex < 0 || poolIndex >= static_cast<int>(poolsList.size())) return;
  poolsList[static_cast<std::size_t>(poolIndex)]->RecalculateWeights();
}

}  // namespace Korvane::Core
