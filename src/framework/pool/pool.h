// Pool: pre-made copies of one template (Single) or of several templates picked at
// random by weight (Multi). A copy is in use while active and free again the moment
// anything deactivates it; there is no release call.
//
// A copy handed out for a new use is renewed (engine GameObject::Renew): every Ref to
// it, or to its components, taken during its previous use reads empty from then on, so
// nothing from that use (a running tween, a stored reference) can reach the new one.
// Renew covers the copy's root object and its components, not its children.
#pragma once

#include <string>
#include <vector>

#include "framework/pool/pool_settings.h"
#include "framework/pool/pooled_object_settings.h"
#include "platform/game_object.h"
#include "platform/object.h"

namespace Korvane::Core {

class Pool : public PoolDefinition {
 public:
  using PoolType = Core::PoolType;
  using MultiPoolPrefab = Core::MultiPoolPrefab;

  bool isRuntimeCreated = false;  // no pool of that name existed when it was built
  bool inited = false;
  // The copies, in creation order (one list per template entry for Multi). A copy
  // destroyed by someone else reads empty and is never handed out.
  std::vector<engine::Ref<engine::GameObject>> pooledObjects;
  std::vector<std::vector<engine::Ref<engine::GameObject>>> multiPooledObjects;

  explicit Pool(const PoolSettings& settings);
  virtual ~Pool() = default;
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  const std::string& Name() const { return name; }
  PoolType Type() const { return type; }
  const std::string& SinglePoolPrefab() const { return singlePoolPrefab; }
  int MultiPoolPrefabsAmount() const { return static_cast<int>(multiPoolPrefabsList.size()); }
  int Size() const { return size; }
  bool AutoSizeIncrement() const { return autoSizeIncrement; }
  engine::Transform* ObjectsContainer() const { return objectsContainer; }

  // Called once for every new copy; nothing here (PoolGeneric caches a component).
  virtual void InitGenericSingleObject(engine::GameObject* /*copy*/) {}
  virtual void InitGenericMultiObject(int /*poolIndex*/, engine::GameObject* /*copy*/) {}

  void Initialize();

  // Fetching: the first free copy in list order, or one more copy when none is free and
  // the pool may grow, else null. Hierarchy forms count a copy under an inactive parent
  // as free. A position, when given, is applied before activation.
  engine::GameObject* GetPooledObject(bool activateObject = true);
  engine::GameObject* GetPooledObject(const engine::Vector3& position, bool activateObject = true);
  engine::GameObject* GetHierarchyPooledObject(bool activateObject = true);
  engine::GameObject* GetHierarchyPooledObject(const engine::Vector3& position, bool activateObject = true);
  engine::GameObject* GetPooledObject(const PooledObjectSettings& settings);
  engine::GameObject* GetPooledObject(bool checkTypeActiveSelf, bool activateObject, bool setPosition,
                                      const engine::Vector3& position);
  engine::GameObject* GetPooledObjectSingleType(const PooledObjectSettings& settings);
  // poolIndex -1 picks a template entry by weight.
  engine::GameObject* GetPooledObjectMultiType(const PooledObjectSettings& settings, int poolIndex);
  engine::GameObject* GetMultiPooledObjectByIndex(int index, const PooledObjectSettings& settings);
  // Null when the index is outside the list.
  const MultiPoolPrefab* MultiPoolPrefabByIndex(int index) const;

  // Deactivates every copy; with resetParrent each goes back under objectsContainer
  // (the scene root when there is none) first.
  void ReturnToPoolEverything(bool resetParrent = false);
  void ResetParrents();
  void RecalculateWeights();
  bool IsAllPrefabsAssigned() const;
  // Destroys every copy and empties the lists.
  void Destroy();

  // Building blocks: make one copy (renamed NAME + nameAddition + creation counter,
  // deactivated, appended) and place a fetched copy.
  engine::GameObject* AddObjectToPoolSingleType(const std::string& nameAddition);
  engine::GameObject* AddObjectToPoolMultiType(int poolIndex, const std::string& nameAddition);
  static void SetupPooledObject(engine::GameObject* copy, const PooledObjectSettings& settings);

 protected:
  // Index of the copy handed out in pooledObjects, or -1.
  int FetchSingle(const PooledObjectSettings& settings);
  struct MultiPick {
    int list = -1;
    int index = -1;
  };
  MultiPick FetchMulti(const PooledObjectSettings& settings, int poolIndex);
  // The object lists were emptied: lists kept parallel to them must be emptied too.
  virtual void OnListsCleared() {}

 private:
  void InitializeAsSingleTypePool();
  void InitializeAsMultiTypePool();
  int PickByWeight() const;
  // First free copy of the list, or -1; grows the list by one when allowed.
  int TakeFree(std::vector<engine::Ref<engine::GameObject>>& list, const PooledObjectSettings& settings, int listIndex);
  engine::GameObject* HandOut(engine::Ref<engine::GameObject>& entry, const PooledObjectSettings& settings);
};

}  // namespace Korvane::Core
