// ObstacleCollisionAnimation: fires the animation trigger that matches the side of an
// obstacle a car hit.
#pragma once

#include "platform/game_object.h"
#include "platform/math.h"

namespace engine {
class Animator;
}

class ObstacleCollisionAnimation final : public engine::Behaviour {
 public:
  static const int collidedId;
  static const int collided90DegreesId;
  static const int collided180DegreesId;
  static const int collided270DegreesId;

  engine::Animator* animator = nullptr;

  // `direction`: the hit side in the obstacle's own frame ((0, 0, 1) its front).
  void Collide(const engine::Vector3& direction);
  void Awake() override;
};
