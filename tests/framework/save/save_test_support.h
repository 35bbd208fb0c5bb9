// Helpers of the save tests that need GoogleTest.
#pragma once

#include <gtest/gtest.h>

#include "framework/save/save_probe.h"

namespace Korvane::Tests {

// The decoded record as a T; a failed decode fails the test (and gives a default T).
template <class T>
T Decoded(DecodeResult result) {
  EXPECT_TRUE(result.ok) << result.position << ": " << result.error;
  T object{};
  if (result.ok) FromRecord(std::move(result.record), object);
  return object;
}

}  // namespace Korvane::Tests
