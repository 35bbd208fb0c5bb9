// BoardTemplates: cars, obstacles, key and coin, built in code.
#include "scene/board_templates.h"

#include <memory>

#include "board/coin.h"
#include "board/key_controller.h"
#include "board/layers.h"
#include "board/movable_controller.h"
#include "board/obstacle_collision_animation.h"
#include "board/obstacle_collision_particle.h"
#include "board/obstacle_controller.h"
#include "level/kind_model.h"
#include "platform/animator.h"
#include "platform/mesh_renderer.h"
#include "platform/particle_system.h"
#include "platform/physics.h"
#include "platform/templates.h"
#include "scene/art/palette.h"
#include "scene/low_poly_meshes.h"
#include "scene/scene_parts.h"

using engine::GameObject;
using engine::Vector3;
using Parts = ScenePartsBuilder;

namespace {

// Taken off at both ends of each axis: a 1 x 2 car gets a collider of 0.8 x 1.8, and two
// neighbours are 0.2 apart.
constexpr float kInset = BoardTemplates::kColliderInset;

// The looks of cars by model: the body's mesh of a footprint in a car skin.
struct CarLook {
  CarModel model;
  // A plain function pointer keeps the table constexpr, so that it can be checked at compile time
  // below.
  engine::MeshHandle (*mesh)(int width, int length, int skin);
};
constexpr CarLook kCarLooks[] = {{CarModel::Car, LowPolyMeshes::Car}, {CarModel::Lorry, LowPolyMeshes::Lorry}};

// Every model the records can name (level/kind_model.h) has exactly one look in `looks`.
template <class Look, std::size_t N, class Model, std::size_t M>
constexpr bool OneLookPerModel(const Look (&looks)[N], const ModelName<Model> (&models)[M]) {
  for (const ModelName<Model>& named : models) {
    // Counts the matches instead of stopping at the first, so a model listed twice fails as well
    // as one left out.
    int found = 0;
    for (const Look& look : looks) found += look.model == named.model ? 1 : 0;
    if (found != 1) return false;
  }
  // The loop can't notice a look whose model has no name in the records. With each name matched
  // once, a third look beside two names would pass it, but 3 is not 2.
  return N == M;
}
// A model added to the records without a row in the table stops the build here, before any level
// can ask for it.
static_assert(OneLookPerModel(kCarLooks, kCarModels), "every car model has one look");

// Returns a reference into the table, so it is meant for tables that outlive the call, like the
// two constexpr ones in this file.
template <class Look, std::size_t N, class Model>
const Look& LookOf(const Look (&looks)[N], Model model) {
  for (const Look& look : looks)
    if (look.model == model) return look;
  // Given the static_asserts, only a value that is not a named model gets here. It takes the first
  // row, so the order of a table decides the fallback: a car, or a block.
  return looks[0];
}

// The root holds the physics and the controller, and the visible body is a child. Width runs along
// x and length along z, with the front at +z.
void BuildCar(GameObject& root, const MovableObject& kind, int skin) {
  const engine::Vector2Int size = kind.size;
  const float w = static_cast<float>(size.x), l = static_cast<float>(size.y);
  root.SetLayer(Layers::Cars);
  auto* body = root.AddComponent<engine::Rigidbody>();
  // The car is moved by code: forces, collisions and gravity do not push it, though it still takes
  // part in collision detection.
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  auto* collider = root.AddComponent<engine::BoxCollider>();
  collider->SetSize({w - 2.0f * kInset, 0.8f, l - 2.0f * kInset});
  // With a height of 0.8 the box spans 0.1 to 0.9, clear of the ground under the wheels.
  collider->SetCenter({0.0f, 0.5f, 0.0f});
  const engine::MeshHandle mesh = LookOf(kCarLooks, kind.model).mesh(size.x, size.y, skin);
  // The car meshes are built with their length along x and the front at -x. The quarter turn
  // brings the front to +z, in line with the collider and the particles; without it the body would
  // lie across its cells.
  engine::MeshRenderer* renderer =
      Parts::Model("Body", root.transform(), mesh, Parts::Material("CarBody", "Unpark/Car"), Vector3(0.0f),
                   Vector3(0.0f, 90.0f, 0.0f));
  auto* car = root.AddComponent<MovableController>();
  car->acceleration = 60.0f;
  car->maxSpeed = 20.0f;
  car->movableRenderer = renderer;
  car->collidablePart = renderer->transform();
  // The exhaust sits at the rear edge of the cells and the hit puff at the front edge: for a car 3
  // long, at z = -1.5 and z = 1.5. Both are children of the root, so they travel with the car.
  car->exhaustParticle = Parts::Styled(Parts::Particles("Exhaust", root.transform(), {0.0f, 0.2f, -l / 2.0f},
                                                       art::Hex("#ADB5BDCC"), true, 0),
                                       Parts::Effect::Exhaust);
  car->hitParticle = Parts::Styled(
      Parts::Particles("Hit", root.transform(), {0.0f, 0.35f, l / 2.0f}, art::Hex("#FFFFFFE6"), false, 12), Parts::Effect::Puff);
}

// A short squash of the body for each side it is hit on.
std::shared_ptr<const engine::AnimatorController> HitAnimations() {
  auto controller = std::make_shared<engine::AnimatorController>();
  // Must be added first: the way back from each squash goes to state 0.
  controller->AddState("Idle");
  const char* triggers[] = {"Collided Trigger", "Collided 90 Degrees Trigger", "Collided 180 Degrees Trigger",
                            "Collided 270 Degrees Trigger"};
  for (int i = 0; i < 4; ++i) {
    engine::AnimationClip clip;
    clip.length = 0.25f;
    // Even entries (0 and 180 degrees) shorten z and widen x, odd ones (90 and 270) the reverse.
    // All lower the body to 0.9.
    const Vector3 squash = i % 2 == 0 ? Vector3(1.08f, 0.9f, 0.95f) : Vector3(0.95f, 0.9f, 1.08f);
    clip.tracks.push_back({"", engine::AnimatedProperty::LocalScale,
                           {{0.0f, engine::vec3::one}, {0.1f, squash}, {0.25f, engine::vec3::one}}});
    // One string names both the state and the trigger that starts it. The clip peaks at 0.1 and is
    // back at full size at 0.25, its end, so returning to idle makes no jump.
    const int state = controller->AddState(triggers[i], std::move(clip));
    // From any state, so a new hit can break into the squash of an earlier one.
    controller->AddTransition(engine::AnimatorTransition::kAnyState, state, triggers[i]);
    controller->AddTransition(state, 0);
  }
  return controller;
}

// The looks of obstacles by model. Each builds the body under the obstacle's root (which
// has its collider and controller) and wires how it answers a hit.
struct ObstacleParts {
  // References to objects that BuildObstacle has just made, bundled for the length of one build
  // call. A builder may store pointers to the parts themselves, but not to this bundle, which is a
  // temporary.
  GameObject& root;
  const Obstacle& kind;
  int skin;
  ObstacleController& obstacle;
  engine::BoxCollider& collider;
  engine::Material* lit;
};

// The barrier: a post and an arm that opens and closes, blocking while it is down.
void BuildBarrier(const ObstacleParts& p) {
  engine::MeshRenderer* post = Parts::Model("Body", p.root.transform(), LowPolyMeshes::BarrierPost(p.kind.size.y, p.skin), p.lit);
  p.obstacle.collidablePart = post->transform();
  // The arm depends on the length only and looks the same in each skin; the post takes the skin
  // too.
  engine::MeshRenderer* arm = Parts::Model("Arm", p.root.transform(), LowPolyMeshes::BarrierArm(p.kind.size.y), p.lit);
  p.obstacle.movablePart = arm->transform();
  p.obstacle.blockingCollider = &p.collider;
  p.obstacle.isMoving = true;
  using Ease = Korvane::Ease::Type;
  const Vector3 up(0.0f, 1.4f, 0.0f), down(0.0f);
  // The arm rises 1.4 in 0.6, waits 1.6, drops in 0.6 and waits 2.2, a round of 5.0. A wait is a
  // step whose target is where the arm already is. The last value is false for both `up` steps and
  // true for both `down` steps, so it is already true while the arm is dropping.
  p.obstacle.movementData = {{Ease::SineInOut, 0.6f, up, false},
                             {Ease::Linear, 1.6f, up, false},
                             {Ease::BounceOut, 0.6f, down, true},
                             {Ease::Linear, 2.2f, down, true}};
}

// Shared by the obstacles with a single body. The renderer is returned so that the caller can add
// components to the body's own object.
engine::MeshRenderer* StandingBody(const ObstacleParts& p, engine::MeshHandle mesh) {
  engine::MeshRenderer* body = Parts::Model("Body", p.root.transform(), mesh, p.lit);
  p.obstacle.collidablePart = body->transform();
  return body;
}

// The cone: a puff where it is hit.
void BuildCone(const ObstacleParts& p) {
  StandingBody(p, LowPolyMeshes::Cone(p.skin));
  engine::ParticleSystem* puff = Parts::Styled(
      Parts::Particles("Puff", p.root.transform(), {0.0f, 0.3f, 0.0f}, art::Hex("#FFE8D6"), false, 10), Parts::Effect::Puff);
  // The component goes on the particle system's own object and is linked both ways: it knows its
  // particles, and the obstacle knows it.
  auto* particle = puff->gameObject()->AddComponent<ObstacleCollisionParticle>();
  particle->particle = puff;
  p.obstacle.collisionParticle = particle;
}

// The block: a squash of its body for the side it is hit on.
void BuildBlock(const ObstacleParts& p) {
  engine::MeshRenderer* body = StandingBody(p, LowPolyMeshes::Block(p.kind.size.x, p.kind.size.y, p.skin));
  // On the body, not the root: the squash then scales the mesh alone, and the collider on the root
  // keeps its size.
  auto* animator = body->gameObject()->AddComponent<engine::Animator>();
  animator->SetController(HitAnimations());
  auto* animation = body->gameObject()->AddComponent<ObstacleCollisionAnimation>();
  animation->animator = animator;
  p.obstacle.collisionAnimation = animation;
}

struct ObstacleLook {
  ObstacleModel model;
  void (*build)(const ObstacleParts& parts);
};
// Block stands first, which also makes it the look LookOf falls back on.
constexpr ObstacleLook kObstacleLooks[] = {
    {ObstacleModel::Block, BuildBlock}, {ObstacleModel::Cone, BuildCone}, {ObstacleModel::Barrier, BuildBarrier}};
static_assert(OneLookPerModel(kObstacleLooks, kObstacleModels), "every obstacle model has one look");

void BuildObstacle(GameObject& root, const Obstacle& kind, int skin) {
  const float w = static_cast<float>(kind.size.x), l = static_cast<float>(kind.size.y);
  root.SetLayer(Layers::Obstacles);
  // The collider and the controller have to exist before the look is built, because the builders
  // get references to them and fill in the controller's fields.
  auto* collider = root.AddComponent<engine::BoxCollider>();
  collider->SetSize({w - 2.0f * kInset, 1.0f, l - 2.0f * kInset});
  collider->SetCenter({0.0f, 0.5f, 0.0f});
  auto* obstacle = root.AddComponent<ObstacleController>();
  // The braces fill ObstacleParts by position, so the order here must follow its fields.
  LookOf(kObstacleLooks, kind.model).build({root, kind, skin, *obstacle, *collider, Parts::Material("Lit")});
}

void BuildKey(GameObject& root) {
  root.SetTag(Tags::Key);
  auto* collider = root.AddComponent<engine::BoxCollider>();
  // A trigger reports what enters it but stops nothing, so a car can drive through the key.
  collider->SetIsTrigger(true);
  collider->SetSize({0.7f, 1.0f, 0.7f});
  collider->SetCenter({0.0f, 0.5f, 0.0f});
  auto* key = root.AddComponent<KeyController>();
  key->keyCollider = collider;
  // Drawn on the root itself, without a child body. The key's mesh is just under 1 high, which the
  // box around it covers.
  key->meshRenderer = Parts::Renderer(&root, LowPolyMeshes::Key(), Parts::Material("Lit"));
  key->particle = Parts::Styled(Parts::Particles("Sparkles", root.transform(), {0.0f, 0.6f, 0.0f}, art::Hex("#FFE66D"), false, 16),
                                Parts::Effect::Sparkle);
}

void BuildCoin(GameObject& root) {
  root.SetLayer(Layers::Coins);
  auto* body = root.AddComponent<engine::Rigidbody>();
  // Unlike the car, this body is not made kinematic, so forces and collisions move it.
  body->SetMass(0.05f);
  body->SetDrag(0.3f);
  auto* collider = root.AddComponent<engine::BoxCollider>();
  // The coin's own width and thickness. No centre is set, because the mesh is centred on its
  // origin too.
  collider->SetSize({0.5f, 0.07f, 0.5f});
  // No force is set here; the component is only handed to Coin below.
  auto* force = root.AddComponent<engine::ConstantForce>();
  Parts::Renderer(&root, LowPolyMeshes::Coin(), Parts::Material("Lit"));
  auto* coin = root.AddComponent<Coin>();
  coin->rigidbody = body;
  coin->constantForce = force;
}

}  // namespace

