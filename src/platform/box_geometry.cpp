// Oriented-box tests for physics: separating axes, contact clipping, rays and sweeps.
#include "platform/detail/box_geometry.h"

#include <cmath>

namespace engine::detail {

namespace {

// Edge axes closer to parallel than this (squared sine of the angle) say nothing new.
constexpr float kParallelEdges = 1e-6f;

// Radius of a box projected on a unit axis.
float Projection(const OrientedBox& box, const Vector3& axis) {
  // Each half extent adds its share along the axis, so the sum is the distance from the centre to
  // the furthest corner. An unrotated box with half (1, 2, 3) on axis (0.6, 0.8, 0) gives 0.6 +
  // 1.6 = 2.2.
  return box.half.x * std::fabs(Dot(box.axis[0], axis)) + box.half.y * std::fabs(Dot(box.axis[1], axis)) +
         box.half.z * std::fabs(Dot(box.axis[2], axis));
}

float Half(const OrientedBox& box, int i) { return box.half[i]; }

// Visits the 15 candidate axes (unit length; near-parallel edge pairs skipped).
template <class F>
bool ForEachAxis(const OrientedBox& a, const OrientedBox& b, F&& visit) {
  // The index passed to visit names the axis: 0-2 are a's faces, 3-5 b's faces, 6-14 edge pairs. A
  // false from visit ends the walk at once and becomes the result.
  for (int i = 0; i < 3; ++i)
    if (!visit(a.axis[i], i)) return false;
  for (int j = 0; j < 3; ++j)
    if (!visit(b.axis[j], 3 + j)) return false;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const Vector3 l = Cross(a.axis[i], b.axis[j]);
      const float length2 = Dot(l, l);
      // Aligned boxes have edge pairs whose cross product is zero, so this test also keeps the
      // division below away from zero.
      if (length2 < kParallelEdges) continue;
      if (!visit(l / std::sqrt(length2), 6 + 3 * i + j)) return false;
    }
  }
  return true;
}

// Keeps the part of a convex polygon where Dot(p, n) <= offset (Sutherland-Hodgman).
int ClipPolygon(const Vector3* in, int count, const Vector3& n, float offset, Vector3* out) {
  // `out` must not be `in`, and needs room for one more point than `count`, since one cut adds at
  // most one corner to a convex polygon. Four cuts of a quad can therefore reach 8 points. A count
  // of 0 returns 0.
  int written = 0;
  for (int i = 0; i < count; ++i) {
    const Vector3& p = in[i];
    const Vector3& q = in[(i + 1) % count];
    const float dp = Dot(p, n) - offset;
    const float dq = Dot(q, n) - offset;
    if (dp <= 0.0f) out[written++] = p;
    // A new corner is made only when the edge strictly crosses the plane; a corner lying on it was
    // already kept above and would otherwise appear twice. With dp = -1 and dq = 3 the cut is at
    // 1/4 of the edge.
    if ((dp < 0.0f && dq > 0.0f) || (dp > 0.0f && dq < 0.0f)) out[written++] = p + (q - p) * (dp / (dp - dq));
  }
  return written;
}

void FaceContacts(const OrientedBox& a, const OrientedBox& b, const BoxOverlap& overlap, float margin,
                  ContactManifold& out) {
  const bool referenceIsA = overlap.axis < 3;
  // The box whose face gave the axis is the reference; the other box's facing side is clipped to
  // it. The overlap normal runs from a to b, so it is negated when b is the reference.
  const OrientedBox& ref = referenceIsA ? a : b;
  const OrientedBox& inc = referenceIsA ? b : a;
  const int r = referenceIsA ? overlap.axis : overlap.axis - 3;
  const Vector3 n = referenceIsA ? overlap.normal : -overlap.normal;  // from ref towards inc
  // n is plus or minus the reference axis; this sign tells which of the two opposite faces is
  // meant.
  const float nSign = Dot(ref.axis[r], n) >= 0.0f ? 1.0f : -1.0f;

  // The incident face is the face of `inc` that looks most against n.
  int k = 0;
  float best = -1.0f;
  for (int j = 0; j < 3; ++j) {
    const float d = std::fabs(Dot(inc.axis[j], n));
    if (d > best) {
      best = d;
      k = j;
    }
  }
  const Vector3 faceNormal = inc.axis[k] * (Dot(inc.axis[k], n) > 0.0f ? -1.0f : 1.0f);
  const Vector3 faceCenter = inc.center + faceNormal * Half(inc, k);
  const Vector3 p = inc.axis[(k + 1) % 3] * Half(inc, (k + 1) % 3);
  const Vector3 q = inc.axis[(k + 2) % 3] * Half(inc, (k + 2) % 3);
  // The corners go round the face in order, because ClipPolygon treats neighbours in the array as
  // joined by an edge.
  Vector3 polygon[ContactManifold::kMaxPoints] = {faceCenter + p + q, faceCenter - p + q, faceCenter - p - q,
                                                   faceCenter + p - q};
  Vector3 scratch[ContactManifold::kMaxPoints];
  int count = 4;

  // Clip against the four side planes of the reference face.
  for (int side = 1; side <= 2 && count > 0; ++side) {
    // The two axes other than r span the reference face; r = 2 gives 0 and 1.
    const int t = (r + side) % 3;
    const Vector3& u = ref.axis[t];
    const float centerU = Dot(ref.center, u);
    count = ClipPolygon(polygon, count, u, centerU + Half(ref, t), scratch);
    // The opposite plane is the same test with u negated. Clipping twice per axis also brings the
    // result back into `polygon` for the next turn.
    count = ClipPolygon(scratch, count, -u, -centerU + Half(ref, t), polygon);
  }

  out.normal = overlap.normal;
  out.count = 0;
  // This is the reference face's offset along n, so the depth below is positive for points under
  // the face.
  const float faceOffset = nSign * Dot(ref.center, ref.axis[r]) + Half(ref, r);
  for (int i = 0; i < count && out.count < ContactManifold::kMaxPoints; ++i) {
    const float depth = faceOffset - Dot(polygon[i], n);
    // Points up to `margin` above the face are kept too, with a negative depth.
    if (depth <= -margin) continue;
    // Moving by half the depth puts the contact midway between the incident point and the
    // reference face.
    out.points[out.count] = polygon[i] + n * (depth * 0.5f);
    out.depths[out.count] = depth;
    ++out.count;
  }
  if (out.count == 0) {
    // Rounding left no clipped point below the face: report the incident face centre.
    out.points[0] = faceCenter + n * (overlap.depth * 0.5f);
    out.depths[0] = overlap.depth;
    out.count = 1;
  }
}

