// BoardTemplates: cars, obstacles, key and coin, built in code.
#include "scene/board_templates.h"

#include <memory>
#include <string>

#include "board/coin.h"
#include "board/key_controller.h"
#include "board/movable_controller.h"
#include "board/obstacle_collision_animation.h"
#include "board/obstacle_collision_particle.h"
#include "board/obstacle_controller.h"
#include "platform/animator.h"
#include "platform/mesh_renderer.h"
#include "platform/particle_system.h"
#include "platform/physics.h"
#include "platform/templates.h"
#include "scene/low_poly_meshes.h"
#include "scene/scene_parts.h"

using engine::GameObject;
using engine::Vector3;
using Parts = ScenePartsBuilder;

namespace {

constexpr float kInset = BoardTemplates::kColliderInset;

void BuildCar(GameObject& root, engine::Vector2Int size, int skin, bool lorry) {
  const float w = static_cast<float>(size.x), l = static_cast<float>(size.y);
  root.SetLayer(MovableController::CARS_LAYER);
  auto* body = root.AddComponent<engine::Rigidbody>();
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  auto* collider = root.AddComponent<engine::BoxCollider>();
  collider->SetSize({w - 2.0f * kInset, 0.8f, l - 2.0f * kInset});
  collider->SetCenter({0.0f, 0.5f, 0.0f});
  const engine::MeshHandle mesh = lorry ? LowPolyMeshes::Lorry(size.x, size.y, skin) : LowPolyMeshes::Car(size.x, size.y, skin);
  engine::MeshRenderer* renderer =
      Parts::Model("Body", root.transform(), mesh, Parts::Material("CarBody", "Unpark/Car"), Vector3(0.0f),
                   Vector3(0.0f, 90.0f, 0.0f));
  auto* car = root.AddComponent<MovableController>();
  car->acceleration = 60.0f;
  car->maxSpeed = 20.0f;
  car->movableRenderer = renderer;
  car->collidablePart = renderer->transform();
  car->exhaustParticle = Parts::Styled(Parts::Particles("Exhaust", root.transform(), {0.0f, 0.2f, -l / 2.0f},
                                                       Parts::Hex("#ADB5BDCC"), true, 0),
                                       Parts::Effect::Exhaust);
  car->hitParticle = Parts::Styled(
      Parts::Particles("Hit", root.transform(), {0.0f, 0.35f, l / 2.0f}, Parts::Hex("#FFFFFFE6"), false, 12), Parts::Effect::Puff);
}

// A short squash of the body for each side it is hit on.
std::shared_ptr<const engine::AnimatorController> HitAnimations() {
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddState("Idle");
  const char* triggers[] = {"Collided Trigger", "Collided 90 Degrees Trigger", "Collided 180 Degrees Trigger",
                            "Collided 270 Degrees Trigger"};
  for (int i = 0; i < 4; ++i) {
    engine::AnimationClip clip;
    clip.length = 0.25f;
    const Vector3 squash = i % 2 == 0 ? Vector3(1.08f, 0.9f, 0.95f) : Vector3(0.95f, 0.9f, 1.08f);
    clip.tracks.push_back({"", engine::AnimatedProperty::LocalScale,
                           {{0.0f, engine::vec3::one}, {0.1f, squash}, {0.25f, engine::vec3::one}}});
    const int state = controller->AddState(triggers[i], std::move(clip));
    controller->AddTransition(engine::AnimatorTransition::kAnyState, state, triggers[i]);
    controller->AddTransition(state, 0);
  }
  return controller;
}

void BuildObstacle(GameObject& root, const Obstacle& kind, int skin) {
  const float w = static_cast<float>(kind.size.x), l = static_cast<float>(kind.size.y);
  root.SetLayer(MovableController::OBSTACLES_LAYER);
  auto* collider = root.AddComponent<engine::BoxCollider>();
  collider->SetSize({w - 2.0f * kInset, 1.0f, l - 2.0f * kInset});
  collider->SetCenter({0.0f, 0.5f, 0.0f});
  auto* obstacle = root.AddComponent<ObstacleController>();
  engine::Material* lit = Parts::Material("Lit");
  const bool cone = kind.name.find("cone") != std::string::npos;
  if (kind.moving) {
    engine::MeshRenderer* post = Parts::Model("Body", root.transform(), LowPolyMeshes::BarrierPost(kind.size.y, skin), lit);
    obstacle->collidablePart = post->transform();
    engine::MeshRenderer* arm = Parts::Model("Arm", root.transform(), LowPolyMeshes::BarrierArm(kind.size.y), lit);
    obstacle->movablePart = arm->transform();
    obstacle->blockingCollider = collider;
    obstacle->isMoving = true;
    using Ease = Korvane::Ease::Type;
    const Vector3 up(0.0f, 1.4f, 0.0f), down(0.0f);
    obstacle->movementData = {{Ease::SineInOut, 0.6f, up, false},
                              {Ease::Linear, 1.6f, up, false},
                              {Ease::BounceOut, 0.6f, down, true},
                              {Ease::Linear, 2.2f, down, true}};
    return;
  }
  engine::MeshRenderer* body =
      Parts::Model("Body", root.transform(), cone ? LowPolyMeshes::Cone(skin) : LowPolyMeshes::Block(kind.size.x, kind.size.y, skin), lit);
  obstacle->collidablePart = body->transform();
  if (cone) {
    engine::ParticleSystem* puff = Parts::Styled(
        Parts::Particles("Puff", root.transform(), {0.0f, 0.3f, 0.0f}, Parts::Hex("#FFE8D6"), false, 10), Parts::Effect::Puff);
    auto* particle = puff->gameObject()->AddComponent<ObstacleCollisionParticle>();
    particle->particle = puff;
    obstacle->collisionParticle = particle;
  } else {
    auto* animator = body->gameObject()->AddComponent<engine::Animator>();
    animator->SetController(HitAnimations());
    auto* animation = body->gameObject()->AddComponent<ObstacleCollisionAnimation>();
    animation->animator = animator;
    obstacle->collisionAnimation = animation;
  }
}

void BuildKey(GameObject& root) {
  root.SetTag("Key");
  auto* collider = root.AddComponent<engine::BoxCollider>();
  collider->SetIsTrigger(true);
  collider->SetSize({0.7f, 1.0f, 0.7f});
  collider->SetCenter({0.0f, 0.5f, 0.0f});
  auto* key = root.AddComponent<KeyController>();
  key->keyCollider = collider;
  key->meshRenderer = Parts::Renderer(&root, LowPolyMeshes::Key(), Parts::Material("Lit"));
  key->particle = Parts::Styled(Parts::Particles("Sparkles", root.transform(), {0.0f, 0.6f, 0.0f}, Parts::Hex("#FFE66D"), false, 16),
                                Parts::Effect::Sparkle);
}

void BuildCoin(GameObject& root) {
  root.SetLayer(BoardTemplates::COINS_LAYER);
  auto* body = root.AddComponent<engine::Rigidbody>();
  body->SetMass(0.05f);
  body->SetDrag(0.3f);
  auto* collider = root.AddComponent<engine::BoxCollider>();
  collider->SetSize({0.5f, 0.07f, 0.5f});
  auto* force = root.AddComponent<engine::ConstantForce>();
  Parts::Renderer(&root, LowPolyMeshes::Coin(), Parts::Material("Lit"));
  auto* coin = root.AddComponent<Coin>();
  coin->rigidbody = body;
  coin->constantForce = force;
}

}  // namespace

