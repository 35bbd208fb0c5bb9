// Physics: contacts and triggers as the board uses them, queries, a falling coin, and
// bit-identical replays.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/engine_fixture.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/time.h"

namespace engine {
namespace {

using testing::EngineTest;

// Records every report its object receives.
class Reports : public Behaviour {
 public:
  void OnCollisionEnter(const Collision& collision) override { collisions.push_back(collision); }
  void OnTriggerEnter(Collider* other) override { triggers.push_back(other); }
  std::vector<Collision> collisions;
  std::vector<Collider*> triggers;
};

// Writes its object's position every physics step, as a car drives.
class Driver : public Behaviour {
 public:
  void FixedUpdate() override {
    transform()->SetPosition(transform()->position() + velocity * Time::fixedDeltaTime());
  }
  Vector3 velocity{0.0f};
};

class PhysicsTest : public EngineTest {
 protected:
  // One physics step per frame.
  void Steps(int n) { Frames(n, 0.02f); }

  GameObject* Box(const char* name, const Vector3& position, const Vector3& size, float yaw = 0.0f, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->transform()->SetPositionAndRotation(position, Euler(0.0f, yaw, 0.0f));
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
  }
  // A kinematic box that records its reports (a car).
  GameObject* Car(const char* name, const Vector3& position, const Vector3& size, float yaw = 0.0f) {
    GameObject* go = Box(name, position, size, yaw, 8);
    go->AddComponent<Rigidbody>()->SetIsKinematic(true);
    go->AddComponent<Reports>();
    go->AddComponent<Driver>();
    return go;
  }
  static Reports& Of(GameObject* go) { return *go->GetComponent<Reports>(); }
};

// The placement of the board: a rotation by yaw and the offsets it gives are not exact
// in floats, which is what the touch tolerance has to absorb.
Vector3 Along(float yaw, const Vector3& local) { return Rotate(Euler(0.0f, yaw, 0.0f), local); }

TEST_F(PhysicsTest, BoxesTouchOnlyWhenTheyOverlapOnEveryAxisAtEveryYaw) {
  struct Row {
    float yaw;
    Vector3 axis;  // world direction from the standing box to the other
    float gap;     // distance between the facing sides; negative: overlap
    bool contact;
  };
  std::vector<Row> rows;
  for (float yaw : {0.0f, 90.0f, 180.0f, 270.0f})
    for (Vector3 axis : {vec3::right, vec3::left, vec3::forward, vec3::back, vec3::up, vec3::down})
      for (float gap : {0.01f, 0.0f, -0.01f}) rows.push_back({yaw, axis, gap, gap < 0.0f});

  for (const Row& row : rows) {
    SCOPED_TRACE("yaw " + std::to_string(row.yaw) + " axis (" + std::to_string(row.axis.x) + "," +
                 std::to_string(row.axis.y) + "," + std::to_string(row.axis.z) + ") gap " + std::to_string(row.gap));
    // Two 1 x 1 x 2 cars with the same yaw; their extent along the axis depends on it.
    const Vector3 size(1.0f, 1.0f, 2.0f);
    const Vector3 extent = glm::abs(Along(row.yaw, size));
    const float touching = Dot(extent, glm::abs(row.axis));
    const Vector3 origin(3.0f, 0.0f, 4.0f);
    GameObject* standing = Car("standing", origin, size, row.yaw);
    GameObject* other = Car("other", origin + row.axis * (touching + row.gap), size, row.yaw);
    Steps(3);
    const std::size_t expected = row.contact ? 1 : 0;
    ASSERT_EQ(Of(standing).collisions.size(), expected);
    ASSERT_EQ(Of(other).collisions.size(), expected);
    if (row.contact) {
      EXPECT_EQ(Of(standing).collisions[0].gameObject, other);
      EXPECT_EQ(Of(other).collisions[0].gameObject, standing);
      // Each side's normal points from the other side towards itself.
      EXPECT_GT(Dot(Of(standing).collisions[0].GetContact(0).normal, -row.axis), 0.99f);
      EXPECT_GT(Dot(Of(other).collisions[0].GetContact(0).normal, row.axis), 0.99f);
    }
    Object::DestroyImmediate(standing);
    Object::DestroyImmediate(other);
  }
}

TEST_F(PhysicsTest, ACarDrivesPastItsNeighboursAndReportsTheWallItReachesOnce) {
  for (float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
    SCOPED_TRACE("yaw " + std::to_string(yaw));
    const Vector3 size(1.0f, 1.0f, 2.0f);
    const Vector3 base = Vector3(5.0f, 0.0f, 5.0f) + Along(yaw, Vector3(0.5f, 0.0f, -1.0f));
    // Three cars side by side on adjacent lanes, and one in front of the middle one.
    GameObject* left = Car("left", base - Along(yaw, vec3::right), size, yaw);
    GameObject* middle = Car("middle", base, size, yaw);
    GameObject* right = Car("right", base + Along(yaw, vec3::right), size, yaw);
    GameObject* ahead = Car("ahead", base + Along(yaw, Vector3(0.0f, 0.0f, 6.0f)), size, yaw);
    Steps(2);
    for (GameObject* car : {left, middle, right, ahead}) EXPECT_TRUE(Of(car).collisions.empty());

    // The middle car drives forwards at 10 units per second until it reaches the car ahead.
    middle->GetComponent<Driver>()->velocity = Along(yaw, vec3::forward) * 10.0f;
    Steps(25);
    EXPECT_TRUE(Of(left).collisions.empty());
    EXPECT_TRUE(Of(right).collisions.empty());
    ASSERT_EQ(Of(middle).collisions.size(), 1u);
    EXPECT_EQ(Of(middle).collisions[0].gameObject, ahead);
    ASSERT_EQ(Of(ahead).collisions.size(), 1u);
    // The kinematic body reports the speed its transform moved with.
    EXPECT_NEAR(Dot(middle->GetComponent<Rigidbody>()->velocity(), Along(yaw, vec3::forward)), 10.0f, 1e-3f);
    for (GameObject* car : {left, middle, right, ahead}) Object::DestroyImmediate(car);
  }
}

TEST_F(PhysicsTest, CollisionReportsReachTheOtherBodysObjectLayerTagAndComponents) {
  // A car: body with the collider on a child, as car templates are built.
  GameObject* car = GameObject::Create("car");
  car->AddComponent<Rigidbody>()->SetIsKinematic(true);
  auto* carReports = car->AddComponent<Reports>();
  car->AddComponent<Driver>()->velocity = {0.0f, 0.0f, 5.0f};
  GameObject* body = GameObject::Create("body", car->transform());
  body->SetLayer(8);
  auto* bodyCollider = body->AddComponent<BoxCollider>();
  bodyCollider->SetSize({1.0f, 1.0f, 2.0f});
  auto* childReports = body->AddComponent<Reports>();

  GameObject* cone = Box("cone", {0.0f, 0.0f, 2.0f}, {1.0f, 1.0f, 1.0f}, 0.0f, 9);
  cone->SetTag("Cone");
  auto* coneReports = cone->AddComponent<Reports>();
  Steps(8);

  ASSERT_EQ(carReports->collisions.size(), 1u);
  ASSERT_EQ(childReports->collisions.size(), 1u);  // the collider's object hears it too
  const Collision& seenByCar = carReports->collisions[0];
  EXPECT_EQ(seenByCar.gameObject, cone);
  EXPECT_EQ(seenByCar.gameObject->layer(), 9);
  EXPECT_TRUE(seenByCar.collider->CompareTag("Cone"));
  EXPECT_EQ(seenByCar.rigidbody, nullptr);
  EXPECT_GE(seenByCar.contactCount, 1);
  EXPECT_EQ(seenByCar.GetContact(0).thisCollider, bodyCollider);
  EXPECT_GT(Dot(seenByCar.GetContact(0).normal, vec3::back), 0.99f);

  ASSERT_EQ(coneReports->collisions.size(), 1u);
  const Collision& seenByCone = coneReports->collisions[0];
  EXPECT_EQ(seenByCone.collider, bodyCollider);
  EXPECT_EQ(seenByCone.gameObject, car);  // the body's object, not the child
  EXPECT_EQ(seenByCone.rigidbody, car->GetComponent<Rigidbody>());
  EXPECT_EQ(seenByCone.gameObject->GetComponent<Driver>(), car->GetComponent<Driver>());
  EXPECT_NEAR(seenByCone.relativeVelocity.z, -5.0f, 1e-3f);
}

TEST_F(PhysicsTest, ATriggerIsEnteredOncePerEntryOnBothSides) {
  GameObject* car = Car("car", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 2.0f});
  GameObject* key = Box("key", {0.0f, 0.0f, 4.0f}, {0.8f, 0.8f, 0.8f});
  key->SetTag("Key");
  auto* keyCollider = key->GetComponent<BoxCollider>();
  keyCollider->SetIsTrigger(true);
  auto* keyReports = key->AddComponent<Reports>();
  auto* driver = car->GetComponent<Driver>();

