// The physics step: poses in, forces, pairs, contact solving, integration, reports out.
#include "platform/detail/physics_world.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <glm/matrix.hpp>

#include "platform/detail/slot_list.h"

namespace engine {

namespace {

// NaN and infinity both fail here, so one bad component is enough to reject a vector.
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A layer outside 0..31 gives an empty mask, which matches nothing and avoids an undefined shift.
// The unsigned 1 keeps layer 31 valid: 1u << 31 fits, a signed 1 would reach the sign bit.
unsigned LayerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

// The sizes are half extents, so the factor is 2 * 2 * 2: halves of 0.5 give a volume of 1.
float Volume(const detail::OrientedBox& box) { return 8.0f * box.half.x * box.half.y * box.half.z; }

// The axes become the columns, so the matrix turns box-local vectors into world ones and its
// transpose turns them back.
glm::mat3 Axes(const detail::OrientedBox& box) { return glm::mat3(box.axis[0], box.axis[1], box.axis[2]); }

// Two unit vectors perpendicular to n and to each other.
void Tangents(const Vector3& n, Vector3& t1, Vector3& t2) {
  // The helper axis must not be nearly parallel to n, or the cross product would shrink towards
  // zero and could not be normalized. With |n.x| below 0.57 the x axis is far enough away;
  // otherwise |n.y| is at most about 0.82, so the y axis is.
  t1 = Normalized(Cross(n, std::fabs(n.x) < 0.57f ? vec3::right : vec3::up));
  // n and t1 are perpendicular unit vectors, so this product already has length 1.
  t2 = Cross(n, t1);
}

// Effective mass of an impulse along `axis` at offsets rA, rB of two bodies.
float EffectiveMass(float inverseMassA, const glm::mat3& inverseInertiaA, const Vector3& rA, float inverseMassB,
                    const glm::mat3& inverseInertiaB, const Vector3& rB, const Vector3& axis) {
  const Vector3 ra = Cross(rA, axis);
  const Vector3 rb = Cross(rB, axis);
  // How much the relative speed along the axis changes per unit of impulse. Two bodies of mass 2
  // hit through their centres have no angular terms, so k = 0.5 + 0.5 = 1 and the effective mass
  // is 1.
  const float k = inverseMassA + inverseMassB + Dot(ra, inverseInertiaA * ra) + Dot(rb, inverseInertiaB * rb);
  // When neither side can respond, k is 0; returning 0 makes the later impulse zero instead of
  // dividing by zero.
  return k > 0.0f ? 1.0f / k : 0.0f;
}

// Clears the frozen components on world axes. It runs before solving, so contacts start from
// permitted velocities, and again in Integrate, because contact impulses can bring the frozen
// components back.
void ApplyConstraints(unsigned constraints, Vector3& velocity, Vector3& angularVelocity) {
  if (constraints & kFreezePositionX) velocity.x = 0.0f;
  if (constraints & kFreezePositionY) velocity.y = 0.0f;
  if (constraints & kFreezePositionZ) velocity.z = 0.0f;
  if (constraints & kFreezeRotationX) angularVelocity.x = 0.0f;
  if (constraints & kFreezeRotationY) angularVelocity.y = 0.0f;
  if (constraints & kFreezeRotationZ) angularVelocity.z = 0.0f;
}

}  // namespace

// These are starting capacities, not limits. The per-step lists are cleared rather than released,
// so they keep their storage from one step to the next.
PhysicsWorld::PhysicsWorld() {
  colliders_.reserve(256);
  bodies_.reserve(128);
  order_.reserve(256);
  pairs_.reserve(256);
  manifolds_.reserve(128);
  constraints_.reserve(512);
  keys_.reserve(256);
  previousKeys_.reserve(256);
  reports_.reserve(64);
  sweptTriggers_.reserve(32);
}

// The module is created on first use and then shared. The current App is dereferenced without a
// test, so one must exist before this is called.
PhysicsWorld& PhysicsWorld::Current() { return *App::current()->GetOrAddModule<PhysicsWorld>(); }

// Registration ----------------------------------------------------------------------

void PhysicsWorld::Add(Collider& collider) {
  ColliderEntry entry;
  entry.collider = &collider;
  entry.serial = nextSerial_;
  // If the slot is refused, nothing else changes and no serial is used up.
  if (!detail::AppendSlot(colliders_, entry, collider.slot_)) return;
  // The serial identifies one registration, while a slot is only a position in the list. Adding a
  // collider again gives it a new serial, so its pair keys differ and contacts it is already in
  // count as new.
  collider.serial_ = nextSerial_++;
  attachmentsDirty_ = orderDirty_ = true;
}

void PhysicsWorld::Remove(Collider& collider) {
  // order_ and the body groups store collider slots, so both must be rebuilt once the list
  // changes.
  if (detail::EraseSlot(colliders_, collider.slot_, [](ColliderEntry& e) -> int& { return e.collider->slot_; }))
    attachmentsDirty_ = orderDirty_ = true;
}

void PhysicsWorld::Add(Rigidbody& body) {
  BodyEntry entry;
  entry.rigidbody = &body;
  if (!detail::AppendSlot(bodies_, entry, body.slot_)) return;
  // Forgetting the old pose keeps the first step from reading the distance moved while
  // unregistered as a teleport or as kinematic velocity.
  body.hasLastPose_ = false;
  body.sleeping_ = false;
  body.stillTime_ = 0.0f;
  attachmentsDirty_ = true;
}

void PhysicsWorld::Remove(Rigidbody& body) {
  // Colliders and forces refer to bodies by index, so those links go stale here. The sorted
  // collider order does not depend on bodies and stays valid.
  if (detail::EraseSlot(bodies_, body.slot_, [](BodyEntry& e) -> int& { return e.rigidbody->slot_; }))
    attachmentsDirty_ = true;
}

void PhysicsWorld::Add(ConstantForce& force) {
  if (detail::AppendSlot(forces_, &force, force.slot_)) attachmentsDirty_ = true;
}

void PhysicsWorld::Remove(ConstantForce& force) {
  if (detail::EraseSlot(forces_, force.slot_, [](ConstantForce* f) -> int& { return f->slot_; }))
    attachmentsDirty_ = true;
}

Rigidbody* PhysicsWorld::AttachedBody(const Collider& collider) {
  if (collider.slot_ < 0) return nullptr;
  // Registrations may have changed since the last step, for example inside a contact handler, so
  // the links are brought up to date before the index is used.
  ResolveAttachments();
  const int body = colliders_[static_cast<std::size_t>(collider.slot_)].body;
  return body >= 0 ? bodies_[static_cast<std::size_t>(body)].rigidbody : nullptr;
}

// Layers outside 0..31 have no row in the table and count as not ignored.
bool PhysicsWorld::LayersIgnored(int layer1, int layer2) const {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
  return (ignoredLayers_[layer1] & (1u << layer2)) != 0;
}

// Both rows are written to keep the table symmetric, which lets LayersIgnored read just one of
// them whatever the argument order.
void PhysicsWorld::SetLayersIgnored(int layer1, int layer2, bool ignore) {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return;
  if (ignore) {
    ignoredLayers_[layer1] |= 1u << layer2;
    ignoredLayers_[layer2] |= 1u << layer1;
  } else {
    ignoredLayers_[layer1] &= ~(1u << layer2);
    ignoredLayers_[layer2] &= ~(1u << layer1);
  }
}

// Rebuilds the links between colliders, bodies and forces, but only after a change has marked them
// dirty. The indices it stores hold until the next change to the lists.
void PhysicsWorld::ResolveAttachments() {
  if (!attachmentsDirty_) return;
  attachmentsDirty_ = false;
  for (ColliderEntry& entry : colliders_) {
    entry.body = -1;
    // Climbs from the collider's own object to the root and stops at the nearest registered
    // Rigidbody. An unregistered one is passed over and the search goes on above it; -1 means the
    // collider is static.
    for (const Transform* t = entry.collider->transform(); t != nullptr && entry.body < 0; t = t->parent())
      if (const Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>(); rb != nullptr && rb->slot_ >= 0)
        entry.body = rb->slot_;
  }
  // Solid colliders grouped by body, each group in enable order.
  bodyColliders_.clear();
  // Each body owns a contiguous range of bodyColliders_. If body 0 has two solid colliders and
  // body 1 has one, the ranges start at 0 and 2 with counts 2 and 1. Triggers are left out, so
  // they add no mass and are not swept as movers.
  for (std::size_t b = 0; b < bodies_.size(); ++b) {
    bodies_[b].firstCollider = static_cast<int>(bodyColliders_.size());
    for (std::size_t c = 0; c < colliders_.size(); ++c)
      if (colliders_[c].body == static_cast<int>(b) && !colliders_[c].collider->isTrigger())
        bodyColliders_.push_back(static_cast<int>(c));
    bodies_[b].colliderCount = static_cast<int>(bodyColliders_.size()) - bodies_[b].firstCollider;
  }
  forceBodies_.resize(forces_.size());
  for (std::size_t f = 0; f < forces_.size(); ++f) {
    // Unlike colliders, a force acts only on a Rigidbody on its own object; parents are not
    // searched.
    const Rigidbody* rb = forces_[f]->GetComponent<Rigidbody>();
    forceBodies_[f] = rb != nullptr ? rb->slot_ : -1;
  }
}

// The step ------------------------------------------------------------------------------

void PhysicsWorld::PhysicsStep(float dt) {
  // Written as a negation so that NaN is rejected too; later phases divide by dt.
  if (!(dt > 0.0f)) return;
  if (colliders_.empty() && bodies_.empty()) {
    // With nothing registered no pair can still be touching, so no key is carried over.
    previousKeys_.clear();
    return;
  }
  // The order matters. Links come first because the phases index through them; mass properties
  // need the collider boxes; forces need the inverse masses; pair search needs the updated
  // velocities for its reach; waking must precede solving so that woken bodies take impulses.
  // Reports go last because handlers may change the lists the phases work on.
  ResolveAttachments();
  ReadBodies(dt);
  ReadColliders();
  ComputeMassProperties();
  ApplyForces(dt);
  FindPairs(dt);
  WakeTouchedSleepers();
  Solve(dt);
  Integrate(dt);
  ReportNewPairs();
}

// Copies pose and velocity into the entries the solver works on. It also compares the pose with
// the one left by the last step, to notice movement made from outside.
void PhysicsWorld::ReadBodies(float dt) {
  for (BodyEntry& body : bodies_) {
    Rigidbody& rb = *body.rigidbody;
    const Transform* t = rb.transform();
    body.position = t->position();
    body.rotation = t->rotation();
    body.dynamic = !rb.isKinematic_;
    const bool moved = rb.hasLastPose_ && (body.position != rb.lastPosition_ || body.rotation != rb.lastRotation_);
    if (body.dynamic) {
      if (moved) rb.WakeUp();  // teleported by game code
    } else {
      // A kinematic body gets its velocity from its change of pose: 0.1 units in a step of 0.02 s
      // is a speed of 5. Contacts use it to push dynamic bodies along. Without a previous pose it
      // counts as standing still.
      rb.velocity_ = rb.hasLastPose_ ? (body.position - rb.lastPosition_) / dt : Vector3(0.0f);
      rb.angularVelocity_ = Vector3(0.0f);
    }
    rb.lastPosition_ = body.position;
    rb.lastRotation_ = body.rotation;
    rb.hasLastPose_ = true;
    // Must come after the wake-up above, so that a teleported sleeper takes part in this same
    // step. Kinematic bodies are not awake in this sense and are not integrated.
    body.awake = body.dynamic && !rb.sleeping_;
    body.velocity = rb.velocity_;
    body.angularVelocity = rb.angularVelocity_;
    // Kept apart from velocity because solving changes that one; reports and non-moving sides of
    // contacts read this copy. ApplyForces refreshes it for awake bodies.
    body.velocityBefore = rb.velocity_;
  }
}

// Takes one snapshot of the boxes for the whole step. Integrate moves bodies one after another,
// and thanks to the snapshot its trigger sweeps do not depend on which bodies have already moved.
void PhysicsWorld::ReadColliders() {
  for (ColliderEntry& entry : colliders_) {
    entry.box = LiveBox(*entry.collider);
    entry.aabb = detail::BoxBounds(entry.box);
    entry.trigger = entry.collider->isTrigger();
    entry.layer = entry.collider->gameObject()->layer();
    entry.layerBit = LayerBit(entry.layer);
    // A collider with a non-finite box is left out of mass and pair finding for this step, so NaN
    // does not spread into the bodies.
    entry.valid = Finite(entry.aabb.center) && Finite(entry.aabb.extents);
  }
}

// Builds the box from the collider's present pose rather than from the step's snapshot, so Raycast
// also sees objects moved between steps.
detail::OrientedBox PhysicsWorld::LiveBox(const Collider& collider) const {
  Vector3 center, half;
  Quaternion rotation;
  collider.GetWorldBox(center, rotation, half);
  return detail::MakeBox(center, rotation, half);
}

// Spreads the body's mass over its solid boxes at uniform density. It is redone each step because
// the inertia is held in world axes and so changes as the body turns.
void PhysicsWorld::ComputeMassProperties() {
  for (BodyEntry& body : bodies_) {
    if (!body.dynamic) continue;
    Rigidbody& rb = *body.rigidbody;
    const float mass = rb.mass_;
    body.inverseMass = 1.0f / mass;
    // Centre of mass: volume-weighted centre of the solid boxes.
    float volume = 0.0f;
    Vector3 weighted(0.0f);
    for (int k = 0; k < body.colliderCount; ++k) {
      const ColliderEntry& c = colliders_[static_cast<std::size_t>(bodyColliders_[body.firstCollider + k])];
      if (!c.valid) continue;
      const float v = Volume(c.box);
      volume += v;
      // Volumes 1 at x = 0 and 3 at x = 4 sum to 12 over a volume of 4, which puts the centre at x
      // = 3.
      weighted += c.box.center * v;
    }
    body.centerOfMass = volume > 0.0f ? weighted / volume : body.position;
    // Inertia about the centre of mass in world axes: each box's own, moved by the
    // parallel-axis rule. Without volume the body is a unit cube of its mass.
    glm::mat3 inertia(mass / 6.0f);
    if (volume > 0.0f) {
      inertia = glm::mat3(0.0f);
      for (int k = 0; k < body.colliderCount; ++k) {
        const ColliderEntry& c = colliders_[static_cast<std::size_t>(bodyColliders_[body.firstCollider + k])];
        if (!c.valid) continue;
        // Each box gets the share of the mass that its volume has in the total, so the shares add
        // up to the body's mass.
        const float m = mass * Volume(c.box) / volume;
        const Vector3 s = c.box.half * 2.0f;
        const glm::mat3 local(Vector3(m * (s.y * s.y + s.z * s.z) / 12.0f, 0.0f, 0.0f),
                              Vector3(0.0f, m * (s.x * s.x + s.z * s.z) / 12.0f, 0.0f),
                              Vector3(0.0f, 0.0f, m * (s.x * s.x + s.y * s.y) / 12.0f));
        const glm::mat3 r = Axes(c.box);
        const Vector3 d = c.box.center - body.centerOfMass;
        // The first term turns the box's own inertia into world axes, the second adds the effect
        // of its distance d from the common centre. A box centred there has d = 0 and gets only
        // the first.
        inertia += r * local * glm::transpose(r) + m * (Dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
      }
      inertia += glm::mat3(1e-6f * mass);  // keeps flat boxes invertible
    }
    body.inverseInertia = glm::inverse(inertia);
    // Only position and rotation are undone, not scale. Integrate relies on this same form to get
    // from the centre of mass back to the transform's position.
    body.localCenterOfMass = Rotate(Inverse(body.rotation), body.centerOfMass - body.position);
    rb.localCenterOfMass_ = body.localCenterOfMass;
  }
}

// Gathers constant forces into the bodies' accumulators, then turns the accumulators into
// velocity. Positions stay untouched until contacts have been solved.
void PhysicsWorld::ApplyForces(float dt) {
  for (std::size_t f = 0; f < forces_.size(); ++f) {
    const int b = forceBodies_[f];
    if (b < 0) continue;
    const ConstantForce& cf = *forces_[f];
    Rigidbody& rb = *bodies_[static_cast<std::size_t>(b)].rigidbody;
    const Quaternion& q = bodies_[static_cast<std::size_t>(b)].rotation;
    // The relative part is given in the body's own axes and turned by the rotation read at the
    // start of the step.
    const Vector3 force = cf.force_ + Rotate(q, cf.relativeForce_);
    const Vector3 torque = cf.torque_ + Rotate(q, cf.relativeTorque_);
    if (force == Vector3(0.0f) && torque == Vector3(0.0f)) continue;
    rb.force_ += force;
    rb.torque_ += torque;
  }
  for (BodyEntry& body : bodies_) {
    Rigidbody& rb = *body.rigidbody;
    // A pending push wakes a sleeper, so a body under a nonzero constant force does not stay
    // asleep. Gravity is not counted here, otherwise no body using it could rest.
    const bool pushed = rb.force_ != Vector3(0.0f) || rb.torque_ != Vector3(0.0f) ||
                        rb.angularImpulse_ != Vector3(0.0f);
    if (body.dynamic && pushed && rb.sleeping_) {
      rb.WakeUp();
      body.awake = true;
    }
    if (body.awake) {
      Vector3 v = body.velocity;
      Vector3 w = body.angularVelocity;
      if (rb.useGravity_) v += gravity * dt;
      v += rb.force_ * (body.inverseMass * dt);
      // Torque acts over time and is scaled by dt; an angular impulse is already a change of
      // angular momentum and is not.
      w += body.inverseInertia * (rb.torque_ * dt + rb.angularImpulse_);
      // Dividing instead of multiplying by 1 - dt * drag keeps strong drag from reversing the
      // motion. With dt = 0.02 and drag 100 the speed falls to a third, where the other form would
      // give a factor of -1.
      v *= 1.0f / (1.0f + dt * rb.drag_);
      w *= 1.0f / (1.0f + dt * rb.angularDrag_);
      ApplyConstraints(rb.constraints_, v, w);
      body.velocity = v;
      body.angularVelocity = w;
      body.velocityBefore = v;
    }
    // Cleared for kinematic and sleeping bodies as well, so a push acts in one step at most and is
    // not saved up until the body becomes dynamic.
    rb.force_ = rb.torque_ = rb.angularImpulse_ = Vector3(0.0f);
  }
}

void PhysicsWorld::FindPairs(float dt) {
  // Colliders of moving dynamic bodies reach as far as they can move this step, so that
  // contacts are found before a fast body passes through a thin box.
  for (ColliderEntry& entry : colliders_) {
    entry.margin = 0.0f;
    if (entry.body >= 0 && !entry.trigger) {
      const BodyEntry& body = bodies_[static_cast<std::size_t>(entry.body)];
      if (body.awake)
        entry.margin = (Magnitude(body.velocity) + Magnitude(body.angularVelocity) * Magnitude(entry.box.half)) * dt +
                       2.0f * kLinearSlop;
    }
    // The box itself stays unchanged; only this search box grows by the margin.
    entry.reach = entry.aabb;
    entry.reach.extents += Vector3(entry.margin);
    // Invalid colliders get the largest key. A NaN key would break the consistent ordering that
    // std::sort requires.
    entry.sortKey = entry.valid && Finite(entry.reach.extents) ? entry.reach.min().x : FLT_MAX;
    if (entry.sortKey == FLT_MAX) entry.valid = false;
  }

  const std::size_t n = colliders_.size();
  auto less = [this](int i, int j) {
    const ColliderEntry& a = colliders_[static_cast<std::size_t>(i)];
    const ColliderEntry& b = colliders_[static_cast<std::size_t>(j)];
    // Ties fall back to the serial, so equal keys still have one definite order.
    return a.sortKey < b.sortKey || (a.sortKey == b.sortKey && a.serial < b.serial);
  };
  // order_ holds slots, so after a registration change the old sequence may point at the wrong
  // colliders and is started afresh.
  if (orderDirty_ || order_.size() != n) {
    order_.resize(n);
    for (std::size_t i = 0; i < n; ++i) order_[i] = static_cast<int>(i);
    std::sort(order_.begin(), order_.end(), less);
    orderDirty_ = false;
  } else {
    // Poses change little between steps: insertion sort is close to linear.
    for (std::size_t i = 1; i < n; ++i) {
      const int moving = order_[i];
      std::size_t j = i;
      while (j > 0 && less(moving, order_[j - 1])) {
        order_[j] = order_[j - 1];
        --j;
      }
      order_[j] = moving;
    }
  }

  pairs_.clear();
  manifolds_.clear();
  for (std::size_t ii = 0; ii < n; ++ii) {
    const ColliderEntry& a = colliders_[static_cast<std::size_t>(order_[ii])];
    if (!a.valid) break;  // invalid poses sort last
    const Vector3 aMin = a.reach.min(), aMax = a.reach.max();
    for (std::size_t jj = ii + 1; jj < n; ++jj) {
      const ColliderEntry& b = colliders_[static_cast<std::size_t>(order_[jj])];
      // Keys ascend, so once one box starts beyond a's right edge all later ones do too, and the
      // scan for a can stop. Only y and z remain to be compared.
      if (!b.valid || b.sortKey > aMax.x) break;
      const Vector3 bMin = b.reach.min(), bMax = b.reach.max();
      if (bMin.y > aMax.y || bMax.y < aMin.y || bMin.z > aMax.z || bMax.z < aMin.z) continue;
      TestPair(order_[ii], order_[jj]);
    }
  }
  // Key order is what ReportNewPairs needs to compare this step with the last in one pass, and it
  // gives the solver a fixed sequence. Manifolds are referred to by index, so sorting the pairs
  // leaves those links intact.
  std::sort(pairs_.begin(), pairs_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
}

void PhysicsWorld::TestPair(int i, int j) {
  // The older registration becomes a, so a pair has the same key and the same normal direction
  // however the sweep met it.
  if (colliders_[static_cast<std::size_t>(i)].serial > colliders_[static_cast<std::size_t>(j)].serial) std::swap(i, j);
  const ColliderEntry& a = colliders_[static_cast<std::size_t>(i)];
  const ColliderEntry& b = colliders_[static_cast<std::size_t>(j)];
  if (a.body < 0 && b.body < 0) return;  // static against static
  // Both being -1 was ruled out above, so equal indices here mean one shared body.
  if (a.body == b.body) return;          // parts of one body
  if (LayersIgnored(a.layer, b.layer)) return;
  Pair pair;
  pair.trigger = a.trigger || b.trigger;
  const bool dynamicA = a.body >= 0 && bodies_[static_cast<std::size_t>(a.body)].dynamic;
  const bool dynamicB = b.body >= 0 && bodies_[static_cast<std::size_t>(b.body)].dynamic;
  const bool dynamic = !pair.trigger && (dynamicA || dynamicB);
  const float margin = dynamic ? a.margin + b.margin : 0.0f;
  // Pairs to be solved are accepted across a gap of up to the combined margin, because the solver
  // has to act before they meet. Triggers and pairs without a dynamic body need a real overlap
  // beyond the tolerance.
  if (!detail::BoxesOverlap(a.box, b.box, dynamic ? -margin : Physics::kTouchTolerance, &pair.overlap)) return;
  pair.key = PairKey(a.serial, b.serial);
  pair.a = i;
  pair.b = j;
  // A pair accepted only because of its margin is solved but not reported as a contact.
  pair.touching = pair.overlap.depth > Physics::kTouchTolerance;
  pair.solve = dynamic;
  if (pair.solve) {
    pair.manifold = static_cast<int>(manifolds_.size());
    manifolds_.emplace_back();
    detail::BoxContacts(a.box, b.box, pair.overlap, margin, manifolds_.back());
  }
  pairs_.push_back(pair);
}

// Static, kinematic and sleeping sides all yield -1, which the solver treats as immovable.
int PhysicsWorld::MovingBody(int colliderSlot) const {
  const int b = colliders_[static_cast<std::size_t>(colliderSlot)].body;
  return b >= 0 && bodies_[static_cast<std::size_t>(b)].awake ? b : -1;
}

// Velocity from before contact solving, so a report shows the speed of impact and not what
// remained of it. Static colliders have none.
Vector3 PhysicsWorld::SideVelocity(int colliderSlot) const {
  const int b = colliders_[static_cast<std::size_t>(colliderSlot)].body;
  return b >= 0 ? bodies_[static_cast<std::size_t>(b)].velocityBefore : Vector3(0.0f);
}

void PhysicsWorld::WakeTouchedSleepers() {
  // A sleeping body wakes when something moving touches it.
  for (const Pair& pair : pairs_) {
    if (!pair.solve) continue;
    const int ba = colliders_[static_cast<std::size_t>(pair.a)].body;
    const int bb = colliders_[static_cast<std::size_t>(pair.b)].body;
    auto moving = [this](int b) {
      if (b < 0) return false;
      const BodyEntry& body = bodies_[static_cast<std::size_t>(b)];
      // A dynamic body must exceed the sleep speed, so settled neighbours do not keep waking each
      // other; a kinematic one wakes sleepers with any movement.
      return body.dynamic ? body.awake && SqrMagnitude(body.velocity) > kSleepLinearSpeed * kSleepLinearSpeed
                          : body.velocity != Vector3(0.0f);
    };
    for (int side = 0; side < 2; ++side) {
      const int sleeper = side == 0 ? ba : bb;
      const int other = side == 0 ? bb : ba;
      if (sleeper < 0) continue;
      BodyEntry& body = bodies_[static_cast<std::size_t>(sleeper)];
      if (!body.dynamic || body.awake || !moving(other)) continue;
      body.rigidbody->WakeUp();
      // The entry's flag is a copy taken in ReadBodies, so it is set here as well; MovingBody
      // reads it to let the body take impulses.
      body.awake = true;
    }
  }
}

// Turns each contact point into a constraint, then repeatedly corrects the body velocities one
// constraint at a time. Each correction disturbs its neighbours, and the repetition lets stacks
// and multi-point contacts converge. Only velocities change here; Integrate applies them to the
// poses.
void PhysicsWorld::Solve(float dt) {
  constraints_.clear();
  for (const Pair& pair : pairs_) {
    if (!pair.solve) continue;
    const int ba = MovingBody(pair.a);
    const int bb = MovingBody(pair.b);
    if (ba < 0 && bb < 0) continue;
    const detail::ContactManifold& m = manifolds_[static_cast<std::size_t>(pair.manifold)];
    const Collider& ca = *colliders_[static_cast<std::size_t>(pair.a)].collider;
    const Collider& cb = *colliders_[static_cast<std::size_t>(pair.b)].collider;
    const float friction = 0.5f * (ca.friction() + cb.friction());
    const float bounciness = 0.5f * (ca.bounciness() + cb.bounciness());
    static const glm::mat3 kNone(0.0f);
    const BodyEntry* A = ba >= 0 ? &bodies_[static_cast<std::size_t>(ba)] : nullptr;
    const BodyEntry* B = bb >= 0 ? &bodies_[static_cast<std::size_t>(bb)] : nullptr;
    const float imA = A ? A->inverseMass : 0.0f, imB = B ? B->inverseMass : 0.0f;
    // Zero inverse mass and inertia stand for an immovable side: it adds nothing to the effective
    // mass and its partner takes the whole correction.
    const glm::mat3& iiA = A ? A->inverseInertia : kNone;
    const glm::mat3& iiB = B ? B->inverseInertia : kNone;
    for (int p = 0; p < m.count; ++p) {
      Constraint c;
      c.bodyA = ba;
      c.bodyB = bb;
      // A side that is not solved keeps this fixed velocity throughout, which is how a moving
      // kinematic body carries or pushes others.
      c.velocityA = A ? Vector3(0.0f) : SideVelocity(pair.a);
      c.velocityB = B ? Vector3(0.0f) : SideVelocity(pair.b);
      c.normal = m.normal;
      Tangents(c.normal, c.tangent1, c.tangent2);
      c.rA = A ? m.points[p] - A->centerOfMass : Vector3(0.0f);
      c.rB = B ? m.points[p] - B->centerOfMass : Vector3(0.0f);
      c.normalMass = EffectiveMass(imA, iiA, c.rA, imB, iiB, c.rB, c.normal);
      c.tangentMass1 = EffectiveMass(imA, iiA, c.rA, imB, iiB, c.rB, c.tangent1);
      c.tangentMass2 = EffectiveMass(imA, iiA, c.rA, imB, iiB, c.rB, c.tangent2);
      c.friction = friction;
      const Vector3 va = A ? A->velocity + Cross(A->angularVelocity, c.rA) : c.velocityA;
      const Vector3 vb = B ? B->velocity + Cross(B->angularVelocity, c.rB) : c.velocityB;
      // Down to kLinearSlop deep the points may approach (a resting body settles that
      // deep, so its contact stays reported as touching); deeper ones are pushed back.
      const float depth = m.depths[p];
      // Speeds along the normal are positive when the bodies separate. For a gap of 0.1 and dt =
      // 0.02, the target is about -5, ignoring the slop: just fast enough to close the gap within
      // the step. For deeper points it is positive and removes the fraction kBaumgarte of the
      // excess depth per step.
      c.targetSpeed = depth < kLinearSlop ? (depth - kLinearSlop) / dt : kBaumgarte / dt * (depth - kLinearSlop);
      // Measured before any impulse is applied, so the bounce depends on the incoming speed. An
      // approach of -4 with bounciness 0.5 asks for a separating speed of 2. Slow approaches are
      // exempt, which lets resting bodies settle instead of jittering.
      const float approach = Dot(vb - va, c.normal);
      if (depth > 0.0f && approach < -kBounceThreshold)
        c.targetSpeed = Mathf::Max(c.targetSpeed, -bounciness * approach);
      constraints_.push_back(c);
    }
  }

  auto apply = [this](const Constraint& c, const Vector3& impulse) {
    if (c.bodyA >= 0) {
      BodyEntry& a = bodies_[static_cast<std::size_t>(c.bodyA)];
      // The normal points from a to b, so a positive impulse pushes b along it and a the opposite
      // way, keeping total momentum.
      a.velocity -= impulse * a.inverseMass;
      a.angularVelocity -= a.inverseInertia * Cross(c.rA, impulse);
    }
    if (c.bodyB >= 0) {
      BodyEntry& b = bodies_[static_cast<std::size_t>(c.bodyB)];
      b.velocity += impulse * b.inverseMass;
      b.angularVelocity += b.inverseInertia * Cross(c.rB, impulse);
    }
  };
  auto relative = [this](const Constraint& c) {
    const Vector3 va = c.bodyA >= 0 ? bodies_[static_cast<std::size_t>(c.bodyA)].velocity +
                                          Cross(bodies_[static_cast<std::size_t>(c.bodyA)].angularVelocity, c.rA)
                                    : c.velocityA;
    const Vector3 vb = c.bodyB >= 0 ? bodies_[static_cast<std::size_t>(c.bodyB)].velocity +
                                          Cross(bodies_[static_cast<std::size_t>(c.bodyB)].angularVelocity, c.rB)
                                    : c.velocityB;
    return vb - va;
  };
  for (int iteration = 0; iteration < kVelocityIterations; ++iteration) {
    for (Constraint& c : constraints_) {
      // Friction first, bounded by the normal impulse found so far.
      const float limit = c.friction * c.normalImpulse;
      for (int t = 0; t < 2; ++t) {
        const Vector3& tangent = t == 0 ? c.tangent1 : c.tangent2;
        float& accumulated = t == 0 ? c.tangentImpulse1 : c.tangentImpulse2;
        const float mass = t == 0 ? c.tangentMass1 : c.tangentMass2;
        const float lambda = -Dot(relative(c), tangent) * mass;
        // The running total is clamped, not the single correction, so a later iteration can take
        // back friction an earlier one applied. Each tangent has its own bound.
        const float next = Mathf::Clamp(accumulated + lambda, -limit, limit);
        apply(c, tangent * (next - accumulated));
        accumulated = next;
      }
      // The relative velocity is read again because the friction impulses have just changed it.
      // Solving the normal last gives non-penetration the final word in each pass.
      const float lambda = (c.targetSpeed - Dot(relative(c), c.normal)) * c.normalMass;
      // Contacts push but do not pull, so the total stays at or above zero. With 3 accumulated and
      // a correction of -5 the total becomes 0, and only -3 is applied.
      const float next = Mathf::Max(c.normalImpulse + lambda, 0.0f);
      apply(c, c.normal * (next - c.normalImpulse));
      c.normalImpulse = next;
    }
  }
}

// Applies the solved velocities to the poses of awake bodies, writes them back to the Rigidbody
// and decides which bodies fall asleep.
void PhysicsWorld::Integrate(float dt) {
  for (std::size_t b = 0; b < bodies_.size(); ++b) {
    BodyEntry& body = bodies_[b];
    if (!body.awake) continue;
    Rigidbody& rb = *body.rigidbody;
    ApplyConstraints(rb.constraints_, body.velocity, body.angularVelocity);
    body.angularVelocity = ClampMagnitude(body.angularVelocity, rb.maxAngularVelocity_);
    const Vector3 motion = body.velocity * dt;
    // Called once the velocity is final, so the sweep covers exactly the movement made below.
    SweepTriggers(static_cast<int>(b), motion);
    const Vector3 center = body.centerOfMass + motion;
    const Vector3& w = body.angularVelocity;
    Quaternion q = body.rotation;
    // Adds the rotation's rate of change, half the angular velocity times q, over dt. The sum is
    // no longer of unit length, hence the normalization.
    q = Normalized(q + (Quaternion(0.0f, w.x, w.y, w.z) * q) * (0.5f * dt));
    Transform* t = rb.transform();
    // The body turns about its centre of mass, so the transform's position is found by stepping
    // back from the new centre with the new rotation.
    t->SetPositionAndRotation(center - Rotate(q, body.localCenterOfMass), q);
    // Read back from the transform rather than taken from the values just set: ReadBodies compares
    // exactly, and a rounding difference would look like a teleport and wake the body.
    rb.lastPosition_ = t->position();
    rb.lastRotation_ = t->rotation();
    rb.velocity_ = body.velocity;
    rb.angularVelocity_ = body.angularVelocity;
    const bool still = SqrMagnitude(body.velocity) < kSleepLinearSpeed * kSleepLinearSpeed &&
                       SqrMagnitude(body.angularVelocity) < kSleepAngularSpeed * kSleepAngularSpeed;
    // Stillness must be unbroken: ten slow steps of 0.02 s count 0.2 s, and a single faster step
    // starts again from zero.
    rb.stillTime_ = still ? rb.stillTime_ + dt : 0.0f;
    if (rb.stillTime_ >= kTimeToSleep) rb.Sleep();
  }
}

// Finds triggers that a fast body crosses within one step, which the overlap test at the start of
// the step misses. Hits are collected in sweptTriggers_ because pairs_ is already sorted;
// ReportNewPairs merges them.
void PhysicsWorld::SweepTriggers(int b, const Vector3& motion) {
  const BodyEntry& body = bodies_[static_cast<std::size_t>(b)];
  // A slow body cannot pass through a trigger between two steps without overlapping it.
  float thinnest = FLT_MAX;
  for (int k = 0; k < body.colliderCount; ++k) {
    const detail::OrientedBox& box = colliders_[static_cast<std::size_t>(bodyColliders_[body.firstCollider + k])].box;
    thinnest = Mathf::Min(thinnest, Mathf::Min(box.half.x, Mathf::Min(box.half.y, box.half.z)));
  }
  // The limit is half the smallest half extent: a box 0.2 thick has a half extent of 0.1 and is
  // swept only when it moves more than 0.05.
  if (body.colliderCount == 0 || Magnitude(motion) <= 0.5f * thinnest) return;
  for (int k = 0; k < body.colliderCount; ++k) {
    const int moverSlot = bodyColliders_[body.firstCollider + k];
    const ColliderEntry& mover = colliders_[static_cast<std::size_t>(moverSlot)];
    Bounds swept = mover.aabb;
    // Encloses the start and end positions, so distant triggers are discarded before the costlier
    // box sweep.
    swept.Encapsulate(Bounds(mover.aabb.center + motion, mover.aabb.size()));
    for (std::size_t o = 0; o < colliders_.size(); ++o) {
      const ColliderEntry& other = colliders_[o];
      if (!other.trigger || !other.valid || other.body == b || LayersIgnored(mover.layer, other.layer)) continue;
      float fraction = 1.0f;
      if (!swept.Intersects(other.aabb) || !detail::SweepBoxes(mover.box, motion, other.box, fraction)) continue;
      Pair pair;
      // Uses the same serial order as TestPair, so a trigger found both ways gets the same key and
      // can be recognized as a duplicate.
      const bool moverFirst = mover.serial < other.serial;
      pair.a = moverFirst ? moverSlot : static_cast<int>(o);
      pair.b = moverFirst ? static_cast<int>(o) : moverSlot;
      pair.key = PairKey(colliders_[static_cast<std::size_t>(pair.a)].serial,
                         colliders_[static_cast<std::size_t>(pair.b)].serial);
      pair.trigger = pair.touching = true;
      sweptTriggers_.push_back(pair);
    }
  }
}

void PhysicsWorld::ReportNewPairs() {
  if (!sweptTriggers_.empty()) {
    pairs_.insert(pairs_.end(), sweptTriggers_.begin(), sweptTriggers_.end());
    sweptTriggers_.clear();
    // std::unique removes only neighbouring duplicates, so the merged list must be sorted first;
    // the comparison with the previous keys needs that order too.
    std::sort(pairs_.begin(), pairs_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    pairs_.erase(std::unique(pairs_.begin(), pairs_.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                 pairs_.end());
  }
  keys_.clear();
  reports_.clear();
  std::size_t previous = 0;
  for (const Pair& pair : pairs_) {
    if (!pair.touching) continue;
    // Recorded for continuing contacts as well as new ones, or a lasting contact would be reported
    // again every other step. A pair that parts drops out and is reported anew when it next
    // touches.
    keys_.push_back(pair.key);
    while (previous < previousKeys_.size() && previousKeys_[previous] < pair.key) ++previous;
    // Both lists ascend, so one cursor is enough. With previous keys 3 and 7 and current keys 3
    // and 9, 3 is skipped as continuing, the cursor passes 7, and 9 is reported.
    if (previous < previousKeys_.size() && previousKeys_[previous] == pair.key) continue;
    Report report;
    report.a = colliders_[static_cast<std::size_t>(pair.a)].collider;
    report.b = colliders_[static_cast<std::size_t>(pair.b)].collider;
    // The ids are taken now because an earlier handler may destroy a collider before its report is
    // delivered; the raw pointers alone could not show that.
    report.aId = report.a->id();
    report.bId = report.b->id();
    report.trigger = pair.trigger;
    report.velocityA = SideVelocity(pair.a);
    report.velocityB = SideVelocity(pair.b);
    if (!pair.trigger) {
      if (pair.manifold >= 0) {
        // Only the points actually in contact, not those the solver saw coming.
        const detail::ContactManifold& m = manifolds_[static_cast<std::size_t>(pair.manifold)];
        report.manifold.normal = m.normal;
        for (int i = 0; i < m.count; ++i) {
          if (m.depths[i] <= 0.0f) continue;
          report.manifold.points[report.manifold.count] = m.points[i];
          report.manifold.depths[report.manifold.count++] = m.depths[i];
        }
      } else {
        // Touching pairs without a dynamic body, such as kinematic against static, were not solved
        // and have no manifold yet, so their contact points are computed here.
        detail::BoxContacts(colliders_[static_cast<std::size_t>(pair.a)].box,
                            colliders_[static_cast<std::size_t>(pair.b)].box, pair.overlap, 0.0f, report.manifold);
      }
    }
    reports_.push_back(report);
  }
  // Swapping stores this step's keys and keeps the old buffer for reuse.
  previousKeys_.swap(keys_);
  // Handlers may enable, disable or move colliders: each side is checked before its call.
  for (const Report& report : reports_) {
    Deliver(report, true);
    Deliver(report, false);
  }
}

void PhysicsWorld::Deliver(const Report& report, bool toA) {
  // The ids are tested before either pointer is followed, since an earlier handler may have
  // destroyed one of the colliders.
  if (!Object::Alive(report.aId) || !Object::Alive(report.bId)) return;
  Collider* self = toA ? report.a : report.b;
  Collider* other = toA ? report.b : report.a;
  // A negative slot means the collider has been unregistered since the report was made, so neither
  // side is told about a contact with it.
  if (self->slot_ < 0 || other->slot_ < 0) return;

  Collision collision;
  if (!report.trigger) {
    collision.collider = other;
    collision.rigidbody = AttachedBody(*other);
    // For a collider on a child object the body's object is named, so handlers see the compound as
    // a whole; the collider field still tells which part was hit.
    collision.gameObject = collision.rigidbody != nullptr ? collision.rigidbody->gameObject() : other->gameObject();
    collision.transform = collision.gameObject->transform();
    // In both directions this is the receiver's velocity minus the other side's.
    collision.relativeVelocity = toA ? report.velocityA - report.velocityB : report.velocityB - report.velocityA;
    const float sign = toA ? -1.0f : 1.0f;  // the manifold's normal points from a to b
    collision.contactCount = report.manifold.count;
    for (int i = 0; i < report.manifold.count; ++i) {
      ContactPoint& contact = collision.contacts[static_cast<std::size_t>(i)];
      contact.point = report.manifold.points[i];
      // After the sign change the normal points towards the receiver, whichever side it is.
      contact.normal = report.manifold.normal * sign;
      contact.separation = -report.manifold.depths[i];
      contact.thisCollider = self;
      contact.otherCollider = other;
    }
  }

  GameObject* targets[2] = {self->gameObject(), nullptr};
  // A body on a parent object is told as well. When collider and body share an object it is listed
  // once, so its components are not called twice.
  if (Rigidbody* body = AttachedBody(*self); body != nullptr && body->gameObject() != targets[0])
    targets[1] = body->gameObject();
  const ObjectId otherId = other->id();
  for (GameObject* target : targets) {
    if (target == nullptr) continue;
    const ObjectId targetId = target->id();
    // Index loop: a handler may add components.
    for (std::size_t i = 0; i < target->components().size(); ++i) {
      // Repeated before each call because the previous handler may have deactivated or destroyed
      // either side; delivery to this side then ends.
      if (!Object::Alive(targetId) || !target->activeInHierarchy() || !Object::Alive(otherId)) return;
      Component* component = target->components()[i].get();
      if (component->IsDestroyPending()) continue;
      if (report.trigger) component->OnTriggerEnter(other);
      else component->OnCollisionEnter(collision);
    }
  }
}

// Queries ------------------------------------------------------------------------------

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& unitDirection, float maxDistance, int layerMask,
                           bool triggers, RaycastHit& hit) {
  bool found = false;
  // Tests each registered collider in turn with its live box, without the step's sorted order,
  // which may be out of date between steps.
  for (const ColliderEntry& entry : colliders_) {
    const Collider& collider = *entry.collider;
    const int layer = collider.gameObject()->layer();
    // A layer outside 0..31 has no bit and is missed by any mask.
    if ((static_cast<unsigned>(layerMask) & LayerBit(layer)) == 0) continue;
    if (collider.isTrigger() && !triggers) continue;
    float distance = 0.0f;
    Vector3 normal;
    if (!detail::RayBox(origin, unitDirection, maxDistance, LiveBox(collider), distance, normal)) continue;
    if (found && distance >= hit.distance) continue;  // enable order breaks ties
    found = true;
    hit.collider = entry.collider;
    hit.distance = distance;
    hit.normal = normal;
    // The direction must have unit length for distance to be in world units.
    hit.point = origin + unitDirection * distance;
  }
  // On a miss hit is left as the caller passed it.
  return found;
}

}  // namespace engine
