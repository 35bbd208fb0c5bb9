// ObstacleCollisionAnimation: trigger choice by the side hit.
#include "board/obstacle_collision_animation.h"

#include "platform/animator.h"

// Turns the side of an obstacle that was hit into one of four animator triggers, whose names are
// hashed once into shared ids. Awake looks for an animator on the same object if none was
// assigned, and without one a hit does nothing.
const int ObstacleCollisionAnimation::collidedId = engine::Animator::StringToHash("Collided Trigger");
const int ObstacleCollisionAnimation::collided90DegreesId = engine::Animator::StringToHash("Collided 90 Degrees Trigger");
const int ObstacleCollisionAnimation::collided180DegreesId =
    engine::Animator::StringToHash("Collided 180 Degrees Trigger");
const int ObstacleCollisionAnimation::collided270DegreesId =
    engine::Animator::StringToHash("Collided 270 Degrees Trigger");

void ObstacleCollisionAnimation::Awake() {
  if (animator == nullptr) animator = GetComponent<engine::Animator>();
}

void ObstacleCollisionAnimation::Collide(const engine::Vector3& direction) {
  if (animator == nullptr) return;
  // The direction must lie along one of the obstacle's own axes; one that matches none of the four
  // fires no trigger.
  if (engine::DirectionsEqual(direction, engine::vec3::back))
    animator->SetTrigger(collided180DegreesId);
  else if (engine::DirectionsEqual(direction, engine::vec3::forward))
    animator->SetTrigger(collidedId);
  else if (engine::DirectionsEqual(direction, engine::vec3::left))
    animator->SetTrigger(collided90DegreesId);
  else if (engine::DirectionsEqual(direction, engine::vec3::right))
    animator->SetTrigger(collided270DegreesId);
}
