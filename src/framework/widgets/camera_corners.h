// CameraCorners: the world coordinates of the screen's edges as seen by a camera: the
// screen corners (0, 0) and (screen width, screen height) converted to world points.
// Any camera type with ScreenToWorldPoint(Vector3) will do. The points are taken at
// `depth` from the camera; the default 0 is the camera's own plane, which gives the
// screen edges for an orthographic camera (a perspective one needs a depth).
#pragma once

#include "platform/application.h"
#include "platform/math.h"

namespace Korvane {

class CameraCorners {
 public:
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;

  CameraCorners() = default;
  template <class Camera>
  explicit CameraCorners(const Camera& camera, float depth = 0.0f) {
    const engine::Vector3 lowerLeft = camera.ScreenToWorldPoint(engine::Vector3{0.0f, 0.0f, depth});
    const engine::Vector3 upperRight = camera.ScreenToWorldPoint(engine::Vector3{
        static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()), depth});
    left = lowerLeft.x;
    bottom = lowerLeft.y;
    right = upperRight.x;
    top = upperRight.y;
  }

  float Left() const { return left; }
  float Right() const { return right; }
  float Top() const { return top; }
  float Bottom() const { return bottom; }
  float Width() const { return right - left; }
  float Height() const { return top - bottom; }
};

}  // namespace Korvane
