// A keyframed curve evaluated by time (cubic Hermite between keys), the custom easing
// of a tween case.
#pragma once

#include <vector>

namespace Korvane {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;   // slope arriving at the key
  float outTangent = 0.0f;  // slope leaving the key
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);
  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);

  // Keys sorted by time. Before the first key the first value holds, after the last
  // key the last value; an empty curve reads 0.
  float Evaluate(float time) const;
  const std::vector<Keyframe>& keys() const { return keys_; }
  // Time of the last key; 0 for an empty curve.
  float LastKeyTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace Korvane
