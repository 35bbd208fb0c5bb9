// The local-clock time base under fixed time zones, and the calendar helpers; the
// collection and colour helpers of CoreExtensions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <vector>

#include "framework/widgets/core_extensions.h"
#include "framework/widgets/time_utils.h"
#include "platform/clock.h"
#include "platform/engine_fixture.h"

namespace Korvane {
namespace {

using engine::Clock;

class TimeUtilsTest : public engine::testing::EngineTest {
 protected:
  // The simulated clock, the offset and the TZ variable belong to the process and would outlast
  // the test. They are put back here so that later tests do not run in this one's time zone.
  void TearDown() override {
    Clock::UseSystemClock();
    Clock::UseSystemUtcOffset();
    unsetenv("TZ");
    // The C library keeps the zone it has read, so each change of TZ is followed by tzset to make
    // it take effect.
    tzset();
    EngineTest::TearDown();
  }
  // 2024-03-05 22:30:15.25 UTC
  static constexpr double kUnix = 1709677815.25;
};

TEST_F(TimeUtilsTest, LocalWallClockIsReadAsIfItWereUtc) {
  Clock::Simulate(kUnix);
  setenv("TZ", "UTC-3", 1);  // POSIX spelling of UTC+3
  tzset();
  EXPECT_EQ(TimeUtils::GetCurrentUnixTimestamp(), kUnix + 10800.0);
  // The local day began on 2024-03-06 at 00:00 (01:30:15 local time).
  EXPECT_EQ(TimeUtils::GetCurrentDayUnixTimestamp(), kUnix + 10800.0 - (1 * 3600 + 30 * 60 + 15));
  // Since the timestamp already carries the local offset, reading it as plain UTC gives the local
  // date: 6 March at 01:30, while UTC is still at 22:30 on 5 March.
  const DateTime local = TimeUtils::GetDateTimeFromUnixTime(TimeUtils::GetCurrentUnixTimestamp());
  EXPECT_EQ(local.Day(), 6);
  EXPECT_EQ(local.Hour(), 1);

  // POSIX counts hours west of Greenwich as positive, hence the plus sign for a zone behind UTC.
  // The shift is 5 * 3600 = 18000 seconds.
  setenv("TZ", "UTC+5", 1);  // five hours behind
  tzset();
  EXPECT_EQ(TimeUtils::GetCurrentUnixTimestamp(), kUnix - 18000.0);

  Clock::SetUtcOffset(-3600.0);  // an offset set by the driver wins over the zone
  // The arguments run from weeks down to seconds: 1 week and 2 days make the 9 days, followed by 3
  // hours, 4 minutes and 5 seconds. TZ still says five hours behind, yet only the set offset of
  // -3600 counts.
  EXPECT_EQ(TimeUtils::GetCurrentUnixTimestampWithExtraTime(1, 2, 3, 4, 5),
            kUnix - 3600.0 + 9 * 86400.0 + 3 * 3600.0 + 4 * 60.0 + 5.0);
}

TEST_F(TimeUtilsTest, DateTimesConvertBothWays) {
  EXPECT_EQ(TimeUtils::GetUnixTimestampFromDateTime(TimeUtils::DEFAULT_DATE_UNIX), 0.0);
  const DateTime leap = DateTime::FromCivil(2024, 2, 29, 23, 59, 59.5);
  // This is half a second before 1709251200, the start of 1 March 2024, so an error in the leap
  // day would shift it by 86400.
  EXPECT_EQ(TimeUtils::GetUnixTimestampFromDateTime(leap), 1709251199.5);
  const DateTime back = TimeUtils::GetDateTimeFromUnixTime(1709251199.5);
  EXPECT_EQ(back, leap);
  EXPECT_EQ(back.Year(), 2024);
  EXPECT_EQ(back.Month(), 2);
  EXPECT_EQ(back.Day(), 29);
  EXPECT_EQ(back.Minute(), 59);
  EXPECT_EQ(back.Second(), 59);
  // One second before the epoch is 23:59:59 on 31 December 1969. The split into days and seconds
  // must round down for negative times; rounding towards zero would land in 1970.
  const DateTime before = TimeUtils::GetDateTimeFromUnixTime(-1.0);
  EXPECT_EQ(before.Year(), 1969);
  EXPECT_EQ(before.Hour(), 23);
  EXPECT_EQ(DateTime::FromCivil(2023, 13, 1), DateTime::FromCivil(2024, 1, 1)) << "months roll over";
}

TEST_F(TimeUtilsTest, CoreExtensions) {
  namespace CE = CoreExtensions;
  EXPECT_EQ(CE::SetX(engine::Vector3(1, 2, 3), 9), engine::Vector3(9, 2, 3));
  EXPECT_EQ(CE::SetY(engine::Vector2(1, 2), 9), engine::Vector2(1, 9));
  // The integer overload takes alpha on a scale of 0 to 255, so 51 becomes 51 / 255 = 0.2. The
  // float overload on the next line uses its value directly.
  EXPECT_EQ(CE::SetAlpha(engine::Color::Red(), 51).a, 0.2f);
  EXPECT_EQ(CE::SetAlpha(engine::Color::Red(), 0.5f), engine::Color(1, 0, 0, 0.5f));
  EXPECT_EQ(CE::ToVector3(2), engine::Vector3(2, 2, 2));

  const std::vector<int> none;
  const std::vector<int> items = {4, 5, 6};
  EXPECT_TRUE(CE::IsNullOrEmpty(static_cast<const std::vector<int>*>(nullptr)));
  EXPECT_TRUE(CE::IsNullOrEmpty(none));
  EXPECT_FALSE(CE::IsNullOrEmpty(&items));
  bool seen[3] = {};
  // Subtracting 4 maps the items 4, 5 and 6 to the indices 0, 1 and 2. With 200 draws, an even
  // choice has practically no chance of missing one of them.
  for (int i = 0; i < 200; ++i) seen[CE::GetRandomItem(items) - 4] = true;
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]) << "every index is drawn";
  EXPECT_EQ(CE::GetRandomItem(none), 0);
  EXPECT_TRUE(engine::Log::Contains("[CoreExtensions]: GetRandomItem on an empty collection; using a default item"));
}

}  // namespace
}  // namespace Korvane
