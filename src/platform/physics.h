// Physics: box colliders, rigid bodies, a constant-force component, contact and trigger
// reports, ray casts and box-overlap queries. Our own and deterministic: the same inputs
// give bit-identical results natively and in WebAssembly.
//
// Bodies. A collider belongs to the nearest Rigidbody on its object or up its parents
// (its attached rigidbody); a collider without one is static. A kinematic body is moved
// by writing its transform (cars write their position every physics step); a dynamic
// body is moved by the simulation: gravity, forces, drag and contacts, with full 3D
// rotation, and its transform is written back after each step. Static and kinematic
// colliders are read from their transforms every step, so tweened obstacles and walls
// are where their transforms say.
//
// Contacts. Two colliders touch when their boxes overlap by more than kTouchTolerance
// (0.1 mm) along every separating axis: boxes whose faces merely meet, like cars on
// adjacent cells, do not touch. Pairs are tested when at least one side has a
// rigidbody (static against static never). On the step where a pair starts touching:
// - both solid: OnCollisionEnter(collision) on each side, describing the other side;
// - either a trigger: OnTriggerEnter(otherCollider) on each side.
// A pair reports again only after it stopped touching (or one side was disabled) and
// touches anew. Reports go to every component of the collider's object and, when the
// attached rigidbody sits on another object, of that object too; they are sent in a
// fixed order (pairs by the order their colliders were enabled, lower side first).
// Dynamic bodies are pushed apart from what they touch and come to rest; kinematic and
// static colliders are never pushed. Disabled colliders and colliders of inactive
// objects take part in nothing: no contacts, no triggers, no query results.
//
// Step (App::Frame runs it after FixedUpdate in every fixed step): read poses from the
// transforms, add gravity and forces, find touching pairs (sort-and-sweep broad phase,
// separating-axis narrow phase), resolve dynamic contacts (sequential impulses on
// contacts found as far ahead as a body can move in the step, so fast bodies cannot
// pass through thin boxes), move dynamic bodies and write their transforms, then
// report new pairs.
//
// Queries read the transforms as they are at the moment of the call.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/game_object.h"
#include "platform/ray.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
struct RaycastHit;

// Layer masks: bit n selects layer n (GameObject::layer).
namespace LayerMask {
inline constexpr int kAllLayers = ~0;
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
constexpr int Of(int layer) { return 1 << layer; }
}  // namespace LayerMask

// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Base of colliders: the settings every shape shares. Registered with the physics
// world while live (object active in the hierarchy and the collider enabled).
class Collider : public Behaviour {
 public:
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }
  // Surface response of dynamic contacts; a pair uses the mean of its two colliders.
  float friction() const { return friction_; }
  void SetFriction(float friction) { friction_ = friction < 0.0f ? 0.0f : friction; }
  float bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness) { bounciness_ = Mathf::Clamp01(bounciness); }

  // The rigidbody this collider moves with; null for a static collider or while not live.
  Rigidbody* attachedRigidbody() const;
  // World-aligned box around the collider now.
  Bounds bounds() const;
  // This collider alone against a ray (unit direction), within maxDistance.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

  // The collider's box in world space: centre, rotation and half extents (world units).
  virtual void GetWorldBox(Vector3& center, Quaternion& rotation, Vector3& halfExtents) const = 0;

 protected:
  Collider() = default;
  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  float friction_ = 0.6f;
  float bounciness_ = 0.0f;
  int slot_ = -1;              // index in the physics world while registered
  std::uint32_t serial_ = 0;   // registration number, unique within an App; orders pairs
};

// A box in the object's local space, scaled with the object (absolute scale).
class BoxCollider final : public Collider {
 public:
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& center) { center_ = center; }
  const Vector3& size() const { return size_; }
  void SetSize(const Vector3& size) { size_ = glm::abs(size); }

  void GetWorldBox(Vector3& center, Quaternion& rotation, Vector3& halfExtents) const override;

 private:
  Vector3 center_{0.0f};
  Vector3 size_{1.0f};
};

enum class ForceMode {
  Force,           // mass * distance / time^2, applied over the next step
  Acceleration,    // distance / time^2, applied over the next step, mass ignored
  Impulse,         // mass * distance / time, at once
  VelocityChange,  // distance / time, at once, mass ignored
};

