// One step of the tilt played by a car or obstacle that is hit: eased over `duration`
// seconds to `offset` degrees about the horizontal axis across the hit. Each step starts
// where the previous one ended; the steps are GameConfigurations::collisionData.
#pragma once

#include "framework/tween/ease.h"

struct CollisionData {
  Korvane::Ease::Type easeFunction = Korvane::Ease::Type::Linear;
  float duration = 0.0f;  // seconds
  float offset = 0.0f;    // degrees; the sign picks the side

  Korvane::Ease::Type EaseFunction() const { return easeFunction; }
  float Duration() const { return duration; }
  float Offset() const { return offset; }
};
