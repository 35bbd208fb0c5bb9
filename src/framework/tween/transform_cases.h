// Cases that animate a transform: position, local position, scale (whole or one axis),
// rotation by Euler angles or by rotation, look-at, 2D look-at, paths and push scales.
#pragma once

#include <vector>

#include "framework/tween/property_case.h"
#include "platform/transform.h"

namespace Korvane {

namespace access {

using engine::Transform;
using engine::Vector3;

struct Position {
  static Vector3 Get(const Transform& t) { return t.position(); }
  static void Set(Transform& t, const Vector3& v) { t.SetPosition(v); }
};
struct LocalPosition {
  static Vector3 Get(const Transform& t) { return t.localPosition(); }
  static void Set(Transform& t, const Vector3& v) { t.SetLocalPosition(v); }
};
struct LocalScale {
  static Vector3 Get(const Transform& t) { return t.localScale(); }
  static void Set(Transform& t, const Vector3& v) { t.SetLocalScale(v); }
};
// One coordinate of a vector property; the other two are read again at every write.
template <class Whole, int Axis>
struct AxisOf {
  static float Get(const Transform& t) { return Whole::Get(t)[Axis]; }
  static void Set(Transform& t, float v) {
    Vector3 whole = Whole::Get(t);
    whole[Axis] = v;
    Whole::Set(t, whole);
  }
};
// Euler angles lerped per component, no shortest-path wrapping.
struct EulerAngles {
  static Vector3 Get(const Transform& t) { return t.eulerAngles(); }
  static void Set(Transform& t, const Vector3& v) { t.SetRotation(engine::Euler(v)); }
};
struct LocalEulerAngles {
  static Vector3 Get(const Transform& t) { return t.localEulerAngles(); }
  static void Set(Transform& t, const Vector3& v) { t.SetLocalRotation(engine::Euler(v)); }
};
struct Rotation {
  static engine::Quaternion Get(const Transform& t) { return t.rotation(); }
  static void Set(Transform& t, const engine::Quaternion& q) { t.SetRotation(q); }
};
struct LocalRotation {
  static engine::Quaternion Get(const Transform& t) { return t.localRotation(); }
  static void Set(Transform& t, const engine::Quaternion& q) { t.SetLocalRotation(q); }
};

}  // namespace access

// The names the game's code uses for each transform case.
using TweenCaseTransfomPosition = TweenCaseProperty<engine::Transform, engine::Vector3, access::Position>;
using TweenCaseTransfomPositionX = TweenCaseProperty<engine::Transform, float, access::AxisOf<access::Position, 0>>;
using TweenCaseTransfomPositionY = TweenCaseProperty<engine::Transform, float, access::AxisOf<access::Position, 1>>;
using TweenCaseTransfomPositionZ = TweenCaseProperty<engine::Transform, float, access::AxisOf<access::Position, 2>>;
using TweenCaseTransfomLocalMove = TweenCaseProperty<engine::Transform, engine::Vector3, access::LocalPosition>;
using TweenCaseTransfomLocalPositionX = TweenCaseProperty<engine::Transform, float, access::AxisOf<access::LocalPosition, 0>>;
using TweenCaseTransfomLocalPositionY = TweenCaseProperty<engine::Transform, float, access::AxisOf<access::LocalPosition, 1>>;
using TweenCaseTransfomLocalPositionZ = TweenCaseProperty<engine::Transform, float, access::AxisOf<access::LocalPosition, 2>>;
using TweenCaseTransfomScale = TweenCaseProperty<engine::Transform, engine::Vector3, access::LocalScale>;
using TweenCaseTransfomScaleX = TweenCaseProperty<engine::Transform, float, access::AxisOf<access::LocalScale, 0>>;
using TweenCaseTransfomScaleY = TweenCaseProperty<engine::Transform, float, access::AxisOf<access::LocalScale, 1>>;
using TweenCaseTransfomScaleZ = TweenCaseProperty<engine::Transform, float, access::AxisOf<access::LocalScale, 2>>;
using TweenCaseTransfomRotateAngle = TweenCaseProperty<engine::Transform, engine::Vector3, access::EulerAngles>;
using TweenCaseTransfomLocalRotateAngle = TweenCaseProperty<engine::Transform, engine::Vector3, access::LocalEulerAngles>;
using TweenCaseTransfomRotateQuaternion = TweenCaseProperty<engine::Transform, engine::Quaternion, access::Rotation>;
using TweenCaseTransfomLocalRotate = TweenCaseProperty<engine::Transform, engine::Quaternion, access::LocalRotation>;

// Turns the object to look at a point moving from its own start position to the end
// point (world up).
class TweenCaseTransfomLookAt final : public TweenCaseFunction<engine::Transform, engine::Vector3> {
 public:
  TweenCaseTransfomLookAt(engine::Transform* target, engine::Vector3 point);
  void Invoke() override;
  void DefaultComplete() override;
};

enum class LookAtType { Up = 0, Right = 1, Forward = 2 };

// Turns about z towards a point in the xy plane; the angle lerp is clamped.
class TweenCaseTransfomLookAt2D final : public TweenCaseFunction<engine::Transform, engine::Vector3> {
 public:
  LookAtType type;
  float rotationZ = 0.0f;

  TweenCaseTransfomLookAt2D(engine::Transform* target, engine::Vector3 point, LookAtType lookType);
  void Invoke() override;
  void DefaultComplete() override;
};

// Follows the points in order from the start position; each segment gets the share of
// the progress that its length has of the route, and is eased on its own.
class TweenCaseTransfomDoPath final : public TweenCase {
 public:
  engine::Transform* tweenObject;
  std::vector<engine::Vector3> path;
  std::vector<float> maxStateValues;  // cumulative share of the route at each point
  engine::Vector3 startValue{0.0f};
  int index = 0;

  TweenCaseTransfomDoPath(engine::Transform* target, std::vector<engine::Vector3> points);
  bool Validate() override { return static_cast<bool>(parentObject); }
  void Invoke() override;
  void DefaultComplete() override;
  void UpdateIndex();
};

// Scales to a first value, then to a second one, each part with its own easing; the
// case's own easing is not used.
class TweenCaseTransfomPushScale final : public TweenCase {
 public:
  engine::Transform* tweenObject;
  engine::Vector3 startValue{1.0f};
  engine::Vector3 firstScaleValue;
  engine::Vector3 secondScaleValue;
  float firstTime;
  float secondTime;
  Ease::Type firstScaleEasing;
  Ease::Type secondScaleEasing;
  float relativeState = 0.0f;  // elapsed seconds

  TweenCaseTransfomPushScale(engine::Transform* target, engine::Vector3 firstScale, engine::Vector3 secondScale,
                             float firstScaleTime, float secondScaleTime, Ease::Type firstEasing,
                             Ease::Type secondEasing);
  bool Validate() override { return static_cast<bool>(parentObject); }
  void Invoke() override;
  void DefaultComplete() override;
};

}  // namespace Korvane