// Axes a dynamic body may not move along or turn about (world axes).
enum RigidbodyConstraints : unsigned {
  kConstraintsNone = 0,
  kFreezePositionX = 1u << 1,
  kFreezePositionY = 1u << 2,
  kFreezePositionZ = 1u << 3,
  kFreezeRotationX = 1u << 4,
  kFreezeRotationY = 1u << 5,
  kFreezeRotationZ = 1u << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

// A physics body. Its pose is its object's transform; mass properties come from the
// attached box colliders (centre of mass at their volume-weighted centre).
class Rigidbody final : public Component {
 public:
  float mass() const { return mass_; }
  void SetMass(float mass) { mass_ = mass > 1e-7f ? mass : 1e-7f; }
  // Linear and angular damping, per second: v *= 1 / (1 + drag * dt) every step.
  float drag() const { return drag_; }
  void SetDrag(float drag) { drag_ = drag < 0.0f ? 0.0f : drag; }
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag) { angularDrag_ = drag < 0.0f ? 0.0f : drag; }
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use) { useGravity_ = use; }
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  unsigned constraints() const { return constraints_; }
  void SetConstraints(unsigned constraints) { constraints_ = constraints; }

  // World units per second. A kinematic body reports the velocity its transform moved
  // with over the last step; setting it has no effect on where a kinematic body goes.
  const Vector3& velocity() const { return velocity_; }
  void SetVelocity(const Vector3& velocity);
  // Radians per second about the world axes, at most maxAngularVelocity (7 by default:
  // a fast spin would turn a body through what it lands on within one step).
  const Vector3& angularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(const Vector3& angularVelocity);
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float radiansPerSecond) { maxAngularVelocity_ = radiansPerSecond < 0.0f ? 0.0f : radiansPerSecond; }

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

  // A dynamic body that stayed nearly still for half a second sleeps: it is not moved
  // until something wakes it (a force, a velocity, a contact with a moving body, its
  // transform being moved).
  bool IsSleeping() const { return sleeping_; }
  void Sleep();
  void WakeUp();

  Vector3 worldCenterOfMass() const;

 protected:
  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class PhysicsWorld;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  float maxAngularVelocity_ = 7.0f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool sleeping_ = false;
  unsigned constraints_ = kConstraintsNone;
  Vector3 velocity_{0.0f};
  Vector3 angularVelocity_{0.0f};
  Vector3 force_{0.0f};   // accumulated for the next step, in force units
  Vector3 torque_{0.0f};
  Vector3 angularImpulse_{0.0f};
  Vector3 localCenterOfMass_{0.0f};  // from the position, in the body's rotated frame
  float stillTime_ = 0.0f;  // seconds spent below the sleep thresholds
  Vector3 lastPosition_{0.0f};        // pose the world last saw or wrote, to notice moves
  Quaternion lastRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  bool hasLastPose_ = false;
  int slot_ = -1;
};

// Adds its forces to the Rigidbody on the same object every physics step while live.
class ConstantForce final : public Behaviour {
 public:
  // World-space force and torque, and the same in the body's local axes.
  const Vector3& force() const { return force_; }
  void SetForce(const Vector3& force) { force_ = force; }
  const Vector3& relativeForce() const { return relativeForce_; }
  void SetRelativeForce(const Vector3& force) { relativeForce_ = force; }
  const Vector3& torque() const { return torque_; }
  void SetTorque(const Vector3& torque) { torque_ = torque; }
  const Vector3& relativeTorque() const { return relativeTorque_; }
  void SetRelativeTorque(const Vector3& torque) { relativeTorque_ = torque; }

 protected:
  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class PhysicsWorld;
  Vector3 force_{0.0f};
  Vector3 relativeForce_{0.0f};
  Vector3 torque_{0.0f};
  Vector3 relativeTorque_{0.0f};
  int slot_ = -1;
};

struct ContactPoint {
  Vector3 point{0.0f};
  Vector3 normal{0.0f};     // unit, from the other collider towards this one
  float separation = 0.0f;  // negative: depth of the overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What OnCollisionEnter tells one side about the other. Valid during the call only.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // the other collider's rigidbody; null if static
  GameObject* gameObject = nullptr;  // the other rigidbody's object, else the collider's
  Transform* transform = nullptr;    // that object's transform
  Vector3 relativeVelocity{0.0f};    // this side's velocity minus the other's
  int contactCount = 0;
  std::array<ContactPoint, 8> contacts{};

  const ContactPoint& GetContact(int index) const { return contacts[static_cast<std::size_t>(index)]; }
};

struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point{0.0f};
  Vector3 normal{0.0f};  // outward normal of the face hit
  float distance = 0.0f;
  Rigidbody* rigidbody() const { return collider != nullptr ? collider->attachedRigidbody() : nullptr; }
  Transform* transform() const { return collider != nullptr ? collider->transform() : nullptr; }
};

class Physics {
 public:
  // Overlap beyond which two boxes touch (world units).
  static constexpr float kTouchTolerance = 1e-4f;

  // World units per second squared; (0, -9.81, 0) by default.
  static Vector3 gravity();
  static void SetGravity(const Vector3& gravity);
  // Whether queries see triggers when they say UseGlobal (true by default).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
  // Pairs of layers whose colliders never touch (queries are not affected).
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  // The nearest collider on a layer of layerMask that the ray from origin along direction
  // (any length; normalised here) enters within maxDistance. Rays that start inside a
  // collider do not see it. Equal distances go to the collider enabled first.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = Mathf::Infinity, int layerMask = LayerMask::kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                      int layerMask = LayerMask::kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Colliders on a layer of layerMask that overlap the box (by the touch rule above), in
  // the order they were enabled. The NonAlloc form fills `results` and returns the count
  // written; CheckBox only says whether there is one.
  static std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation = kQuaternionIdentity,
                                           int layerMask = LayerMask::kAllLayers,
                                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static int OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                                const Quaternion& orientation = kQuaternionIdentity,
                                int layerMask = LayerMask::kAllLayers,
                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool CheckBox(const Vector3& center, const Vector3& halfExtents,
                       const Quaternion& orientation = kQuaternionIdentity, int layerMask = LayerMask::kAllLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace engine
