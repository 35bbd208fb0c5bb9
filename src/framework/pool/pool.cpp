// Pool: initialisation, fetch rules, growth and the weighted pick.
#include "framework/pool/pool.h"

#include "framework/pool/pool_manager.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/templates.h"
#include "platform/transform.h"

namespace Korvane::Core {

namespace {

bool TemplateMissing(const std::string& name) { return name.empty() || !engine::Templates::Has(name); }

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// A destroyed copy keeps its slot and is passed over; removing it would shift the indexes that
// PoolGeneric uses for its parallel component lists.
bool IsFree(const engine::GameObject* copy, bool useActiveOnHierarchy) {
  if (copy == nullptr || copy->IsDestroyPending()) return false;
  return useActiveOnHierarchy ? !copy->activeInHierarchy() : !copy->activeSelf();
}

}  // namespace

Pool::Pool(const PoolSettings& settings)
    : PoolDefinition(settings), isRuntimeCreated(!PoolManager::PoolExists(settings.name)) {}

void Pool::Initialize() {
  if (type == PoolType::Single) InitializeAsSingleTypePool();
  else InitializeAsMultiTypePool();
}

void Pool::InitializeAsSingleTypePool() {
  pooledObjects.clear();
  // Derived lists must be empty before a copy is added: the InitGeneric hooks append to them, and
  // a leftover entry would shift the components against their copies.
  OnListsCleared();
  // With the template missing, inited stays false, so the next fetch runs Initialize again and can
  // succeed once the template exists.
  if (TemplateMissing(singlePoolPrefab)) {
    engine::Log::Error("[PoolManager] There's no attached prefab at pool: " + Quoted(name));
    return;
  }
  for (int i = 0; i < size; ++i) AddObjectToPoolSingleType(" ");
  inited = true;
}

void Pool::InitializeAsMultiTypePool() {
  multiPooledObjects.clear();
  OnListsCleared();
  for (int i = 0; i < MultiPoolPrefabsAmount(); ++i) {
    // The list is made before the template check, so with entries A, missing, C the second has an
    // empty list and C has none. inited is already true from A by then, so later fetches do not
    // rebuild the pool.
    multiPooledObjects.emplace_back();
    if (TemplateMissing(multiPoolPrefabsList[static_cast<std::size_t>(i)].prefab)) {
      engine::Log::Error("[PoolManager] There's not attached prefab at pool: " + Quoted(name));
      return;
    }
    for (int k = 0; k < size; ++k) AddObjectToPoolMultiType(i, " ");
    inited = true;
  }
}

engine::GameObject* Pool::AddObjectToPoolSingleType(const std::string& nameAddition) {
  engine::GameObject* copy = PoolManager::SpawnObject(singlePoolPrefab, objectsContainer);
  if (copy == nullptr) return nullptr;
  // SpawnObject has already raised the counter: if the copy's own name is Coin, the first spawn
  // becomes "Coin 1", and a fifth one made by growth "Coin e5".
  copy->SetName(copy->name() + nameAddition + std::to_string(PoolManager::SpawnedObjectsAmount()));
  copy->SetActive(false);
  pooledObjects.emplace_back(copy);
  InitGenericSingleObject(copy);
  return copy;
}

engine::GameObject* Pool::AddObjectToPoolMultiType(int poolIndex, const std::string& nameAddition) {
  // Both sizes are checked because initialisation can stop early and leave fewer lists than
  // template entries.
  if (poolIndex < 0 || poolIndex >= static_cast<int>(multiPooledObjects.size()) ||
      poolIndex >= MultiPoolPrefabsAmount())
    return nullptr;
  const auto i = static_cast<std::size_t>(poolIndex);
  engine::GameObject* copy = PoolManager::SpawnObject(multiPoolPrefabsList[i].prefab, objectsContainer);
  if (copy == nullptr) return nullptr;
  copy->SetName(copy->name() + nameAddition + std::to_string(PoolManager::SpawnedObjectsAmount()));
  copy->SetActive(false);
  multiPooledObjects[i].emplace_back(copy);
  InitGenericMultiObject(poolIndex, copy);
  return copy;
}

engine::GameObject* Pool::GetPooledObject(bool activateObject) {
  return GetPooledObject(PooledObjectSettings(activateObject, false));
}

engine::GameObject* Pool::GetPooledObject(const engine::Vector3& position, bool activateObject) {
  return GetPooledObject(PooledObjectSettings(activateObject, false).SetPosition(position));
}

engine::GameObject* Pool::GetHierarchyPooledObject(bool activateObject) {
  return GetPooledObject(PooledObjectSettings(activateObject, true));
}

engine::GameObject* Pool::GetHierarchyPooledObject(const engine::Vector3& position, bool activateObject) {
  return GetPooledObject(PooledObjectSettings(activateObject, true).SetPosition(position));
}

engine::GameObject* Pool::GetPooledObject(bool checkTypeActiveSelf, bool activateObject, bool setPosition,
                                          const engine::Vector3& position) {
  // The flag is turned round: checkTypeActiveSelf true means UseActiveOnHierarchy false.
  // `position` is ignored unless setPosition is true.
  PooledObjectSettings settings(activateObject, !checkTypeActiveSelf);
  if (setPosition) settings.SetPosition(position);
  return GetPooledObject(settings);
}

engine::GameObject* Pool::GetPooledObject(const PooledObjectSettings& settings) {
  return type == PoolType::Single ? GetPooledObjectSingleType(settings) : GetPooledObjectMultiType(settings, -1);
}

engine::GameObject* Pool::GetPooledObjectSingleType(const PooledObjectSettings& settings) {
  const int index = FetchSingle(settings);
  return index < 0 ? nullptr : pooledObjects[static_cast<std::size_t>(index)].get();
}

engine::GameObject* Pool::GetPooledObjectMultiType(const PooledObjectSettings& settings, int poolIndex) {
  const MultiPick pick = FetchMulti(settings, poolIndex);
  if (pick.index < 0) return nullptr;
  return multiPooledObjects[static_cast<std::size_t>(pick.list)][static_cast<std::size_t>(pick.index)].get();
}

engine::GameObject* Pool::GetMultiPooledObjectByIndex(int index, const PooledObjectSettings& settings) {
  return GetPooledObjectMultiType(settings, index);
}

const MultiPoolPrefab* Pool::MultiPoolPrefabByIndex(int index) const {
  if (index < 0 || index >= MultiPoolPrefabsAmount()) return nullptr;
  return &multiPoolPrefabsList[static_cast<std::size_t>(index)];
}

int Pool::FetchSingle(const PooledObjectSettings& settings) {
  if (!inited) Initialize();
  return TakeFree(pooledObjects, settings, -1);
}

Pool::MultiPick Pool::FetchMulti(const PooledObjectSettings& settings, int poolIndex) {
  if (!inited) Initialize();
  const int list = poolIndex == -1 ? PickByWeight() : poolIndex;
  // A pool without entries, or an entry whose list was never made (its template was
  // missing), has nothing to hand out.
  if (list < 0 || list >= static_cast<int>(multiPooledObjects.size())) return {};
  const int index = TakeFree(multiPooledObjects[static_cast<std::size_t>(list)], settings, list);
  return index < 0 ? MultiPick{} : MultiPick{list, index};
}

// Walks the running sum of weights until it reaches r. With weights 20, 30 and 50, r = 20 picks
// entry 0, r = 21 picks entry 1 (sum 50) and r = 51 picks entry 2. An entry of weight 0 adds
// nothing, so the walk passes it. When the weights sum to less than r, as 30 and 30 do for r = 75,
// an error is logged and entry 0 is used; for a pool without entries, FetchMulti then turns that 0
// down.
int Pool::PickByWeight() const {
  const int r = engine::Random::Range(1, 101);
  int sum = 0;
  for (int i = 0; i < MultiPoolPrefabsAmount(); ++i) {
    sum += multiPoolPrefabsList[static_cast<std::size_t>(i)].weight;
    if (sum >= r) return i;
  }
  engine::Log::Error("[Pool Manager] Random value(" + std::to_string(r) +
                     ") is out of weights sum range at pool: " + Quoted(name));
  return 0;
}

// listIndex -1 stands for the single list; otherwise it must be the index of `list` in
// multiPooledObjects, since growth appends there and the new copy is then read from list.back().
int Pool::TakeFree(std::vector<engine::Ref<engine::GameObject>>& list, const PooledObjectSettings& settings,
                   int listIndex) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!IsFree(list[i].get(), settings.UseActiveOnHierarchy())) continue;
    HandOut(list[i], settings);
    return static_cast<int>(i);
  }
  if (!autoSizeIncrement) return -1;
  const engine::GameObject* grown =
      listIndex < 0 ? AddObjectToPoolSingleType(" e") : AddObjectToPoolMultiType(listIndex, " e");
  if (grown == nullptr) return -1;
  HandOut(list.back(), settings);
  return static_cast<int>(list.size() - 1);
}