void EdgeContact(const OrientedBox& a, const OrientedBox& b, const BoxOverlap& overlap, ContactManifold& out) {
  // Undoes the 6 + 3 * i + j numbering of ForEachAxis: axis 11 gives i = 1 and j = 2.
  const int i = (overlap.axis - 6) / 3;
  const int j = (overlap.axis - 6) % 3;
  const Vector3& n = overlap.normal;
  // The edge of a furthest along n and the edge of b furthest against n.
  Vector3 pa = a.center;
  Vector3 pb = b.center;
  for (int k = 0; k < 3; ++k) {
    // The edge runs along axis i, so that axis is left out and pa is the edge's midpoint. The
    // signs of the other two pick which of the four parallel edges it is.
    if (k != i) pa += a.axis[k] * (Half(a, k) * (Dot(a.axis[k], n) >= 0.0f ? 1.0f : -1.0f));
    if (k != j) pb += b.axis[k] * (Half(b, k) * (Dot(b.axis[k], n) >= 0.0f ? -1.0f : 1.0f));
  }
  // Closest points of the two edge segments.
  const Vector3& da = a.axis[i];
  const Vector3& db = b.axis[j];
  const Vector3 w = pa - pb;
  const float c = Dot(da, db);
  const float d = Dot(da, w);
  const float e = Dot(db, w);
  const float denominator = 1.0f - c * c;
  // Both directions are unit length, so the denominator is the squared sine of their angle.
  // Parallel edges have no unique closest pair, and s starts from the midpoint.
  float s = denominator > kParallelEdges ? (c * e - d) / denominator : 0.0f;
  s = Mathf::Clamp(s, -Half(a, i), Half(a, i));
  float t = Mathf::Clamp(e + c * s, -Half(b, j), Half(b, j));
  // Clamping t can move it off the value s was solved for, so s is solved again for the final t.
  s = Mathf::Clamp(c * t - d, -Half(a, i), Half(a, i));
  const Vector3 onA = pa + da * s;
  const Vector3 onB = pb + db * t;
  out.normal = n;
  out.count = 1;
  out.points[0] = (onA + onB) * 0.5f;
  out.depths[0] = overlap.depth;
}

}  // namespace

OrientedBox MakeBox(const Vector3& center, const Quaternion& rotation, const Vector3& half) {
  OrientedBox box;
  box.center = center;
  // The tests here take the axes to be unit length and perpendicular, so the rotation must be a
  // unit quaternion.
  box.axis[0] = Rotate(rotation, vec3::right);
  box.axis[1] = Rotate(rotation, vec3::up);
  box.axis[2] = Rotate(rotation, vec3::forward);
  box.half = half;
  return box;
}

Bounds BoxBounds(const OrientedBox& box) {
  Bounds bounds;
  bounds.center = box.center;
  for (int k = 0; k < 3; ++k) {
    Vector3 axis(0.0f);
    axis[k] = 1.0f;
    // A half (1, 1, 1) box turned 45 degrees about y reaches 0.707 + 0.707 = 1.414 along world x.
    bounds.extents[k] = Projection(box, axis);
  }
  return bounds;
}

