// TimeUtils: the game's time base. Every stored or compared timestamp (interstitial
// timing, the daily reward's date) is seconds from 1970-01-01 00:00:00 to the device's
// LOCAL wall-clock time, read as if it were UTC: true Unix time plus the UTC offset
// (a device at UTC+3 reads Unix time + 10800 s). Stored values rely on this base, so it
// must never be replaced by true UTC. The clock is engine::Clock, which tests and the
// driver can set.
#pragma once

#include <cstdint>

namespace Korvane {

// A calendar date and time without a time zone, kept as seconds from 1970-01-01 00:00:00
// (fractions allowed; negative before 1970). Proleptic Gregorian calendar.
class DateTime {
 public:
  constexpr DateTime() = default;
  constexpr explicit DateTime(double secondsSince1970) : seconds_(secondsSince1970) {}
  // month 1-12, day 1-31; out-of-range values roll over as whole days/seconds would.
  static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, double second = 0.0);

  double SecondsSince1970() const { return seconds_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  DateTime AddSeconds(double seconds) const { return DateTime(seconds_ + seconds); }
  friend bool operator==(const DateTime&, const DateTime&) = default;

 private:
  double seconds_ = 0.0;
};

class TimeUtils {
 public:
  static constexpr DateTime DEFAULT_DATE_UNIX{};

  // Seconds from DEFAULT_DATE_UNIX to the device's current local date and time.
  static double GetCurrentUnixTimestamp();
  // The same for now plus 7 x weeks + days days, and the hours, minutes and seconds.
  static double GetCurrentUnixTimestampWithExtraTime(int weeks = 0, int days = 0, int hours = 0, int minutes = 0,
                                                     int seconds = 0);
  // The same for the start of the current local day (the fraction of the current second kept).
  static double GetCurrentDayUnixTimestamp();
  static double GetUnixTimestampFromDateTime(const DateTime& target);
  static DateTime GetDateTimeFromUnixTime(double unixTime);
};

}  // namespace Korvane