  driver->velocity = {0.0f, 0.0f, 5.0f};
  Steps(100);  // through the key and well past it
  ASSERT_EQ(Of(car).triggers.size(), 1u);
  EXPECT_EQ(Of(car).triggers[0], keyCollider);
  EXPECT_TRUE(Of(car).triggers[0]->CompareTag("Key"));
  ASSERT_EQ(keyReports->triggers.size(), 1u);
  EXPECT_EQ(keyReports->triggers[0], car->GetComponent<BoxCollider>());
  EXPECT_TRUE(Of(car).collisions.empty());
  EXPECT_TRUE(keyReports->collisions.empty());

  driver->velocity = {0.0f, 0.0f, -5.0f};  // back through it: a second entry
  Steps(100);
  EXPECT_EQ(Of(car).triggers.size(), 2u);
  EXPECT_EQ(keyReports->triggers.size(), 2u);

  // A static trigger and a static box never pair.
  GameObject* wall = Box("wall", {0.0f, 0.0f, 4.0f}, {3.0f, 1.0f, 0.5f});
  auto* wallReports = wall->AddComponent<Reports>();
  Steps(3);
  EXPECT_TRUE(wallReports->triggers.empty());
  EXPECT_EQ(keyReports->triggers.size(), 2u);
}

TEST_F(PhysicsTest, AFastBodyEntersAThinTriggerItCrossesWithinOneStep) {
  GameObject* gather = Box("gather", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 0.1f});
  gather->GetComponent<BoxCollider>()->SetIsTrigger(true);
  auto* gatherReports = gather->AddComponent<Reports>();
  GameObject* coin = Box("coin", {0.0f, 0.0f, -2.0f}, {0.6f, 0.6f, 0.1f});
  auto* body = coin->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  auto* coinReports = coin->AddComponent<Reports>();
  body->SetVelocity({0.0f, 0.0f, 60.0f});  // 1.2 units per step: never inside the trigger at a step
  Steps(4);
  EXPECT_GT(coin->transform()->position().z, 2.0f);
  ASSERT_EQ(coinReports->triggers.size(), 1u);
  EXPECT_EQ(coinReports->triggers[0], gather->GetComponent<BoxCollider>());
  EXPECT_EQ(gatherReports->triggers.size(), 1u);
}