// Nothing is built yet: each name gets a function that fills an empty root later. The database
// must not be null, since its kinds are read at once.
void BoardTemplates::Register(const std::shared_ptr<const LevelDatabase>& database) {
  for (const auto& kind : database->movableObjects) {
    // A raw pointer into the database. It stays good because each lambda also holds the shared
    // pointer, so dropping `database` from the captures as unused would leave it dangling.
    const MovableObject* car = kind.get();
    for (int skin = 0; skin < kind->SkinsCount(); ++skin)
      engine::Templates::Register(kind->prefabs[static_cast<std::size_t>(skin)],
                                  [database, car, skin](GameObject& root) { BuildCar(root, *car, skin); });
  }
  for (const auto& kind : database->obstacles) {
    const Obstacle* obstacle = kind.get();
    for (int index = 0; index < kind->SkinsCount(); ++index) {
      // Two numberings meet here: `index` counts from 0 and picks the prefab name, `skin` is the
      // environment skin id that the meshes expect. Car skins need no such shift, as theirs start
      // at 0.
      const int skin = Obstacle::FirstEnvironmentSkinId + index;
      engine::Templates::Register(kind->prefabs[static_cast<std::size_t>(index)],
                                  [database, obstacle, skin](GameObject& root) { BuildObstacle(root, *obstacle, skin); });
    }
  }
  engine::Templates::Register(KEY_TEMPLATE, BuildKey);
  engine::Templates::Register(COIN_TEMPLATE, BuildCoin);
  // Coins neither pile on each other nor meet the cars (or the gather trigger cars pass).
  engine::Physics::IgnoreLayerCollision(Layers::Coins, Layers::Coins);
  engine::Physics::IgnoreLayerCollision(Layers::Coins, Layers::Cars);
}
