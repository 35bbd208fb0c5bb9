// Game time, frame time and the fixed physics step, read by components.
//
// Each frame: unscaled frame time as the backend measured it; frame time = that,
// capped at maximumDeltaTime (1/3 s), times timeScale; then fixed steps of
// fixedDeltaTime (0.02 s) while the accumulated scaled time allows, at most
// kMaxFixedStepsPerFrame of them (timeScale 0 therefore freezes physics).
// During FixedUpdate and the physics step, deltaTime() is the fixed step.
#pragma once

namespace engine {

struct TimeState {
  double time = 0.0;            // scaled game time since start, seconds
  double unscaledTime = 0.0;    // unscaled time since start
  double fixedTime = 0.0;       // game time at the start of the current fixed step
  double fixedAccumulator = 0.0;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1.0f;
  float maximumDeltaTime = 1.0f / 3.0f;
  int frameCount = 0;
  bool inFixedTimeStep = false;
  bool wallClockFrame = false;  // see Time::wallClockFrame
};

class Time {
 public:
  static constexpr int kMaxFixedStepsPerFrame = 17;

  static float time();
  static float deltaTime();
  static float unscaledTime();
  static float unscaledDeltaTime();
  static float fixedTime();
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static float timeScale();
  static void SetTimeScale(float scale);  // negative values are stored as 0
  static float maximumDeltaTime();
  static int frameCount();
  static bool inFixedTimeStep();
  // True inside a frame whose time was measured on the wall clock as it ran (a window's
  // or the page's loop of play); false in a frame whose time a driver or a test gave, and
  // between frames: work that fits itself to the machine's speed (a search spread over
  // frames) does so only in the first, so a driver's run comes out the same on every machine.
  static bool wallClockFrame();
  // Seconds since the App started, unscaled (same as unscaledTime here).
  static float realtimeSinceStartup();
};

// Seconds on the process's steady clock (for budgets of real work, not game time).
double SteadySeconds();
using SteadyClock = double (*)();

// Work spread over frames (the hint's search, the store's pictures): runs `step` until it
// says it is done or `seconds` have passed on `clock`, at least once; true once done.
template <class Step>
bool StepFor(double seconds, Step step, SteadyClock clock = &SteadySeconds) {
  const double start = clock();
  while (!step())
    if (clock() - start >= seconds) return false;
  return true;
}

}  // namespace engine