TEST_F(PhysicsTest, DisabledCollidersAndInactiveObjectsTakePartInNothing) {
  struct Row {
    const char* what;
    std::function<void(GameObject*)> off;
    std::function<void(GameObject*)> on;
  };
  const std::vector<Row> rows = {
      {"collider disabled", [](GameObject* g) { g->GetComponent<BoxCollider>()->SetEnabled(false); },
       [](GameObject* g) { g->GetComponent<BoxCollider>()->SetEnabled(true); }},
      {"object inactive", [](GameObject* g) { g->SetActive(false); }, [](GameObject* g) { g->SetActive(true); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    GameObject* wall = Box("wall", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, 0.0f, 9);
    auto* wallReports = wall->AddComponent<Reports>();
    row.off(wall);
    GameObject* car = Car("car", {0.0f, 0.0f, 0.5f}, {1.0f, 1.0f, 1.0f});
    Steps(3);
    EXPECT_TRUE(Of(car).collisions.empty());
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0.0f, 0.0f, -10.0f}, vec3::forward, hit, Mathf::Infinity, LayerMask::Of(9)));
    EXPECT_TRUE(Physics::OverlapBox(vec3::zero, vec3::one, kQuaternionIdentity, LayerMask::Of(9)).empty());

    // Back on while overlapping: a new contact on both sides.
    row.on(wall);
    Steps(1);
    EXPECT_EQ(Of(car).collisions.size(), 1u);
    EXPECT_EQ(wallReports->collisions.size(), 1u);
    EXPECT_TRUE(Physics::Raycast({0.0f, 0.0f, -10.0f}, vec3::forward, hit, Mathf::Infinity, LayerMask::Of(9)));
    // Off and on again between two steps also counts as a new contact.
    row.off(wall);
    row.on(wall);
    Steps(1);
    EXPECT_EQ(Of(car).collisions.size(), 2u);
    Object::DestroyImmediate(wall);
    Object::DestroyImmediate(car);
  }
}

