// What the UI needs of a camera: where a world point lands on the screen. World-space
// canvases are hit-tested and listed through it; the 3D camera provides one.
#pragma once

#include "platform/math.h"
#include "platform/object.h"

namespace engine {

class UICamera {
 public:
  virtual ~UICamera() = default;
  // x, y: screen pixels (origin bottom left); z: distance in front of the camera in
  // world units (zero or negative for points behind it).
  virtual Vector3 WorldToScreenPoint(const Vector3& world) const = 0;
};

// A UICamera over any camera component with WorldToScreenPoint(Vector3) of the same
// meaning. Once the camera is destroyed every point reads as behind it.
template <class Camera>
class UICameraOf final : public UICamera {
 public:
  explicit UICameraOf(Camera* camera) : camera_(camera) {}
  Vector3 WorldToScreenPoint(const Vector3& world) const override {
    const Camera* camera = camera_.get();
    return camera != nullptr ? Vector3(camera->WorldToScreenPoint(world)) : Vector3{0.0f, 0.0f, -1.0f};
  }

 private:
  Ref<Camera> camera_;
};

}  // namespace engine
