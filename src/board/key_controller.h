// KeyController: the key on a cell of some levels. It turns and pulses until a driving
// car passes through it; the pickup hides it, plays its sparkle and returns it to the pool.
#pragma once

#include "platform/game_object.h"

namespace engine {
class BoxCollider;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

class KeyController final : public engine::Behaviour {
 public:
  static constexpr float kTurnSpeed = 20.0f;  // degrees per second about world up

  engine::ParticleSystem* particle = nullptr;
  engine::MeshRenderer* meshRenderer = nullptr;
  engine::BoxCollider* keyCollider = nullptr;
  bool animationRunning = false;

  // Runs on the car that took the key (it stops early if that car is disabled).
  engine::Routine PickUp();

  void OnEnable() override;
  void Update() override;
};
