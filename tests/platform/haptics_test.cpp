// Haptics: what each call records, the clamp on plain vibrations, and the bounded record.
#include <gtest/gtest.h>

#include "platform/haptics.h"

namespace engine {
namespace {

// Drives the static haptics calls and reads back what they recorded. The record is shared by the
// whole process, so each test first calls Take to drop what earlier code left in it.
TEST(HapticsTest, CallsAreRecordedInOrderWithTheirBuzzTime) {
  Haptics::Take();
  Haptics::LightImpact();
  Haptics::Success();
  Haptics::Vibrate(0);  // nothing to play
  Haptics::Vibrate(60000);
  const std::vector<HapticCall> calls = Haptics::Take();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].kind, HapticKind::LightImpact);
  EXPECT_EQ(calls[0].milliseconds, Haptics::kLightImpactMs);
  EXPECT_EQ(calls[1].kind, HapticKind::Success);
  // Only entries 0 and 2 of the pattern count as buzz time; entry 1 is left out.
  EXPECT_EQ(calls[1].milliseconds, Haptics::kSuccessPattern[0] + Haptics::kSuccessPattern[2]);
  EXPECT_EQ(calls[2].kind, HapticKind::Vibrate);
  EXPECT_EQ(calls[2].milliseconds, Haptics::kMaxVibrationMs);
  EXPECT_TRUE(Haptics::Take().empty());
}

TEST(HapticsTest, TheRecordKeepsTheNewestCalls) {
  Haptics::Take();
  // Five calls too many push out the values 1 to 5, so the oldest one left is 6. The values must
  // stay within the vibration clamp to come back unchanged.
  for (int i = 1; i <= static_cast<int>(Haptics::kRecordLimit) + 5; ++i) Haptics::Vibrate(i);
  const std::vector<HapticCall> calls = Haptics::Take();
  ASSERT_EQ(calls.size(), Haptics::kRecordLimit);
  EXPECT_EQ(calls.front().milliseconds, 6);
  EXPECT_EQ(calls.back().milliseconds, static_cast<int>(Haptics::kRecordLimit) + 5);
}

}  // namespace
}  // namespace engine
