// The pool-size running average.
#include "framework/pool/pool_manager_cache.h"

#include "platform/log.h"

namespace Korvane::Core {

// Folds each reported size into a running mean, with updatesCount as the weight of the stored
// value.
void PoolCache::UpdateSize(int newSizeValue) {
  engine::Log::Info("## updating cache for " + poolName + " old value: " + std::to_string(poolSize) +
                    " new val: " + std::to_string(newSizeValue) + " updates count: " + std::to_string(updatesCount));
  const long long divisor = static_cast<long long>(updatesCount) + 1;
  // From size 10 and count 1, a report of 21 gives (21 + 1 x 10) / 2 = 15, the fraction dropped.
  poolSize = divisor == 0 ? 0
                          : static_cast<int>((static_cast<long long>(newSizeValue) +
                                              static_cast<long long>(updatesCount) * poolSize) /
                                             divisor);
  updatesCount += 1;
}

}  // namespace Korvane::Core
