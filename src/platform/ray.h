// A half-line in world space, shared by the camera (screen rays) and physics (ray casts).
#pragma once

#include "platform/math.h"

namespace engine {

struct Ray {
  Vector3 origin{0.0f};
  Vector3 direction{0.0f, 0.0f, 1.0f};  // unit length (zero when built from a zero vector)

  Ray() = default;
  Ray(const Vector3& o, const Vector3& d) : origin(o), direction(Normalized(d)) {}
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
