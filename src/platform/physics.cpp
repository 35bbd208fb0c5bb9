// Collider, Rigidbody and ConstantForce front-ends, and the Physics facade.
#include "platform/physics.h"

#include "platform/detail/physics_world.h"
#include "platform/time.h"

namespace engine {

// Collider ------------------------------------------------------------------------------

void Collider::OnEnable() { PhysicsWorld::Current().Add(*this); }
void Collider::OnDisable() { PhysicsWorld::Current().Remove(*this); }

Rigidbody* Collider::attachedRigidbody() const { return PhysicsWorld::Current().AttachedBody(*this); }

// Computed from the transform on each call, so it follows a moved object at once and does not need
// the collider to be registered.
Bounds Collider::bounds() const {
  Vector3 center, half;
  Quaternion rotation;
  GetWorldBox(center, rotation, half);
  return detail::BoxBounds(detail::MakeBox(center, rotation, half));
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  // The negated comparison also rejects a NaN distance. The direction is used as given, unlike in
  // Physics::Raycast, so the caller must supply a unit vector.
  if (!isActiveAndEnabled() || SqrMagnitude(ray.direction) == 0.0f || !(maxDistance >= 0.0f)) return false;
  Vector3 center, half, normal;
  Quaternion rotation;
  GetWorldBox(center, rotation, half);
  float distance = 0.0f;
  // On a miss `hit` keeps its previous contents, so callers must check the result before reading
  // it.
  if (!detail::RayBox(ray.origin, ray.direction, maxDistance, detail::MakeBox(center, rotation, half), distance, normal))
    return false;
  // RaycastHit holds a non-const pointer; the cast only serves that field, and nothing in the
  // collider is changed here.
  hit.collider = const_cast<Collider*>(this);
  hit.distance = distance;
  hit.normal = normal;
  hit.point = ray.GetPoint(distance);
  return true;
}

void BoxCollider::GetWorldBox(Vector3& center, Quaternion& rotation, Vector3& halfExtents) const {
  const Transform* t = transform();
  center = t->TransformPoint(center_);
  rotation = t->rotation();
  // The absolute value keeps extents positive under a mirrored scale: size 2 with scale -3 gives a
  // half extent of 3.
  halfExtents = glm::abs(Scale(size_, t->lossyScale())) * 0.5f;
}

// Rigidbody -----------------------------------------------------------------------------

void Rigidbody::OnEnable() { PhysicsWorld::Current().Add(*this); }
void Rigidbody::OnDisable() { PhysicsWorld::Current().Remove(*this); }

void Rigidbody::SetIsKinematic(bool kinematic) {
  // Setting the same value again must not wake a sleeping body or restart its stillness timer.
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  WakeUp();
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
  velocity_ = velocity;
  // Wakes the body even when the new velocity is zero.
  WakeUp();
}

void Rigidbody::SetAngularVelocity(const Vector3& angularVelocity) {
  angularVelocity_ = angularVelocity;
  WakeUp();
}

// Force and Acceleration gather in force_ for the next step, while Impulse and VelocityChange
// alter velocity_ at once and are visible to the next velocity() call.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: force_ += force; break;
    // Multiplied by the mass because force_ is kept in force units; dividing by the mass later
    // cancels it out.
    case ForceMode::Acceleration: force_ += force * mass_; break;
    // An impulse of 6 on a mass of 2 adds 3 units per second. SetMass enforces a small positive
    // minimum, so the divisor is not zero.
    case ForceMode::Impulse: velocity_ += force / mass_; break;
    case ForceMode::VelocityChange: velocity_ += force; break;
  }
  WakeUp();
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: torque_ += torque; break;
    // Unlike AddForce, this mode is turned into a velocity change immediately, which needs no
    // inertia: 10 rad/s² with a fixed step of 0.02 s adds 0.2 rad/s.
    case ForceMode::Acceleration: angularVelocity_ += torque * Time::fixedDeltaTime(); break;
    // Turning an angular impulse into angular velocity takes the body's inertia, which this class
    // does not hold, so the impulse is stored for the physics world.
    case ForceMode::Impulse: angularImpulse_ += torque; break;
    case ForceMode::VelocityChange: angularVelocity_ += torque; break;
  }
  WakeUp();
}