engine::GameObject* Pool::HandOut(engine::Ref<engine::GameObject>& entry, const PooledObjectSettings& settings) {
  engine::GameObject* copy = entry.get();
  // Renew empties the Refs to the copy, the pool's own included, so the entry is pointed at it
  // again through the raw pointer taken before. Without that the slot would read empty and the
  // copy would be lost to the pool.
  copy->Renew();
  entry = copy;
  SetupPooledObject(copy, settings);
  return copy;
}

// Activation comes last, so code that runs on it sees the copy in place. Local position and scale
// are set under the parent the copy already has, because re-parenting comes after them. A copy
// fetched with activation off stays inactive and still counts as free, so the next fetch can
// return the same one.
void Pool::SetupPooledObject(engine::GameObject* copy, const PooledObjectSettings& settings) {
  engine::Transform* t = copy->transform();
  if (settings.ApplyPosition()) t->SetPosition(settings.Position());
  if (settings.ApplyLocalPosition()) t->SetLocalPosition(settings.LocalPosition());
  if (settings.ApplyEulerRotation()) t->SetRotation(engine::Euler(settings.EulerRotation()));
  if (settings.ApplyLocalScale()) t->SetLocalScale(settings.LocalScale());
  if (settings.ApplyParrent()) t->SetParent(settings.Parrent(), true);
  copy->SetActive(settings.Activate());
}

