// Haptics: a light-impact tap, a success pattern and a plain vibration. On the web they
// go to navigator.vibrate (where the browser has it); natively there is no motor, so
// they are only recorded. Every call is recorded on every target, for tests and the driver.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

enum class HapticKind { LightImpact, Success, Vibrate };

struct HapticCall {
  HapticKind kind;
  int milliseconds;  // total buzz time of the pattern played
};

class Haptics {
 public:
  // Milliseconds of the patterns (the web build plays these; devices with a haptic
  // engine would map the two named kinds to their own feel).
  static constexpr int kLightImpactMs = 12;
  static constexpr int kSuccessPattern[3] = {30, 70, 40};  // buzz, pause, buzz
  static constexpr int kMaxVibrationMs = 5000;

  static void LightImpact();
  static void Success();
  // Clamped to [0, kMaxVibrationMs]; 0 does nothing.
  static void Vibrate(int milliseconds);

  // Calls since the last Take, oldest first; clears them. At most kRecordLimit are kept.
  static std::vector<HapticCall> Take();
  static constexpr std::size_t kRecordLimit = 1024;
};

const char* ToString(HapticKind kind);

}  // namespace engine
