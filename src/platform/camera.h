// Perspective cameras: projection, screen and viewport conversions, and the frustum
// test that decides every renderer's visibility.
//
// A camera looks along its transform's forward (+z) with its up (+y). Screen points are
// pixels with the origin at the bottom left of the screen (engine::Screen); viewport
// points run 0..1 over the camera's rect; the z of a screen or viewport point is the
// distance in world units in front of the camera, along its forward axis.
//
// Matrices, as the GL backend uses them directly (column vectors, column-major):
// - worldToCameraMatrix() = S(1, 1, -1) * inverse(T(position) * R(rotation)): eye space
//   is right-handed, looking down -z, as in OpenGL;
// - projectionMatrix() is the OpenGL perspective matrix for the vertical field of view,
//   aspect, near and far: clip z runs -w..w from near to far;
// - window x = rect.x + (ndc.x + 1) / 2 * pixelWidth, likewise y from the bottom, which
//   is glViewport's mapping with pixelRect().
// The world is left-handed and the eye space right-handed, so a front face that is
// clockwise in the world is clockwise on screen too (see mesh.h).
#pragma once

#include <array>
#include <vector>

#include "platform/game_object.h"
#include "platform/ray.h"

namespace engine {

// A plane n.p + distance = 0; points with a positive distance are on the normal's side.
struct Plane {
  Vector3 normal{0.0f, 1.0f, 0.0f};
  float distance = 0.0f;
  float GetDistanceToPoint(const Vector3& p) const { return Dot(normal, p) + distance; }
};

class Camera final : public Behaviour {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";
  // The first enabled camera, in enable order, whose object is tagged kMainCameraTag;
  // null when there is none.
  static Camera* main();
  // Enabled cameras in drawing order: by depth, then in enable order.
  static const std::vector<Camera*>& allCameras();

  // Vertical field of view in degrees, kept within (0, 179].
  float fieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees) { fieldOfView_ = Mathf::Clamp(degrees, 1e-3f, 179.0f); }
  // Distances in world units; the far plane is kept beyond the near one.
  float nearClipPlane() const { return near_; }
  void SetNearClipPlane(float distance) { near_ = distance > 1e-4f ? distance : 1e-4f; }
  float farClipPlane() const { return far_ > near_ ? far_ : near_ + 1e-3f; }
  void SetFarClipPlane(float distance) { far_ = distance; }
  // Width over height of the camera's pixel rect, unless set explicitly.
  float aspect() const;
  void SetAspect(float aspect) { aspect_ = aspect > 0.0f ? aspect : -1.0f; }
  void ResetAspect() { aspect_ = -1.0f; }
  // The part of the screen drawn to, in 0..1 of the screen (the whole screen by default).
  const Rect& rect() const { return rect_; }
  void SetRect(const Rect& rect) { rect_ = rect; }
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  // Drawing order among cameras (lower first) and the layers it shows (bit n: layer n).
  float depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }
  int cullingMask() const { return cullingMask_; }
  void SetCullingMask(int mask) { cullingMask_ = mask; }
  const Color& backgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(const Color& color) { backgroundColor_ = color; }

  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix() const;

  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  // From the near plane through the point, unit direction.
  Ray ScreenPointToRay(const Vector3& screen) const;
  Ray ScreenPointToRay(const Vector2& screen) const { return ScreenPointToRay(Vector3(screen, 0.0f)); }
  Ray ViewportPointToRay(const Vector3& viewport) const;

  // World-space planes facing inwards: left, right, bottom, top, near, far.
  std::array<Plane, 6> CalculateFrustumPlanes() const;
  // Whether a world box is at least partly inside the frustum (touching counts). Boxes
  // beyond a frustum corner but inside every plane count as inside.
  bool IsVisible(const Bounds& bounds) const;
  static bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds);

 protected:
  void OnEnable() final;
  void OnDisable() final;

 private:
  float tanHalfFov() const;
  float fieldOfView_ = 60.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  float aspect_ = -1.0f;  // negative: from the pixel rect
  Rect rect_{0.0f, 0.0f, 1.0f, 1.0f};
  float depth_ = 0.0f;
  int cullingMask_ = ~0;
  Color backgroundColor_{0.53f, 0.75f, 0.92f, 1.0f};
};

}  // namespace engine
