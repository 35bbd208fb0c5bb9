// The local-clock time base and calendar arithmetic (days from civil dates and back).
#include "framework/widgets/time_utils.h"

#include <cmath>

#include "platform/clock.h"

namespace Korvane {

namespace {

// Converts between seconds from 1970 and calendar fields, and offers the local-clock timestamps
// built on the same zero point. Reading a field first splits the seconds into whole days and a
// remainder, then turns the day count into a date. FromCivil goes the other way, normalising the
// month before it counts days.
constexpr double kDay = 86400.0;

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so a leap day falls at the end; January and February belong to
  // the year before.
  y -= m <= 2;
  // Integer division truncates towards zero, so negative years are lowered first: year -1 gives
  // era -1, not 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01 the era is 4 and doe is 135080: 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
  std::int64_t year;
  unsigned month, day;
};

Civil CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365; the era's last day, 146096, gives year 399 and
  // not 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  // mp 0 is March, so 9 becomes December (12) and 10 becomes January (1).
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2), m, d};
}

// Floor, not truncation, keeps times before 1970 right: -1 second is day -1, with 86399 seconds
// into it.
std::int64_t WholeDays(double seconds) { return static_cast<std::int64_t>(std::floor(seconds / kDay)); }
double SecondOfDay(double seconds) { return seconds - static_cast<double>(WholeDays(seconds)) * kDay; }

}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, double second) {
  // Months outside 1-12 roll into neighbouring years; days, hours and minutes just add up.
  const int monthIndex = month - 1;
  // Month 0 gives index -1 and shift -1, so m is 12, December of the year before; month 13 gives
  // shift 1 and m 1.
  const int yearShift = monthIndex >= 0 ? monthIndex / 12 : -((11 - monthIndex) / 12);
  const auto m = static_cast<unsigned>(monthIndex - yearShift * 12 + 1);
  // Counting on from the first of the month lets days overflow: 31 April becomes 1 May.
  const std::int64_t days = DaysFromCivil(static_cast<std::int64_t>(year) + yearShift, m, 1) + (day - 1);
  return DateTime(static_cast<double>(days) * kDay + hour * 3600.0 + minute * 60.0 + second);
}

int DateTime::Year() const { return static_cast<int>(CivilFromDays(WholeDays(seconds_)).year); }
int DateTime::Month() const { return static_cast<int>(CivilFromDays(WholeDays(seconds_)).month); }
int DateTime::Day() const { return static_cast<int>(CivilFromDays(WholeDays(seconds_)).day); }
int DateTime::Hour() const { return static_cast<int>(SecondOfDay(seconds_) / 3600.0); }
int DateTime::Minute() const { return static_cast<int>(std::fmod(SecondOfDay(seconds_), 3600.0) / 60.0); }
int DateTime::Second() const { return static_cast<int>(std::fmod(SecondOfDay(seconds_), 60.0)); }

double TimeUtils::GetCurrentUnixTimestamp() { return engine::Clock::LocalUnixTime(); }

double TimeUtils::GetCurrentUnixTimestampWithExtraTime(int weeks, int days, int hours, int minutes, int seconds) {
  const double extra = (7.0 * weeks + days) * kDay + hours * 3600.0 + minutes * 60.0 + seconds;
  return GetCurrentUnixTimestamp() + extra;
}

double TimeUtils::GetCurrentDayUnixTimestamp() {
  const double now = GetCurrentUnixTimestamp();
  // Minus whole hours, minutes and seconds of the day: the fraction of this second stays.
  return now - std::floor(SecondOfDay(now));
}

double TimeUtils::GetUnixTimestampFromDateTime(const DateTime& target) {
  return target.SecondsSince1970() - DEFAULT_DATE_UNIX.SecondsSince1970();
}

DateTime TimeUtils::GetDateTimeFromUnixTime(double unixTime) { return DEFAULT_DATE_UNIX.AddSeconds(unixTime); }

}  // namespace Korvane
