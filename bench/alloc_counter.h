// Counts heap allocations of the whole program (global operator new is replaced), so
// a benchmark can report allocations per frame next to its time.
#pragma once

#include <cstdint>

namespace bench {

std::uint64_t AllocationCount();

// Allocations made while an instance lives.
class AllocationScope {
 public:
  AllocationScope() : start_(AllocationCount()) {}
  std::uint64_t Count() const { return AllocationCount() - start_; }

 private:
  std::uint64_t start_;
};

}  // namespace bench