TEST_F(PhysicsTest, RaycastFindsTheNearestColliderOnTheMaskWithinTheLength) {
  GameObject* near = Box("near", {0.0f, 0.0f, 5.0f}, {1.0f, 1.0f, 1.0f}, 0.0f, 8);
  Box("far", {0.0f, 0.0f, 10.0f}, {1.0f, 1.0f, 1.0f}, 0.0f, 9);
  GameObject* trigger = Box("trigger", {0.0f, 0.0f, 2.0f}, {1.0f, 1.0f, 1.0f}, 0.0f, 10);
  trigger->GetComponent<BoxCollider>()->SetIsTrigger(true);
  struct Row {
    Vector3 origin, direction;
    float length;
    int mask;
    QueryTriggerInteraction triggers;
    const char* hit;  // null: no hit
    float distance;
  };
  const int cars = LayerMask::Of(8), obstacles = LayerMask::Of(9), buttons = LayerMask::Of(10);
  const auto global = QueryTriggerInteraction::UseGlobal;
  const Row rows[] = {
      {{0, 0, 0}, {0, 0, 1}, Mathf::Infinity, cars | obstacles, global, "near", 4.5f},
      {{0, 0, 0}, {0, 0, 1}, Mathf::Infinity, obstacles, global, "far", 9.5f},
      {{0, 0, 0}, {0, 0, 7}, 200.0f, obstacles, global, "far", 9.5f},  // direction of any length
      {{0, 0, 0}, {0, 0, 1}, 4.5f, cars, global, "near", 4.5f},        // the length is inclusive
      {{0, 0, 0}, {0, 0, 1}, 4.4f, cars, global, nullptr, 0.0f},
      {{0, 0, 0}, {0, 0, 1}, Mathf::Infinity, LayerMask::Of(13), global, nullptr, 0.0f},
      {{0, 0, 0}, {0, 0, -1}, Mathf::Infinity, LayerMask::kAllLayers, global, nullptr, 0.0f},
      {{0, 0, 5}, {0, 0, 1}, Mathf::Infinity, cars | obstacles, global, "far", 4.5f},  // starts inside "near"
      {{0, 0, 0}, {0, 0, 1}, Mathf::Infinity, LayerMask::kAllLayers, global, "trigger", 1.5f},
      {{0, 0, 0}, {0, 0, 1}, Mathf::Infinity, buttons | cars, QueryTriggerInteraction::Ignore, "near", 4.5f},
      {{3, 0, 5}, {-1, 0, 0}, Mathf::Infinity, cars, global, "near", 2.5f},
      {{0, 0, 0}, {0, 0, 0}, Mathf::Infinity, LayerMask::kAllLayers, global, nullptr, 0.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.hit ? row.hit : "none") + " at " + std::to_string(row.distance));
    RaycastHit hit;
    const bool found = Physics::Raycast(row.origin, row.direction, hit, row.length, row.mask, row.triggers);
    ASSERT_EQ(found, row.hit != nullptr);
    if (!found) continue;
    EXPECT_EQ(hit.collider->gameObject()->name(), row.hit);
    EXPECT_FLOAT_EQ(hit.distance, row.distance);
    EXPECT_TRUE(DirectionsEqual(hit.point, row.origin + Normalized(row.direction) * row.distance));
    EXPECT_TRUE(DirectionsEqual(hit.normal, -Normalized(row.direction)));
  }
  // Queries see a transform moved since the last step.
  near->transform()->SetPosition({0.0f, 0.0f, 3.0f});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0.0f, 0.0f, 0.0f}, vec3::forward, hit, Mathf::Infinity, cars));
  EXPECT_FLOAT_EQ(hit.distance, 2.5f);
  // A button on a world-space panel has a flat collider (no depth); a tap ray still hits it.
  GameObject* button = Box("button", {5.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 0.0f}, 0.0f, 10);
  button->SetTag("WorldSpaceButton");
  ASSERT_TRUE(Physics::Raycast({5.0f, 0.0f, -20.0f}, vec3::forward, hit, Mathf::Infinity, buttons));
  EXPECT_TRUE(hit.collider->CompareTag("WorldSpaceButton"));
  EXPECT_FLOAT_EQ(hit.distance, 20.0f);
}

