// ObstacleController: placement, hit reaction and the movement program.
#include "board/obstacle_controller.h"

#include "board/movable_controller.h"
#include "board/obstacle_collision_animation.h"
#include "board/obstacle_collision_particle.h"
#include "framework/tween/tween_extensions.h"
#include "game/game_controller.h"
#include "game/level_controller.h"
#include "level/placement.h"
#include "platform/physics.h"
#include "platform/time.h"

namespace TE = Korvane::TweenExtensions;
using engine::Vector3;
using Korvane::Ease;

namespace {

float CleanYaw(float yaw) {
  const float whole = engine::Mathf::Round(yaw);
  return engine::Mathf::Abs(yaw - whole) < 1e-3f ? (whole >= 360.0f ? whole - 360.0f : whole) : yaw;
}

}  // namespace

engine::Vector2 ObstacleController::HalfExtents() const {
  const engine::Vector2Int size = data_.Obstacle() != nullptr ? data_.Obstacle()->size : engine::Vector2Int(1);
  const engine::Vector2 half(static_cast<float>(size.x) / 2.0f, static_cast<float>(size.y) / 2.0f);
  return DrivesAlongX(data_.angle) ? engine::Vector2(half.y, half.x) : half;
}

void ObstacleController::Init(const ObstacleData& obstacleData) {
  data_ = obstacleData;
  const Level* level = LevelController::CurrentLevel();
  const int depth = level != nullptr ? level->size.y : 0;
  SetEulerAngles(Vector3(0.0f, static_cast<float>(obstacleData.angle), 0.0f));
  offset = PlacementOffset(obstacleData.Obstacle()->size, obstacleData.angle);
  SetPosition(PlacementPosition(depth, obstacleData.position, obstacleData.Obstacle()->size, obstacleData.angle));
  if (isMoving && !movementData.empty()) StartRoutine(Move());
  isTilting_ = false;
}

void ObstacleController::Disable() {
  isTilting_ = false;
  StopAllRoutines();
}

void ObstacleController::Collide(const engine::Vector3& direction) {
  isTilting_ = true;
  const float yaw = CleanYaw(EulerAngles().y);
  const float a = (yaw == 90.0f || yaw == 270.0f) ? 1.0f : -1.0f;
  const float b = (yaw == 180.0f || yaw == 0.0f) ? 1.0f : -1.0f;
  float c = 180.0f;
  if (direction.x == 1.0f)
    c = 90.0f;
  else if (direction.x == -1.0f)
    c = 270.0f;
  else if (direction.z == 1.0f)
    c = 0.0f;
  const Vector3 r(0.0f, c, 0.0f);
  if (collisionAnimation != nullptr)
    collisionAnimation->Collide(engine::Rotate(engine::Euler(r - EulerAngles()), engine::vec3::back));
  if (collisionParticle != nullptr) collisionParticle->Collide(r);
  StartRoutine(Collision(direction.z * a, direction.x * b));
}

engine::Routine ObstacleController::Collision(float xRotation, float zRotation) {
  const Vector3 saved = collidablePart != nullptr ? collidablePart->localEulerAngles() : Vector3(0.0f);
  Vector3 start = saved;
  const auto& steps = GameController::GameConfigurations().CollisionData();
  for (std::size_t i = 0; i < steps.size() && collidablePart != nullptr; ++i) {
    const engine::Quaternion q = engine::Euler(0.0f, CleanYaw(EulerAngles().y) + 180.0f, 0.0f);
    const Vector3 target = engine::Rotate(q, Vector3(xRotation, 0.0f, zRotation)) * steps[i].offset;
    const Ease::Type ease = steps[i].easeFunction;
    float t = 0.0f;
    co_await engine::NextFrame();
    for (;;) {
      t += engine::Time::deltaTime();
      const Vector3 angles = start + (target - start) * Ease::Interpolate(t / steps[i].duration, ease);
      collidablePart->SetLocalEulerAngles(angles);
      if (t >= steps[i].duration) {
        start = angles;
        break;
      }
      co_await engine::NextFrame();
    }
  }
  if (collidablePart != nullptr) collidablePart->SetLocalEulerAngles(saved);
  isTilting_ = false;
}

engine::Routine ObstacleController::Move() {
  while (isActiveAndEnabled()) {
    for (const MovementData& step : movementData) {
      if (blockingCollider != nullptr && !blockingCollider->enabled() && step.isInteractable) {
        // Close only onto an empty box: wait while a car stands in it.
        for (;;) {
          const Vector3 centre = Position() + blockingCollider->transform()->TransformVector(blockingCollider->center());
          const Vector3 half = engine::Scale(blockingCollider->size(), blockingCollider->transform()->lossyScale()) * 0.5f;
          if (!engine::Physics::CheckBox(centre, half, blockingCollider->transform()->rotation(),
                                         engine::LayerMask::Of(MovableController::CARS_LAYER)))
            break;
          co_await engine::Seconds(0.1f);
        }
      }
      if (movablePart != nullptr)
        TE::DOLocalMove(movablePart, step.position, step.duration)->SetEasing(step.easeFunction);
      if (blockingCollider != nullptr) blockingCollider->SetEnabled(step.isInteractable);
      co_await engine::Seconds(step.duration);
      co_await engine::NextFrame();
    }
    if (movementData.empty()) co_return;
  }
}
