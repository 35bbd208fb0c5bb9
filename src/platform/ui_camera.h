// What the UI needs of a camera: where a world point lands on the screen. World-space
// canvases are hit-tested and listed through it; the 3D camera provides one.
#pragma once

#include "platform/math.h"

namespace engine {

class UICamera {
 public:
  virtual ~UICamera() = default;
  // x, y: screen pixels (origin bottom left); z: distance in front of the camera in
  // world units (zero or negative for points behind it).
  virtual Vector3 WorldToScreenPoint(const Vector3& world) const = 0;
};

}  // namespace engine
