// Wall clock with a settable simulated mode.
#include "platform/clock.h"

#include <chrono>
#include <ctime>

namespace engine {

namespace {

// One process-wide state holds two independent overrides, for the time and for the UTC offset.
// Each read picks the override or the system value at that moment, so a switch shows in the next
// call.
struct ClockState {
  bool simulated = false;
  double simulatedTime = 0.0;
  bool offsetSet = false;
  double offset = 0.0;
};

ClockState& State() {
  static ClockState state;
  return state;
}

double SystemNow() {
  using namespace std::chrono;
  return duration_cast<duration<double>>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

double Clock::UnixTime() { return State().simulated ? State().simulatedTime : SystemNow(); }

double Clock::SystemUtcOffset() {
  // Taken from UnixTime, so in simulated mode the offset is the one in force at the simulated
  // date, daylight saving included.
  const std::time_t now = static_cast<std::time_t>(UnixTime());
  std::tm local{};
  localtime_r(&now, &local);
  return static_cast<double>(local.tm_gmtoff);
}

double Clock::UtcOffset() { return State().offsetSet ? State().offset : SystemUtcOffset(); }
double Clock::LocalUnixTime() { return UnixTime() + UtcOffset(); }

void Clock::Simulate(double unixTime) {
  State().simulated = true;
  State().simulatedTime = unixTime;
}

void Clock::UseSystemClock() { State().simulated = false; }
bool Clock::IsSimulated() { return State().simulated; }
void Clock::Set(double unixTime) { Simulate(unixTime); }

void Clock::Advance(double seconds) {
  if (State().simulated) State().simulatedTime += seconds;
}

void Clock::UseSystemUtcOffset() { State().offsetSet = false; }

void Clock::SetUtcOffset(double seconds) {
  // A separate flag lets 0 be a real offset: UTC stays distinct from "not set".
  State().offsetSet = true;
  State().offset = seconds;
}

}  // namespace engine