// Visits the live copies of both kinds of list. fn must not add copies or clear the lists, as that
// would invalidate the running loops.
template <class Fn>
static void ForEachCopy(Pool& pool, Fn fn) {
  for (auto& ref : pool.pooledObjects)
    if (engine::GameObject* copy = ref.get()) fn(copy);
  for (auto& list : pool.multiPooledObjects)
    for (auto& ref : list)
      if (engine::GameObject* copy = ref.get()) fn(copy);
}

void Pool::ReturnToPoolEverything(bool resetParrent) {
  ForEachCopy(*this, [&](engine::GameObject* copy) {
    if (resetParrent) copy->transform()->SetParent(objectsContainer, true);
    copy->SetActive(false);
  });
}

void Pool::ResetParrents() {
  ForEachCopy(*this, [&](engine::GameObject* copy) { copy->transform()->SetParent(objectsContainer, true); });
}

// Core:: is needed to reach the free function, because the member of the same name hides it here.
void Pool::RecalculateWeights() { Core::RecalculateWeights(multiPoolPrefabsList); }

bool Pool::IsAllPrefabsAssigned() const {
  if (type == PoolType::Single) return !TemplateMissing(singlePoolPrefab);
  // An empty list counts as unassigned; the loop below would otherwise let it pass.
  if (multiPoolPrefabsList.empty()) return false;
  for (const MultiPoolPrefab& entry : multiPoolPrefabsList)
    if (TemplateMissing(entry.prefab)) return false;
  return true;
}

void Pool::Destroy() {
  ForEachCopy(*this, [](engine::GameObject* copy) { engine::Object::Destroy(copy); });
  pooledObjects.clear();
  multiPooledObjects.clear();
  OnListsCleared();
  // Lets the next fetch build the pool anew from its templates.
  inited = false;
}

}  // namespace Korvane::Core
