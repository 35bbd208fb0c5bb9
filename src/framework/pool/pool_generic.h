// PoolGeneric<T>: a pool that also caches component T of every copy, so fetching a
// copy's component needs no lookup. The component lists run parallel to the object lists.
#pragma once

#include <vector>

#include "framework/pool/pool.h"

namespace Korvane::Core {

template <class T>
class PoolGeneric : public Pool {
 public:
  std::vector<T*> pooledComponents;
  std::vector<std::vector<T*>> multiPooledComponents;

  using Pool::Pool;

  void InitGenericSingleObject(engine::GameObject* copy) override { pooledComponents.push_back(copy->GetComponent<T>()); }
  void InitGenericMultiObject(int poolIndex, engine::GameObject* copy) override {
    const auto index = static_cast<std::size_t>(poolIndex);
    if (multiPooledComponents.size() <= index) multiPooledComponents.resize(index + 1);
    multiPooledComponents[index].push_back(copy->GetComponent<T>());
  }

  // The same rules as the object fetches; the component of the copy handed out.
  T* GetPooledComponent(const PooledObjectSettings& settings) {
    return type == PoolType::Single ? GetPooledComponentSingleType(settings) : GetPooledComponentMultiType(settings, -1);
  }
  T* GetPooledComponentSingleType(const PooledObjectSettings& settings) {
    const int index = FetchSingle(settings);
    return index < 0 ? nullptr : pooledComponents[static_cast<std::size_t>(index)];
  }
  T* GetPooledComponentMultiType(const PooledObjectSettings& settings, int poolIndex) {
    const MultiPick pick = FetchMulti(settings, poolIndex);
    if (pick.index < 0) return nullptr;
    return multiPooledComponents[static_cast<std::size_t>(pick.list)][static_cast<std::size_t>(pick.index)];
  }

 protected:
  void OnListsCleared() override {
    pooledComponents.clear();
    multiPooledComponents.clear();
  }
};

}  // namespace Korvane::Core
