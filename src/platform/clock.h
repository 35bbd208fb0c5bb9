// The device's wall clock: true Unix time and the local UTC offset.
//
// Every local-clock timestamp of the game reads this clock, never the system clock
// directly, so tests and the headless driver can set and advance it. In "system"
// mode it follows the real clock; in "simulated" mode (the driver, tests) it starts at
// a given time and advances only with the App's unscaled frame time or when told.
#pragma once

namespace engine {

class Clock {
 public:
  // Seconds since 1970-01-01 00:00:00 UTC.
  static double UnixTime();
  // Offset of the device's local time zone from UTC, seconds (UTC+3 gives 10800).
  static double UtcOffset();
  // Unix time counted on the local wall clock: UnixTime() + UtcOffset().
  static double LocalUnixTime();

  // Switches to simulated time starting at `unixTime` (the offset is kept).
  static void Simulate(double unixTime);
  static void UseSystemClock();
  static bool IsSimulated();
  static void Set(double unixTime);  // switches to simulated mode if needed
  static void Advance(double seconds);  // simulated mode only; ignored otherwise
  static void SetUtcOffset(double seconds);
  // Drops an offset set by SetUtcOffset: the process's time zone applies again.
  static void UseSystemUtcOffset();
  // Offset of the process's time zone (TZ) at the current time.
  static double SystemUtcOffset();
};

}  // namespace engine