bool BoxesOverlap(const OrientedBox& a, const OrientedBox& b, float tolerance, BoxOverlap* out) {
  const Vector3 d = b.center - a.center;
  // Faces are preferred over edges, and a's faces over b's, unless clearly shallower:
  // that keeps the chosen axis, and so the contact normal, steady from step to step.
  BoxOverlap bestFace{Mathf::Infinity, vec3::up, 0};
  BoxOverlap bestEdge{Mathf::Infinity, vec3::up, 6};
  const bool separated = !ForEachAxis(a, b, [&](const Vector3& axis, int index) {
    const float s = Dot(d, axis);
    const float depth = Projection(a, axis) + Projection(b, axis) - std::fabs(s);
    // The first axis with too little overlap ends the search, and `out` stays untouched. A
    // negative tolerance lets boxes with a small gap count as overlapping.
    if (depth <= tolerance) return false;
    BoxOverlap& best = index < 6 ? bestFace : bestEdge;
    const bool better = index < 3    ? depth < best.depth
                        : index < 6 ? depth < 0.98f * best.depth - 0.0005f
                                    : depth < best.depth;
    // s is b's offset from a along the axis; flipping on its sign makes the normal point from a to
    // b.
    if (better) best = {depth, s < 0.0f ? -axis : axis, index};
    return true;
  });
  if (separated) return false;
  // Against a face depth of 0.1 an edge must be under 0.094. If no edge pair was usable, its depth
  // is still infinite and the face wins.
  if (out != nullptr) *out = bestEdge.depth < 0.95f * bestFace.depth - 0.001f ? bestEdge : bestFace;
  return true;
}

void BoxContacts(const OrientedBox& a, const OrientedBox& b, const BoxOverlap& overlap, float margin,
                 ContactManifold& out) {
  if (overlap.axis < 6) FaceContacts(a, b, overlap, margin, out);
  else EdgeContact(a, b, overlap, out);
}

bool RayBox(const Vector3& origin, const Vector3& direction, float maxDistance, const OrientedBox& box,
            float& distance, Vector3& normal) {
  const Vector3 rel = origin - box.center;
  float enter = -Mathf::Infinity;
  float exit = Mathf::Infinity;
  int enterAxis = -1;
  float enterSign = 1.0f;
  bool inside = true;
  for (int k = 0; k < 3; ++k) {
    const float o = Dot(rel, box.axis[k]);
    const float v = Dot(direction, box.axis[k]);
    const float h = Half(box, k);
    // Stays true only for an origin strictly within all three slabs; such a ray reports no hit.
    if (std::fabs(o) >= h) inside = false;
    // A ray parallel to a slab never crosses its planes: it misses if it starts outside, otherwise
    // this slab sets no limit.
    if (std::fabs(v) < 1e-12f) {
      if (std::fabs(o) > h) return false;
      continue;
    }
    // With o = -5, v = 1 and h = 1 the slab spans 4 to 6. With o = 5 and v = -1 the two come out
    // as 6 and 4, so they are swapped and the +axis face is the entry.
    float t1 = (-h - o) / v;
    float t2 = (h - o) / v;
    float sign = -1.0f;  // entering through the -axis face
    if (t1 > t2) {
      std::swap(t1, t2);
      sign = 1.0f;
    }
    // The slab entered last decides the hit face; on a tie the earlier axis stays.
    if (t1 > enter) {
      enter = t1;
      enterAxis = k;
      enterSign = sign;
    }
    if (t2 < exit) exit = t2;
  }
  // A zero direction leaves enterAxis at -1. Distances are in multiples of the direction's length,
  // and the outputs are written only on a hit.
  if (inside || enterAxis < 0 || enter > exit || enter < 0.0f || enter > maxDistance) return false;
  distance = enter;
  normal = box.axis[enterAxis] * enterSign;
  return true;
}

bool SweepBoxes(const OrientedBox& a, const Vector3& motion, const OrientedBox& b, float& fraction) {
  const Vector3 d = b.center - a.center;
  float enter = -Mathf::Infinity;
  float exit = Mathf::Infinity;
  const bool apart = !ForEachAxis(a, b, [&](const Vector3& axis, int) {
    const float radius = Projection(a, axis) + Projection(b, axis);
    const float s = Dot(d, axis);
    const float rate = -Dot(motion, axis);  // how the centre distance along the axis changes
    // Without relative motion along this axis the boxes must already overlap on it, or they can
    // never meet.
    if (std::fabs(rate) < 1e-12f) return std::fabs(s) < radius;
    // Solves s + rate * t = -radius and +radius. With s = 5, radius = 2 and rate = -4 the overlap
    // lasts from t = 0.75 to 1.75.
    float t1 = (-radius - s) / rate;
    float t2 = (radius - s) / rate;
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > enter) enter = t1;
    if (t2 < exit) exit = t2;
    return enter < exit;
  });
  // Boxes already overlapping or touching at the start give no hit, so `fraction` is above 0 and
  // at most 1.
  if (apart || exit <= 0.0f || enter > 1.0f || enter <= 0.0f) return false;
  fraction = enter;
  return true;
}

}  // namespace engine::detail
