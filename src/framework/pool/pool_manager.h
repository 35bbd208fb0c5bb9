// PoolManager: the scene component that keeps the pools by unique name. Pools listed in
// poolsList (filled by the scene builder, before Awake) are built when the component
// wakes; game code adds and removes pools at run time.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/pool/pool.h"
#include "framework/pool/pool_generic.h"
#include "framework/pool/pool_manager_cache.h"
#include "platform/game_object.h"

namespace Korvane::Core {

class PoolManager final : public engine::Behaviour {
 public:
  static constexpr const char* CACHE_FILE_NAME = "PoolManagerCache";

  // The most recently created manager; null once it is destroyed.
  static PoolManager* instance;

  engine::Transform* objectsContainer = nullptr;
  std::vector<std::unique_ptr<Pool>> poolsList;  // order kept
  std::unordered_map<std::string, Pool*> poolsDictionary;
  bool isInited = false;
  int spawnedObjectAmount = 0;  // copies ever made; part of every copy's name
  PoolManagerCache cache;
  std::string currentCacheId;

  // The pool of that name, or null. Finds the scene's manager first if none has
  // registered itself yet.
  static Pool* GetPoolByName(std::string_view poolName);
  // A new, initialised pool, or null after "[Pool manager] Adding a new pool failed.
  // Name "NAME" already exists." (or when the scene has no manager).
  static Pool* AddPool(const PoolSettings& settings);
  // The same with component T of every copy cached.
  template <class T>
  static PoolGeneric<T>* AddPool(const PoolSettings& settings) {
    auto* pool = static_cast<PoolGeneric<T>*>(Register(settings, std::make_unique<PoolGeneric<T>>(settings)));
    return pool;
  }
  // Destroys the pool's copies and forgets the pool (its pointer dangles afterwards).
  static void DestroyPool(std::string_view poolName);
  static void DestroyPool(Pool* pool);
  // False when there is no manager.
  static bool PoolExists(std::string_view poolName);
  // Counts the copy and builds it from the template under `parent`.
  static engine::GameObject* SpawnObject(std::string_view templateName, engine::Transform* parent);
  static int SpawnedObjectsAmount();
  // Always null: copies re-parented to "the container" go to the scene root.
  static engine::Transform* ObjectsContainerTransform() { return nullptr; }

  // Editor-data helpers: true when the index is past the list.
  bool IsAllPrefabsAssignedAtPool(int poolIndex) const;
  void RecalculateWeightsAtPool(int poolIndex);

  void Awake() override;
  void OnDestroy() override;

 private:
  // Registers and builds the pools of poolsList, once.
  void Init();
  static void InitSingletone();
  static Pool* Register(const PoolSettings& settings, std::unique_ptr<Pool> pool);
};

}  // namespace Korvane::Core
