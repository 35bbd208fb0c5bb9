// Campfire: a fire (a particle effect) that a tap puts out and the next tap lights
// again; once put out it cannot be lit for 1 s.
#pragma once

#include "board/environment_prop.h"
#include "platform/game_object.h"
#include "platform/particle_system.h"

class Campfire final : public engine::Behaviour, public EnvironmentProp {
 public:
  static constexpr float kRelightLockSeconds = 1.0f;

  engine::ParticleSystem* fireParticle = nullptr;  // set by the template builder
  bool isOn = true;
  bool canChange = true;

  void Tap() override;
  void Awake() override;
};
