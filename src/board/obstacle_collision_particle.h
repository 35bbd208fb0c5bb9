// ObstacleCollisionParticle: the puff an obstacle plays when hit, turned towards the hit.
#pragma once

#include "platform/game_object.h"
#include "platform/math.h"

namespace engine {
class ParticleSystem;
}

class ObstacleCollisionParticle final : public engine::Behaviour {
 public:
  engine::ParticleSystem* particle = nullptr;
  bool changeRotation = true;
  engine::Vector3 initialRotation{0.0f};  // local Euler angles, captured on creation

  void Collide(const engine::Vector3& rotation);
  void Awake() override;
};