void Rigidbody::Sleep() {
  sleeping_ = true;
  stillTime_ = 0.0f;
  // Written to the fields directly, because SetVelocity and SetAngularVelocity call WakeUp and
  // would undo the sleep.
  velocity_ = angularVelocity_ = Vector3(0.0f);
}

void Rigidbody::WakeUp() {
  sleeping_ = false;
  // Restarting the timer makes the body stay still for the full period again before it can fall
  // asleep.
  stillTime_ = 0.0f;
}

Vector3 Rigidbody::worldCenterOfMass() const {
  const Transform* t = transform();
  // The stored offset is rotated but not scaled, so TransformPoint, which applies the object's
  // scale, would be wrong here.
  return t->position() + Rotate(t->rotation(), localCenterOfMass_);
}

// ConstantForce -------------------------------------------------------------------------

void ConstantForce::OnEnable() { PhysicsWorld::Current().Add(*this); }
void ConstantForce::OnDisable() { PhysicsWorld::Current().Remove(*this); }

// Physics -------------------------------------------------------------------------------

namespace {
// Shared by the three box queries so they accept the same input: a non-unit orientation is
// normalised, and half extents of (-1, 2, 1) are read as (1, 2, 1).
detail::OrientedBox QueryBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation) {
  return detail::MakeBox(center, Normalized(orientation), glm::abs(halfExtents));
}
}  // namespace

Vector3 Physics::gravity() { return PhysicsWorld::Current().gravity; }
// Only stores the value; no body is woken here.
void Physics::SetGravity(const Vector3& gravity) { PhysicsWorld::Current().gravity = gravity; }
bool Physics::queriesHitTriggers() { return PhysicsWorld::Current().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { PhysicsWorld::Current().queriesHitTriggers = hit; }
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  PhysicsWorld::Current().SetLayersIgnored(layer1, layer2, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  return PhysicsWorld::Current().LayersIgnored(layer1, layer2);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
  // Normalising makes maxDistance and hit.distance world units whatever the length of `direction`:
  // (0, 0, 5) with a maxDistance of 10 reaches 10 units, not 50.
  const Vector3 unit = Normalized(direction);
  // A zero direction has no unit vector and counts as a miss. Infinity, the default maxDistance,
  // passes this test, while NaN and negative values do not.
  if (SqrMagnitude(unit) == 0.0f || !(maxDistance >= 0.0f)) return false;
  PhysicsWorld& world = PhysicsWorld::Current();
  // TriggersFor settles the trigger choice before the search, since UseGlobal depends on the
  // world's queriesHitTriggers setting.
  return world.Raycast(origin, unit, maxDistance, layerMask, world.TriggersFor(triggers), hit);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  // Goes through the overload above, so a ray with a direction of any non-zero length works here,
  // unlike in Collider::Raycast.
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int layerMask,
                                           QueryTriggerInteraction triggers) {
  std::vector<Collider*> found;
  PhysicsWorld& world = PhysicsWorld::Current();
  // The callback's return value tells the walk whether to go on; returning true each time collects
  // every overlap.
  world.ForEachOverlap(QueryBox(center, halfExtents, orientation), layerMask,
                       world.TriggersFor(triggers), [&](Collider* c) {
                         found.push_back(c);
                         return true;
                       });
  return found;
}

int Physics::OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                                const Quaternion& orientation, int layerMask, QueryTriggerInteraction triggers) {
  std::size_t count = 0;
  PhysicsWorld& world = PhysicsWorld::Current();
  world.ForEachOverlap(QueryBox(center, halfExtents, orientation), layerMask,
                       world.TriggersFor(triggers), [&](Collider* c) {
                         // Tested before writing, so an empty span is never written to and gives
                         // 0. With five overlaps and room for three, the fourth call ends the walk
                         // and 3 is returned. A full span may therefore mean that more colliders
                         // overlap, and entries past the returned count keep their old contents.
                         if (count == results.size()) return false;
                         results[count++] = c;
                         return true;
                       });
  return static_cast<int>(count);
}

bool Physics::CheckBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                       int layerMask, QueryTriggerInteraction triggers) {
  bool any = false;
  PhysicsWorld& world = PhysicsWorld::Current();
  world.ForEachOverlap(QueryBox(center, halfExtents, orientation), layerMask,
                       world.TriggersFor(triggers), [&](Collider*) {
                         any = true;
                         // One overlap answers the question, so the walk ends at the first.
                         return false;
                       });
  return any;
}

}  // namespace engine
