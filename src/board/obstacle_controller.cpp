// ObstacleController: placement, hit reaction and the movement program.
#include "board/obstacle_controller.h"

#include "board/board_occupancy.h"
#include "board/layers.h"
#include "board/movable_controller.h"
#include "board/obstacle_collision_animation.h"
#include "board/obstacle_collision_particle.h"
#include "board/tilt_reaction.h"
#include "framework/tween/tween_extensions.h"
#include "level/placement.h"
#include "platform/physics.h"
#include "platform/time.h"

namespace TE = Korvane::TweenExtensions;
using engine::Vector3;
using Korvane::Ease;

// Places an obstacle on its cells, tilts it when a car hits it and, for a moving one, runs a
// repeating list of steps. Each step slides the movable part and switches the blocking collider.
// Init starts that program and Disable stops it together with any tilt.
engine::Vector2 ObstacleController::HalfExtents() const {
  return BoardOccupancy::HalfExtents(data_.Obstacle() != nullptr ? data_.Obstacle()->size : engine::Vector2Int(1),
                                     data_.angle);
}

void ObstacleController::Init(const ObstacleData& obstacleData) {
  data_ = obstacleData;
  offset = BoardOccupancy::Place(transform(), obstacleData.Obstacle()->size, obstacleData.position, obstacleData.angle);
  if (isMoving && !movementData.empty()) StartRoutine(Move());
  isTilting_ = false;
}

void ObstacleController::Disable() {
  isTilting_ = false;
  StopAllRoutines();
}

void ObstacleController::Collide(const engine::Vector3& direction) {
  isTilting_ = true;
  const engine::Vector2 factors = TiltReaction::Factors(EulerAngles().y);
  float c = 180.0f;
  // Exact comparison works because cars pass unit axis vectors. A drive towards +x gives yaw 90,
  // and one towards -z keeps the default 180.
  if (direction.x == 1.0f)
    c = 90.0f;
  else if (direction.x == -1.0f)
    c = 270.0f;
  else if (direction.z == 1.0f)
    c = 0.0f;
  const Vector3 r(0.0f, c, 0.0f);
  // Subtracting the obstacle's own yaw brings the hit side into its frame. A car driving +z into
  // an obstacle at yaw 0 gives (0, 0, -1), its rear; so does a car driving +x into one at yaw 90.
  if (collisionAnimation != nullptr)
    collisionAnimation->Collide(engine::Rotate(engine::Euler(r - EulerAngles()), engine::vec3::back));
  if (collisionParticle != nullptr) collisionParticle->Collide(r);
  StartRoutine(Collision(direction.z * factors.x, direction.x * factors.y));
}

engine::Routine ObstacleController::Collision(float xRotation, float zRotation) {
  // The body rests at local yaw 0: nothing is added to the targets.
  return TiltReaction::Play(collidablePart, transform(), xRotation, zRotation, 180.0f, Vector3(0.0f), &isTilting_);
}

engine::Routine ObstacleController::Move() {
  while (isActiveAndEnabled()) {
    for (const MovementData& step : movementData) {
      // Only a change from open to closed needs the check. The whole program pauses here, so the
      // part does not start sliding until the box is empty.
      if (blockingCollider != nullptr && !blockingCollider->enabled() && step.isInteractable) {
        // Close only onto an empty box: wait while a car stands in it.
        for (;;) {
          const Vector3 centre = Position() + blockingCollider->transform()->TransformVector(blockingCollider->center());
          const Vector3 half = engine::Scale(blockingCollider->size(), blockingCollider->transform()->lossyScale()) * 0.5f;
          if (!engine::Physics::CheckBox(centre, half, blockingCollider->transform()->rotation(),
                                         engine::LayerMask::Of(Layers::Cars)))
            break;
          co_await engine::Seconds(0.1f);
        }
      }
      if (movablePart != nullptr)
        TE::DOLocalMove(movablePart, step.position, step.duration)->SetEasing(step.easeFunction);
      if (blockingCollider != nullptr) blockingCollider->SetEnabled(step.isInteractable);
      co_await engine::Seconds(step.duration);
      // Gives up at least one frame per step, so steps of zero duration cannot keep the loop
      // spinning within a single frame.
      co_await engine::NextFrame();
    }
    // An empty list never reaches a wait, and the outer loop would hang the game.
    if (movementData.empty()) co_return;
  }
}
