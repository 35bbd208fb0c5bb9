// PoolSettings: the description a pool is built from (name, kind, templates, size,
// growth, container). Templates are named template builders (engine Templates).
#pragma once

#include <string>
#include <vector>

namespace engine {
class Transform;
}

namespace Korvane::Core {

class Pool;

enum class PoolType { Single = 0, Multi = 1 };

// One template of a multi-template pool and its share of random picks (percent).
struct MultiPoolPrefab {
  std::string prefab;
  int weight = 0;
  bool isWeightLocked = false;  // kept as it is by RecalculateWeights
  MultiPoolPrefab() = default;
  MultiPoolPrefab(std::string prefabName, int prefabWeight, bool weightLocked)
      : prefab(std::move(prefabName)), weight(prefabWeight), isWeightLocked(weightLocked) {}
};

// Shares 100 minus the locked weights among the unlocked entries, in list order, the
// first ones taking one more while the remainder lasts (three entries: 34, 33, 33).
void RecalculateWeights(std::vector<MultiPoolPrefab>& entries);

// The fields a pool is described by, shared by the settings and the pool built from them.
struct PoolDefinition {
  std::string name;  // unique key in the manager
  PoolType type = PoolType::Single;
  std::string singlePoolPrefab;  // template name
  std::vector<MultiPoolPrefab> multiPoolPrefabsList;
  int size = 10;  // copies made per template at initialisation
  bool autoSizeIncrement = true;
  engine::Transform* objectsContainer = nullptr;  // parent of the copies, optional
};

class PoolSettings : public PoolDefinition {
 public:
  PoolSettings() = default;
  // A single-template pool.
  PoolSettings(std::string poolName, std::string singlePrefab, int poolSize, bool willGrow,
               engine::Transform* container = nullptr);
  // A multi-template pool.
  PoolSettings(std::string poolName, std::vector<MultiPoolPrefab> multiPoolPrefabs, int poolSize, bool willGrow,
               engine::Transform* container = nullptr);
  // Every field of a pool, with its own copy of the template entries.
  explicit PoolSettings(const Pool& origin);

  PoolSettings& SetName(std::string value);
  PoolSettings& SetType(PoolType value);
  PoolSettings& SetSinglePrefab(std::string value);
  PoolSettings& SetMultiPrefabsList(std::vector<MultiPoolPrefab> value);
  PoolSettings& SetSize(int value);
  PoolSettings& SetAutoSizeIncrement(bool value);
  PoolSettings& SetObjectsContainer(engine::Transform* value);
  // Empty name, Single, no template, no entries, no container, size 10, growing.
  PoolSettings& Reset();
  PoolSettings& RecalculateWeights();
};

}  // namespace Korvane::Core
