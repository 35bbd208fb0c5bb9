// Engine-internal: oriented boxes and the tests physics runs on them: separating axes
// with a touch tolerance, contact points, rays and linear sweeps.
#pragma once

#include "platform/math.h"

namespace engine::detail {

struct OrientedBox {
  Vector3 center{0.0f};
  Vector3 axis[3];     // unit world directions of the box's local x, y, z
  Vector3 half{0.0f};  // half extents along those axes, world units
};

OrientedBox MakeBox(const Vector3& center, const Quaternion& rotation, const Vector3& half);
// Smallest world-aligned box around `box`.
Bounds BoxBounds(const OrientedBox& box);

// The axis along which two overlapping boxes are least deep in each other.
struct BoxOverlap {
  float depth = 0.0f;  // penetration along `normal`, world units
  Vector3 normal{0.0f};  // unit, pointing from box a towards box b
  int axis = 0;        // 0-2: a's faces, 3-5: b's faces, 6-14: edge a(i) x b(j) at 6 + 3i + j
};

// True when a and b overlap by more than `tolerance` along every separating axis, so
// boxes whose faces only touch (or lie within the tolerance of each other) do not
// overlap. Fills `out` with the axis of least penetration when given. A negative
// tolerance accepts boxes up to that far apart; `out` then holds the axis along which
// they are furthest apart (a negative depth).
bool BoxesOverlap(const OrientedBox& a, const OrientedBox& b, float tolerance, BoxOverlap* out);

// Contact points of two boxes, for the solver and collision reports: points closer
// than `margin` to the other box are kept, with negative depths for points still apart
// (the solver lets those approach, no further).
struct ContactManifold {
  static constexpr int kMaxPoints = 8;
  Vector3 normal{0.0f};  // from a towards b
  int count = 0;
  Vector3 points[kMaxPoints];
  float depths[kMaxPoints] = {};
};
void BoxContacts(const OrientedBox& a, const OrientedBox& b, const BoxOverlap& overlap, float margin,
                 ContactManifold& out);

// Entry of a ray (unit `direction`) into a box within maxDistance: distance and the
// outward face normal. A ray that starts inside the box does not hit it.
bool RayBox(const Vector3& origin, const Vector3& direction, float maxDistance, const OrientedBox& box,
            float& distance, Vector3& normal);

// Box a moving by `motion` (orientations fixed) against box b at rest: the fraction of
// the motion in (0, 1] at which the two first overlap. False when they never meet
// during the motion or already overlap at its start (the discrete test handles that).
bool SweepBoxes(const OrientedBox& a, const Vector3& motion, const OrientedBox& b, float& fraction);

}  // namespace engine::detail
