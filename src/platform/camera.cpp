// Camera projection, conversions between world, viewport and screen, and the frustum.
#include "platform/camera.h"

#include <cmath>

#include "platform/application.h"
#include "platform/detail/render_world.h"

namespace engine {

namespace {

// Camera space with +z forward (the world's handedness): the point's coordinates along
// the camera's right, up and forward.
Vector3 ToCameraSpace(const Transform& t, const Vector3& world) {
  // Only position and rotation count; any scale on the transform is ignored. FromCameraSpace is
  // the exact reverse.
  return Rotate(Inverse(t.rotation()), world - t.position());
}

Vector3 FromCameraSpace(const Transform& t, const Vector3& local) { return t.position() + Rotate(t.rotation(), local); }

Plane WorldPlane(const Transform& t, const Vector3& localNormal, const Vector3& throughPoint) {
  Plane plane;
  plane.normal = Normalized(Rotate(t.rotation(), localNormal));
  // Makes Dot(normal, p) + distance zero on the plane and positive on the side the normal points
  // to.
  plane.distance = -Dot(plane.normal, throughPoint);
  return plane;
}

}  // namespace

Camera* Camera::main() {
  // Searches on each call and takes the first enabled camera with the tag, so with several tagged
  // cameras the list order decides. Without one the result is null.
  for (Camera* camera : RenderWorld::Current().enabledCameras())
    if (camera->CompareTag(kMainCameraTag)) return camera;
  return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() { return RenderWorld::Current().cameras(); }

void Camera::OnEnable() { RenderWorld::Current().Add(*this); }
void Camera::OnDisable() { RenderWorld::Current().Remove(*this); }

Rect Camera::pixelRect() const {
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  // rect_ holds fractions of the screen: (0.5, 0, 0.5, 1) on a 1920 x 1080 screen gives x 960,
  // width 960 and height 1080.
  return {rect_.x * w, rect_.y * h, rect_.width * w, rect_.height * h};
}

int Camera::pixelWidth() const { return Mathf::RoundToInt(pixelRect().width); }
int Camera::pixelHeight() const { return Mathf::RoundToInt(pixelRect().height); }

float Camera::aspect() const {
  // A positive aspect_ overrides the shape of the pixel rectangle; otherwise the ratio follows the
  // screen, with 1 for an empty height.
  if (aspect_ > 0.0f) return aspect_;
  const Rect r = pixelRect();
  return r.height > 0.0f ? r.width / r.height : 1.0f;
}

// Half the view's height at distance 1. The field of view is vertical and in degrees: 60 gives
// about 0.577. Callers multiply by the aspect for the half width.
float Camera::tanHalfFov() const { return Mathf::Tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f); }

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform& t = *transform();
  // For a pure rotation the transpose is the inverse.
  const glm::mat3 inverseRotation = glm::transpose(glm::mat3_cast(t.rotation()));
  Matrix4x4 view(inverseRotation);
  view[3] = Vector4(inverseRotation * -t.position(), 1.0f);
  // Negates the z row across all four columns, translation included. A point 5 ahead of the camera
  // gets z = -5, which projectionMatrix expects.
  for (int column = 0; column < 4; ++column) view[column][2] = -view[column][2];  // look down -z
  return view;
}

Matrix4x4 Camera::projectionMatrix() const {
  const float f = 1.0f / tanHalfFov();
  const float n = near_, fr = farClipPlane();
  Matrix4x4 p(0.0f);
  p[0][0] = f / aspect();
  p[1][1] = f;
  // Together with p[3][2] this maps the near plane to depth -1 and the far plane to +1 after the
  // divide, so near and far must differ.
  p[2][2] = (fr + n) / (n - fr);
  // Makes w the distance ahead of the camera, so the divide by w shrinks distant things.
  p[2][3] = -1.0f;
  p[3][2] = 2.0f * fr * n / (n - fr);
  return p;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Vector3 local = ToCameraSpace(*transform(), world);
  const float ty = tanHalfFov();
  const float tx = ty * aspect();
  // A point in the camera's own plane has no projection; nudge it off the plane.
  const float z = local.z != 0.0f ? local.z : 1e-7f;
  // With a 90 degree field of view and aspect 1, local (1, 0, 2) lands at x = 0.75. The returned z
  // is the true forward distance, not the nudged one; it is negative behind the camera, where x
  // and y come out mirrored.
  return {0.5f + 0.5f * local.x / (z * tx), 0.5f + 0.5f * local.y / (z * ty), local.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  const float ty = tanHalfFov();
  const float tx = ty * aspect();
  // viewport.z is the distance along the camera's forward, not along the slanted ray. Viewport x
  // 0.75 at z = 2 leads back to local x = 1 in the example of WorldToViewportPoint.
  const Vector3 local((2.0f * viewport.x - 1.0f) * tx * viewport.z, (2.0f * viewport.y - 1.0f) * ty * viewport.z,
                      viewport.z);
  return FromCameraSpace(*transform(), local);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
  const Rect r = pixelRect();
  return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
  const Rect r = pixelRect();
  // An empty pixel rectangle gives 0 instead of a division by zero.
  return {r.width != 0.0f ? (screen.x - r.x) / r.width : 0.0f, r.height != 0.0f ? (screen.y - r.y) / r.height : 0.0f,
          screen.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
  const float ty = tanHalfFov();
  const float tx = ty * aspect();
  // z is 1 here, so scaling by near_ puts the ray's origin exactly on the near plane. It must not
  // be normalized before that.
  const Vector3 direction((2.0f * viewport.x - 1.0f) * tx, (2.0f * viewport.y - 1.0f) * ty, 1.0f);
  const Transform& t = *transform();
  Ray ray;
  ray.origin = FromCameraSpace(t, direction * near_);
  ray.direction = Normalized(Rotate(t.rotation(), direction));
  return ray;
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

std::array<Plane, 6> Camera::CalculateFrustumPlanes() const {
  const Transform& t = *transform();
  const float ty = tanHalfFov();
  const float tx = ty * aspect();
  const Vector3 eye = t.position();
  const Vector3 forward = t.forward();
  // All six normals point into the view. The left edge of the view runs along (-tx, 0, 1), and its
  // dot product with (1, 0, tx) is 0. The four side planes meet in the eye, while near and far
  // pass through points on the forward axis.
  return {WorldPlane(t, {1.0f, 0.0f, tx}, eye),    // left
          WorldPlane(t, {-1.0f, 0.0f, tx}, eye),   // right
          WorldPlane(t, {0.0f, 1.0f, ty}, eye),    // bottom
          WorldPlane(t, {0.0f, -1.0f, ty}, eye),   // top
          WorldPlane(t, {0.0f, 0.0f, 1.0f}, eye + forward * near_),
          WorldPlane(t, {0.0f, 0.0f, -1.0f}, eye + forward * farClipPlane())};
}

bool Camera::TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds) {
  for (const Plane& plane : planes) {
    const Vector3& n = plane.normal;
    // How far the box extends along the normal. It is rejected only when even its nearest corner
    // lies outside one plane, so a box beyond a frustum corner can still pass.
    const float reach =
        std::fabs(n.x) * bounds.extents.x + std::fabs(n.y) * bounds.extents.y + std::fabs(n.z) * bounds.extents.z;
    if (plane.GetDistanceToPoint(bounds.center) + reach < 0.0f) return false;
  }
  return true;
}

// Builds the planes anew on each call; for many bounds, compute them once and use TestPlanesAABB
// directly.
bool Camera::IsVisible(const Bounds& bounds) const { return TestPlanesAABB(CalculateFrustumPlanes(), bounds); }

}  // namespace engine
