// Time facade over the live App's TimeState.
#include "platform/time.h"

#include <chrono>

#include "platform/app.h"

namespace engine {

namespace {
// Reads and writes the current App's clock state through static calls. Each accessor fetches the
// state anew through T(), so values follow whichever App is current; without one, reads and writes
// go to a static fallback. SteadySeconds stands apart and reads the process clock directly.
TimeState& T() {
  static TimeState fallback;  // before any App exists, time stands still
  return App::current() != nullptr ? App::current()->time() : fallback;
}
}  // namespace

float Time::time() {
  const TimeState& t = T();
  return static_cast<float>(t.inFixedTimeStep ? t.fixedTime : t.time);
}
float Time::deltaTime() { return T().inFixedTimeStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::fixedTime() { return static_cast<float>(T().fixedTime); }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) {
  // Zero, negative and NaN steps are ignored; a zero step would never use up the accumulated time.
  if (seconds > 0.0f) T().fixedDeltaTime = seconds;
}
float Time::timeScale() { return T().timeScale; }
void Time::SetTimeScale(float scale) { T().timeScale = scale < 0.0f ? 0.0f : scale; }
float Time::maximumDeltaTime() { return T().maximumDeltaTime; }
int Time::frameCount() { return T().frameCount; }
bool Time::inFixedTimeStep() { return T().inFixedTimeStep; }
bool Time::wallClockFrame() { return T().wallClockFrame; }

// The clock's starting point is arbitrary, so only the difference between two readings has a
// meaning.
double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
float Time::realtimeSinceStartup() { return static_cast<float>(T().unscaledTime); }

}  // namespace engine