TEST_F(PhysicsTest, OverlapBoxHonoursRotationMaskAndTheTouchRule) {
  Box("east", {1.1f, 0.0f, 0.0f}, {0.4f, 0.4f, 0.4f}, 0.0f, 8);
  Box("north", {0.0f, 0.0f, 1.1f}, {0.4f, 0.4f, 0.4f}, 0.0f, 8);
  Box("diagonal", {0.75f, 0.0f, 0.75f}, {0.2f, 0.2f, 0.2f}, 0.0f, 8);
  Box("touching", {0.0f, 0.3f, 0.0f}, {0.4f, 0.4f, 0.4f}, 0.0f, 8);  // meets the query's top face
  Box("obstacle", {1.1f, 0.0f, 0.0f}, {0.4f, 0.4f, 0.4f}, 0.0f, 9);
  struct Row {
    float yaw;
    int mask;
    std::vector<std::string> found;
  };
  const std::vector<Row> rows = {
      {0.0f, LayerMask::Of(8), {"east"}},
      {90.0f, LayerMask::Of(8), {"north"}},
      {315.0f, LayerMask::Of(8), {"diagonal"}},
      {0.0f, LayerMask::kAllLayers, {"east", "obstacle"}},
      {180.0f, LayerMask::Of(9), {"obstacle"}},
  };
  const Vector3 half(1.0f, 0.1f, 0.1f);  // a long thin bar along its local x
  for (const Row& row : rows) {
    SCOPED_TRACE("yaw " + std::to_string(row.yaw));
    const Quaternion rotation = Euler(0.0f, row.yaw, 0.0f);
    // A yaw of +90 turns +x into -z and the bar into the z axis.
    std::vector<std::string> names;
    for (Collider* c : Physics::OverlapBox(vec3::zero, half, rotation, row.mask)) names.push_back(c->name());
    EXPECT_EQ(names, row.found);
    EXPECT_EQ(Physics::CheckBox(vec3::zero, half, rotation, row.mask), !row.found.empty());
  }
  Collider* one[1] = {};
  EXPECT_EQ(Physics::OverlapBoxNonAlloc(vec3::zero, half, one, kQuaternionIdentity), 1);
  EXPECT_EQ(one[0]->name(), "east");
}

