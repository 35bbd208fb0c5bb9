// The seeded generator: ranges, both ends of float ranges, and repeatability.
#include <gtest/gtest.h>

#include "platform/random.h"

namespace engine {
namespace {

TEST(RandomTest, RangesAndRepeatability) {
  Random::InitState(42);
  std::vector<int> first;
  bool seen[5] = {};
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::Range(2, 7);
    ASSERT_GE(v, 2);
    ASSERT_LT(v, 7);  // the upper bound is excluded
    seen[v - 2] = true;
    if (i < 20) first.push_back(v);
  }
  for (bool s : seen) EXPECT_TRUE(s);
  EXPECT_EQ(Random::Range(5, 5), 5);  // empty range
  EXPECT_EQ(Random::Range(9, 3), 9);  // reversed range
  Random::InitState(42);
  for (int v : first) EXPECT_EQ(Random::Range(2, 7), v);

  // Floats cover [a, b] with both ends reachable: Value() maps 24 random bits onto
  // 0 .. 2^24 - 1, so the extremes are the all-zero and all-one bit patterns.
  Pcg32 g(7);
  float lo = 1.0f, hi = 0.0f;
  for (int i = 0; i < 100000; ++i) {
    const float v = g.Range(0.0f, 1.0f);
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, 1e-3f);
  EXPECT_GT(hi, 1.0f - 1e-3f);
}

}  // namespace
}  // namespace engine
