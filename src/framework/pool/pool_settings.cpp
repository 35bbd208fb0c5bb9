// PoolSettings and the weight sharing rule.
#include "framework/pool/pool_settings.h"

#include <utility>

#include "framework/pool/pool.h"

namespace Korvane::Core {

// Shares out whole percentages among the unlocked template entries, and fills pool descriptions
// through constructors or through setters that return the same object, so calls can be chained.
// The setters only store their value; weights are shared anew only when RecalculateWeights is
// called.
void RecalculateWeights(std::vector<MultiPoolPrefab>& entries) {
  int remaining = 100;
  int unlocked = 0;
  for (const MultiPoolPrefab& entry : entries) {
    if (entry.isWeightLocked) remaining -= entry.weight;
    else ++unlocked;
  }
  // With no unlocked entry nobody can take the rest, and the division below would be by zero.
  if (unlocked < 1) return;
  const int share = remaining / unlocked;
  int remainder = remaining - share * unlocked;
  for (MultiPoolPrefab& entry : entries) {
    if (entry.isWeightLocked) continue;
    // With 30 locked and three unlocked entries, 70 is left: share 23, remainder 1, so they get
    // 24, 23 and 23.
    entry.weight = share + (remainder > 0 ? 1 : 0);
    --remainder;
  }
}

PoolSettings::PoolSettings(std::string poolName, std::string singlePrefab, int poolSize, bool willGrow,
                           engine::Transform* container)
    : PoolDefinition{std::move(poolName), PoolType::Single, std::move(singlePrefab), {}, poolSize, willGrow, container} {}

PoolSettings::PoolSettings(std::string poolName, std::vector<MultiPoolPrefab> multiPoolPrefabs, int poolSize,
                           bool willGrow, engine::Transform* container)
    : PoolDefinition{std::move(poolName), PoolType::Multi, {}, std::move(multiPoolPrefabs), poolSize, willGrow,
                     container} {}

PoolSettings::PoolSettings(const Pool& origin) : PoolDefinition(origin) {}

PoolSettings& PoolSettings::SetName(std::string value) {
  name = std::move(value);
  return *this;
}
PoolSettings& PoolSettings::SetType(PoolType value) {
  type = value;
  return *this;
}
PoolSettings& PoolSettings::SetSinglePrefab(std::string value) {
  singlePoolPrefab = std::move(value);
  return *this;
}
PoolSettings& PoolSettings::SetMultiPrefabsList(std::vector<MultiPoolPrefab> value) {
  multiPoolPrefabsList = std::move(value);
  return *this;
}
PoolSettings& PoolSettings::SetSize(int value) {
  size = value;
  return *this;
}
PoolSettings& PoolSettings::SetAutoSizeIncrement(bool value) {
  autoSizeIncrement = value;
  return *this;
}
PoolSettings& PoolSettings::SetObjectsContainer(engine::Transform* value) {
  objectsContainer = value;
  return *this;
}
PoolSettings& PoolSettings::Reset() {
  *this = PoolSettings();
  return *this;
}
PoolSettings& PoolSettings::RecalculateWeights() {
  // The qualifier picks the free function; the bare name would find this member, which takes no
  // arguments.
  Core::RecalculateWeights(multiPoolPrefabsList);
  return *this;
}

}  // namespace Korvane::Core