TEST_F(PhysicsTest, AFallingCoinLandsOnceAndComesToRestFlatOnTheFloor) {
  struct Row {
    float floorThickness;
    float speed;
  };
  // A thin floor and a fast coin would tunnel without the sweep of fast bodies.
  for (const Row& row : {Row{1.0f, 20.0f}, Row{0.1f, 40.0f}}) {
    SCOPED_TRACE("floor " + std::to_string(row.floorThickness) + " speed " + std::to_string(row.speed));
    GameObject* floor = Box("floor", {0.0f, -row.floorThickness * 0.5f, 0.0f}, {20.0f, row.floorThickness, 20.0f});
    floor->SetTag("Floor");
    GameObject* coin = GameObject::Create("coin");
    coin->transform()->SetPositionAndRotation({1.0f, 6.0f, -2.0f},
                                              Normalized(Quaternion(0.7f, 0.3f, 0.5f, 0.2f)));
    coin->AddComponent<BoxCollider>()->SetSize({0.6f, 0.1f, 0.6f});
    auto* body = coin->AddComponent<Rigidbody>();
    body->SetMass(0.5f);
    body->SetDrag(0.2f);
    auto* reports = coin->AddComponent<Reports>();
    body->SetVelocity({0.0f, -row.speed, 0.0f});

    Frames(240);  // four seconds at 60 frames per second
    ASSERT_EQ(reports->collisions.size(), 1u);
    EXPECT_TRUE(reports->collisions[0].gameObject->CompareTag("Floor"));
    const Transform* t = coin->transform();
    EXPECT_NEAR(t->position().y, 0.05f, 0.006f);  // resting on its face, slightly sunk
    EXPECT_GT(std::fabs(Dot(t->up(), vec3::up)), 0.999f);
    EXPECT_LT(Distance(Vector3(t->position().x, 0.0f, t->position().z), Vector3(1.0f, 0.0f, -2.0f)), 3.0f);
    EXPECT_LT(Magnitude(body->velocity()), 0.05f);
    EXPECT_TRUE(body->IsSleeping());

    // A constant force wakes it and pulls it along.
    auto* pull = coin->AddComponent<ConstantForce>();
    pull->SetForce({20.0f, 0.0f, 0.0f});
    Frames(30);
    EXPECT_FALSE(body->IsSleeping());
    EXPECT_GT(t->position().x, 2.0f);
    Object::DestroyImmediate(floor);
    Object::DestroyImmediate(coin);
  }
}

TEST_F(PhysicsTest, ForcesDragAndGravityMoveADynamicBody) {
  GameObject* go = GameObject::Create("body");
  go->AddComponent<BoxCollider>();
  auto* body = go->AddComponent<Rigidbody>();
  body->SetMass(2.0f);
  body->SetUseGravity(false);
  go->AddComponent<ConstantForce>()->SetForce({10.0f, 0.0f, 0.0f});
  Steps(50);  // one second
  EXPECT_NEAR(body->velocity().x, 5.0f, 1e-3f);  // F / m * t
  EXPECT_NEAR(go->transform()->position().x, 2.55f, 1e-3f);

  go->GetComponent<ConstantForce>()->SetEnabled(false);
  body->SetDrag(1.0f);
  Steps(1);
  EXPECT_NEAR(body->velocity().x, 5.0f / 1.02f, 1e-4f);

  body->SetVelocity(vec3::zero);
  body->SetDrag(0.0f);
  body->SetUseGravity(true);
  Steps(50);
  EXPECT_NEAR(body->velocity().y, -9.81f, 1e-3f);
  body->SetConstraints(kFreezePositionY);
  Steps(5);
  EXPECT_FLOAT_EQ(body->velocity().y, 0.0f);
}

// A scene that exercises everything: coins falling on a floor and on each other, cars
// driving back and forth and turning round at every contact, a trigger.
class Bouncer : public Driver {
 public:
  void OnCollisionEnter(const Collision&) override {
    velocity = -velocity;
    ++*turns;
  }
  int* turns = nullptr;
};

