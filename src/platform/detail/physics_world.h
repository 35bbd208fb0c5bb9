// Engine-internal: the physics world of one App, the module that owns the colliders,
// bodies and contact pairs behind physics.h. Game code goes through physics.h.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat3x3.hpp>

#include "platform/app.h"
#include "platform/detail/box_geometry.h"
#include "platform/physics.h"

namespace engine {

class PhysicsWorld final : public AppModule {
 public:
  PhysicsWorld();

  // The live App's world, created on first use.
  static PhysicsWorld& Current();

  void PhysicsStep(float fixedDeltaTime) override;

  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);
  void Add(ConstantForce& force);
  void Remove(ConstantForce& force);

  Rigidbody* AttachedBody(const Collider& collider);

  // Queries against the transforms as they are now. `triggers` says whether trigger
  // colliders count.
  bool Raycast(const Vector3& origin, const Vector3& unitDirection, float maxDistance, int layerMask, bool triggers,
               RaycastHit& hit);
  // Calls visit(Collider*) for each live collider overlapping `box`, in enable order,
  // until visit returns false.
  template <class F>
  void ForEachOverlap(const detail::OrientedBox& box, int layerMask, bool triggers, F&& visit);
  bool TriggersFor(QueryTriggerInteraction interaction) const {
    return interaction == QueryTriggerInteraction::UseGlobal ? queriesHitTriggers
                                                             : interaction == QueryTriggerInteraction::Collide;
  }

  // Settings (see Physics in physics.h).
  Vector3 gravity{0.0f, -9.81f, 0.0f};
  bool queriesHitTriggers = true;
  bool LayersIgnored(int layer1, int layer2) const;
  void SetLayersIgnored(int layer1, int layer2, bool ignore);

  // Tuning of the dynamic solver.
  static constexpr int kVelocityIterations = 10;
  static constexpr float kLinearSlop = 0.005f;       // overlap left in resting contacts
  static constexpr float kBaumgarte = 0.2f;          // share of deeper overlap removed per step
  static constexpr float kBounceThreshold = 1.0f;    // approach speed below which nothing bounces
  static constexpr float kSleepLinearSpeed = 0.05f;  // world units per second
  static constexpr float kSleepAngularSpeed = 0.1f;  // radians per second
  static constexpr float kTimeToSleep = 0.5f;        // seconds

  // Counts of the last step, for tests and benchmarks.
  int touchingPairCount() const { return static_cast<int>(pairs_.size()); }
  int colliderCount() const { return static_cast<int>(colliders_.size()); }

 private:
  struct ColliderEntry {
    Collider* collider = nullptr;
    std::uint32_t serial = 0;
    int body = -1;  // slot in bodies_, -1 when static
    bool trigger = false;
    bool valid = true;     // pose is finite
    int layer = 0;          // the object's layer
    unsigned layerBit = 0;  // its mask bit (0 for a layer outside 0..31)
    float margin = 0.0f;    // reach of speculative contacts: how far it may move this step
    float sortKey = 0.0f;   // reach.min.x, or the largest float for an invalid pose
    detail::OrientedBox box;
    Bounds aabb;
    Bounds reach;  // aabb grown by margin
  };
  struct BodyEntry {
    Rigidbody* rigidbody = nullptr;
    int firstCollider = 0;  // range in bodyColliders_ (solid colliders only)
    int colliderCount = 0;
    // Step state.
    bool dynamic = false;
    bool awake = false;
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 centerOfMass{0.0f};
    Vector3 localCenterOfMass{0.0f};  // in the body's rotated frame, before rotation
    float inverseMass = 0.0f;
    glm::mat3 inverseInertia{0.0f};   // world frame
    Vector3 velocity{0.0f};
    Vector3 angularVelocity{0.0f};
    Vector3 velocityBefore{0.0f};     // after forces, before contacts (reports)
  };
  struct Pair {
    std::uint64_t key = 0;  // lower serial in the high half
    int a = -1;             // collider slots, a has the lower serial
    int b = -1;
    bool trigger = false;
    bool touching = false;  // overlapping by the touch rule: reported, and kept in keys_
    bool solve = false;     // a dynamic contact for the solver (touching or about to)
    int manifold = -1;      // index in manifolds_
    detail::BoxOverlap overlap;
  };
  struct Constraint {
    int bodyA = -1;  // dynamic body slots, -1 for a side that does not move in the solver
    int bodyB = -1;
    Vector3 velocityA{0.0f};  // velocity of a side that does not move in the solver
    Vector3 velocityB{0.0f};
    Vector3 normal{0.0f};
    Vector3 tangent1{0.0f};
    Vector3 tangent2{0.0f};
    Vector3 rA{0.0f};
    Vector3 rB{0.0f};
    float normalMass = 0.0f;
    float tangentMass1 = 0.0f;
    float tangentMass2 = 0.0f;
    float targetSpeed = 0.0f;  // separating speed the normal impulse aims for
    float friction = 0.0f;
    float normalImpulse = 0.0f;
    float tangentImpulse1 = 0.0f;
    float tangentImpulse2 = 0.0f;
  };
  struct Report {
    Collider* a = nullptr;
    Collider* b = nullptr;
    ObjectId aId;
    ObjectId bId;
    bool trigger = false;
    Vector3 velocityA{0.0f};
    Vector3 velocityB{0.0f};
    detail::ContactManifold manifold;
  };