void BoardTemplates::Register(const std::shared_ptr<const LevelDatabase>& database) {
  for (const auto& kind : database->movableObjects) {
    const engine::Vector2Int size = kind->size;
    const bool lorry = kind->name.find("lorry") != std::string::npos || size.x >= 2;
    for (int skin = 0; skin < kind->SkinsCount(); ++skin)
      engine::Templates::Register(kind->prefabs[static_cast<std::size_t>(skin)],
                                  [size, skin, lorry](GameObject& root) { BuildCar(root, size, skin, lorry); });
  }
  for (const auto& kind : database->obstacles) {
    const Obstacle* obstacle = kind.get();
    for (int index = 0; index < kind->SkinsCount(); ++index) {
      const int skin = Obstacle::FirstEnvironmentSkinId + index;
      engine::Templates::Register(kind->prefabs[static_cast<std::size_t>(index)],
                                  [database, obstacle, skin](GameObject& root) { BuildObstacle(root, *obstacle, skin); });
    }
  }
  engine::Templates::Register(KEY_TEMPLATE, BuildKey);
  engine::Templates::Register(COIN_TEMPLATE, BuildCoin);
  // Coins neither pile on each other nor meet the cars (or the gather trigger cars pass).
  engine::Physics::IgnoreLayerCollision(COINS_LAYER, COINS_LAYER);
  engine::Physics::IgnoreLayerCollision(COINS_LAYER, MovableController::CARS_LAYER);
}