struct Trace {
  std::uint64_t hash = 1469598103934665603ull;
  int turns = 0;
  float highestCoin = 0.0f;
};

Trace RunScene(int steps) {
  Log::SetEcho(false);
  AppConfig config;
  config.dataPath = testing::FreshDirectory("physics-replay");
  config.loadPrefs = false;
  App app(config);
  Pcg32 random(7);
  Trace trace;
  GameObject* floor = GameObject::Create("floor");
  floor->transform()->SetPosition({5.0f, -0.5f, 5.0f});
  floor->AddComponent<BoxCollider>()->SetSize({30.0f, 1.0f, 30.0f});
  std::vector<Rigidbody*> coins;
  for (int i = 0; i < 16; ++i) {
    GameObject* coin = GameObject::Create("coin");
    coin->transform()->SetPositionAndRotation(
        {random.Range(3.0f, 7.0f), random.Range(2.0f, 8.0f), random.Range(3.0f, 7.0f)},
        Normalized(Quaternion(random.Value(), random.Value(), random.Value(), random.Value())));
    coin->AddComponent<BoxCollider>()->SetSize({0.6f, 0.1f, 0.6f});
    coins.push_back(coin->AddComponent<Rigidbody>());
    coins.back()->SetVelocity({0.0f, -random.Range(5.0f, 30.0f), 0.0f});
  }
  std::vector<Transform*> cars;
  for (int i = 0; i < 6; ++i) {
    GameObject* car = GameObject::Create("car");
    car->transform()->SetPositionAndRotation({static_cast<float>(i % 3) * 4.0f, 0.5f, i < 3 ? 0.0f : 12.0f},
                                             Euler(0.0f, i < 3 ? 0.0f : 180.0f, 0.0f));
    car->AddComponent<BoxCollider>()->SetSize({1.0f, 1.0f, 2.0f});
    car->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* bouncer = car->AddComponent<Bouncer>();
    bouncer->velocity = {0.0f, 0.0f, i < 3 ? 7.0f : -5.0f};
    bouncer->turns = &trace.turns;
    cars.push_back(car->transform());
  }
  GameObject* road = GameObject::Create("road");
  road->transform()->SetPosition({4.0f, 0.5f, 6.0f});
  road->AddComponent<BoxCollider>()->SetIsTrigger(true);

  auto mix = [&trace](const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) trace.hash = (trace.hash ^ bytes[i]) * 1099511628211ull;
  };
  for (int s = 0; s < steps; ++s) {
    app.Frame(0.02f);
    for (Rigidbody* coin : coins) {
      const Vector3 p = coin->transform()->position();
      const Quaternion q = coin->transform()->rotation();
      mix(&p, sizeof p);
      mix(&q, sizeof q);
      mix(&coin->velocity(), sizeof(Vector3));
    }
    for (Transform* car : cars) {
      const Vector3 p = car->position();
      mix(&p, sizeof p);
    }
  }
  for (Rigidbody* coin : coins) trace.highestCoin = Mathf::Max(trace.highestCoin, coin->transform()->position().y);
  return trace;
}

TEST(PhysicsReplay, TwoIdenticalRunsGiveBitIdenticalTraces) {
  const Trace first = RunScene(300);
  // Different heap layout for the second run: addresses must not matter.
  std::vector<std::unique_ptr<char[]>> clutter;
  for (int i = 0; i < 200; ++i) clutter.push_back(std::make_unique<char[]>(static_cast<std::size_t>(64 + i * 8)));
  const Trace second = RunScene(300);
  EXPECT_EQ(first.hash, second.hash);
  EXPECT_EQ(first.turns, second.turns);
  // The scene did what it is there for: cars met things, coins fell and landed.
  EXPECT_GT(first.turns, 3);
  EXPECT_LT(first.highestCoin, 1.0f);
  Log::SetEcho(true);
}

}  // namespace
}  // namespace engine