  void ResolveAttachments();
  void ReadBodies(float dt);
  void ReadColliders();
  void ComputeMassProperties();
  void ApplyForces(float dt);
  void FindPairs(float dt);
  void TestPair(int i, int j);
  void WakeTouchedSleepers();
  void Solve(float dt);
  void Integrate(float dt);
  // Triggers a fast body passes through during `motion` go to sweptTriggers_.
  void SweepTriggers(int body, const Vector3& motion);
  void ReportNewPairs();
  void Deliver(const Report& report, bool toA);
  detail::OrientedBox LiveBox(const Collider& collider) const;
  Vector3 SideVelocity(int colliderSlot) const;
  int MovingBody(int colliderSlot) const;  // dynamic awake body of a collider, or -1
  static std::uint64_t PairKey(std::uint32_t lo, std::uint32_t hi) {
    return (static_cast<std::uint64_t>(lo) << 32) | hi;
  }

  // Colliders, bodies and forces in the order they were enabled (removal closes the gap),
  // so every walk below is in a fixed order.
  std::vector<ColliderEntry> colliders_;
  std::vector<BodyEntry> bodies_;
  std::vector<ConstantForce*> forces_;
  std::vector<int> forceBodies_;    // body slot of each constant force, or -1
  std::vector<int> bodyColliders_;  // collider slots grouped by body
  bool attachmentsDirty_ = true;
  bool orderDirty_ = true;
  std::uint32_t nextSerial_ = 1;
  std::uint32_t ignoredLayers_[32] = {};

  std::vector<int> order_;  // collider slots by sortKey (sort-and-sweep)
  std::vector<Pair> pairs_;  // touching and solver pairs of this step, by key
  std::vector<Pair> sweptTriggers_;
  std::vector<detail::ContactManifold> manifolds_;
  std::vector<Constraint> constraints_;
  std::vector<std::uint64_t> keys_;
  std::vector<std::uint64_t> previousKeys_;
  std::vector<Report> reports_;
};

template <class F>
void PhysicsWorld::ForEachOverlap(const detail::OrientedBox& box, int layerMask, bool triggers, F&& visit) {
  const Bounds queryBounds = detail::BoxBounds(box);
  // Index loop: a visitor may enable or disable colliders.
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    const Collider& collider = *colliders_[i].collider;
    const int layer = collider.gameObject()->layer();
    if (layer < 0 || layer > 31 || (layerMask & (1 << layer)) == 0) continue;
    if (collider.isTrigger() && !triggers) continue;
    const detail::OrientedBox other = LiveBox(collider);
    if (!queryBounds.Intersects(detail::BoxBounds(other))) continue;
    if (!detail::BoxesOverlap(box, other, Physics::kTouchTolerance, nullptr)) continue;
    if (!visit(colliders_[i].collider)) return;
  }
}

}  // namespace engine
