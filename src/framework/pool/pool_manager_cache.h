// PoolManagerCache: running averages of reported pool sizes per cache id. Kept in
// memory only; nothing in the play code reads or updates it.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace Korvane::Core {

class PoolCache {
 public:
  std::string poolName;
  bool ignoreCache = false;
  int poolSize = 0;
  int updatesCount = 1;

  PoolCache(std::string name, int size) : poolName(std::move(name)), poolSize(size) {}
  // Logs the update, then poolSize = (newSizeValue + updatesCount x poolSize) / (updatesCount + 1).
  void UpdateSize(int newSizeValue);
};

class PoolManagerCache {
 public:
  std::map<std::string, std::vector<PoolCache>> poolsCache;
};

}  // namespace Korvane::Core
